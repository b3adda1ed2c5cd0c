#pragma once

#include "AppData.h"
#include "Invoice.h"
#include "Service.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;

class QPushButton;
class QScrollArea;

namespace tavix {

class AppModel;
class CustomerSection;
class DetailsSection;
class DraftDocument;
class ItemsSection;
class PaymentSection;
class PDFPreview;
class TotalsSection;
namespace DraftWork {
struct SaveOutcome;
}

// The sheet in which one draft invoice or pro forma is prepared and issued:
// a header with the save status and the actions, the form column with its
// sections and a live PDF preview.
//
// The editor works on its own copy of the draft. Every change is saved 0.45 s
// after the last one; the store call, the reload and the preview rendering
// run on the controller's change worker (one job at a time, in order, behind
// the other screens' changes) so typing never waits
// for the store, and their outcome is applied on the main thread in the order
// status, reload, preview. The copy is never replaced by what a save wrote,
// so an edit made while a save runs is kept and saved next. It follows the
// store as the forms do (see DraftDocument): a change made elsewhere (a
// restore) shows in every field the user has not edited, and the editor
// says so.
class InvoiceEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int autosaveDelayMs = 450;
    // The sheet's size where the screen has room for it, and the smallest
    // that still shows the form beside the preview.
    static constexpr QSize sheetSize{1180, 780};
    static constexpr QSize minimumSheetSize{1050, 700};

    InvoiceEditor(AppModel &model, const Invoice &invoice, QWidget *parent = nullptr);
    // A save still running finishes on the controller's worker; the state it
    // reloads reaches the controller then.
    ~InvoiceEditor() override;

    const Invoice &invoice() const;
    DraftDocument &draft() const { return *m_draft; }

    // How the copy stands against the store, as the status line shows it.
    enum class SaveStatus {
        draft,    // nothing saved yet in this editor
        saving,   // a change waits for its save
        saved,    // the store holds what is shown
        check,    // a save or the preview failed, or a date field holds text it refused
        notSaved, // the draft was removed from the store meanwhile
    };
    SaveStatus status() const { return m_status; }
    // The English text of the status line: "Draft", "Saving…", "Draft
    // saved", "Check invoice values" or "Not saved".
    QString saveStatus() const;
    const std::optional<QByteArray> &preview() const;
    bool issuing() const { return m_action == HeaderAction::issuing; }
    // A save, a preview or an issue is running on the worker.
    bool busy() const { return m_pending > 0; }
    // Saves finished since the editor opened (successful or not).
    int savesFinished() const { return m_savesFinished; }
    // The store held the draft and holds it no longer (a restore without
    // it): the editor keeps its copy and says so, and only a save the user
    // asks for stores it again.
    bool draftRemoved() const;

    // Saves the copy (a draft only; anything else succeeds at once) and calls
    // `done` with the outcome. A copy the store holds already is not written
    // again. A date field showing text that is not the draft's date stops the
    // save: what is shown is not what would be stored. A failure sets "Check
    // invoice values" and, when `reportError`, goes to the error alert; a
    // reload that fails after the draft was stored goes to the alert alone.
    // A draft the store held and no longer holds is never written back by an
    // automatic save; an explicit one that meets it gone stores nothing
    // either, says so, and the next explicit save adds it again.
    void save(bool reportError, std::function<void(bool)> done = {});
    // Restarts the autosave delay; called on every change of the copy.
    void scheduleSave();
    // Recomputes the totals and renders the preview without saving.
    void refreshPreview();
    // Saves once more, issues the draft and closes the editor.
    void issue();

    // The header's actions, as the buttons and keys run them.
    void saveDraft();
    void closeEditor();
    void requestIssue();

    void selectClient(const std::optional<QUuid> &id);
    void add(const Service &service);

    // Parts a test or a render reads.
    QLabel *titleLabel() const { return m_title; }
    QLabel *statusLabel() const { return m_statusText; }
    QString statusSymbol() const;
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *issueButton() const { return m_issue; }
    QLabel *proformaNotice() const { return m_proformaNotice; }
    QLabel *sourceLine() const { return m_source; }
    QLabel *removedNotice() const { return m_removedNotice; }
    QLabel *changedNotice() const { return m_changedNotice; }
    QComboBox *languagePicker() const { return m_language; }
    QScrollArea *formColumn() const { return m_form; }
    CustomerSection *customerSection() const { return m_customer; }
    DetailsSection *detailsSection() const { return m_details; }
    ItemsSection *itemsSection() const { return m_items; }
    PaymentSection *paymentSection() const { return m_payment; }
    TotalsSection *totalsSection() const { return m_totals; }
    QMessageBox *issueConfirmation() const { return m_confirmation; }
    QTimer *autosaveTimer() { return &m_autosave; }

signals:
    // The editor wants its sheet closed: after "Close" saved, or after an issue.
    void closeRequested();
    // A save has finished and its outcome has been applied.
    void saveFinished(bool succeeded);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The header's action in progress: each keeps the others from starting.
    enum class HeaderAction { none, closing, issuing };
    // A save asked for, and whom to tell how it ended.
    struct SaveRequest
    {
        bool reportError = false;
        std::function<void(bool)> done;
    };

    QWidget *buildHeader();
    QWidget *buildForm();
    QWidget *buildPreviewColumn();
    QLabel *buildNotice(const QString &name);
    void retranslate();
    void refreshSections();
    void followChange();
    void followStore();
    void followDateFields();
    void setStatus(SaveStatus status);
    void setAction(HeaderAction action);
    void fail(std::exception_ptr failure, bool reportError);
    void showIssueConfirmation();
    void openNewClient();
    void storeBeforeQuitting();
    // Close and quitting: saves the draft, then runs `leave` once it is stored.
    void saveThenLeave(const std::function<void()> &leave);

    // The steps of a save, in order.
    bool prepareSave(const SaveRequest &request);
    void startSaveJob(SaveRequest request);
    void applySaved(DraftWork::SaveOutcome &outcome, const SaveRequest &request);
    void applyRemovedMeanwhile(DraftWork::SaveOutcome &outcome, const SaveRequest &request);
    void applyStored(DraftWork::SaveOutcome &outcome, const SaveRequest &request);
    void finish(const SaveRequest &request, bool succeeded);

    // Runs `work` on the controller's change worker after every job submitted
    // before, then `apply` on the main thread while the editor exists, or
    // `whenGone` once it does not.
    void runJob(std::function<void()> work, std::function<void()> apply, std::function<void()> whenGone = {});
    void jobFinished();

    AppModel &m_model;
    DraftDocument *m_draft = nullptr;
    SaveStatus m_status = SaveStatus::draft;
    HeaderAction m_action = HeaderAction::none;
    bool m_appeared = false;
    bool m_saveWhenIdle = false; // an autosave came while a job ran: it runs once they are through
    int m_savesFinished = 0;
    QTimer m_autosave;
    int m_pending = 0; // jobs submitted and not yet applied

    QLabel *m_title = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_removedNotice = nullptr;
    QLabel *m_changedNotice = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_issue = nullptr;
    QScrollArea *m_form = nullptr;
    QLabel *m_proformaNotice = nullptr;
    QLabel *m_source = nullptr;
    CustomerSection *m_customer = nullptr;
    DetailsSection *m_details = nullptr;
    ItemsSection *m_items = nullptr;
    PaymentSection *m_payment = nullptr;
    TotalsSection *m_totals = nullptr;
    QLabel *m_previewTitle = nullptr;
    QComboBox *m_language = nullptr;
    PDFPreview *m_preview = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace tavix
