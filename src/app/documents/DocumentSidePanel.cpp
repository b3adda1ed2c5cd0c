/*
 * Fills the column beside an open document. The constructor builds the fixed widgets once, without
 * texts; setDocument then rewrites them in place, shows or hides the parts that fit the document,
 * and has rebuildLists make the payment and activity rows anew. updateButtons decides what can be
 * clicked from the typed note and from the changes the model has running, looked up by action and
 * document id. convert and saveNote start their changes under the same keys, which keeps their
 * buttons off meanwhile.
 */
#include "DocumentSidePanel.h"

#include "access/Accessibility.h"
#include "Store.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "access/Focus.h"
#include "widgets/GrowingTextEdit.h"
#include "LocaleFormat.h"
#include "Money.h"
#include "widgets/SectionHeading.h"
#include "style/Theme.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The parent may be null: the list rows make their labels loose and stackedRow adopts them.
// Wrapping is on by default here; the amount turns it off again.
QLabel *textLabel(QWidget *parent, int pixels, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // names, notes and references are data, never markup
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Takes the colour from the palette's placeholder role, so it follows a palette change. It does
// not combine with tinted, which recolours the WindowText role that such a label no longer uses.
QLabel *secondary(QLabel *label)
{
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel *tinted(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.12);"));
    return line;
}

// Takes items from the front until none is left. Deleting a row's widget deletes its labels too,
// as its children, so a pointer to a row or label is dead after this. takeAt hands over the item
// itself, which has to be deleted separately.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// One row of the payment history or the activity: lines 4 apart.
QWidget *stackedRow(QWidget *parent, const QList<QLabel *> &lines)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QLabel *line : lines) {
        // The row now owns the label. Children keep the order in which they are added, and
        // rowTexts relies on it.
        line->setParent(row);
        layout->addWidget(line);
    }
    return row;
}

// Gives one string per row, its labels joined by line breaks in the order stackedRow took them. An
// empty label still counts: an amount, a date and an empty reference end in a line break.
QStringList rowTexts(QVBoxLayout *layout)
{
    QStringList texts;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *row = layout->itemAt(i)->widget();
        if (!row)
            continue;
        QStringList lines;
        for (QLabel *label : row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            lines.append(label->text());
        texts.append(lines.join(u'\n'));
    }
    return texts;
}

} // namespace

DocumentSidePanel::DocumentSidePanel(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("DocumentSidePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(22);

    m_heading = new SectionHeading(QString(), QString(), this);
    // The title will be a customer's name, so it gets the plain-text format the other labels have
    // from textLabel.
    m_heading->titleLabel()->setTextFormat(Qt::PlainText);
    layout->addWidget(m_heading);

    m_proforma = new QWidget(this);
    auto *proforma = new QVBoxLayout(m_proforma);
    proforma->setContentsMargins(0, 0, 0, 0);
    proforma->setSpacing(22);
    m_proformaTitle = tinted(textLabel(m_proforma, 13, QFont::DemiBold), Theme::cyan());
    m_proformaNotice = secondary(textLabel(m_proforma, 12));
    m_linked = textLabel(m_proforma, 11);
    m_linked->setObjectName(QStringLiteral("LinkedInvoice"));
    m_convert = new QPushButton(m_proforma);
    m_convert->setObjectName(QStringLiteral("ConvertButton"));
    Buttons::prominent(m_convert);
    m_proformaPayments = secondary(textLabel(m_proforma, 11));
    // Wrapped texts take the whole width (an alignment would keep them at one line's height).
    proforma->addWidget(m_proformaTitle);
    proforma->addWidget(m_proformaNotice);
    proforma->addWidget(m_linked);
    proforma->addWidget(m_convert, 0, Qt::AlignLeft);
    proforma->addWidget(m_proformaPayments);
    layout->addWidget(m_proforma);

    m_basedOn = tinted(textLabel(this, 11), Theme::cyan());
    m_basedOn->setObjectName(QStringLiteral("BasedOnProforma"));
    layout->addWidget(m_basedOn);
    m_amountCaption = secondary(textLabel(this, 13));
    m_amount = textLabel(this, 28);
    m_amount->setObjectName(QStringLiteral("Amount"));
    m_amount->setWordWrap(false);
    // The caption and the amount read as one item.
    auto *amount = new QVBoxLayout;
    amount->setSpacing(4);
    amount->addWidget(m_amountCaption);
    amount->addWidget(m_amount);
    layout->addLayout(amount);

    m_pay = new QPushButton(this);
    m_pay->setObjectName(QStringLiteral("RecordPaymentButton"));
    Buttons::prominent(m_pay);
    layout->addWidget(m_pay, 0, Qt::AlignLeft);
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("CopyReferenceButton"));
    layout->addWidget(m_copy, 0, Qt::AlignLeft);

    m_historyDivider = divider(this);
    layout->addWidget(m_historyDivider);
    m_historyTitle = textLabel(this, 13, QFont::DemiBold);
    layout->addWidget(m_historyTitle);
    // The rows get a container of their own so that an empty history can be hidden whole; the
    // activity below works the same way.
    m_payments = new QWidget(this);
    m_paymentRows = new QVBoxLayout(m_payments);
    m_paymentRows->setContentsMargins(0, 0, 0, 0);
    m_paymentRows->setSpacing(22);
    layout->addWidget(m_payments);

    layout->addWidget(divider(this));
    m_notesTitle = textLabel(this, 13, QFont::DemiBold);
    layout->addWidget(m_notesTitle);
    // One line while empty, growing with the note to eight, then scrolling.
    m_note = new GrowingTextEdit(1, 8, this);
    m_note->setObjectName(QStringLiteral("NoteField"));
    layout->addWidget(m_note);
    m_saveNote = new QPushButton(this);
    m_saveNote->setObjectName(QStringLiteral("SaveNoteButton"));
    m_saveNote->setEnabled(false);
    layout->addWidget(m_saveNote, 0, Qt::AlignLeft);

    m_activityTitle = textLabel(this, 13, QFont::DemiBold);
    layout->addWidget(m_activityTitle);
    m_activity = new QWidget(this);
    m_activityRows = new QVBoxLayout(m_activity);
    m_activityRows->setContentsMargins(0, 0, 0, 0);
    m_activityRows->setSpacing(22);
    layout->addWidget(m_activity);
    layout->addStretch(1);

    connect(m_convert, &QPushButton::clicked, this, &DocumentSidePanel::convert);
    // Signal to signal: the panel only asks, and recording the payment is left to the listener.
    connect(m_pay, &QPushButton::clicked, this, &DocumentSidePanel::paymentRequested);
    connect(m_copy, &QPushButton::clicked, this, &DocumentSidePanel::copyReference);
    connect(m_saveNote, &QPushButton::clicked, this, &DocumentSidePanel::saveNote);
    // Typing and the start or end of a change both alter what may be clicked.
    connect(m_note, &QPlainTextEdit::textChanged, this, &DocumentSidePanel::updateButtons);
    connect(&m_model, &AppModel::changesRunningChanged, this, &DocumentSidePanel::updateButtons);
}

// Action and document together name a change, so a note being saved on one document does not hold
// up the button on another.
ChangeKey DocumentSidePanel::noteKey() const
{
    return ChangeKey{ChangeAction::saveNote, m_id};
}

ChangeKey DocumentSidePanel::convertKey() const
{
    // The list's menu entry of the same name runs the same change.
    return ChangeKey{ChangeAction::createOrOpenLinkedInvoice, m_id};
}

// Each button depends on its own key. A note of spaces or line breaks counts as empty and cannot
// be saved.
void DocumentSidePanel::updateButtons()
{
    // A running change keeps its button busy until the store has answered.
    Focus::setEnabled(m_saveNote, !m_note->toPlainText().trimmed().isEmpty() && !m_model.changeRunning(noteKey()));
    Focus::setEnabled(m_convert, !m_model.changeRunning(convertKey()));
    // A payment of this document on its way: the balance shown is not yet the one to pay.
    Focus::setEnabled(m_pay, !m_model.changeRunning(ChangeKey{ChangeAction::recordPayment, m_id}));
}

// Only the id and the number are copied; the pointer is not kept, so the model may replace its
// data afterwards. Null hides the panel and leaves its last contents as they are.
void DocumentSidePanel::setDocument(const Invoice *invoice)
{
    setVisible(invoice != nullptr);
    if (!invoice)
        return;
    const AppData &appData = m_model.data();
    const Language language = m_model.language();
    const auto text = [this](const char *key) { return m_model.text(QString::fromUtf8(key)); };
    m_id = invoice->id;
    m_number = invoice->number;

    m_heading->setTitle(invoice->customer.name);

    const bool proforma = invoice->isProforma();
    m_proforma->setVisible(proforma);
    // The first invoice naming this pro forma as its source is the linked one. Whether there is
    // one decides the button's text below, open or create; a linked invoice without a number is
    // shown as a draft.
    const Invoice *linked = nullptr;
    if (proforma) {
        for (const Invoice &candidate : appData.invoices)
            if (candidate.sourceProformaID == invoice->id) {
                linked = &candidate;
                break;
            }
        m_proformaTitle->setText(text("Pro forma"));
        m_proformaNotice->setText(
            text("A pro forma is a payment request, not a tax invoice. It is excluded from financial reports."));
        m_linked->setVisible(linked != nullptr);
        if (linked)
            m_linked->setText(text("Linked invoice") + QStringLiteral(": ")
                              + (linked->number.isEmpty() ? text("Draft") : linked->number));
        m_convert->setText(linked ? text("Open linked invoice") : text("Create invoice"));
        m_proformaPayments->setText(text("Record any payment against the issued invoice, not the pro forma."));
    }

    m_basedOn->setVisible(invoice->sourceProformaNumber.has_value());
    if (invoice->sourceProformaNumber)
        m_basedOn->setText(text("Based on pro forma") + QStringLiteral(": ") + *invoice->sourceProformaNumber);

    // Only the amount of a document that is no pro forma comes from the balance; a pro forma shows
    // its full total.
    const Decimal balance = Money::balance(*invoice, appData.payments);
    m_amountCaption->setText(proforma ? text("Pro forma total") : text("Outstanding"));
    m_amount->setText(Money::format(proforma ? invoice->totals.total : balance, invoice->currency, language));
    // Paying needs three things: no credit note, not corrected, and a balance above 0. A balance
    // of 0.01 shows the button, 0 or -5 hides it.
    m_pay->setVisible(!invoice->isCredit && invoice->state != DocumentState::corrected && balance > Decimal(0));
    m_pay->setText(text("Record payment"));
    m_copy->setText(text("Copy payment reference"));

    m_historyDivider->setVisible(!proforma);
    m_historyTitle->setVisible(!proforma);
    m_historyTitle->setText(text("Payment history"));
    m_notesTitle->setText(text("Internal notes"));
    m_note->setPlaceholderText(text("Add a note"));
    m_note->setAccessibleName(text("Add a note"));
    m_saveNote->setText(text("Save note"));
    m_activityTitle->setText(text("Activity"));
    rebuildLists(*invoice);
    // m_id has to be set by now, since the keys are made from it; otherwise the previous
    // document's changes would count.
    updateButtons();
}

void DocumentSidePanel::rebuildLists(const Invoice &invoice)
{
    const AppData &appData = m_model.data();
    const Language language = m_model.language();

    clear(m_paymentRows);
    // Rows follow the order of the data, so the last one stands for the payment added last;
    // newestPaymentRow depends on it.
    for (const Payment &payment : appData.payments) {
        if (payment.invoiceID != invoice.id)
            continue;
        // Payment amounts follow English conventions whatever the interface language.
        QLabel *amount = textLabel(nullptr, 13);
        amount->setText(Money::format(payment.amount, invoice.currency, Language::en));
        QLabel *date = secondary(textLabel(nullptr, 11));
        date->setText(LocaleFormat::mediumDate(payment.date, language));
        QLabel *reference = textLabel(nullptr, 11);
        reference->setText(payment.reference);
        QWidget *row = stackedRow(m_payments, {amount, date, reference});
        row->setObjectName(QStringLiteral("PaymentRow"));
        row->setAccessibleName(Accessibility::rowText({amount->text(), date->text(), reference->text()}));
        m_paymentRows->addWidget(row);
    }
    // Hidden when empty: a visible container without rows would still take a layout gap of 22.
    m_payments->setVisible(m_paymentRows->count() > 0);

    clear(m_activityRows);
    // Read from the back, so the last entry of the audit list comes out on top.
    for (auto event = appData.audit.rbegin(); event != appData.audit.rend(); ++event) {
        if (event->invoiceID != invoice.id)
            continue;
        // A row has two lines or three: the action translated, the detail as stored if there is
        // one, then the date.
        QList<QLabel *> lines{textLabel(nullptr, 13)};
        lines[0]->setText(m_model.text(event->action));
        if (!event->detail.isEmpty()) {
            lines.append(textLabel(nullptr, 11));
            lines.last()->setText(event->detail);
        }
        lines.append(secondary(textLabel(nullptr, 10)));
        lines.last()->setText(LocaleFormat::mediumDate(event->date, language));
        m_activityRows->addWidget(stackedRow(m_activity, lines));
    }
    m_activity->setVisible(m_activityRows->count() > 0);
}

// The pointer holds until the next rebuildLists, which deletes the rows; fetch it again after a
// refresh.
QWidget *DocumentSidePanel::newestPaymentRow() const
{
    const int count = m_paymentRows->count();
    return count > 0 ? m_paymentRows->itemAt(count - 1)->widget() : nullptr;
}

QStringList DocumentSidePanel::paymentTexts() const
{
    return rowTexts(m_paymentRows);
}

QStringList DocumentSidePanel::activityTexts() const
{
    return rowTexts(m_activityRows);
}

void DocumentSidePanel::convert()
{
    // The change works on this copy of the id, so showing another document meanwhile does not
    // redirect it.
    const QUuid id = m_id;
    // The linked document opens before the reload, as soon as the store has it.
    m_model.runChange(
        convertKey(), this, [id](Store &store) { return store.convertProforma(id); }, {}, QString(),
        [this](const Invoice &linked) {
            // A draft still needs work, so it opens in the editor; any other document is only
            // announced, and the listener shows it.
            if (linked.state == DocumentState::draft)
                m_model.setEditor(linked);
            else
                emit showDocumentRequested(linked.id);
        });
    updateButtons();
}

void DocumentSidePanel::copyReference()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_number);
    m_model.notify(QStringLiteral("Copied"));
}

void DocumentSidePanel::saveNote()
{
    const QUuid id = m_id;
    const QString note = m_note->toPlainText(); // stored as typed, not trimmed
    // The field empties once the note is stored, unless the user has typed
    // on meanwhile; a refused note stays in it.
    m_model.runChange(
        noteKey(), this, [id, note](Store &store) { store.addNote(id, note); }, {}, QString(),
        [this, note](bool) {
            // If "Call" was sent and the field now says "Call back", the texts differ and the
            // field is left alone.
            if (m_note->toPlainText() == note)
                m_note->clear();
        });
    updateButtons();
}

} // namespace tavix
