#include "SettingsTestSupport.h"

#include "AppModel.h"
#include "Theme.h"
#include "MainWindow.h"
#include "Sheet.h"
#include "settings/LogoPreview.h"
#include "settings/SetupView.h"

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
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
    std::optional<QString> chosenFile;

    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }

    // A fresh data folder: the window opens with the setup sheet.
    void open()
    {
        model = std::make_unique<AppModel>();
        model->desktop().chooseOpenFile = [this](const QString &, const QStringList &) { return chosenFile; };
        window = std::make_unique<MainWindow>(*model);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->setupSheet() && window->setupSheet()->isVisible());
    }

    SetupView *setup() const
    {
        return window->setupSheet() ? qobject_cast<SetupView *>(window->setupSheet()->content()) : nullptr;
    }

    Business stored() const { return model->store()->load().business; }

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
        QTest::mouseClick(setup()->mainButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
    }

    // Steps 0 and 1 with a valid business; ends on step 2.
    void throughBusiness()
    {
        next();
        retype(field("Legal business name"), QStringLiteral("Example Creative Studio Ltd"));
        retype(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")), QStringLiteral("1 High St"));
        next();
        QCOMPARE(setup()->step(), 2);
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        chosenFile.reset();
    }

    void cleanup()
    {
        window.reset();
        model.reset();
    }

    void aNewUserCompletesTheSetup()
    {
        open();
        SetupView *view = setup();
        QCOMPARE(view->size(), QSize(650, 650));
        QCOMPARE(view->counter()->text(), QStringLiteral("1 / 5"));
        QCOMPARE(view->progress()->value(), 1);
        QVERIFY(view->restoreButton()->isVisible());
        QVERIFY(!view->backButton()->isVisible());
        QCOMPARE(view->mainButton()->text(), QStringLiteral("Continue"));

        // Neither Escape nor the window's close button dismisses the setup.
        QTest::keyClick(window->setupSheet(), Qt::Key_Escape);
        window->setupSheet()->close();
        QVERIFY(window->setupSheet()->isVisible());

        next();
        QCOMPARE(view->counter()->text(), QStringLiteral("2 / 5"));
        QCOMPARE(view->window()->focusWidget(), field("Legal business name")); // typing starts at once
        QVERIFY(!view->mainButton()->isEnabled());
        retype(field("Legal business name"), QStringLiteral("  Example Creative Studio Ltd "));
        QVERIFY(!view->mainButton()->isEnabled());
        retype(view->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")), QStringLiteral("1 High Street"));
        QVERIFY(view->mainButton()->isEnabled()); // country GB from the default profile
        retype(field("Country code"), QStringLiteral("G"));
        QVERIFY(!view->mainButton()->isEnabled());
        next(); // a disabled button does nothing
        QCOMPARE(view->step(), 1);
        retype(field("Country code"), QStringLiteral("gb"));
        QVERIFY(view->mainButton()->isEnabled());
        retype(field("VAT / Tax ID"), QStringLiteral("GB123456789"));
        next();

        QCOMPARE(view->step(), 2);
        QComboBox *currency = view->findChild<QComboBox *>(QStringLiteral("CurrencyPicker"));
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down); // EUR
        retype(field("Invoice prefix"), QStringLiteral("FV"));
        next();

        QCOMPARE(view->step(), 3);
        retype(field("Bank name"), QStringLiteral("mBank"));
        retype(field("IBAN"), QStringLiteral("PL61109010140000071219812874"));
        QTest::keyClick(field("IBAN"), Qt::Key_Return); // Return moves on like "Continue"

        QCOMPARE(view->step(), 4);
        QCOMPARE(view->counter()->text(), QStringLiteral("5 / 5"));
        QCOMPARE(view->mainButton()->text(), QStringLiteral("Start using Tavix"));
        QStringList summary;
        for (QLabel *line : view->summaryLines())
            summary.append(line->text());
        QCOMPARE(summary, (QStringList{QStringLiteral("  Example Creative Studio Ltd "), QStringLiteral("1 High Street"),
                                       QStringLiteral("gb · EUR"), QStringLiteral("GB123456789"),
                                       QStringLiteral("mBank"), QStringLiteral("PL61109010140000071219812874")}));
        QVERIFY(!stored().setupComplete); // nothing stored on the way

        next();
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(!model->showSetup());
        QCOMPARE(model->error(), std::nullopt);
        QCOMPARE(model->toast(), std::nullopt); // no confirmation: the window simply becomes usable
        const Business business = stored();
        QVERIFY(business.setupComplete);
        QCOMPARE(business.legalName, QStringLiteral("  Example Creative Studio Ltd "));
        QCOMPARE(business.country, QStringLiteral("gb"));
        QCOMPARE(business.currency, Currency::EUR);
        QCOMPARE(business.numberPrefix, QStringLiteral("FV"));
        QCOMPARE(business.banks.size(), std::size_t(1));
        QCOMPARE(business.banks[0].name, QStringLiteral("mBank"));
        QCOMPARE(business.banks[0].currency, Currency::EUR);
        QCOMPARE(business.banks[0].country, QStringLiteral("gb"));
        QVERIFY(business.banks[0].isDefault);
        QCOMPARE(model->data().business, business);

        // The next start goes straight to the window.
        window.reset();
        model = std::make_unique<AppModel>();
        QVERIFY(!model->showSetup());
    }

    void backKeepsTypedValues()
    {
        open();
        throughBusiness();
        retype(field("Invoice prefix"), QStringLiteral("ABC"));
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        QCOMPARE(setup()->step(), 1);
        retype(field("Legal business name"), QString());
        QVERIFY(!setup()->mainButton()->isEnabled());
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        QCOMPARE(setup()->step(), 0);
        QVERIFY(setup()->mainButton()->isEnabled());
        QCOMPARE(setup()->business().numberPrefix, QStringLiteral("ABC"));
        QCOMPARE(setup()->business().address, QStringLiteral("1 High St"));
    }

    void aBlankPrefixFailsTheFinalSaveUntilMended()
    {
        open();
        throughBusiness();
        retype(field("Invoice prefix"), QStringLiteral("  "));
        next();
        retype(field("Account number"), QStringLiteral("31926819"));
        next();
        next();
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Check the payment terms and invoice prefix.")));
        QCOMPARE(setup()->step(), 4);
        QVERIFY(window->setupSheet());
        QVERIFY(!stored().setupComplete);
        model->setError(std::nullopt);

        // Back to the prefix and the bank step, where the account is taken out again.
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        retype(field("Account number"), QString());
        QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
        retype(field("Invoice prefix"), QStringLiteral("INV"));
        next();
        next();
        next();
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(stored().setupComplete);
        QVERIFY(stored().banks.empty()); // the refused attempt left no account behind
    }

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
        QCOMPARE(stored().banks[0].name, QStringLiteral("USD"));
        QCOMPARE(stored().banks[0].currency, Currency::USD);
    }

    void restoreFromBackupLeavesTheProfileNotSetUp()
    {
        open();
        QTest::mouseClick(setup()->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY(!window->setupSheet());
        QVERIFY(!model->showSetup());
        QCOMPARE(model->section(), QStringLiteral("Backups"));
        QVERIFY(!stored().setupComplete);

        // The shell brings it back, from the start.
        model->setShowSetup(true);
        QTRY_VERIFY(setup());
        QCOMPARE(setup()->step(), 0);
    }

    void logoOnTheDefaultsStep()
    {
        open();
        throughBusiness();
        QVERIFY(!setup()->logoPreview()->showsLogo());
        const QByteArray logo = pdfBytes();
        chosenFile = writeFile(folder->filePath(QStringLiteral("logo.pdf")), logo);
        QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
        QVERIFY(setup()->logoPreview()->showsLogo());
        QCOMPARE(setup()->logoButton()->text(), QStringLiteral("Upload logo"));
        chosenFile = writeFile(folder->filePath(QStringLiteral("broken.png")), QByteArray("\x89PNG broken"));
        QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Choose a valid logo smaller than 10 MB.")));
        QVERIFY(setup()->business().logoData == logo); // the PDF stays
    }

    void polishRelabelsTheSheetAtOnce()
    {
        open();
        QTabBar *language = setup()->languagePicker();
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Right);
        QCOMPARE(model->language(), Language::pl);
        QCOMPARE(setup()->mainButton()->text(), QStringLiteral("Dalej"));
        QCOMPARE(setup()->restoreButton()->text(), QStringLiteral("Przywróć z kopii zapasowej"));
        QCOMPARE(setup()->counter()->text(), QStringLiteral("1 / 5"));
        QCOMPARE(language->tabText(0), QStringLiteral("English"));
        next();
        QVERIFY(named<QLineEdit>(setup(), QStringLiteral("Pełna nazwa firmy")));
        next();
        QCOMPARE(setup()->step(), 1); // still the rule of step 1
    }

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
        QDir().mkpath(target);
        open();
        chosenFile = writeFile(folder->filePath(QStringLiteral("logo.pdf")), pdfBytes());
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            while (setup()->step() > 0)
                QTest::mouseClick(setup()->backButton(), Qt::LeftButton);
            for (int step = 0; step < SetupView::stepCount; ++step) {
                if (step == 1) {
                    retype(field("Legal business name"), QStringLiteral("Example Creative Studio Ltd"));
                    retype(setup()->findChild<QPlainTextEdit *>(QStringLiteral("AddressField")),
                           QStringLiteral("1 High Street\nLondon EC1A 1BB"));
                }
                if (step == 2)
                    QTest::mouseClick(setup()->logoButton(), Qt::LeftButton);
                if (step == 3) {
                    retype(field("Bank name"), QStringLiteral("Barclays"));
                    retype(field("IBAN"), QStringLiteral("GB29NWBK60161331926819"));
                }
                QTest::qWait(30);
                QVERIFY(window->setupSheet()->grab().save(target + QStringLiteral("/Setup-%1-%2.png").arg(step + 1).arg(suffix)));
                if (step < SetupView::stepCount - 1)
                    next();
            }
        }
    }
};

TAVIX_APP_TEST_MAIN(SetupViewTest)
#include "SetupViewTest.moc"
