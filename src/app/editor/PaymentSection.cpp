/*
 * Shows the bank, terms, notes, tax explanation and KSeF fields of one draft invoice and writes
 * the user's changes back to it. Data runs two ways: handlers connected in the constructor pass
 * changes to m_draft.edit(), and refresh() copies the draft into the widgets with their signals
 * blocked, so that filling them does not count as an edit. retranslate() sets the wording and also
 * creates row 0 of the bank list, on which refresh() relies, so the constructor ends with it. The
 * draft's values appear only once refresh() is called.
 */
#include "PaymentSection.h"

#include "model/AppModel.h"
#include "DraftDocument.h"
#include "EditorRules.h"
#include "EditorWidgets.h"
#include "widgets/FieldInput.h"
#include "widgets/SectionHeading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

PaymentSection::PaymentSection(AppModel &model, DraftDocument &draft, QWidget *parent)
    : QWidget(parent), m_model(model), m_draft(draft)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_heading = new SectionHeading(QString(), QString(), this);
    layout->addWidget(m_heading);

    m_bank = new QComboBox(this);
    m_bankCaption = caption(m_bank, this);
    QWidget *bankColumn = column(m_bankCaption, m_bank, this);
    bankColumn->setMaximumWidth(360);
    layout->addWidget(bankColumn);

    m_terms = new QLineEdit(this);
    m_notes = new GrowingTextEdit(2, 5, this);
    m_taxReason = new GrowingTextEdit(1, 4, this);
    layout->addWidget(m_terms);
    layout->addWidget(m_notes);
    layout->addWidget(m_taxReason);

    // Parent of the KSeF widgets below, so refresh() can show or hide them together with one call.
    m_ksef = new QWidget(this);
    auto *ksef = new QVBoxLayout(m_ksef);
    ksef->setContentsMargins(0, 0, 0, 0);
    ksef->setSpacing(12);
    m_ksefNotice = new QLabel(m_ksef);
    m_ksefNotice->setWordWrap(true);
    scaleFont(m_ksefNotice, 0.85);
    // Works on a copy of the label's palette and changes just WindowText, the role QLabel draws
    // its text in; the other colours stay as they were.
    QPalette orange = m_ksefNotice->palette();
    orange.setColor(QPalette::WindowText, QColor::fromRgb(255, 159, 10));
    m_ksefNotice->setPalette(orange);
    m_reviewed = new QCheckBox(m_ksef);
    m_required = new QCheckBox(m_ksef);
    m_reason = new QLineEdit(m_ksef);
    m_reference = new QLineEdit(m_ksef);
    m_verification = new QLineEdit(m_ksef);
    for (QWidget *child : std::initializer_list<QWidget *>{m_ksefNotice, m_reviewed, m_required, m_reason,
                                                           m_reference, m_verification})
        ksef->addWidget(child);
    layout->addWidget(m_ksef);

    // activated fires only when the user picks a row, not when refresh() sets the index. Row 0
    // carries no data, so choosing it matches no account and clears the draft's bank.
    connect(m_bank, &QComboBox::activated, this, [this](int index) {
        const QVariant chosen = m_bank->itemData(index);
        std::optional<BankAccount> bank;
        for (const BankAccount &account : m_model.data().business.banks)
            if (!chosen.isNull() && account.id == chosen.toUuid()) {
                // The draft gets its own copy of the account, not a link to it, so refresh() later
                // has to find the row by id.
                bank = account;
                break;
            }
        m_draft.edit([&](Invoice &invoice) { invoice.bank = bank; });
    });
    // The member pointer says which Invoice text a field writes; it is captured by value, since
    // the handler runs long after the constructor has returned.
    const auto bindText = [this](QLineEdit *field, QString Invoice::*member) {
        FieldInput::onText(field, this, [this, member](const QString &text) {
            m_draft.edit([&](Invoice &invoice) { invoice.*member = text; });
        });
    };
    bindText(m_terms, &Invoice::paymentTerms);
    const auto bindLong = [this](GrowingTextEdit *field, QString Invoice::*member) {
        connect(field, &QPlainTextEdit::textChanged, this, [this, field, member] {
            const QString text = field->toPlainText();
            m_draft.edit([&](Invoice &invoice) { invoice.*member = text; });
        });
    };
    bindLong(m_notes, &Invoice::notes);
    bindLong(m_taxReason, &Invoice::taxReason);
    const auto bindKSeF = [this](QLineEdit *field, QString KSeFRecord::*member) {
        FieldInput::onText(field, this, [this, member](const QString &text) {
            m_draft.edit([&](Invoice &invoice) { invoice.ksef.*member = text; });
        });
    };
    bindKSeF(m_reason, &KSeFRecord::nonApplicableReason);
    bindKSeF(m_reference, &KSeFRecord::reference);
    bindKSeF(m_verification, &KSeFRecord::verificationURL);
    FieldInput::onChecked(m_reviewed, this, [this](bool on) {
        m_draft.edit([&](Invoice &invoice) { invoice.ksef.applicabilityReviewed = on; });
    });
    // Leaves the visibility of m_reason alone; refresh() sets that from the draft.
    FieldInput::onChecked(m_required, this, [this](bool on) {
        m_draft.edit([&](Invoice &invoice) { invoice.ksef.required = on; });
    });

    retranslate();
}

void PaymentSection::refresh()
{
    const Invoice &invoice = m_draft.invoice();
    {
        // Every account of the profile, whatever its currency; a copy on the
        // draft that matches no account shows no row.
        const QSignalBlocker blocker(m_bank);
        const auto &banks = m_model.data().business.banks;
        // Row 0 is "No bank selected" and account i sits in row i + 1, so two accounts need a
        // count of 3. Ids are compared in order, and labels too, so a reordered or relabelled
        // account also leads to a rebuild.
        bool same = m_bank->count() == qsizetype(banks.size()) + 1;
        for (std::size_t i = 0; same && i < banks.size(); ++i)
            same = m_bank->itemData(int(i) + 1).toUuid() == banks[i].id
                   && m_bank->itemText(int(i) + 1) == EditorRules::bankLabel(banks[i]);
        if (!same) {
            // Row 0 stays, as its text belongs to retranslate(); removing at index 1 moves the
            // next account up until only row 0 is left.
            while (m_bank->count() > 1)
                m_bank->removeItem(1);
            for (const BankAccount &bank : banks)
                m_bank->addItem(EditorRules::bankLabel(bank), bank.id);
        }
        // Set after a possible rebuild, which can move the current row. findData() gives -1 for an
        // unknown id, and setCurrentIndex(-1) clears the selection; a draft without a bank gets
        // row 0.
        m_bank->setCurrentIndex(invoice.bank ? m_bank->findData(invoice.bank->id) : 0);
    }
    const QSignalBlocker termsBlocker(m_terms);
    showText(m_terms, invoice.paymentTerms);
    const QSignalBlocker notesBlocker(m_notes);
    m_notes->showText(invoice.notes);
    const QSignalBlocker reasonBlocker(m_taxReason);
    m_taxReason->showText(invoice.taxReason);

    // Hides or shows the whole block, yet its fields are filled below either way, so they are
    // current when it appears again.
    m_ksef->setVisible(EditorRules::showsKSeF(invoice));
    const QSignalBlocker reviewedBlocker(m_reviewed);
    m_reviewed->setChecked(invoice.ksef.applicabilityReviewed);
    const QSignalBlocker requiredBlocker(m_required);
    m_required->setChecked(invoice.ksef.required);
    // Hidden while KSeF is required; the reason typed stays on the draft.
    m_reason->setVisible(!invoice.ksef.required);
    const QSignalBlocker b1(m_reason), b2(m_reference), b3(m_verification);
    showText(m_reason, invoice.ksef.nonApplicableReason);
    showText(m_reference, invoice.ksef.reference);
    showText(m_verification, invoice.ksef.verificationURL);
}

void PaymentSection::retranslate()
{
    m_heading->setTitle(m_model.text(QStringLiteral("Payment & notes")));
    captionText(m_bankCaption, m_model.text(QStringLiteral("Bank account")));
    {
        // Adding the first row to an empty list makes it current, which would emit a signal. The
        // count is 0 only on the constructor's call; later calls just change the row's text.
        const QSignalBlocker blocker(m_bank);
        if (m_bank->count() == 0)
            m_bank->addItem(QString());
        m_bank->setItemText(0, m_model.text(QStringLiteral("No bank selected")));
    }
    name(m_terms, m_model.text(QStringLiteral("Payment terms")));
    name(m_notes, m_model.text(QStringLiteral("Notes on invoice")));
    name(m_taxReason, m_model.text(QStringLiteral("Tax exemption or reverse charge explanation")));
    m_ksefNotice->setText(m_model.text(QStringLiteral("Polish invoices may require KSeF. Submit through your compliant external system and retain its acceptance reference. This app does not submit to KSeF.")));
    m_reviewed->setText(m_model.text(QStringLiteral("KSeF applicability reviewed")));
    m_required->setText(m_model.text(QStringLiteral("KSeF required for this invoice")));
    name(m_reason, m_model.text(QStringLiteral("Reason KSeF does not apply")));
    name(m_reference, m_model.text(QStringLiteral("KSeF acceptance reference")));
    name(m_verification, m_model.text(QStringLiteral("KSeF verification URL")));
}

} // namespace tavix
