/*
 * Drives the setup sheet of a real main window by mouse, keyboard and accessibility calls, then
 * checks what reached the store. The init slot points the data folder at a new temporary directory
 * before a test builds its model, and open() then creates the model, the faked file dialog and the
 * window, in that order. From there tests walk the steps 0 to 4 with next(), look fields up by
 * their announced label, and compare the draft held by the view with the profile read back through
 * stored(). Several tests also keep a settings screen or the dashboard alive under the sheet to
 * see how it follows the setup.
 */
#include "SettingsTestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "Store.h"
#include "style/Theme.h"
#include "MainWindow.h"
#include "Money.h"
#include "widgets/Sheet.h"
#include "dashboard/DashboardView.h"
#include "settings/BankAccountsTab.h"
#include "settings/BankForm.h"
#include "settings/BusinessSettingsView.h"
#include "settings/LogoPreview.h"
#include "settings/SetupView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>

#include <memory>

using namespace tavix;
using namespace tavix::test;

class SetupViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared before the window, which is built on a reference to it: members are destroyed in
    // reverse order, so the window goes first here too.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
    // The answer of the faked file dialog; no value stands for a cancelled dialog.
    std::optional<QString> chosenFile;

    // A subfolder, so that logo files a test writes straight into the temporary directory stay
    // apart from the app's own data.
    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }

    // A fresh data folder: the window opens with the setup sheet.
    void open()
    {
        model = std::make_unique<AppModel>();
        // The lambda reads chosenFile when the dialog is asked for, not when the fake is
        // installed, so a test can change the answer between two clicks. It ignores what the
        // caller passes.
        desktop().chooseOpenFile = [this](const QString &, const QStringList &, const QString &) { return chosenFile; };
        window = std::make_unique<MainWindow>(*model);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->setupSheet() && window->setupSheet()->isVisible());
    }

    // Looks the view up anew at each call, because the sheet goes away and can come back within
    // one test. Null while there is no sheet, which lets tests wait with QTRY_VERIFY(setup()) for
    // it to appear.
    SetupView *setup() const
    {
        return window->setupSheet() ? qobject_cast<SetupView *>(window->setupSheet()->content()) : nullptr;
    }

    // Loads from the store instead of taking model->data(), so a change that lives only in memory
    // or in the view does not show up here.
    Business stored() const { return model->store()->load().business; }

    // Takes the English label and looks for its text in the current language, so the same call
    // works after a switch to Polish. A label that matches nothing ends the whole run, which is
    // why callers use the result without a null check.
    QLineEdit *field(const char *label) const
    {
        QLineEdit *found = named<QLineEdit>(setup(), model->text(QString::fromLatin1(label)));
        if (!found)
            qFatal("no field %s", label);
        return found;
    }

    // The main button; on the last step it stores the profile, and the test
    // waits for that.
    void next()
    {
        // Does not check that the step changed: some tests click on purpose while the button is
        // disabled and then expect to be on the same step.
        QTest::mouseClick(setup()->mainButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
    }

    // Steps 0 and 1 with a valid business; ends on step 2.
    void throughBusiness()
    {
        // Leaves step 0, which asks for nothing, before any field is typed into.
        next();
        retype(field("Legal business name"), QStringLiteral("Example Creative Studio Ltd"));
        // Found by object name, since field() only finds a QLineEdit and the address is a
        // multi-line control.
        retype(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")), QStringLiteral("1 High St"));
        next();
        // Catches a business step that refused its values here, before the caller starts typing
        // into fields of the next step. The country is not typed; the default profile supplies it.
        QCOMPARE(setup()->step(), 2);
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // Has to be set before open() constructs the model, so that the model works on this test's
        // folder.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
        // QSettings are kept outside the temporary folder, so without this they would carry over
        // from one test to the next.
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        // Back to a cancelled dialog, whatever the previous test chose.
        chosenFile.reset();
    }

    void cleanup()
    {
        // The window goes before the model it refers to.
        window.reset();
        model.reset();
        desktop() = systemDesktop(); // the fakes capture this test
    }

    // Walks all five steps with the keyboard and mouse, checking at each what the button allows,
    // then compares the stored profile with what was typed and starts a second model on the same
    // folder.
    void aNewUserCompletesTheSetup()
    {
        open();
        SetupView *view = setup();
        QCOMPARE(view->size(), QSize(650, 650));
        QCOMPARE(view->counter()->text(), QStringLiteral("1 / 5"));
        QCOMPARE(view->progress()->value(), 1);
        // Only the first step is checked for this pair: restoring is on offer and there is nothing
        // to go back to.
        QVERIFY(view->restoreButton()->isVisible());
        QVERIFY(!view->backButton()->isVisible());
        QCOMPARE(view->mainButton()->text(), QStringLiteral("Continue"));

        // Neither Escape nor the window's close button dismisses the setup.
        QTest::keyClick(window->setupSheet(), Qt::Key_Escape);
        window->setupSheet()->close();
        QVERIFY(window->setupSheet()->isVisible());

        next();
        QCOMPARE(view->counter()->text(), QStringLiteral("2 / 5"));
        QTRY_COMPARE(view->window()->focusWidget(), field("Legal business name")); // typing starts at once
        QVERIFY(!view->mainButton()->isEnabled());
        // The surrounding spaces are deliberate: the summary and the stored profile below must
        // show the name exactly as typed, while the address is still empty and keeps the button
        // disabled.
        retype(field("Legal business name"), QStringLiteral("  Example Creative Studio Ltd "));
        QVERIFY(!view->mainButton()->isEnabled());
        retype(view->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")), QStringLiteral("1 High Street"));
        QVERIFY(view->mainButton()->isEnabled()); // country GB from the default profile
        // One letter is too short for a country code, so a step that was complete becomes
        // incomplete again.
        retype(field("Country code"), QStringLiteral("G"));
        QVERIFY(!view->mainButton()->isEnabled());
        next(); // a disabled button does nothing
        QCOMPARE(view->step(), 1);
        // Lower case is accepted and kept: the summary shows it and the store holds "gb", not
        // "GB".
        retype(field("Country code"), QStringLiteral("gb"));
        QVERIFY(view->mainButton()->isEnabled());
        retype(field("VAT / Tax ID"), QStringLiteral("GB123456789"));
        next();

        QCOMPARE(view->step(), 2);
        QComboBox *currency = view->findChild<QComboBox *>(QStringLiteral("CurrencyPicker"));
        currency->setFocus();
        // The list starts at GBP, the default, so one press down gives the second entry.
        QTest::keyClick(currency, Qt::Key_Down); // EUR
        retype(field("Invoice prefix"), QStringLiteral("FV"));
        next();

        QCOMPARE(view->step(), 3);
        retype(field("Bank name"), QStringLiteral("mBank"));
        retype(field("IBAN"), QStringLiteral("PL61109010140000071219812874"));
        QTest::keyClick(field("IBAN"), Qt::Key_Return); // Return in a field presses nothing
        QCOMPARE(view->step(), 3);
        next();

        QCOMPARE(view->step(), 4);
        QCOMPARE(view->counter()->text(), QStringLiteral("5 / 5"));
        QCOMPARE(view->mainButton()->text(), QStringLiteral("Start using Tavix"));
        // Collects the summary as the user reads it, top to bottom; the comparison covers the
        // order as well as the text.
        QStringList summary;
        for (QLabel *line : view->summaryLines())
            summary.append(line->text());
        // Country and currency share one line. The trading name was left blank and has no line,
        // and the invoice prefix is not listed either.
        QCOMPARE(summary, (QStringList{QStringLiteral("  Example Creative Studio Ltd "), QStringLiteral("1 High Street"),
                                       QStringLiteral("gb · EUR"), QStringLiteral("GB123456789"),
                                       QStringLiteral("mBank"), QStringLiteral("PL61109010140000071219812874")}));
        QVERIFY(!stored().setupComplete); // nothing stored on the way

        // The fifth step's button is the one that saves; the sheet is then waited for, as it may
        // close a little later.
        next();
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(!model->showSetup());
        QCOMPARE(model->error(), std::nullopt);
        QCOMPARE(model->toast(), std::nullopt); // no confirmation: the window simply becomes usable
        const Business business = stored();
        QVERIFY(business.setupComplete);
        // Still untrimmed after the round trip through the store.
        QCOMPARE(business.legalName, QStringLiteral("  Example Creative Studio Ltd "));
        QCOMPARE(business.country, QStringLiteral("gb"));
        QCOMPARE(business.currency, Currency::EUR);
        QCOMPARE(business.numberPrefix, QStringLiteral("FV"));
        QCOMPARE(business.banks.size(), std::size_t(1));
        QCOMPARE(business.banks[0].name, QStringLiteral("mBank"));
        // The bank step was given only a name and an IBAN. Currency and country come from the
        // business, here EUR and gb, and a sole account becomes the default one.
        QCOMPARE(business.banks[0].currency, Currency::EUR);
        QCOMPARE(business.banks[0].country, QStringLiteral("gb"));
        QVERIFY(business.banks[0].isDefault);
        // The model's copy in memory must equal the one on disk, field for field.
        QCOMPARE(model->data().business, business);

        // The next start goes straight to the window.
        window.reset();
        // The window is already gone at this point, because the assignment destroys the old model.
        // The new one reads the same data folder, as the environment variable is unchanged.
        model = std::make_unique<AppModel>();
        QVERIFY(!model->showSetup());
    }

    // Fields set and boxes toggled through the accessibility interface, as a
    // screen reader or dictation does, enable "Continue" and are stored.
    void accessibilityEditsAreStored()
    {
        open();
        next();
        setTextAccessibly(field("Legal business name"), QStringLiteral("Nowak Design"));
        setTextAccessibly(field("Trading name"), QStringLiteral("Nowak"));
        setTextAccessibly(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")),
                          QStringLiteral("ul. Prosta 1"));
        setTextAccessibly(field("Country code"), QStringLiteral("PL"));
        QCheckBox *vat = named<QCheckBox>(setup(), QStringLiteral("VAT registered"));
        // Remembers the default instead of assuming it, so the check below only asks that the box
        // was flipped.
        const bool wasRegistered = vat->isChecked();
        toggleAccessibly(vat);
        // Enabled although no key was pressed: the view has to react to the text changing, not to
        // typing.
        QVERIFY(setup()->mainButton()->isEnabled());
        next();
        setTextAccessibly(field("Invoice prefix"), QStringLiteral("FV"));
        next();
        setTextAccessibly(field("Bank name"), QStringLiteral("mBank"));
        setTextAccessibly(field("IBAN"), QStringLiteral("PL61109010140000071219812874"));
        next();
        // The first of these two clicks leaves the bank step for the summary, the second stores
        // the profile.
        next();
        QTRY_VERIFY(!window->setupSheet());
        const Business business = stored();
        QVERIFY(business.setupComplete);
        QCOMPARE(business.legalName, QStringLiteral("Nowak Design"));
        QCOMPARE(business.tradingName, QStringLiteral("Nowak"));
        QCOMPARE(business.address, QStringLiteral("ul. Prosta 1"));
        QCOMPARE(business.vatRegistered, !wasRegistered);
        QCOMPARE(business.numberPrefix, QStringLiteral("FV"));
        QCOMPARE(business.banks.size(), std::size_t(1));
        QCOMPARE(business.banks[0].name, QStringLiteral("mBank"));
    }

    // Goes back over a step made invalid on the way, and checks that neither the way back nor the
    // first step is blocked by it.
    void backKeepsTypedValues()
    {
        open();
        throughBusiness();
        retype(field("Invoice prefix"), QStringLiteral("ABC"));
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        QCOMPARE(setup()->step(), 1);
        // Emptying a required field disables the main button, yet the click on the back button
        // below must still work.
        retype(field("Legal business name"), QString());
        QVERIFY(!setup()->mainButton()->isEnabled());
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        QCOMPARE(setup()->step(), 0);
        // Each step is judged by its own rule: step 0 can go on although the name on step 1 is now
        // blank.
        QVERIFY(setup()->mainButton()->isEnabled());
        // Read from the view's draft, since nothing has been stored yet. The prefix was typed on
        // step 2, two steps ahead of the one shown now.
        QCOMPARE(setup()->business().numberPrefix, QStringLiteral("ABC"));
        QCOMPARE(setup()->business().address, QStringLiteral("1 High St"));
    }

    // The defaults step lets a prefix of spaces pass and the final save refuses it. The sheet then
    // has to stay usable, and the failed attempt must leave nothing behind that a later save would
    // pick up.
    void aBlankPrefixFailsTheFinalSaveUntilMended()
    {
        open();
        throughBusiness();
        retype(field("Invoice prefix"), QStringLiteral("  "));
        // Moves on to the bank step despite the blank prefix; three clicks in all lead from step 2
        // to the refused save.
        next();
        retype(field("Account number"), QStringLiteral("31926819"));
        next();
        next();
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Check the payment terms and invoice prefix.")));
        // Still on the last step with the sheet open and the stored profile not set up, so the
        // user can go back and mend it.
        QCOMPARE(setup()->step(), 4);
        QVERIFY(window->setupSheet());
        QVERIFY(!stored().setupComplete);
        model->setError(std::nullopt);

        // Back to the prefix and the bank step, where the account is taken out again.
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        // This was the only bank field filled in, so clearing it means that no account is wanted.
        retype(field("Account number"), QString());
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        retype(field("Invoice prefix"), QStringLiteral("INV"));
        // From step 2 to 3, from 3 to 4, and then the save.
        next();
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(stored().setupComplete);
        QVERIFY(stored().banks.empty()); // the refused attempt left no account behind
    }

    // The account is built from the final currency, not from the one chosen when its IBAN was
    // typed. GBP applies while the IBAN is entered, USD is picked after going back, and the stored
    // account is in USD.
    void changingTheCurrencyAfterTheBankAccount()
    {
        open();
        throughBusiness();
        next();
        retype(field("IBAN"), QStringLiteral("GB29NWBK60161331926819"));
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        QComboBox *currency = setup()->findChild<QComboBox *>(QStringLiteral("CurrencyPicker"));
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_End); // USD
        next();
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        QCOMPARE(stored().banks.size(), std::size_t(1));
        // No bank name was typed, so the account is named after its currency.
        QCOMPARE(stored().banks[0].name, QStringLiteral("USD"));
        QCOMPARE(stored().banks[0].currency, Currency::USD);
    }

    void restoreFromBackupLeavesTheProfileNotSetUp()
    {
        open();
        // No file has been chosen, so the dialog reports a cancel; leaving the setup does not
        // depend on a backup being restored.
        QTest::mouseClick(setup()->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(!model->showSetup());
        QCOMPARE(model->section(), Section::backups);
        // Dismissing the sheet must not count as finishing the setup.
        QVERIFY(!stored().setupComplete);

        // The shell brings it back, from the start.
        model->setShowSetup(true);
        QTRY_VERIFY(setup());
        // The view does not resume at an earlier step.
        QCOMPARE(setup()->step(), 0);
    }

    // A settings screen left open under the setup holds the profile as it was
    // before; saving it afterwards must not undo the setup. The fields edited
    // in it before the setup keep the user's values, and so does an account
    // added there: the setup's account is kept beside it.
    void settingsLeftOpenUnderTheSetupKeepsTheSetup_data()
    {
        // The first three columns are what is typed in Settings, the last two what must be stored
        // after both the setup and the Settings save.
        QTest::addColumn<QString>("tradingName"); // typed in Settings before the setup; empty for none
        QTest::addColumn<QString>("legalName");   // typed in Settings before the setup; empty for none
        QTest::addColumn<QString>("account");     // added in Settings before the setup; empty for none
        QTest::addColumn<QString>("storedLegalName");
        QTest::addColumn<QStringList>("storedAccounts");
        QTest::newRow("no edits in Settings") << QString() << QString() << QString()
                                              << QStringLiteral("Example Creative Studio Ltd") << QStringList{"mBank"};
        // The trading name is touched only in Settings and the legal name only in the setup, so
        // each keeps the one value that was typed.
        QTest::newRow("an untouched field follows the setup")
            << QStringLiteral("Studio") << QString() << QString() << QStringLiteral("Example Creative Studio Ltd")
            << QStringList{"mBank"};
        // Both screens set the legal name; the Settings save comes last and its edited field wins.
        QTest::newRow("a field edited in both keeps the Settings value")
            << QString() << QStringLiteral("Mine Ltd") << QString() << QStringLiteral("Mine Ltd")
            << QStringList{"mBank"};
        // The order matters: the setup's account comes first and the one from Settings after it.
        QTest::newRow("an account added in Settings joins the setup's")
            << QString() << QString() << QStringLiteral("Mine") << QStringLiteral("Example Creative Studio Ltd")
            << QStringList{"mBank", "Mine"};
    }

    // Runs in three stages: edit in Settings without pressing its save button, complete the setup
    // on top of it, then save the same Settings screen.
    void settingsLeftOpenUnderTheSetupKeepsTheSetup()
    {
        QFETCH(QString, tradingName);
        QFETCH(QString, legalName);
        QFETCH(QString, account);
        QFETCH(QString, storedLegalName);
        QFETCH(QStringList, storedAccounts);
        open();
        QTest::mouseClick(setup()->restoreButton(), Qt::LeftButton); // the file dialog is cancelled
        QTRY_VERIFY(!window->setupSheet());
        model->setSection(Section::settings);
        // Kept until the end of the test to prove that the screen survives the setup with its
        // earlier edits.
        auto *settings = window->findChild<BusinessSettingsView *>();
        QVERIFY(settings);
        if (!tradingName.isEmpty())
            retype(named<QLineEdit>(settings, QStringLiteral("Trading name")), tradingName);
        if (!legalName.isEmpty())
            retype(named<QLineEdit>(settings, QStringLiteral("Legal business name")), legalName);
        if (!account.isEmpty()) {
            // A blank account opens the form for a new one; the form and its sheet come and go
            // with a delay, hence the waits.
            settings->bankTab()->edit(BankAccount());
            QTRY_VERIFY(settings->bankTab()->form());
            retype(settings->bankTab()->form()->nameField(), account);
            QTest::mouseClick(settings->bankTab()->form()->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!settings->bankTab()->sheet());
        }

        // With the profile not set up, asking for a new invoice brings the setup back.
        QTest::mouseClick(window->newInvoiceButton(), Qt::LeftButton);
        QTRY_VERIFY(setup());
        // Types the legal name that competes with the one from Settings in the third row.
        throughBusiness();
        QComboBox *currency = setup()->findChild<QComboBox *>(QStringLiteral("CurrencyPicker"));
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down);
        QTest::keyClick(currency, Qt::Key_Down); // PLN
        retype(field("Invoice prefix"), QStringLiteral("FV"));
        next();
        retype(field("Bank name"), QStringLiteral("mBank"));
        retype(field("IBAN"), QStringLiteral("PL61109010140000071219812874"));
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(stored().setupComplete);

        QCOMPARE(window->findChild<BusinessSettingsView *>(), settings); // still the same screen
        // The save under test: this screen was filled before the setup ran, and writing it back
        // whole would reset currency, prefix and address.
        QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QCOMPARE(model->error(), std::nullopt);
        const Business business = stored();
        QVERIFY(business.setupComplete);
        QCOMPARE(business.legalName, storedLegalName);
        // Empty in the rows that type none, as the setup leaves the trading name alone too.
        QCOMPARE(business.tradingName, tradingName);
        QCOMPARE(business.address, QStringLiteral("1 High St"));
        QCOMPARE(business.currency, Currency::PLN);
        QCOMPARE(business.numberPrefix, QStringLiteral("FV"));
        QStringList accounts;
        for (const BankAccount &bank : business.banks)
            accounts.append(bank.name);
        QCOMPARE(accounts, storedAccounts);
        // The setup's account is first in every row, including the one with two accounts.
        QCOMPARE(business.banks[0].iban, QStringLiteral("PL61109010140000071219812874"));
        QVERIFY(!model->showSetup());
        QVERIFY(!window->setupSheet());
        // What the screen shows is what was stored.
        QCOMPARE(named<QLineEdit>(settings, QStringLiteral("Legal business name"))->text(), storedLegalName);
        QCOMPARE(named<QLineEdit>(settings, QStringLiteral("Invoice prefix"))->text(), QStringLiteral("FV"));
        // Compares the whole profile, so that a further save from this screen starts from what is
        // stored.
        QCOMPARE(settings->business(), business);
    }

    // "Save changes" in Settings, then at once "New Invoice": the setup opens
    // on data that does not hold the save yet. Once it lands the setup shows
    // it, and finishing the setup keeps it.
    void aSetupOpenedBeforeASettingsSaveLandsFollowsIt()
    {
        open();
        QTest::mouseClick(setup()->restoreButton(), Qt::LeftButton); // the file dialog is cancelled
        QTRY_VERIFY(!window->setupSheet());
        model->setSection(Section::settings);
        auto *settings = window->findChild<BusinessSettingsView *>();
        QVERIFY(settings);
        retype(named<QLineEdit>(settings, QStringLiteral("Trading name")), QStringLiteral("Studio"));
        retype(named<QLineEdit>(settings, QStringLiteral("Email")), QStringLiteral("hello@studio.test"));

        // Holds back the model's changes from here on, which fixes the order of events: save
        // clicked, setup opened, and only then the save carried out.
        test::HeldChanges held(*model);
        QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
        QTest::mouseClick(window->newInvoiceButton(), Qt::LeftButton);
        QTRY_VERIFY(setup());
        // Proves that the setup opened on the old data; without it the checks after the release
        // would pass for a setup that opened late.
        QCOMPARE(setup()->business().tradingName, QString()); // not stored yet
        held.release();
        QVERIFY(test::settle(*model));
        next();
        // The sheet was already open when the save landed, so its fields must have been refreshed
        // in place.
        QCOMPARE(field("Trading name")->text(), QStringLiteral("Studio"));
        QCOMPARE(field("Email")->text(), QStringLiteral("hello@studio.test"));
        retype(field("Legal business name"), QStringLiteral("Example Creative Studio Ltd"));
        retype(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")), QStringLiteral("1 High St"));
        // Four clicks: steps 1 to 2, 2 to 3, 3 to 4, and the save.
        next();
        next();
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        const Business business = stored();
        QVERIFY(business.setupComplete);
        QCOMPARE(business.legalName, QStringLiteral("Example Creative Studio Ltd"));
        // Never typed in the setup, so finishing it must carry the values from Settings through.
        QCOMPARE(business.tradingName, QStringLiteral("Studio"));
        QCOMPARE(business.email, QStringLiteral("hello@studio.test"));
    }

    // The dashboard under the setup shows the currency chosen in it at once.
    void theDashboardFollowsTheCurrencyChosenInTheSetup()
    {
        open();
        // The dashboard already exists beneath the sheet; the pointer is compared later to show
        // that it was updated and not replaced.
        auto *dashboard = window->findChild<DashboardView *>();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->currencyPicker()->currentText(), QStringLiteral("GBP"));
        throughBusiness();
        QComboBox *currency = setup()->findChild<QComboBox *>(QStringLiteral("CurrencyPicker"));
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down);
        QTest::keyClick(currency, Qt::Key_Down); // PLN
        next();
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        QCOMPARE(stored().currency, Currency::PLN);
        QCOMPARE(window->findChild<DashboardView *>(), dashboard);
        QCOMPARE(dashboard->currency(), Currency::PLN);
        QCOMPARE(dashboard->currencyPicker()->currentText(), QStringLiteral("PLN"));
        // There are no invoices, so the label shows a zero amount, but formatted for the new
        // currency.
        QCOMPARE(dashboard->amountLabel(0)->text(), Money::format(Decimal(), Currency::PLN, Language::en));
    }

    void logoOnTheDefaultsStep()
    {
        open();
        throughBusiness();
        // A new profile has no logo, so the preview can only change through the click below.
        QVERIFY(!setup()->logoPreview()->showsLogo());
        const QByteArray logo = pdfBytes();
        chosenFile = writeFile(folder->filePath(QStringLiteral("logo.pdf")), logo);
        QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
        QVERIFY(setup()->logoPreview()->showsLogo());
        QCOMPARE(setup()->logoButton()->text(), QStringLiteral("Upload logo"));
        // Begins like a PNG but holds no image. At a few bytes it is far below the size limit, so
        // it is refused for its content.
        chosenFile = writeFile(folder->filePath(QStringLiteral("broken.png")), QByteArray("\x89PNG broken"));
        QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Choose a valid logo smaller than 10 MB.")));
        // The draft holds the bytes of the chosen file unchanged, and a refused file does not
        // touch them.
        QVERIFY(setup()->business().logoData == logo); // the PDF stays
    }

    void polishRelabelsTheSheetAtOnce()
    {
        open();
        QTabBar *language = setup()->languagePicker();
        language->setFocus();
        // Moves from the English tab to the Polish one next to it.
        QTest::keyClick(language, Qt::Key_Right);
        QCOMPARE(model->language(), Language::pl);
        QCOMPARE(setup()->mainButton()->text(), QStringLiteral("Dalej"));
        QCOMPARE(setup()->restoreButton()->text(), QStringLiteral("Przywróć z kopii zapasowej"));
        QCOMPARE(setup()->counter()->text(), QStringLiteral("1 / 5"));
        // The languages are listed under their own names, which do not change with the interface
        // language.
        QCOMPARE(language->tabText(0), QStringLiteral("English"));
        // The tab list is announced by what it is for, in the new language.
        QCOMPARE(test::announcedName(language), QStringLiteral("Język interfejsu"));
        next();
        // Found by its Polish label, so the fields of a later step have been relabelled as well.
        QVERIFY(named<QLineEdit>(setup(), QStringLiteral("Pełna nazwa firmy")));
        // The name and address are still blank, so this click lands on a disabled button.
        next();
        QCOMPARE(setup()->step(), 1); // still the rule of step 1
    }

    // Looks at the view as it opens, before any step is taken; an empty list means that every
    // control found there has a name.
    void everyControlIsNamed()
    {
        open();
        QCOMPARE(unnamedControls(setup()), QStringList());
    }

    // Screenshots of every step in both languages, when asked for.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        Theme::applyDarkAppearance(*qApp);
        // Creates the folder with its parents if needed; saving an image does not create it.
        QDir().mkpath(target);
        open();
        chosenFile = writeFile(folder->filePath(QStringLiteral("logo.pdf")), pdfBytes());
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            // The English round ends on the last step, so the Polish one first has to walk back.
            // Both use the same window and draft.
            while (setup()->step() > 0)
                QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
            for (int step = 0; step < SetupView::stepCount; ++step) {
                if (step == 1) {
                    retype(field("Legal business name"), QStringLiteral("Example Creative Studio Ltd"));
                    retype(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")),
                           QStringLiteral("1 High Street\nLondon EC1A 1BB"));
                }
                // The faked dialog answers with the PDF written above, so the preview is filled in
                // the picture.
                if (step == 2)
                    QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
                if (step == 3) {
                    retype(field("Bank name"), QStringLiteral("Barclays"));
                    retype(field("IBAN"), QStringLiteral("GB29NWBK60161331926819"));
                }
                // Lets pending layout and paint events run before the sheet is grabbed.
                QTest::qWait(30);
                // File names count from 1 like the counter on the sheet: step 0 in English becomes
                // Setup-1-en.png.
                QVERIFY(window->setupSheet()->grab().save(target + QStringLiteral("/Setup-%1-%2.png").arg(step + 1).arg(suffix)));
                // On the last step the button would store the profile and close the sheet, leaving
                // nothing to photograph in the second language.
                if (step < SetupView::stepCount - 1)
                    next();
            }
        }
    }
};

TAVIX_APP_TEST_MAIN(SetupViewTest)
#include "SetupViewTest.moc"
