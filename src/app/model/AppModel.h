#pragma once

#include "AppData.h"
#include "model/ChangeKey.h"
#include "Client.h"
#include "Enums.h"
#include "Invoice.h"
#include "language/L.h"
#include "model/Outcome.h"
#include "model/Section.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QTimer;
template<class T> class QFutureWatcher;

namespace tavix {

class AppModel;
class Store;

// What a store change hands back: the operation's result, or true for an
// operation without one.
template<class Operation>
using ChangeValue = OutcomeValue<std::invoke_result_t<Operation &, Store &>>;

// The application controller every screen shares. It owns the loaded business
// state, the open store of the data folder, the window's navigation state, the
// error and toast messages, the draft open in the editor, the first-run flag and
// the interface language, and it runs the automatic-backup timer. Every field
// is read and changed on the main thread; each change is announced by its own
// signal so the screens can redraw.
class AppModel : public QObject
{
    Q_OBJECT

public:
    // How long a toast stays, and the automatic-backup timer's period.
    static constexpr int toastMilliseconds = 3000;
    static constexpr int backupIntervalSeconds = 1800;

    // Start-up: the language from the user settings, the data folder from
    // TAVIX_DATA_DIR or the default one, the store opened and loaded, the
    // first-run flag, the backup timer and one automatic-backup check. A failed
    // open or load leaves the empty state and puts the message in `error`.
    explicit AppModel(QObject *parent = nullptr);
    ~AppModel() override;

    // The data folder chosen when TAVIX_DATA_DIR is not set.
    static QString defaultDirectory();

    const AppData &data() const { return *m_data; }
    void setData(AppData data);
    // The same data, for work off the main thread: it stays as it is for as
    // long as that work holds it, also after the controller has moved on to
    // newer data. Whoever drops the last hold frees it, so let that be a
    // background thread.
    std::shared_ptr<const AppData> sharedData() const { return m_data; }

    // The sidebar section whose screen shows.
    Section section() const { return m_section; }
    void setSection(Section section);

    const QString &search() const { return m_search; }
    void setSearch(const QString &search);

    int searchFocusToken() const { return m_searchFocusToken; }
    void requestSearchFocus(); // the "Search" command: focus the header's field

    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> message);

    // The toast's message in the current language. It is kept as its English
    // key, so a toast still showing at a language switch reads in the new one.
    std::optional<QString> toast() const;

    const std::optional<Invoice> &editor() const { return m_editor; }
    void setEditor(std::optional<Invoice> draft);

    bool showSetup() const { return m_showSetup; }
    void setShowSetup(bool show);

    Language language() const { return m_language; }
    // Stores "pl" or "en" in the user settings on every call.
    void setLanguage(Language language);

    // A fixed interface text in the current language.
    QString text(const QString &key) const { return L::text(key, m_language); }

    // The open store; null when opening it failed.
    Store *store() const { return m_store.get(); }
    const QString &directory() const { return m_directory; }

    bool backupRunning() const { return m_backupRunning; }
    const QTimer *backupTimer() const { return m_backupTimer; }

    // Starts one automatic-backup run in the background unless one is running,
    // the store is missing or the schedule is disabled. Returns at once.
    void runScheduledBackup();

    // Shows the message, an interface text's English key, as the toast in the
    // interface language; every call clears the toast three seconds later,
    // whatever it shows by then.
    void notify(const QString &message);

    // Runs `body`; any failure goes, translated, into `error`. True on success.
    bool report(const std::function<void()> &body);
    // Puts a failure caught elsewhere, translated, into `error`.
    void reportFailure(std::exception_ptr failure);

    // Runs `work` on a background thread and hands its outcome to `finish` on
    // the main thread, while the controller exists (model/AppModelBackground.h
    // has the definition). Quitting waits for it.
    template<class Result, class Work, class Finish>
    void runInBackground(Work work, Finish finish);
    // The threads of the work above, for other work off the main thread that
    // is no store change. Not Qt's global pool: the window's painting spreads
    // its larger fills over that one and waits for them, so no long work of
    // ours may hold its threads.
    QThreadPool &backgroundPool() { return m_background; }

    // Store changes started from the window run off the main thread, so the
    // window keeps answering while the whole business state is rewritten.
    // `runChange` runs the store operation and the reload after it on the
    // change worker: one job at a time, in the order they were started. The
    // outcome is applied on the main thread in the same order: `stored` with
    // the operation's value, the reloaded data, the toast `successMessage`,
    // then `done` with the value (nothing after a failure, whose message is
    // already in the alert). `stored` and `done` run only while `context`
    // exists (when one is given); the data and the messages are applied in any
    // case. A change whose `key` is still queued or running is refused: false,
    // nothing runs, and the toast tells the user to try again once it is
    // through (`alreadyRunning`). A change without a key is never refused.
    // A screen whose action is a different change of the same record gives
    // it a key of its own, so that it waits its turn behind the other.
    template<class Operation>
    bool runChange(const std::optional<ChangeKey> &key, QObject *context, Operation operation,
                   std::function<void(const std::optional<ChangeValue<Operation>> &)> done = {},
                   const QString &successMessage = QString(),
                   std::function<void(const ChangeValue<Operation> &)> stored = {});

    // What the toast says when a change is refused because the same change
    // is still queued or running.
    static const char *const alreadyRunning;

    // Whether that change is queued or running; whether any is.
    bool changeRunning(const ChangeKey &key) const;
    bool changesRunning() const { return !m_changes.empty() || m_draftOpening; }
    // A new draft is being stored ("New Invoice" waits for it).
    bool newInvoiceRunning() const { return changeRunning(ChangeKey{ChangeAction::newDraft}) || m_draftOpening; }
    // The lower level, shared with the editor's saves: `work` on the change
    // worker after everything queued before, then `apply` on the main thread,
    // in that same order. `apply` always runs (the caller guards its own
    // objects). Refused like `runChange` while its key is queued or running.
    bool runInOrder(const std::optional<ChangeKey> &key, std::function<void()> work, std::function<void()> apply);
    // Waits until the change worker is idle, without applying outcomes.
    void waitForChanges();

    // The open store, or TavError::storage "Database is unavailable.".
    Store &requireStore() const;
    // Replaces `data` with a fresh load of the store, on the calling thread.
    // For tests and tools that wrote to the store themselves; the window's
    // own changes reload on the change worker (`runChange`).
    void reload();

    // A new, unsaved client with the business's country, currency, payment
    // terms and invoice language.
    Client newClientTemplate() const;

    // Stores a new draft (a pro forma when asked) and opens it in the editor;
    // opens the first-run setup instead while the business is not set up.
    void newInvoice(const std::optional<Client> &client, bool proforma);

    // Stores a copy of the document as a new draft and opens it in the editor.
    void duplicate(const Invoice &invoice);

    // Manual backups (AppModelBackups.cpp). A backup, an inspection or a
    // restore runs in the background and belongs to the controller: its toast
    // or error, the time of the last manual backup and the reload after a
    // restore happen whatever became of the screen that started it. `done`
    // runs afterwards, on the main thread, only while `receiver` exists. The
    // password is used for this one run and kept nowhere else.
    void createBackup(const QString &destination, const std::optional<QString> &password, QObject *receiver,
                      std::function<void()> done);
    // `done` gets the backup's business state, or nothing after a failure.
    void inspectBackup(const QString &path, const std::optional<QString> &password, QObject *receiver,
                       std::function<void(const std::optional<AppData> &)> done);
    // After a restore the data is reloaded, the first-run setup opens when the
    // restored business was never set up, and "Backup restored" shows; `done`
    // learns whether all of that happened.
    void restoreBackup(const QString &path, const std::optional<QString> &password, QObject *receiver,
                       std::function<void(bool restored)> done);
    // The user settings of manual backups: the folder the save dialog starts
    // in, and the time of the last manual backup. That time is kept as ISO
    // 8601 text in UTC, so that it is shown in the conventions of the moment
    // it is read; earlier versions kept finished display text there.
    static QString manualBackupFolder();
    void setManualBackupFolder(const QString &path);
    static QString lastManualBackup();

signals:
    void dataChanged();
    void sectionChanged();
    void searchChanged();
    void searchFocusRequested();
    void errorChanged();
    void toastChanged();
    void editorChanged();
    void showSetupChanged();
    void languageChanged();
    void manualBackupSettingsChanged();
    // A change started or ended: screens show their actions busy meanwhile.
    void changesRunningChanged();

private:
    void start();
    void setToast(std::optional<QString> key);
    void finishBackupRun(const Outcome<bool> &run);
    void changeFinished();
    // "Database is unavailable." in the alert.
    void reportStoreUnavailable();

    struct ChangeJob;
    QThreadPool m_worker; // one thread: changes run in the order they started
    QThreadPool m_background;
    std::deque<std::unique_ptr<ChangeJob>> m_changes;
    bool m_draftOpening = false; // a new draft is stored, its editor opens next

    std::shared_ptr<const AppData> m_data = std::make_shared<const AppData>();
    Section m_section = Section::dashboard;
    QString m_search;
    int m_searchFocusToken = 0;
    QTimer *m_backupTimer = nullptr;
    bool m_backupRunning = false;
    std::optional<QString> m_error;
    std::optional<QString> m_toast; // the English key of the message shown
    std::optional<Invoice> m_editor;
    bool m_showSetup = false;
    Language m_language = Language::en;
    std::shared_ptr<Store> m_store; // shared with a running automatic backup
    QString m_directory;
};

template<class Operation>
bool AppModel::runChange(const std::optional<ChangeKey> &key, QObject *context, Operation operation,
                         std::function<void(const std::optional<ChangeValue<Operation>> &)> done,
                         const QString &successMessage, std::function<void(const ChangeValue<Operation> &)> stored)
{
    if (key && changeRunning(*key)) {
        notify(QString::fromLatin1(alreadyRunning));
        return false;
    }
    const QPointer<QObject> target(context);
    const bool targeted = context != nullptr;
    const auto alive = [target, targeted] { return !targeted || target; };

    const std::shared_ptr<Store> store = m_store;
    if (!store) {
        reportStoreUnavailable();
        if (done && alive())
            done(std::nullopt);
        return true;
    }
    auto outcome = std::make_shared<StoredOutcome<ChangeValue<Operation>>>();
    return runInOrder(
        key,
        [store, operation = std::move(operation), outcome]() mutable { *outcome = storeAndReload(*store, operation); },
        [this, outcome, alive, done = std::move(done), stored = std::move(stored), successMessage] {
            // A failed operation stored nothing.
            if (outcome->change.failure) {
                reportFailure(outcome->change.failure);
                if (done && alive())
                    done(std::nullopt);
                return;
            }
            if (stored && alive())
                stored(*outcome->change.value);
            if (outcome->reload.failure) {
                reportFailure(outcome->reload.failure);
                if (done && alive())
                    done(std::nullopt);
                return;
            }
            setData(std::move(*outcome->reload.value));
            outcome->reload.value.reset();
            if (!successMessage.isEmpty())
                notify(successMessage);
            if (done && alive())
                done(outcome->change.value);
        });
}

} // namespace tavix
