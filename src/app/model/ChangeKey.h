#pragma once

#include <QUuid>

#include <optional>

namespace tavix {

// The store changes started from the window. A screen asks whether one is
// still on its way by naming it here, so a button and the change it waits
// for cannot drift apart.
enum class ChangeAction {
    // Changes of the whole business.
    newDraft,
    finishSetup,
    saveSettings,
    saveBackupSchedule,
    exportAllPDFs,
    importClients,
    restoreBackup,
    // Changes of one record, named by its id.
    saveClient,
    saveService,
    duplicate,
    archive,
    unarchive,
    markSent,
    deleteDraft,
    createOrOpenLinkedInvoice,
    createCreditNote,
    recordPayment,
    saveNote,
};

// A change queued or running: the action, and the record it acts on where it
// acts on one. The same action on another record may run meanwhile.
struct ChangeKey
{
    explicit ChangeKey(ChangeAction changeAction, std::optional<QUuid> actedOn = std::nullopt)
        : action(changeAction), record(actedOn)
    {
    }

    ChangeAction action;
    std::optional<QUuid> record;

    friend bool operator==(const ChangeKey &, const ChangeKey &) = default;
};

} // namespace tavix
