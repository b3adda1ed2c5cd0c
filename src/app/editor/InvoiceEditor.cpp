#include "InvoiceEditor.h"

#include "access/Accessibility.h"
#include "widgets/Alerts.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "CustomerSection.h"
#include "DetailsSection.h"
#include "DraftDocument.h"
#include "DraftWork.h"
#include "EditorRules.h"
#include "EditorWidgets.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "ItemsSection.h"
#include "Money.h"
#include "widgets/PDFPreview.h"
#include "PaymentSection.h"
#include "TavError.h"
#include "style/Theme.h"
#include "TotalsSection.h"
#include "clients/ClientForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

namespace {

using SaveStatus = InvoiceEditor::SaveStatus;

QString statusText(SaveStatus status)
{
    switch (status) {
    case SaveStatus::draft:
        return QStringLiteral("Draft");
    case SaveStatus::saving:
        return QStringLiteral("Saving\u2026");
    case SaveStatus::saved:
        return QStringLiteral("Draft saved");
    case SaveStatus::check:
        return QStringLiteral("Check invoice values");
    case SaveStatus::notSaved:
        return QStringLiteral("Not saved");
    }
    return {};
}

const QString removedNoticeText = QStringLiteral("This draft is no longer stored: it was removed while the editor was "
                                             "open. Saving adds it again as shown here.");
const QString removedRefusalText = QStringLiteral("This draft was removed while the editor was open, so it was not "
                                              "saved. Save again to add it back.");
const QString changedNoticeText = QStringLiteral("This draft was changed while the editor was open, for example by "
                                             "a restored backup. It shows the stored draft with your own edits "
                                             "kept.");

} // namespace

InvoiceEditor::InvoiceEditor(AppModel &model, const Invoice &invoice, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("InvoiceEditor"));
    m_draft = new DraftDocument(model, invoice, this);

    m_autosave.setSingleShot(true);
    m_autosave.setInterval(autosaveDelayMs);
    connect(&m_autosave, &QTimer::timeout, this, [this] {
        // One save at a time: a change made while one runs is saved right after it.
        if (busy())
            m_saveWhenIdle = true;
        else
            save(false);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    // Under the header, so they show wherever the form is scrolled.
    m_removedNotice = buildNotice(QStringLiteral("RemovedNotice"));
    m_changedNotice = buildNotice(QStringLiteral("ChangedNotice"));
    layout->addWidget(m_removedNotice);
    layout->addWidget(m_changedNotice);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(buildForm());
    split->addWidget(buildPreviewColumn());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({610, 610});
    layout->addWidget(split, 1);

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WindowShortcut);
    connect(saveKey, &QShortcut::activated, this, &InvoiceEditor::saveDraft);

    connect(m_draft, &DraftDocument::changed, this, &InvoiceEditor::followChange);
    connect(&m_model, &AppModel::dataChanged, this, &InvoiceEditor::followStore);
    connect(m_details, &DetailsSection::dateFieldsChanged, this, &InvoiceEditor::followDateFields);
    connect(&m_model, &AppModel::languageChanged, this, &InvoiceEditor::retranslate);

    retranslate();
    refreshSections();
}

InvoiceEditor::~InvoiceEditor()
{
    // Closing the window while its widgets go takes the focus out of a date
    // field, which reports it; by then this editor is only a QWidget.
    disconnect(m_details, nullptr, this, nullptr);
}

const Invoice &InvoiceEditor::invoice() const
{
    return m_draft->invoice();
}

const std::optional<QByteArray> &InvoiceEditor::preview() const
{
    return m_preview->data();
}

QLabel *InvoiceEditor::buildNotice(const QString &name)
{
    auto *notice = new QLabel(this);
    notice->setObjectName(name);
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    notice->setContentsMargins(22, 0, 22, 14);
    QPalette warning = notice->palette();
    warning.setColor(QPalette::WindowText, Theme::warning());
    notice->setPalette(warning);
    notice->hide();
    return notice;
}

QWidget *InvoiceEditor::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(22, 22, 22, 22);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = new QLabel(header);
    scaleFont(m_title, 1.55, QFont::DemiBold);
    titles->addWidget(m_title);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(5);
    m_statusIcon = new QLabel(header);
    m_statusText = new QLabel(header);
    scaleFont(m_statusText, 0.85);
    secondary(m_statusText);
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_statusText);
    statusRow->addStretch(1);
    titles->addLayout(statusRow);
    layout->addLayout(titles);
    layout->addStretch(1);

    m_save = new QPushButton(header);
    m_close = new QPushButton(header);
    m_issue = new QPushButton(header);
    Buttons::prominent(m_issue, QStringLiteral("checkmark.seal"));
    for (QPushButton *button : {m_save, m_close, m_issue})
        layout->addWidget(button);
    connect(m_save, &QPushButton::clicked, this, &InvoiceEditor::saveDraft);
    connect(m_close, &QPushButton::clicked, this, &InvoiceEditor::closeEditor);
    connect(m_issue, &QPushButton::clicked, this, &InvoiceEditor::requestIssue);
    return header;
}

QWidget *InvoiceEditor::buildForm()
{
    m_form = new QScrollArea(this);
    m_form->setObjectName(QStringLiteral("EditorForm"));
    m_form->setWidgetResizable(true);
    m_form->setFrameShape(QFrame::NoFrame);
    m_form->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_form->setMinimumWidth(520);
    // The fields take the keyboard, and the form follows them as they do.
    m_form->setFocusPolicy(Qt::NoFocus);

    auto *content = new QWidget(m_form);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(23);

    QPalette cyan = palette();
    cyan.setColor(QPalette::WindowText, Theme::cyan());
    m_proformaNotice = new QLabel(content);
    m_source = new QLabel(content);
    for (QLabel *label : {m_proformaNotice, m_source}) {
        label->setWordWrap(true);
        label->setPalette(cyan);
        layout->addWidget(label);
    }
    m_proformaNotice->setVisible(invoice().isProforma());
    m_source->setVisible(invoice().sourceProformaNumber.has_value());

    m_customer = new CustomerSection(m_model, *m_draft, content);
    m_details = new DetailsSection(m_model, *m_draft, content);
    m_items = new ItemsSection(m_model, *m_draft, content);
    m_payment = new PaymentSection(m_model, *m_draft, content);
    m_totals = new TotalsSection(m_model, *m_draft, content);
    for (QWidget *section : std::initializer_list<QWidget *>{m_customer, m_details, m_items, m_payment, m_totals})
        layout->addWidget(section);
    layout->addStretch(1);
    connect(m_customer, &CustomerSection::newClientRequested, this, &InvoiceEditor::openNewClient);

    m_form->setWidget(content);
    return m_form;
}

QWidget *InvoiceEditor::buildPreviewColumn()
{
    auto *column = new QWidget(this);
    column->setMinimumWidth(350);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(column);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 16, 16, 16);
    m_previewTitle = new QLabel(bar);
    QFont small = m_previewTitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_previewTitle->setFont(small);
    secondary(m_previewTitle);
    m_language = new QComboBox(bar);
    m_language->setFixedWidth(115);
    // The two language names are written in their own language, never translated.
    m_language->addItem(QStringLiteral("English"), int(Language::en));
    m_language->addItem(QStringLiteral("Polski"), int(Language::pl));
    barLayout->addWidget(m_previewTitle);
    barLayout->addStretch(1);
    barLayout->addWidget(m_language);
    layout->addWidget(bar);

    m_preview = new PDFPreview(column);
    layout->addWidget(m_preview, 1);

    connect(m_language, &QComboBox::activated, this, [this](int index) {
        const auto language = Language(m_language->itemData(index).toInt());
        m_draft->edit([&](Invoice &draft) { draft.language = language; });
    });
    return column;
}

void InvoiceEditor::retranslate()
{
    const bool proforma = invoice().isProforma();
    m_title->setText(m_model.text(proforma ? QStringLiteral("New pro forma") : QStringLiteral("New Invoice")));
    setWindowTitle(m_title->text());
    m_save->setText(m_model.text(QStringLiteral("Save draft")));
    m_close->setText(m_model.text(QStringLiteral("Close")));
    m_issue->setText(m_model.text(proforma ? QStringLiteral("Issue pro forma") : QStringLiteral("Issue invoice")));
    m_proformaNotice->setText(m_model.text(
        QStringLiteral("A pro forma is a payment request, not a tax invoice. It is excluded from financial reports.")));
    m_source->setText(m_model.text(QStringLiteral("Based on pro forma")) + QStringLiteral(": ")
                      + invoice().sourceProformaNumber.value_or(QString()));
    m_removedNotice->setText(m_model.text(removedNoticeText));
    m_changedNotice->setText(m_model.text(changedNoticeText));
    m_previewTitle->setText(m_model.text(QStringLiteral("LIVE PREVIEW")));
    Accessibility::label(m_language, m_model.text(QStringLiteral("Invoice language")));
    m_form->setAccessibleName(m_model.text(QStringLiteral("Invoice details")));
    m_preview->setAccessibleName(m_model.text(QStringLiteral("Invoice preview")));
    m_customer->retranslate();
    m_details->retranslate();
    m_items->retranslate();
    m_payment->retranslate();
    m_totals->retranslate();
    setStatus(m_status);
}

void InvoiceEditor::refreshSections()
{
    m_customer->refresh();
    m_details->refresh();
    m_items->refresh();
    m_payment->refresh();
    m_totals->refresh();
    const QSignalBlocker blocker(m_language);
    m_language->setCurrentIndex(m_language->findData(int(invoice().language)));
}

void InvoiceEditor::followChange()
{
    refreshSections();
    scheduleSave();
}

void InvoiceEditor::followStore()
{
    // Every field and line the user has not edited takes the stored draft;
    // the user's edits stay, and a save stores them onto it. A draft that
    // went (a restore without it) is not written back behind the user's back.
    const DraftDocument::Followed followed = m_draft->follow(m_model.data().invoices);
    if (followed.removedNow) {
        m_autosave.stop();
        m_saveWhenIdle = false;
        setStatus(SaveStatus::notSaved);
    }
    // The preview shows the draft as it is now, not as the editor had it.
    if (followed.changedElsewhere && followed.shownChanged && m_appeared)
        refreshPreview();
    const bool removed = m_draft->removed();
    m_removedNotice->setVisible(removed);
    m_changedNotice->setVisible(!removed && (followed.changedElsewhere || !m_changedNotice->isHidden()));
    refreshSections();
}

void InvoiceEditor::followDateFields()
{
    // While a date field holds text it refused, the status never reads
    // saved: the draft the store holds has another date than the one shown.
    if (m_details->refusedDate()) {
        if (m_status != SaveStatus::saving && m_status != SaveStatus::notSaved)
            setStatus(SaveStatus::check);
        return;
    }
    // Once every field reads its date again, a save tells what is stored;
    // one that finds the copy stored writes nothing.
    if (m_status == SaveStatus::check && !m_autosave.isActive() && !m_details->unsavedDate(false))
        scheduleSave();
}

bool InvoiceEditor::draftRemoved() const
{
    return m_draft->removed();
}

QString InvoiceEditor::saveStatus() const
{
    return statusText(m_status);
}

QString InvoiceEditor::statusSymbol() const
{
    return m_status == SaveStatus::saved ? QStringLiteral("checkmark.circle") : QStringLiteral("doc.text");
}

void InvoiceEditor::setStatus(SaveStatus status)
{
    m_status = status;
    m_statusText->setText(m_model.text(statusText(status)));
    // Screen readers hear how a save ended ("Draft saved", or "Check invoice
    // values" for a failed automatic save, reported only here), once per
    // change, once the editor is shown in its window; "Saving…", which
    // comes with every key, is left out.
    if (status != SaveStatus::saving && isVisible())
        Accessibility::announce(m_statusText);
    const int size = m_statusText->fontMetrics().height();
    m_statusIcon->setPixmap(Icons::symbol(statusSymbol()).pixmap(size, size));
}

void InvoiceEditor::scheduleSave()
{
    // A removed draft is stored again only when the user saves it.
    if (m_draft->removed()) {
        setStatus(SaveStatus::notSaved);
        return;
    }
    setStatus(SaveStatus::saving);
    m_autosave.start();
}

void InvoiceEditor::fail(std::exception_ptr failure, bool reportError)
{
    setStatus(SaveStatus::check);
    if (reportError)
        m_model.report([&] { std::rethrow_exception(failure); });
}

void InvoiceEditor::runJob(std::function<void()> work, std::function<void()> apply, std::function<void()> whenGone)
{
    // The controller's change worker runs the job after every change started
    // before it. Once the editor is gone (closed while a save ran) only
    // `whenGone` is applied: the state the job reloaded, or why it could not.
    ++m_pending;
    const QPointer<InvoiceEditor> self(this);
    m_model.runInOrder(std::nullopt, std::move(work), [self, apply = std::move(apply), whenGone = std::move(whenGone)] {
        if (!self) {
            if (whenGone)
                whenGone();
            return;
        }
        --self->m_pending;
        apply();
        if (self) // applying an issue may close the editor
            self->jobFinished();
    });
}

void InvoiceEditor::jobFinished()
{
    if (!busy() && m_saveWhenIdle) {
        m_saveWhenIdle = false;
        save(false);
    }
}

void InvoiceEditor::save(bool reportError, std::function<void(bool)> done)
{
    const SaveRequest request{reportError, std::move(done)};
    if (!m_draft->isDraft()) {
        if (request.done)
            request.done(true);
        return;
    }
    if (m_draft->removed() && !reportError) {
        setStatus(SaveStatus::notSaved);
        finish(request, false);
        return;
    }
    if (!prepareSave(request))
        return;
    // The store holds this copy already (as opened, as last saved, or as it
    // followed): writing it again would rewrite the whole business state for
    // nothing.
    if (!m_draft->unsaved()) {
        setStatus(SaveStatus::saved);
        finish(request, true);
        return;
    }
    startSaveJob(request);
}

bool InvoiceEditor::prepareSave(const SaveRequest &request)
{
    // A date the field refused (or one still being typed) is not in the
    // copy, which holds the date before it: saving would store another date
    // than the one shown. The corrections a save makes are changes of the
    // copy: they schedule one more save, which finds nothing left to correct.
    try {
        m_model.requireStore();
        if (DateField *field = m_details->unsavedDate(request.reportError)) {
            if (request.reportError)
                field->setFocus(Qt::OtherFocusReason);
            throw TavError::invalid(DateField::refusedMessage);
        }
        m_draft->edit([&](Invoice &draft) { EditorRules::refreshIssuerAndTotals(draft, m_model.data().business); });
    } catch (...) {
        fail(std::current_exception(), request.reportError);
        finish(request, false);
        return false;
    }
    return true;
}

void InvoiceEditor::startSaveJob(SaveRequest request)
{
    Store *store = m_model.store();
    const DraftDocument::Submitted submitted = m_draft->submit();
    auto outcome = std::make_shared<DraftWork::SaveOutcome>();
    AppModel *model = &m_model;
    runJob(
        [store, submitted, outcome] {
            *outcome = DraftWork::saveAndRender(*store, submitted.edited, submitted.wasStored);
        },
        [this, outcome, request = std::move(request)] { applySaved(*outcome, request); },
        [model, outcome] {
            if (outcome->saved.reload.value)
                model->setData(std::move(*outcome->saved.reload.value));
            else if (outcome->saved.reload.failure)
                model->report([&] { std::rethrow_exception(outcome->saved.reload.failure); });
        });
}

void InvoiceEditor::applySaved(DraftWork::SaveOutcome &outcome, const SaveRequest &request)
{
    const Outcome<std::optional<Invoice>> &change = outcome.saved.change;
    if (change.failure) {
        m_draft->saveEnded();
        fail(change.failure, request.reportError);
        finish(request, false);
    } else if (!*change.value) {
        applyRemovedMeanwhile(outcome, request);
    } else {
        applyStored(outcome, request);
    }
}

void InvoiceEditor::applyRemovedMeanwhile(DraftWork::SaveOutcome &outcome, const SaveRequest &request)
{
    // The draft went before the save ran (a restore queued before it):
    // nothing was written, and the editor says so once it has followed the
    // store.
    m_draft->saveEnded();
    StoredOutcome<std::optional<Invoice>> &saved = outcome.saved;
    if (saved.reload.value)
        m_model.setData(std::move(*saved.reload.value));
    else
        m_model.report([&] { std::rethrow_exception(saved.reload.failure); });
    saved.reload.value.reset();
    setStatus(SaveStatus::notSaved);
    if (request.reportError)
        m_model.report([] { throw TavError::invalid(removedRefusalText); });
    finish(request, false);
}

void InvoiceEditor::applyStored(DraftWork::SaveOutcome &outcome, const SaveRequest &request)
{
    // The draft is stored, whatever follows. The copy meets the stored draft
    // while its save still counts as running, so a field set back to its old
    // value meanwhile stays the user's edit instead of taking what the save
    // wrote.
    StoredOutcome<std::optional<Invoice>> &saved = outcome.saved;
    m_draft->saveLanded(**saved.change.value);
    if (saved.reload.failure) {
        m_draft->meetLanded();
        m_model.report([&] { std::rethrow_exception(saved.reload.failure); });
    } else
        m_model.setData(std::move(*saved.reload.value));
    saved.reload.value.reset();
    m_draft->saveEnded();
    m_removedNotice->setVisible(m_draft->removed());
    // A change typed while the save ran is not saved yet: it keeps
    // "Saving…"; a date refused meanwhile is not stored at all.
    if (!m_draft->unsaved())
        setStatus(m_details->refusedDate() ? SaveStatus::check : SaveStatus::saved);
    if (outcome.preview.failure) {
        fail(outcome.preview.failure, request.reportError);
        finish(request, false);
        return;
    }
    m_preview->setData(outcome.preview.value);
    finish(request, true);
}

void InvoiceEditor::finish(const SaveRequest &request, bool succeeded)
{
    ++m_savesFinished;
    if (request.done)
        request.done(succeeded);
    emit saveFinished(succeeded);
}

void InvoiceEditor::refreshPreview()
{
    Totals totals;
    try {
        totals = Money::calculate(invoice().lines, invoice().currency, invoice().rounding);
    } catch (...) {
        setStatus(SaveStatus::check);
        return;
    }
    m_draft->edit([&](Invoice &draft) { draft.totals = totals; });
    const Invoice snapshot = invoice();
    auto outcome = std::make_shared<Outcome<QByteArray>>();
    runJob([snapshot, outcome] { *outcome = DraftWork::render(snapshot); },
           [this, outcome] {
               if (outcome->failure)
                   setStatus(SaveStatus::check);
               else
                   m_preview->setData(outcome->value);
           });
}

void InvoiceEditor::saveDraft()
{
    if (issuing())
        return;
    save(true, [this](bool succeeded) {
        if (!succeeded)
            return;
        // Saved on purpose: the user has taken the draft as it is shown.
        m_changedNotice->hide();
        m_model.notify(QStringLiteral("Draft saved"));
    });
}

void InvoiceEditor::closeEditor()
{
    saveThenLeave([this] { emit closeRequested(); });
}

void InvoiceEditor::saveThenLeave(const std::function<void()> &leave)
{
    // "Close" stays busy until its save is through; pressing it again,
    // Escape or quitting meanwhile starts nothing more. While an issue runs
    // the editor closes when it is through.
    if (m_action != HeaderAction::none)
        return;
    setAction(HeaderAction::closing);
    save(true, [this, leave](bool stored) {
        setAction(HeaderAction::none);
        if (stored)
            leave(); // otherwise the alert says why, and the editor stays open with the draft
    });
}

void InvoiceEditor::requestIssue()
{
    // Never issue a date the user did not type: the save stops at a refused one.
    if (m_action != HeaderAction::none)
        return;
    save(true, [this](bool succeeded) {
        if (succeeded)
            showIssueConfirmation();
    });
}

void InvoiceEditor::showIssueConfirmation()
{
    if (m_confirmation)
        return;
    const bool proforma = invoice().isProforma();
    QMessageBox *box = Alerts::confirmation(
        this, m_model.text(proforma ? QStringLiteral("Issue this pro forma?") : QStringLiteral("Issue this invoice?")),
        m_model.text(
            proforma ? QStringLiteral("Issuing assigns a separate pro forma number and preserves its PDF. Create a "
                                      "linked invoice when ready to invoice the sale.")
                     : QStringLiteral("Check the client, tax treatment and payment details. Issuing assigns a "
                                      "permanent number and locks the invoice and its PDF.")),
        m_model.text(proforma ? QStringLiteral("Issue pro forma") : QStringLiteral("Issue invoice")),
        m_model.text(QStringLiteral("Cancel")), false);
    box->setObjectName(QStringLiteral("IssueConfirmation"));
    QPushButton *action = Alerts::actionButton(box);
    action->setObjectName(QStringLiteral("IssueAction"));
    connect(box, &QMessageBox::finished, this, [this, box, action] {
        const bool confirmed = box->clickedButton() == action;
        box->deleteLater();
        if (confirmed)
            issue();
    });
    m_confirmation = box;
    box->open();
}

void InvoiceEditor::issue()
{
    m_autosave.stop();
    m_saveWhenIdle = false;
    // Busy from the confirmation on: pressing again while the save and the
    // issue run must not ask a second time.
    setAction(HeaderAction::issuing);
    save(true, [this](bool saved) {
        if (!saved) {
            setAction(HeaderAction::none); // already reported; the editor stays open on the draft
            return;
        }
        const auto failed = [this](std::exception_ptr failure) {
            m_model.report([&] { std::rethrow_exception(failure); });
            setAction(HeaderAction::none);
        };
        Store *store = m_model.store();
        if (!store) {
            failed(std::make_exception_ptr(TavError::storage(QStringLiteral("Database is unavailable."))));
            return;
        }
        const QUuid id = invoice().id;
        auto outcome = std::make_shared<StoredOutcome<Invoice>>();
        AppModel *model = &m_model;
        runJob(
            [store, id, outcome] { *outcome = DraftWork::issueAndReload(*store, id); },
            [this, outcome, failed] {
                if (outcome->change.failure) {
                    failed(outcome->change.failure); // rolled back: no number used
                    return;
                }
                const Invoice &issued = *outcome->change.value;
                const bool proforma = issued.isProforma();
                m_draft->edit([&](Invoice &draft) { draft = issued; });
                m_model.notify(proforma ? QStringLiteral("Pro forma issued") : QStringLiteral("Invoice issued"));
                emit closeRequested();
                m_model.setSection(proforma ? Section::proformas : Section::invoices);
                if (outcome->reload.value) {
                    m_model.setData(std::move(*outcome->reload.value));
                    outcome->reload.value.reset();
                } else {
                    m_model.report([&] { std::rethrow_exception(outcome->reload.failure); });
                }
                setAction(HeaderAction::none);
            },
            [model, outcome] {
                if (outcome->reload.value)
                    model->setData(std::move(*outcome->reload.value));
            });
    });
}

void InvoiceEditor::setAction(HeaderAction action)
{
    m_action = action;
    Focus::setEnabled(m_issue, action != HeaderAction::issuing);
    Focus::setEnabled(m_save, action != HeaderAction::issuing);
    Focus::setEnabled(m_close, action == HeaderAction::none);
}

void InvoiceEditor::selectClient(const std::optional<QUuid> &id)
{
    m_draft->selectClient(id);
}

void InvoiceEditor::add(const Service &service)
{
    m_draft->add(service);
}

void InvoiceEditor::openNewClient()
{
    // The client just saved becomes the customer as it is, before the
    // controller's data holds it.
    QPointer<DraftDocument> draft = m_draft;
    presentClientForm(window(), m_model, m_model.newClientTemplate(), [draft](const Client &saved) {
        if (draft)
            draft->selectClient(saved);
    });
}

void InvoiceEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    if (window() != this)
        window()->installEventFilter(this);
    refreshPreview();
}

void InvoiceEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Leaving saves what is there, silently.
    m_autosave.stop();
    m_saveWhenIdle = false;
    save(false);
}

void InvoiceEditor::keyPressEvent(QKeyEvent *event)
{
    // Escape acts as "Close": the sheet is never dismissed without a save. A
    // key event, not a shortcut, so an open drop-down takes its Escape first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeEditor();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool InvoiceEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own close button acts as "Close".
    if (watched == window() && event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        closeEditor();
        return true;
    }
    // Quitting closes every window, and a closed editor saves what it holds
    // silently. A date it cannot save would be lost without a word: the
    // editor stays open (so the program does) and says why, as "Close" does.
    if (watched == window() && event->type() == QEvent::Close && m_details->unsavedDate(false)) {
        event->ignore();
        save(true);
        return true;
    }
    // A draft removed meanwhile is never stored by a silent save: quitting
    // stores it again first, as "Close" does, and then goes on.
    if (watched == window() && event->type() == QEvent::Close && m_draft->isDraft() && m_draft->removed()) {
        event->ignore();
        storeBeforeQuitting();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InvoiceEditor::storeBeforeQuitting()
{
    saveThenLeave([this] {
        // Closing the window the sheet belongs to ends the program, as
        // quitting would have; without one, the sheet closes.
        QWidget *sheet = window();
        if (QWidget *owner = sheet->parentWidget())
            owner->window()->close();
        else
            sheet->close();
    });
}

} // namespace tavix
