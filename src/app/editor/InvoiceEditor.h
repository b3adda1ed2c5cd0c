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
// so an edit made while a save runs is kept and saved next.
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
    // The English text of the status line: "Draft", "Saving…", "Draft saved",
    // "Check invoice values" (also while a date field holds text it refused)
    // or "Not saved" (the draft was removed from the store meanwhile).
    const QString &saveStatus() const { return m_status; }
    const std::optional<QByteArray> &preview() const;
    bool issuing() const { return m_issuing; }
    // A save, a preview or an issue is running on the worker.
    bool busy() const { return m_pending > 0; }
    // Saves finished since the editor opened (successful or not).
    int savesFinished() const { return m_savesFinished; }
    // The store held the draft and holds it no longer (a restore without
    // it): the editor keeps its copy and says so, and only a save the user
    // asks for stores it again.
    bool draftRemoved() const { return m_removed; }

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
    QWidget *buildHeader();
    QWidget *buildForm();
    QWidget *buildPreviewColumn();
    void retranslate();
    void refreshSections();
    void followChange();
    void followStore();
    void followDateFields();
    void setStatus(const QString &status);
    // From the confirmation until the issue's outcome, the header's actions are busy.
    void setIssuing(bool issuing);
    void fail(std::exception_ptr failure, bool reportError);
    void showIssueConfirmation();
    void openNewClient();

    // Runs `work` on the controller's change worker after every job submitted
    // before, then `apply` on the main thread while the editor exists, or
    // `whenGone` once it does not.
    void runJob(std::function<void()> work, std::function<void()> apply, std::function<void()> whenGone = {});
    void jobFinished();

    AppModel &m_model;
    DraftDocument *m_draft = nullptr;
    QString m_status = QStringLiteral("Draft");
    bool m_issuing = false;
    bool m_appeared = false;
    bool m_closing = false;
    bool m_saveWhenIdle = false;
    bool m_wasStored = false; // the store held the draft when the editor last looked
    bool m_removed = false;
    int m_revision = 0;       // counts changes of the copy
    int m_storedRevision = 0; // the copy the store holds (it opens on a stored draft)
    int m_savesFinished = 0;
    QTimer m_autosave;
    int m_pending = 0; // jobs submitted and not yet applied

    QLabel *m_title = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_removedNotice = nullptr;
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
