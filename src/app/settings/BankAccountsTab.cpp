/*
 * Shows one row per bank account of the edited business record and changes that record when an
 * account is added, edited or removed. Each change takes the same path: copy the list, let
 * ProfileRules alter the copy, hand it to Records::editEntries(), then rebuild the rows with
 * refresh(). Adding and editing share edit(), which opens a BankForm in a sheet and gets the
 * result through a callback. The record belongs to the caller and is held by reference, so it has
 * to outlive the use of this tab.
 */
#include "BankAccountsTab.h"

#include "model/AppModel.h"
#include "BankForm.h"
#include "widgets/Buttons.h"
#include "style/Icons.h"
#include "ProfileRules.h"
#include "widgets/Sheet.h"
#include "style/Theme.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

// Names and bank details are free text, and a QLabel left to detect the format would render
// anything that looks like markup as rich text.
QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFont withSize(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

BankAccountsTab::BankAccountsTab(AppModel &model, EditedRecord<Business> &business, QWidget *parent)
    : QWidget(parent), m_model(model), m_business(business)
{
    setObjectName(QStringLiteral("BankAccountsTab"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(8);
    QFormLayout *form = FormKit::group(page, m_labels, QStringLiteral("Bank transfer accounts"));

    QLabel *note = FormKit::note();
    m_labels.text(note, QStringLiteral("The matching currency account is suggested on new invoices. You can choose "
                                       "another account before issuing."));
    form->addRow(note);

    auto *rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(12);
    form->addRow(rows);

    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("AddBankAccountButton"));
    m_add->setIcon(Icons::symbol(QStringLiteral("plus")));
    m_labels.text(m_add, QStringLiteral("Add bank account"));
    connect(m_add, &QPushButton::clicked, this, [this] { edit(BankAccount()); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    form->addRow(addRow);

    m_labels.apply(m_model.language());
    connect(&m_model, &AppModel::languageChanged, this, [this] {
        m_labels.apply(m_model.language());
        // The texts inside the rows are not registered in m_labels but looked up while a row is
        // built, so a new language means building the rows again.
        refresh();
    });
    refresh();
}

// The sheet is created on window(), not on this tab, so it would outlive the tab, and its save
// callback holds this tab's pointer. Deleting it here ends that callback along with the form.
BankAccountsTab::~BankAccountsTab()
{
    // A form left open when the screen goes has nothing to save into.
    if (m_sheet)
        delete m_sheet.data();
}

void BankAccountsTab::refresh()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // refresh() also runs inside the click handler of a row's own remove button, so the row
        // may only go once that signal has returned. The layout item left the layout with takeAt()
        // and is deleted here.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const BankAccount &account : m_business.record.banks)
        m_rows->addWidget(row(account));
}

QList<QWidget *> BankAccountsTab::rows() const
{
    // Read from the layout and not from the child widgets, so rows still waiting for their
    // deferred deletion are left out.
    QList<QWidget *> result;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget *widget = m_rows->itemAt(i)->widget())
            result.append(widget);
    return result;
}

QWidget *BankAccountsTab::row(const BankAccount &account)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("BankAccountRow"));
    row->setProperty("accountID", account.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(7);
    const QString code = rawValue(account.currency);
    QLabel *name = plainLabel(account.name);
    name->setFont(withSize(font(), 15, QFont::DemiBold));
    texts->addWidget(name);
    QLabel *bank = plainLabel(ProfileRules::currencyAndBank(account));
    bank->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(bank);
    QLabel *number = plainLabel(ProfileRules::accountLine(account));
    number->setFont(withSize(font(), 11));
    texts->addWidget(number);
    if (account.isDefault) {
        QLabel *badge = plainLabel(m_model.text(QStringLiteral("Default for")) + u' ' + code);
        badge->setObjectName(QStringLiteral("DefaultBadge"));
        badge->setFont(withSize(font(), 11));
        QPalette palette = badge->palette();
        palette.setColor(QPalette::WindowText, Theme::cyan());
        badge->setPalette(palette);
        texts->addWidget(badge);
    }
    layout->addLayout(texts, 1);

    auto *editButton = new QPushButton(m_model.text(QStringLiteral("Edit")));
    editButton->setObjectName(QStringLiteral("EditButton"));
    editButton->setAccessibleDescription(account.name);
    // The handler keeps its own copy of the account, because the reference points into a list that
    // later edits replace.
    connect(editButton, &QPushButton::clicked, this, [this, account] { edit(account); });
    layout->addWidget(editButton, 0, Qt::AlignVCenter);

    auto *remove = new QPushButton;
    remove->setObjectName(QStringLiteral("RemoveButton"));
    Buttons::iconOnly(remove, QStringLiteral("trash"), m_model.text(QStringLiteral("Remove account")));
    remove->setAccessibleDescription(account.name);
    const QUuid id = account.id;
    connect(remove, &QPushButton::clicked, this, [this, id] {
        std::vector<BankAccount> banks = m_business.record.banks;
        ProfileRules::removeAccount(banks, id);
        Records::editEntries(m_business, &Business::banks, std::move(banks));
        refresh();
        // refresh() has just discarded the row with the clicked button, so keyboard focus goes to
        // a button that stays.
        m_add->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

void BankAccountsTab::edit(const BankAccount &account)
{
    // One form at a time: m_sheet is a QPointer and turns null by itself once the sheet is
    // deleted.
    if (m_sheet)
        return;
    auto *form = new BankForm(m_model, account, [this](const BankAccount &saved) {
        // The list is copied when the user saves, not when the form opens, so changes the record
        // took in between are kept.
        std::vector<BankAccount> banks = m_business.record.banks;
        ProfileRules::saveAccount(banks, saved);
        Records::editEntries(m_business, &Business::banks, std::move(banks));
        refresh();
    });
    auto *sheet = new Sheet(form, true, window());
    sheet->setObjectName(QStringLiteral("BankSheet"));
    sheet->setPreferredSize(BankForm::sheetSize);
    // Save and Cancel both end in finished(), which dismisses the sheet; the closed dialog then
    // schedules its own deletion, which clears m_sheet and lets edit() open the next form.
    connect(form, &BankForm::finished, sheet, &Sheet::dismiss);
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    m_sheet = sheet;
    sheet->open();
}

BankForm *BankAccountsTab::form() const
{
    return m_sheet ? qobject_cast<BankForm *>(m_sheet->content()) : nullptr;
}

} // namespace tavix
