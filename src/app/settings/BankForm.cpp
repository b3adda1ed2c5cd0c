/*
 * Lays out the form for one bank account and edits a private copy of it, m_bank. Each input writes
 * its value into that copy as the user changes it, so saving needs no pass over the fields: it
 * hands m_bank to the callback and emits finished(). Cancel emits finished() alone and the copy is
 * dropped with the form. Saving requires a display name, which updateSave() mirrors in the state
 * of the button.
 */
#include "BankForm.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/FieldInput.h"
#include "widgets/GrowingTextEdit.h"
#include "ProfileRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

BankForm::BankForm(AppModel &model, const BankAccount &bank, std::function<void(const BankAccount &)> onSave,
                   QWidget *parent)
    : QWidget(parent), m_bank(bank), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("BankForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(8); // else it takes the column's spacing of 0 and the buttons touch
    auto *title = new QLabel;
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    m_labels.text(title, QStringLiteral("Bank account"));
    // Registered after the title's own text, because it reads the translated result from the
    // label.
    m_labels.add([this, title] { setWindowTitle(title->text()); });
    header->addWidget(title);
    header->addStretch(1);
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_labels.text(m_cancel, QStringLiteral("Cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &BankForm::finished);
    header->addWidget(m_cancel);
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("SaveButton"));
    Buttons::prominent(m_save);
    m_labels.text(m_save, QStringLiteral("Save"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Repeats the condition that enables the button, so onSave gets no account without a
        // display name. The callback comes before finished(), since that signal is what closes the
        // form.
        if (!ProfileRules::hasDisplayName(m_bank))
            return;
        m_onSave(m_bank);
        emit finished();
    });
    header->addWidget(m_save);
    layout->addLayout(header);

    QVBoxLayout *page = nullptr;
    layout->addWidget(FormKit::scrollingPage(page), 1);
    QFormLayout *form = FormKit::group(page, m_labels, QString());
    // m_save has to exist by now: the handlers attached in line() call updateSave(), which uses
    // it.
    m_name = line(&BankAccount::name);
    m_name->setObjectName(QStringLiteral("NameField"));
    FormKit::row(form, m_labels, QStringLiteral("Account display name"), m_name);
    FormKit::row(form, m_labels, QStringLiteral("Bank name"), line(&BankAccount::bankName));
    FormKit::row(form, m_labels, QStringLiteral("Account holder"), line(&BankAccount::holder));
    FormKit::row(form, m_labels, QStringLiteral("Account number"), line(&BankAccount::accountNumber));
    FormKit::row(form, m_labels, QStringLiteral("Sort code"), line(&BankAccount::sortCode));
    FormKit::row(form, m_labels, QStringLiteral("IBAN"), line(&BankAccount::iban), false);
    FormKit::row(form, m_labels, QStringLiteral("SWIFT / BIC"), line(&BankAccount::bic), false);
    FormKit::row(form, m_labels, QStringLiteral("Country code"), line(&BankAccount::country));

    m_currency = new QComboBox;
    for (const Currency currency : allCases<Currency>())
        m_currency->addItem(rawValue(currency), QVariant::fromValue(int(currency)));
    // Selects by the number of the enum value, which is right as long as allCases() lists the
    // currencies in numeric order from 0. The handler reads the item's data and listens to
    // activated, which only a user's choice emits, so this call writes nothing back.
    m_currency->setCurrentIndex(int(m_bank.currency));
    connect(m_currency, &QComboBox::activated, this,
            [this](int index) { m_bank.currency = Currency(m_currency->itemData(index).toInt()); });
    FormKit::row(form, m_labels, QStringLiteral("Currency"), m_currency);

    m_default = new QCheckBox;
    m_default->setChecked(m_bank.isDefault);
    m_labels.text(m_default, QStringLiteral("Default account for this currency"));
    FieldInput::onChecked(m_default, this, [this](bool on) { m_bank.isDefault = on; });
    form->addRow(m_default);

    m_instructions = new GrowingTextEdit(2, 4);
    // Filled before the signal is connected, so showing the stored text does not write to m_bank.
    m_instructions->setPlainText(m_bank.instructions);
    connect(m_instructions, &QPlainTextEdit::textChanged, this,
            [this] { m_bank.instructions = m_instructions->toPlainText(); });
    FormKit::row(form, m_labels, QStringLiteral("Payment instructions"), m_instructions);
    page->addStretch(1);

    m_labels.apply(model.language());
    connect(&model, &AppModel::languageChanged, this, [this, &model] { m_labels.apply(model.language()); });
    updateSave();
}

// The pointer to member lets one helper serve all the single-line fields: it gives the initial
// text and tells the handler where to write. The edit has no parent until the caller puts it into
// the form layout.
QLineEdit *BankForm::line(QString BankAccount::*field)
{
    auto *edit = new QLineEdit(m_bank.*field);
    FieldInput::onText(edit, this, [this, field](const QString &text) {
        m_bank.*field = text;
        updateSave();
    });
    return edit;
}

void BankForm::updateSave()
{
    m_save->setEnabled(ProfileRules::hasDisplayName(m_bank));
}

} // namespace tavix
