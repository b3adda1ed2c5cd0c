/*
 * Builds the five pages of the business settings around m_edit, a working copy of the stored
 * profile. Each input is set up with two halves: a handler that records the user's change in
 * m_edit, and a closure in m_load that shows the copy's value again. load() runs those closures at
 * the start and whenever followStore() has moved the copy onto a newly stored profile. Texts
 * follow the language through m_labels, whose entries may also read m_edit. save() gives a
 * snapshot of the edits to the model, and the outcome comes back to m_edit through
 * Records::saveEnded().
 */
#include "BusinessSettingsView.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "BankAccountsTab.h"
#include "widgets/BrandWordmark.h"
#include "widgets/ContinuousSlider.h"
#include "widgets/Buttons.h"
#include "desktop/Desktop.h"
#include "widgets/FieldInput.h"
#include "access/Focus.h"
#include "widgets/GrowingTextEdit.h"
#include "Logo.h"
#include "LogoPreview.h"
#include "ProfileRules.h"
#include "widgets/Stepper.h"
#include "Store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace tavix {

namespace {

QFont withSize(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Restyles the label it is given and returns the same one, so that it can wrap the call that
// creates it.
QLabel *caption(QLabel *label)
{
    label->setFont(withSize(label->font(), 11));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A stored payment term as the stepper holds it, whatever its size.
int stepperValue(qint64 days)
{
    // A plain cast would wrap: 3000000000 days would become -1294967296, while the clamp gives
    // 2147483647.
    return int(std::clamp<qint64>(days, INT_MIN, INT_MAX));
}

// The same key starts the save, refuses a second one and greys out the button, so the three agree
// on which change they mean.
const ChangeKey saveKey{ChangeAction::saveSettings};

} // namespace

// The titles are lookup keys, translated only for display, and setTab() finds a page by them.
// Their order must match the order in which the constructor adds pages to m_pages, as an index in
// one is used in the other.
const QStringList BusinessSettingsView::tabTitles{
    QStringLiteral("My Business"), QStringLiteral("Payment Details"), QStringLiteral("Branding"),
    QStringLiteral("General"), QStringLiteral("About")};

// The sections come first because they create the widgets and fill m_labels and m_load; only then
// can the labels be applied and load() show the values. m_edit is already set by the initialiser
// list, which matters because some label entries read the record.
BusinessSettingsView::BusinessSettingsView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_edit(model.data().business)
{
    setObjectName(QStringLiteral("BusinessSettingsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("SettingsTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    for (int index = 0; index < tabTitles.size(); ++index)
        m_tabs->addTab(QString());
    // A tab list reports its current tab as its name; what it is for comes
    // through its label.
    m_labels.add([this] { Accessibility::label(m_tabs, m_model.text(QStringLiteral("Settings"))); });
    // The tabs were added with empty texts; this entry fills them in at the first apply() and
    // again at each language change.
    m_labels.add([this] {
        for (int index = 0; index < tabTitles.size(); ++index)
            m_tabs->setTabText(index, m_model.text(tabTitles[index]));
    });
    header->addWidget(m_tabs);
    header->addStretch(1);
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("SaveChangesButton"));
    Buttons::prominent(m_save);
    m_labels.text(m_save, QStringLiteral("Save changes"));
    connect(m_save, &QPushButton::clicked, this, &BusinessSettingsView::save);
    // Reacts to any change starting or ending, and asks about saveKey so that other running
    // changes leave the button enabled.
    connect(&m_model, &AppModel::changesRunningChanged, this,
            [this] { Focus::setEnabled(m_save, !m_model.changeRunning(saveKey)); });
    header->addWidget(m_save);
    layout->addLayout(header);

    m_pages = new QStackedWidget;
    m_pages->addWidget(businessSection());
    QVBoxLayout *bankPage = nullptr;
    m_pages->addWidget(FormKit::scrollingPage(bankPage));
    // The tab works on this screen's m_edit by reference, so account changes are saved together
    // with the fields of the other pages.
    m_bankTab = new BankAccountsTab(m_model, m_edit);
    bankPage->addWidget(m_bankTab);
    bankPage->addStretch(1);
    m_pages->addWidget(brandingSection());
    m_pages->addWidget(generalSection());
    m_pages->addWidget(aboutSection());
    layout->addWidget(m_pages, 1);

    // Connected only now because adding the first tab already makes it current and emits this
    // signal, at a time when m_pages did not exist. An index of -1, which a tab bar reports when
    // it has no current tab, falls back to the first title and page.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_tab = tabTitles.value(index, tabTitles.first());
        m_pages->setCurrentIndex(std::max(0, index));
    });

    m_labels.apply(m_model.language());
    connect(&m_model, &AppModel::languageChanged, this, [this] {
        m_labels.apply(m_model.language());
        // The box follows the model's language. Writing to the model hangs on activated, which a
        // change made by code does not emit, and the blocker also keeps currentIndexChanged quiet,
        // so this cannot loop back.
        const QSignalBlocker blocker(m_language);
        m_language->setCurrentIndex(m_language->findData(int(m_model.language())));
    });
    connect(&m_model, &AppModel::dataChanged, this, &BusinessSettingsView::followStore);
    load();
}

void BusinessSettingsView::followStore()
{
    // The stored profile can change while this screen stays open (the
    // first-run setup over it, a restore, this screen's own save). The copy
    // moves onto it: the fields and accounts the user edited here keep the
    // user's values, everything else shows what is stored now.
    if (Records::moveOnto(m_model.data().business, m_edit))
        load();
}

// With the tab bar's signals blocked, the currentChanged handler does not run, so the page is
// switched here as well. "Branding" gives index 2; a title that is not in the list gives -1,
// raised to 0, and shows the first page.
void BusinessSettingsView::setTab(const QString &title)
{
    m_tab = title;
    const QSignalBlocker blocker(m_tabs);
    const int index = std::max<int>(0, tabTitles.indexOf(title));
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

QWidget *BusinessSettingsView::currentPage() const
{
    return m_pages->currentWidget();
}

QWidget *BusinessSettingsView::businessSection()
{
    QVBoxLayout *page = nullptr;
    QWidget *scroll = FormKit::scrollingPage(page);

    QFormLayout *company = FormKit::group(page, m_labels, QStringLiteral("Company details"));
    FormKit::row(company, m_labels, QStringLiteral("Legal business name"), line(&Business::legalName));
    FormKit::row(company, m_labels, QStringLiteral("Trading name"), line(&Business::tradingName));
    FormKit::row(company, m_labels, QStringLiteral("Full address"), multiLine(&Business::address, 3, 5));
    QLineEdit *country = line(&Business::country);
    country->setObjectName(QStringLiteral("CountryField"));
    FormKit::row(company, m_labels, QStringLiteral("Country code"), country);
    FormKit::row(company, m_labels, QStringLiteral("Email"), line(&Business::email));
    FormKit::row(company, m_labels, QStringLiteral("Phone"), line(&Business::phone));
    FormKit::row(company, m_labels, QStringLiteral("Website"), line(&Business::website));

    QFormLayout *tax = FormKit::group(page, m_labels, QStringLiteral("Tax & registration"));
    FormKit::row(tax, m_labels, QStringLiteral("Company registration number"), line(&Business::registrationNumber));
    m_taxID = line(&Business::taxID);
    // This row is built by hand because its label depends on the country as well as on the
    // language. The buddy link ties the label to the field, as for any form row.
    m_taxLabel = new QLabel;
    m_taxLabel->setMinimumWidth(190);
    m_taxLabel->setBuddy(m_taxID);
    // Reads the country from the record and not from the field, so the writer that line() attached
    // has to run first; Qt calls slots in the order they were connected. It is needed in three
    // places: on a language change, while the country is typed, and on load().
    const auto labelTaxID = [this] {
        const QString text = ProfileRules::usesNipLabel(m_edit.record.country)
            ? QStringLiteral("NIP")
            : m_model.text(QStringLiteral("VAT / Tax ID"));
        m_taxLabel->setText(text);
        m_taxID->setAccessibleName(text);
    };
    m_labels.add(labelTaxID);
    connect(country, &QLineEdit::textChanged, this, labelTaxID);
    m_load.push_back(labelTaxID);
    tax->addRow(m_taxLabel, m_taxID);
    tax->addRow(toggle(&Business::vatRegistered, QStringLiteral("VAT registered")));
    FormKit::row(tax, m_labels, QStringLiteral("Additional legal information"),
                 multiLine(&Business::legalNotes, 2, 5));

    QFormLayout *defaults = FormKit::group(page, m_labels, QStringLiteral("Invoice defaults"));
    // The last value of a choice tells picker() whether to translate the row. Currency codes read
    // the same in every language, so they are marked false.
    std::vector<Choice<Currency>> currencies;
    for (const Currency currency : allCases<Currency>())
        currencies.push_back({currency, rawValue(currency), false});
    FormKit::row(defaults, m_labels, QStringLiteral("Currency"), picker(&Business::currency, currencies));

    m_paymentDays = new Stepper(0, 365);
    m_paymentDays->setObjectName(QStringLiteral("PaymentDays"));
    // The stepper builds its text through this callback: 30 gives "Payment terms: 30 days" in
    // English. As the text is put together from parts, a language change has to ask for it again
    // with refresh().
    m_paymentDays->setLabel([this](int days) {
        return m_model.text(QStringLiteral("Payment terms")) + QStringLiteral(": ") + QString::number(days) + u' '
            + m_model.text(QStringLiteral("days"));
    });
    m_labels.add([this] { m_paymentDays->refresh(); });
    connect(m_paymentDays, &Stepper::valueChanged, this,
            [this](int days) { Records::edit(m_edit, &Business::paymentDays, days); });
    // Goes through stepperValue() because the stored term is wider than the int the stepper takes.
    m_load.push_back([this] { m_paymentDays->setValue(stepperValue(m_edit.record.paymentDays)); });
    defaults->addRow(new QLabel, m_paymentDays); // its label is its own text

    QLineEdit *prefix = line(&Business::numberPrefix);
    prefix->setObjectName(QStringLiteral("PrefixField"));
    FormKit::row(defaults, m_labels, QStringLiteral("Invoice prefix"), prefix);
    QCheckBox *yearly = toggle(&Business::yearlyReset, QStringLiteral("Restart numbering each year"));
    defaults->addRow(yearly);
    m_preview = FormKit::note();
    m_preview->setObjectName(QStringLiteral("NumberPreview"));
    m_preview->setWordWrap(false);
    // The preview depends on the prefix, the yearly restart and today's year. It reads the first
    // two from the record, so it is connected after the writers made by line() and toggle(), and
    // it is also part of load().
    const auto showPreview = [this] {
        m_preview->setText(ProfileRules::numberPreview(m_edit.record.numberPrefix, m_edit.record.yearlyReset,
                                                       QDate::currentDate().year()));
    };
    connect(prefix, &QLineEdit::textChanged, this, showPreview);
    connect(yearly, &QCheckBox::toggled, this, showPreview);
    m_load.push_back(showPreview);
    defaults->addRow(m_preview);

    FormKit::row(defaults, m_labels, QStringLiteral("Invoice language"),
                 picker(&Business::invoiceLanguage,
                        std::vector<Choice<Language>>{{Language::en, QStringLiteral("English"), false},
                                                      {Language::pl, QStringLiteral("Polski"), false}}));
    std::vector<Choice<RoundingRule>> rules;
    for (const RoundingRule rule : allCases<RoundingRule>())
        rules.push_back({rule, rawValue(rule), true});
    FormKit::row(defaults, m_labels, QStringLiteral("Rounding"), picker(&Business::rounding, rules));
    page->addStretch(1);
    return scroll;
}

QWidget *BusinessSettingsView::brandingSection()
{
    QVBoxLayout *page = nullptr;
    QWidget *scroll = FormKit::scrollingPage(page);

    QFormLayout *logo = FormKit::group(page, m_labels, QStringLiteral("Company logo"));
    m_logo = new LogoPreview(QSize(240, 120), 18);
    logo->addRow(m_logo);
    auto *buttons = new QHBoxLayout;
    m_pickLogo = new QPushButton;
    m_pickLogo->setObjectName(QStringLiteral("PickLogoButton"));
    connect(m_pickLogo, &QPushButton::clicked, this, &BusinessSettingsView::pickLogo);
    buttons->addWidget(m_pickLogo);
    m_removeLogo = new QPushButton;
    m_removeLogo->setObjectName(QStringLiteral("RemoveLogoButton"));
    m_labels.text(m_removeLogo, QStringLiteral("Remove logo"));
    connect(m_removeLogo, &QPushButton::clicked, this, [this] {
        // An empty optional stands for no logo. The type is spelled out so that it matches the
        // member's type in the call.
        Records::edit(m_edit, &Business::logoData, std::optional<QByteArray>());
        showLogo();
        // showLogo() has just hidden the button that was clicked, so focus moves to the one that
        // stays visible.
        m_pickLogo->setFocus(Qt::OtherFocusReason);
    });
    buttons->addWidget(m_removeLogo);
    buttons->addStretch(1);
    logo->addRow(buttons);
    // The wording depends on two things, the language and whether there is a logo. This entry
    // covers the first and showLogo() the second, so both have to use the same pair of texts.
    m_labels.add([this] {
        m_pickLogo->setText(m_model.text(m_edit.record.logoData ? QStringLiteral("Replace logo")
                                                             : QStringLiteral("Upload logo")));
    });
    m_load.push_back([this] { showLogo(); });
    QLabel *formats = caption(FormKit::note());
    m_labels.text(formats, QStringLiteral("PNG, JPEG or PDF. The original proportions are preserved."));
    logo->addRow(formats);

    m_logoWidth = new ContinuousSlider(50, 180);
    m_logoWidth->setObjectName(QStringLiteral("LogoWidth"));
    // Only a move by the user is written: showing a stored width the slider
    // cannot reach must not change it.
    connect(m_logoWidth, &ContinuousSlider::moved, this,
            [this](double width) { Records::edit(m_edit, &Business::logoWidth, width); });
    m_load.push_back([this] {
        // A stored width that is NaN or infinite is shown as 100, a position within the slider's
        // 50 to 180. The record keeps its own value until the user moves the slider.
        const double width = m_edit.record.logoWidth;
        m_logoWidth->setPosition(std::isfinite(width) ? width : 100);
    });
    FormKit::row(logo, m_labels, QStringLiteral("Logo width"), m_logoWidth);
    FormKit::row(logo, m_labels, QStringLiteral("Logo placement"),
                 picker(&Business::logoPlacement,
                        std::vector<Choice<QString>>{{QStringLiteral("left"), QStringLiteral("left")},
                                                     {QStringLiteral("right"), QStringLiteral("right")}}));

    QFormLayout *appearance = FormKit::group(page, m_labels, QStringLiteral("Invoice appearance"));
    FormKit::row(appearance, m_labels, QStringLiteral("Accent colour (hex)"), line(&Business::accentHex));
    // The stored value and the text shown can differ: "Letter" is what goes into the record, "US
    // Letter" is the key that is translated for the row.
    FormKit::row(appearance, m_labels, QStringLiteral("Paper size"),
                 picker(&Business::paperSize,
                        std::vector<Choice<QString>>{{QStringLiteral("A4"), QStringLiteral("A4"), false},
                                                     {QStringLiteral("Letter"), QStringLiteral("US Letter")}}));
    FormKit::row(appearance, m_labels, QStringLiteral("Invoice footer"), multiLine(&Business::footer, 2, 4));
    page->addStretch(1);
    return scroll;
}

QWidget *BusinessSettingsView::generalSection()
{
    QVBoxLayout *page = nullptr;
    QWidget *scroll = FormKit::scrollingPage(page);

    QFormLayout *language = FormKit::group(page, m_labels, QStringLiteral("Language"));
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("InterfaceLanguage"));
    m_language->addItem(QStringLiteral("English"), int(Language::en));
    m_language->addItem(QStringLiteral("Polski"), int(Language::pl));
    m_language->setCurrentIndex(m_language->findData(int(m_model.language())));
    // The interface language belongs to the model and not to the business profile, so it takes
    // effect at once and does not wait for "Save changes".
    connect(m_language, &QComboBox::activated, this,
            [this](int index) { m_model.setLanguage(Language(m_language->itemData(index).toInt())); });
    FormKit::row(language, m_labels, QStringLiteral("Interface language"), m_language);
    QLabel *separate = FormKit::note();
    m_labels.text(separate, QStringLiteral("Invoice language is set separately for each client or invoice."));
    language->addRow(separate);

    QFormLayout *yourData = FormKit::group(page, m_labels, QStringLiteral("Your data"));
    QLabel *path = caption(new QLabel(m_model.directory()));
    path->setObjectName(QStringLiteral("DataFolderPath"));
    // Keeps a folder name with markup characters in it from being rendered as rich text.
    path->setTextFormat(Qt::PlainText);
    // caption() made the text small and pale; the path keeps the size but gets the normal text
    // colour back.
    path->setForegroundRole(QPalette::WindowText);
    // Selectable to copy, but no Tab stop: a label shows no focus.
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setWordWrap(true);
    m_labels.name(path, QStringLiteral("Data folder"));
    yourData->addRow(path);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10); // a row nested in the form gets no spacing of its own
    m_openFolder = new QPushButton;
    m_openFolder->setObjectName(QStringLiteral("OpenDataFolderButton"));
    m_labels.text(m_openFolder, QStringLiteral("Open Data Folder"));
    // Opening the folder reports nothing, whether it works or not.
    connect(m_openFolder, &QPushButton::clicked, this, [this] { desktop().open(m_model.directory()); });
    buttons->addWidget(m_openFolder);
    m_backup = new QPushButton;
    m_backup->setObjectName(QStringLiteral("ExportFullBackupButton"));
    m_labels.text(m_backup, QStringLiteral("Export Full Backup"));
    // Only switches to the backups section; nothing is exported from here.
    connect(m_backup, &QPushButton::clicked, this, [this] { m_model.setSection(Section::backups); });
    buttons->addWidget(m_backup);
    buttons->addStretch(1);
    yourData->addRow(buttons);
    QLabel *local = FormKit::note();
    // The table's English text says "this computer".
    m_labels.text(local, QStringLiteral("All business data stays on this Mac. No account or internet connection is "
                                        "required."));
    yourData->addRow(local);
    page->addStretch(1);
    return scroll;
}

QWidget *BusinessSettingsView::aboutSection()
{
    QVBoxLayout *page = nullptr;
    QWidget *scroll = FormKit::scrollingPage(page);
    // This page shows nothing from the profile, so it adds entries to m_labels but none to m_load.
    // The texts sit in one widget added as a single row, which gives them their own margins and
    // spacing inside the form.
    QFormLayout *about = FormKit::group(page, m_labels, QString());
    auto *stack = new QWidget;
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(18);
    column->addWidget(new BrandWordmark(280), 0, Qt::AlignLeft);
    QLabel *tagline = new QLabel;
    tagline->setWordWrap(true);
    m_labels.text(tagline, QStringLiteral("Simple invoicing for people who create."));
    column->addWidget(tagline);
    QLabel *version = FormKit::note();
    m_labels.text(version, QStringLiteral("Version 0.9.1 • Preview"));
    column->addWidget(version);
    QLabel *developer = caption(FormKit::note());
    m_labels.text(developer, QStringLiteral("Developed by Halvaren"));
    column->addWidget(developer);
    QLabel *scope = caption(FormKit::note());
    m_labels.text(scope, QStringLiteral("Regional validation supports selected invoice fields. Tax treatment must be "
                                        "reviewed for your business and supply. KSeF submission is performed "
                                        "externally."));
    column->addWidget(scope);
    about->addRow(stack);
    page->addStretch(1);
    return scroll;
}

// Pairs the writer and the loader of one text field, both reached through the pointer to member.
// The closures hold the raw edit pointer, so the caller has to put the edit into a page that lives
// as long as this screen.
QLineEdit *BusinessSettingsView::line(QString Business::*field)
{
    auto *edit = new QLineEdit;
    FieldInput::onText(edit, this, [this, field](const QString &text) { Records::edit(m_edit, field, text); });
    m_load.push_back([this, edit, field] { FieldInput::show(edit, m_edit.record.*field); });
    return edit;
}

QPlainTextEdit *BusinessSettingsView::multiLine(QString Business::*field, int minimumLines, int maximumLines)
{
    QPlainTextEdit *edit = new GrowingTextEdit(minimumLines, maximumLines);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
        // setPlainText() emits textChanged just as typing does. Without this check load() would
        // record the values it shows as the user's edits, and followStore() would then hold on to
        // them against newer stored ones. A stored "a\r\nb" would even change, as the edit gives
        // it back as "a\nb".
        if (m_loading)
            return;
        Records::edit(m_edit, field, edit->toPlainText());
    });
    // Set only when it differs, so that the caret stays where it is.
    m_load.push_back([this, edit, field] {
        if (edit->toPlainText() != m_edit.record.*field)
            edit->setPlainText(m_edit.record.*field);
    });
    return edit;
}

QCheckBox *BusinessSettingsView::toggle(bool Business::*field, const QString &key)
{
    auto *box = new QCheckBox;
    m_labels.text(box, key);
    FieldInput::onChecked(box, this, [this, field](bool on) { Records::edit(m_edit, field, on); });
    m_load.push_back([this, box, field] { FieldInput::show(box, m_edit.record.*field); });
    return box;
}

// Fills a combo box from value and text pairs for a field of any comparable type. The rows are
// copied into the closures, because the caller's vector is gone by the time they run.
template<class Value>
QComboBox *BusinessSettingsView::picker(Value Business::*field, const std::vector<Choice<Value>> &rows)
{
    auto *box = new QComboBox;
    for (const Choice<Value> &row : rows)
        box->addItem(row.text);
    // Items start out with their key as text. Rows marked as translated get their real text here,
    // and the others keep the text they were added with.
    m_labels.add([this, box, rows] {
        for (int index = 0; index < int(rows.size()); ++index)
            if (rows[index].translated)
                box->setItemText(index, m_model.text(rows[index].text));
    });
    // activated comes only from the user's choice, so the setCurrentIndex() call in the loader
    // does not count as an edit.
    connect(box, &QComboBox::activated, this, [this, field, rows](int index) {
        if (index < 0 || index >= int(rows.size()))
            return;
        Records::edit(m_edit, field, rows[index].value);
    });
    // A stored value that is none of the rows selects nothing.
    m_load.push_back([this, box, field, rows] {
        // With paper sizes "A4" and "Letter", a stored "Letter" selects index 1. A stored "A5"
        // would give -1 and leave the box blank, while the record keeps "A5" until the user picks
        // a row.
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const Choice<Value> &row) { return row.value == m_edit.record.*field; });
        box->setCurrentIndex(found == rows.end() ? -1 : int(found - rows.begin()));
    });
    return box;
}

void BusinessSettingsView::load()
{
    // The flag is up while the closures run, for the multi-line fields whose signal cannot tell
    // typing from loading. The closures run in the order they were registered and read the record,
    // not each other's widgets. The bank tab rebuilds its rows itself, so it is refreshed
    // separately.
    m_loading = true;
    for (const auto &show : m_load)
        show();
    m_bankTab->refresh();
    m_loading = false;
}

// Brings the preview and both buttons in line with the record. It has to follow each change of
// logoData, as nothing else watches that field.
void BusinessSettingsView::showLogo()
{
    m_logo->setLogo(m_edit.record.logoData);
    const bool present = m_edit.record.logoData.has_value();
    m_removeLogo->setVisible(present);
    m_pickLogo->setText(m_model.text(present ? QStringLiteral("Replace logo") : QStringLiteral("Upload logo")));
}

void BusinessSettingsView::pickLogo()
{
    // An empty result means there is nothing to use, and the current logo stays.
    if (const std::optional<QByteArray> bytes = Logo::choose(m_model)) {
        Records::edit(m_edit, &Business::logoData, bytes);
        showLogo();
    }
}

void BusinessSettingsView::save()
{
    // "Save changes" is busy until the store has answered. It stores the
    // user's edits onto the profile as stored when the save runs, so a change
    // stored after this screen last showed the profile is kept.
    if (m_model.changeRunning(saveKey))
        return;
    // Marks the edits as submitted before the snapshot is taken, so the copy below includes that
    // state. saveEnded() is its counterpart once the change is over.
    Records::submit(m_edit);
    // The change works on its own copy, so the user can go on editing m_edit while the save is
    // under way.
    const EditedRecord<Business> edited = m_edit;
    // The profile is loaded again inside the change and the edits are put on top: if the user
    // changed the phone here and another change stored a new email, both end up in the saved
    // profile. The end handler ignores its argument, so saveEnded() runs whatever the result was.
    m_model.runChange(
        saveKey, this,
        [edited](Store &store) { store.saveBusiness(Records::rebased(store.load().business, edited)); },
        [this](const std::optional<bool> &) { Records::saveEnded(m_edit); },
        QStringLiteral("Settings saved"));
}

} // namespace tavix
