/*
 * Leads the user through five setup pages, from the interface language to a summary, and stores
 * the result as the business profile. What is typed lives in an edited copy of the stored profile
 * and in a separate bank account; the controls write user edits there, and the profile's controls
 * also register closures that show the copy again. `update()` derives the counter and the buttons
 * from the step and the copy. When the stored data changes, `followStore()` brings the copy up to
 * date and runs the closures. The main button moves through the steps and on the last one starts
 * the save.
 */
#include "SetupView.h"

#include "model/AppModel.h"
#include "widgets/BrandWordmark.h"
#include "widgets/Buttons.h"
#include "widgets/FieldInput.h"
#include "access/Focus.h"
#include "widgets/GrowingTextEdit.h"
#include "style/Icons.h"
#include "Logo.h"
#include "LogoPreview.h"
#include "ProfileRules.h"
#include "Store.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tavix {

namespace {

// `finish()` runs its change under this key, and `update()` and `proceed()` ask for the same key,
// which is how the main button is kept from starting a second save while one runs.
const ChangeKey finishKey{ChangeAction::finishSetup};

QFont withSize(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel *symbol(const QString &name, int size, const QColor &colour)
{
    auto *label = new QLabel;
    label->setPixmap(Icons::symbol(name, colour).pixmap(QSize(size, size)));
    return label;
}

// Plain text, because the summary shows what the user typed: a name such as "<b>A</b>" must appear
// as written and not be drawn as rich text.
QLabel *valueLine()
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SetupView::SetupView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_business(model.data().business)
{
    setObjectName(QStringLiteral("SetupView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(38, 38, 38, 38);
    layout->setSpacing(24);

    auto *header = new QHBoxLayout;
    header->addWidget(new BrandWordmark(190), 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("StepCounter"));
    m_counter->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_counter, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    m_progress = new QProgressBar;
    m_progress->setRange(0, stepCount);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    QPalette tint = m_progress->palette();
    tint.setColor(QPalette::Highlight, Theme::accent());
    m_progress->setPalette(tint);
    m_labels.name(m_progress, QStringLiteral("Setup progress"));
    layout->addWidget(m_progress);

    // The order of the pages fixes the step numbers. `ProfileRules::canContinue()` puts its
    // condition on step 1, so the business page must come second, and `setStep()` fills the
    // summary when index 4 is shown, so that page must come last.
    m_pages = new QStackedWidget;
    m_pages->addWidget(welcomeStep());
    m_pages->addWidget(businessStep());
    m_pages->addWidget(defaultsStep());
    m_pages->addWidget(bankStep());
    m_pages->addWidget(summaryStep());
    layout->addWidget(m_pages, 1);

    auto *navigation = new QHBoxLayout;
    m_restore = new QPushButton;
    m_restore->setObjectName(QStringLiteral("RestoreButton"));
    m_labels.text(m_restore, QStringLiteral("Restore from Backup"));
    connect(m_restore, &QPushButton::clicked, this, &SetupView::restoreFromBackup);
    navigation->addWidget(m_restore);
    m_back = new QPushButton;
    m_back->setObjectName(QStringLiteral("BackButton"));
    m_labels.text(m_back, QStringLiteral("Back"));
    connect(m_back, &QPushButton::clicked, this, &SetupView::back);
    navigation->addWidget(m_back);
    navigation->addStretch(1);
    m_main = new QPushButton;
    m_main->setObjectName(QStringLiteral("MainButton"));
    Buttons::prominent(m_main);
    connect(m_main, &QPushButton::clicked, this, &SetupView::proceed);
    navigation->addWidget(m_main);
    layout->addLayout(navigation);

    m_labels.add([this] { setWindowTitle(m_model.text(QStringLiteral("Set up Tavix"))); });
    // The main button's text depends on the step as well as the language, so it is no fixed label;
    // a language change works it out again through `update()`.
    m_labels.add([this] { update(); });
    // Applied only now because the closure above reaches the counter, the progress bar and all
    // three buttons, which must exist by then.
    m_labels.apply(m_model.language());
    connect(&m_model, &AppModel::languageChanged, this, [this] { m_labels.apply(m_model.language()); });
    // The main button is disabled while the finishing change runs, so it has to be worked out
    // again when a change starts or ends.
    connect(&m_model, &AppModel::changesRunningChanged, this, &SetupView::update);
    connect(&m_model, &AppModel::dataChanged, this, &SetupView::followStore);
    setStep(0);
}

void SetupView::followStore()
{
    // The setup may have opened on data that did not yet hold a change of
    // the profile (a save in Settings just before), or a restore may store
    // another one meanwhile.
    if (!Records::moveOnto(m_model.data().business, m_business))
        return;
    // The closures bring the controls in line with the moved copy. `update()` comes after them
    // because a new legal name, address or country can allow or block the business step.
    for (const auto &show : m_show)
        show();
    update();
}

QWidget *SetupView::currentPage() const
{
    return m_pages->currentWidget();
}

// Takes the key of a text, not the text itself: registering it with `m_labels` lets the heading
// follow a change of language.
QLabel *SetupView::title(const QString &key)
{
    auto *label = new QLabel;
    label->setFont(withSize(font(), 22, QFont::DemiBold));
    label->setWordWrap(true);
    m_labels.text(label, key);
    return label;
}

QLineEdit *SetupView::line(QString Business::*field)
{
    // The text is set before the handler is connected, so showing the stored value is not recorded
    // as an edit. That matters because edited fields keep the user's value when the stored profile
    // changes.
    auto *edit = new QLineEdit(m_business.record.*field);
    FieldInput::onText(edit, this, [this, field](const QString &text) {
        Records::edit(m_business, field, text);
        update();
    });
    m_show.push_back([this, edit, field] { FieldInput::show(edit, m_business.record.*field); });
    return edit;
}

// The typed account is no part of the stored profile until `finish()`, so this variant writes
// straight to `m_bank` and registers no closure for `followStore()`.
QLineEdit *SetupView::line(QString BankAccount::*field)
{
    auto *edit = new QLineEdit(m_bank.*field);
    FieldInput::onText(edit, this, [this, field](const QString &text) {
        m_bank.*field = text;
        update();
    });
    return edit;
}

QWidget *SetupView::welcomeStep()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(symbol(QStringLiteral("doc.text.image"), 54, Theme::accent()));
    QLabel *welcome = new QLabel;
    welcome->setFont(withSize(font(), 30, QFont::DemiBold));
    m_labels.text(welcome, QStringLiteral("Welcome to Tavix"));
    m_labels.add([this, welcome] { setWindowTitle(welcome->text()); });
    column->addWidget(welcome);
    QLabel *intro = FormKit::note();
    intro->setFont(withSize(font(), 18));
    m_labels.text(intro, QStringLiteral("A calm place for your clients, invoices and payments. Let’s make it yours."));
    column->addWidget(intro);

    m_language = new QTabBar;
    m_language->setObjectName(QStringLiteral("SetupLanguage"));
    m_language->setDrawBase(false);
    m_language->setExpanding(false);
    m_language->setFocusPolicy(Qt::StrongFocus);
    m_language->addTab(QStringLiteral("English"));
    m_language->addTab(QStringLiteral("Polski"));
    m_language->setCurrentIndex(m_model.language() == Language::pl ? 1 : 0);
    connect(m_language, &QTabBar::currentChanged, this,
            [this](int index) { m_model.setLanguage(index == 1 ? Language::pl : Language::en); });
    // Keeps the tab in step when the language changes. The blocker stops `currentChanged` from
    // calling `setLanguage()` again from within the update of the labels.
    m_labels.add([this] {
        const QSignalBlocker blocker(m_language);
        m_language->setCurrentIndex(m_model.language() == Language::pl ? 1 : 0);
    });
    m_labels.name(m_language, QStringLiteral("Interface language"));
    auto *picker = new QHBoxLayout;
    QLabel *pickerLabel = new QLabel;
    m_labels.text(pickerLabel, QStringLiteral("Interface language"));
    // A tab list reports its current tab as its name: screen readers learn
    // what it is for from the label it is labelled by.
    pickerLabel->setBuddy(m_language);
    picker->addWidget(pickerLabel);
    picker->addWidget(m_language);
    picker->addStretch(1);
    column->addLayout(picker);

    QLabel *local = FormKit::note();
    // The table's English text says "this computer".
    m_labels.text(local, QStringLiteral("Your data stays on this Mac. You can move it with a full backup at any time."));
    column->addWidget(local);
    column->addStretch(1);
    return page;
}

// Legal name, address and country decide whether this step may continue; the other fields may stay
// empty. With the country "P" the main button stays disabled, and "PL" enables it once the other
// two are filled.
QWidget *SetupView::businessStep()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(10);
    form->addRow(title(QStringLiteral("Your business")));
    QLineEdit *legalName = line(&Business::legalName);
    legalName->setObjectName(QStringLiteral("LegalNameField"));
    FormKit::row(form, m_labels, QStringLiteral("Legal business name"), legalName);
    FormKit::row(form, m_labels, QStringLiteral("Trading name"), line(&Business::tradingName));
    QPlainTextEdit *address = new GrowingTextEdit(3, 5);
    address->setObjectName(QStringLiteral("AddressField"));
    address->setPlainText(m_business.record.address);
    // Showing the stored address writes what the copy holds: no edit.
    connect(address, &QPlainTextEdit::textChanged, this, [this, address] {
        Records::edit(m_business, &Business::address, address->toPlainText());
        update();
    });
    // Sets the text only when it differs, since `setPlainText()` moves the cursor to the start and
    // clears the undo history, which would disturb a user who is typing here.
    m_show.push_back([this, address] {
        if (address->toPlainText() != m_business.record.address)
            address->setPlainText(m_business.record.address);
    });
    FormKit::row(form, m_labels, QStringLiteral("Full address"), address);
    QLineEdit *country = line(&Business::country);
    country->setObjectName(QStringLiteral("CountryField"));
    FormKit::row(form, m_labels, QStringLiteral("Country code"), country);
    FormKit::row(form, m_labels, QStringLiteral("Email"), line(&Business::email));
    FormKit::row(form, m_labels, QStringLiteral("Company registration number"),
                 line(&Business::registrationNumber));
    FormKit::row(form, m_labels, QStringLiteral("VAT / Tax ID"), line(&Business::taxID));
    auto *vat = new QCheckBox;
    vat->setChecked(m_business.record.vatRegistered);
    m_labels.text(vat, QStringLiteral("VAT registered"));
    // No `update()` here: the VAT flag has no part in whether the step may continue.
    FieldInput::onChecked(vat, this, [this](bool on) { Records::edit(m_business, &Business::vatRegistered, on); });
    m_show.push_back([this, vat] { FieldInput::show(vat, m_business.record.vatRegistered); });
    form->addRow(vat);
    return page;
}

// Nothing on this page is required, so the main button is not held back here. The logo, currency,
// prefix and invoice language all go into the copy of the profile.
QWidget *SetupView::defaultsStep()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(title(QStringLiteral("Make it your own")));
    QLabel *hint = FormKit::note();
    m_labels.text(hint, QStringLiteral("Add a company logo. You can also do this later in Settings."));
    column->addWidget(hint);
    m_logo = new LogoPreview(QSize(540, 100), 16);
    m_logo->setLogo(m_business.record.logoData);
    m_show.push_back([this] { m_logo->setLogo(m_business.record.logoData); });
    column->addWidget(m_logo);
    m_pickLogo = new QPushButton;
    m_pickLogo->setObjectName(QStringLiteral("PickLogoButton"));
    m_labels.text(m_pickLogo, QStringLiteral("Upload logo"));
    connect(m_pickLogo, &QPushButton::clicked, this, &SetupView::pickLogo);
    column->addWidget(m_pickLogo, 0, Qt::AlignLeft);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(12);
    auto *currency = new QComboBox;
    currency->setObjectName(QStringLiteral("CurrencyPicker"));
    // Each row carries its enum value as item data, so choosing and showing go by value and the
    // order of the rows can change freely.
    for (const Currency code : allCases<Currency>())
        currency->addItem(rawValue(code), int(code));
    // Serves both the first showing and every later one from `followStore()`. A value without a
    // row gives index -1, which leaves the picker blank.
    const auto showCurrency = [this, currency] {
        currency->setCurrentIndex(currency->findData(int(m_business.record.currency)));
    };
    showCurrency();
    m_show.push_back(showCurrency);
    // `activated` fires only when the user picks a row, not when `showCurrency` sets the index, so
    // following the store never counts as an edit.
    connect(currency, &QComboBox::activated, this, [this, currency](int index) {
        Records::edit(m_business, &Business::currency, Currency(currency->itemData(index).toInt()));
    });
    FormKit::row(form, m_labels, QStringLiteral("Default currency"), currency);
    QLineEdit *prefix = line(&Business::numberPrefix);
    prefix->setObjectName(QStringLiteral("PrefixField"));
    FormKit::row(form, m_labels, QStringLiteral("Invoice prefix"), prefix);
    auto *language = new QComboBox;
    language->setObjectName(QStringLiteral("InvoiceLanguagePicker"));
    language->addItem(QStringLiteral("English"), int(Language::en));
    language->addItem(QStringLiteral("Polski"), int(Language::pl));
    const auto showLanguage = [this, language] {
        language->setCurrentIndex(language->findData(int(m_business.record.invoiceLanguage)));
    };
    showLanguage();
    m_show.push_back(showLanguage);
    // As with the currency, `activated` keeps `showLanguage` from recording an edit.
    connect(language, &QComboBox::activated, this, [this, language](int index) {
        Records::edit(m_business, &Business::invoiceLanguage, Language(language->itemData(index).toInt()));
    });
    FormKit::row(form, m_labels, QStringLiteral("Default invoice language"), language);
    column->addLayout(form);
    column->addStretch(1);
    return page;
}

// Everything here is optional, but `ProfileRules::finishedSetup()` takes the account over only
// when an account number or IBAN was typed: a bank name and sort code alone are not stored.
QWidget *SetupView::bankStep()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(10);
    form->addRow(title(QStringLiteral("Get paid by bank transfer")));
    QLabel *optional = FormKit::note();
    m_labels.text(optional, QStringLiteral("Optional. Add more currencies and account details in Settings."));
    form->addRow(optional);
    FormKit::row(form, m_labels, QStringLiteral("Bank name"), line(&BankAccount::bankName));
    FormKit::row(form, m_labels, QStringLiteral("Account holder"), line(&BankAccount::holder));
    QLineEdit *number = line(&BankAccount::accountNumber);
    number->setObjectName(QStringLiteral("AccountNumberField"));
    FormKit::row(form, m_labels, QStringLiteral("Account number"), number);
    FormKit::row(form, m_labels, QStringLiteral("Sort code"), line(&BankAccount::sortCode));
    QLineEdit *iban = line(&BankAccount::iban);
    iban->setObjectName(QStringLiteral("IbanField"));
    FormKit::row(form, m_labels, QStringLiteral("IBAN"), iban, false);
    FormKit::row(form, m_labels, QStringLiteral("SWIFT / BIC"), line(&BankAccount::bic), false);
    FormKit::row(form, m_labels, QStringLiteral("Payment instructions"), line(&BankAccount::instructions));
    return page;
}

QWidget *SetupView::summaryStep()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    auto *seal = new QLabel;
    seal->setPixmap(Icons::symbol(QStringLiteral("checkmark.seal"), Theme::cyan()).pixmap(QSize(45, 45)));
    column->addWidget(seal);
    column->addWidget(title(QStringLiteral("Ready for your first invoice")));
    // The reference stores each new label in its slot of `m_summary`. The labels stay empty until
    // `setStep()` reaches this page, and the font set after the loop needs the first one to exist.
    for (QLabel *&line : m_summary) {
        line = valueLine();
        line->setObjectName(QStringLiteral("SummaryLine"));
        column->addWidget(line);
    }
    m_summary[0]->setFont(withSize(font(), 15, QFont::DemiBold));
    QLabel *check = FormKit::note();
    m_labels.text(check, QStringLiteral("Please check these details. You can edit them later in Settings."));
    column->addWidget(check);
    column->addStretch(1);
    return page;
}

// Every move between steps goes through here, so the page, the summary, the navigation and the
// keyboard focus change together. `m_step` is set first because `update()` reads it.
void SetupView::setStep(int step)
{
    m_step = step;
    // Any step past the bank account shows the summary.
    m_pages->setCurrentIndex(step >= 0 && step <= 3 ? step : 4);
    if (m_pages->currentIndex() == 4) {
        // Read on entering the page, so going back, editing and returning shows the new entries.
        // The third line joins country and currency, as in "GB · GBP".
        const QStringList values{
            m_business.record.legalName,
            m_business.record.address,
            m_business.record.country + QStringLiteral(" · ") + rawValue(m_business.record.currency),
            m_business.record.taxID,
            m_bank.bankName,
            ProfileRules::accountLine(m_bank),
        };
        // The values match the labels by position, so the list needs at least as many entries as
        // `m_summary` has labels; a missing one would be read out of range.
        for (std::size_t i = 0; i < m_summary.size(); ++i)
            m_summary[i]->setText(values[int(i)]);
    }
    update();
    // The page's first control takes the keyboard, so typing can start at once.
    QWidget *page = m_pages->currentWidget();
    // Follows the focus chain from the page until it finds a control, leaves the page's
    // descendants or comes round again. The `isVisible()` test skips the search while the setup is
    // not on screen, as during construction.
    for (QWidget *next = page->nextInFocusChain(); isVisible() && next != page && page->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        // The bit test also accepts `StrongFocus` and `WheelFocus`, which include `TabFocus`;
        // labels without a focus policy and hidden controls are passed over.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(page)) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

// Hides `QWidget::update()`: an unqualified `update()` in this class refreshes the counter and the
// buttons and does not schedule a repaint, which needs the qualified name.
void SetupView::update()
{
    // Steps count from 0 and the display from 1, so step 2 shows as 3 and fills three parts of the
    // bar.
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_step + 1).arg(stepCount));
    m_progress->setValue(std::clamp(m_step + 1, 0, stepCount));
    m_restore->setVisible(m_step == 0);
    m_back->setVisible(m_step >= 1 && m_step <= 4);
    m_main->setText(m_model.text(m_step == 4 ? QStringLiteral("Start using Tavix") : QStringLiteral("Continue")));
    Focus::setEnabled(m_main,
                      ProfileRules::canContinue(m_step, m_business.record) && !m_model.changeRunning(finishKey));
}

// Tests the same condition as the button's enabled state, so a direct call cannot pass an
// incomplete business step or start a second save.
void SetupView::proceed()
{
    if (!ProfileRules::canContinue(m_step, m_business.record) || m_model.changeRunning(finishKey))
        return;
    if (m_step >= 4) {
        finish();
        return;
    }
    setStep(m_step + 1);
}

// Does nothing on the first step, so `m_step` does not go below 0 from here. The entries stay,
// since the pages and both records are kept.
void SetupView::back()
{
    if (m_step >= 1)
        setStep(m_step - 1);
}

// Only closes the setup and opens the backups section, where the user goes on; what was typed in
// the steps is not stored on this path.
void SetupView::restoreFromBackup()
{
    m_model.setShowSetup(false);
    m_model.setSection(Section::backups);
}

void SetupView::pickLogo()
{
    // No value means the user cancelled or the file was refused; the logo chosen earlier then
    // stays both in the copy and in the preview.
    if (const std::optional<QByteArray> bytes = Logo::choose(m_model)) {
        Records::edit(m_business, &Business::logoData, bytes);
        m_logo->setLogo(m_business.record.logoData);
    }
}

void SetupView::finish()
{
    // The stored profile is worked out afresh on every press, so a refused
    // save followed by changes on earlier steps stores what is shown then.
    // The setup's own fields (set up, and the typed account in place of any
    // other) go onto the user's edits, and those onto the profile as stored
    // when the save runs.
    const EditedRecord<Business> saving = m_business;
    // Copies, captured by value below: typing after the press changes neither what this save
    // stores nor the data it reads while it runs.
    const BankAccount bank = m_bank;
    // The setup closes as soon as the profile is stored; the reload follows.
    // Until then the button is busy; a refusal keeps every step as entered.
    AppModel *model = &m_model;
    // The last callback captures the model and not `this`, so it does not depend on the view still
    // existing when it runs; the model has to outlive the change.
    m_model.runChange(
        finishKey, nullptr,
        [saving, bank](Store &store) {
            // The stored profile is loaded inside the change, so it is as recent as possible. With
            // only the legal name edited here, an email stored meanwhile is kept.
            // `finishedSetup()` comes last, so its mark and the typed account are not overwritten
            // by the edits.
            store.saveBusiness(ProfileRules::finishedSetup(Records::rebased(store.load().business, saving), bank));
        },
        {},
        QString(), [model](bool) { model->setShowSetup(false); });
    // Shows the button's state at once, now that the change has been handed over.
    update();
}

} // namespace tavix
