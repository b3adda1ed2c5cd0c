/*
 * Drives the business settings screen like a user, with clicks, key presses and accessibility
 * calls, and checks what reaches the store. Edits go from a control into the view's working copy
 * of the profile, and "Save changes" takes them from there to the store through the model. The
 * usual order is to seed a profile on disk, open the model and view on that folder, edit, save,
 * then read the store again. Each test gets a fresh data folder, and file dialogs and folder
 * opening are replaced by fakes whose answers and calls are kept in members.
 */
#include "SettingsTestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "InvoicePDFCanvas.h"
#include "Store.h"
#include "style/Theme.h"
#include "MainWindow.h"
#include "widgets/ContinuousSlider.h"
#include "widgets/Stepper.h"
#include "settings/BankAccountsTab.h"
#include "settings/BankForm.h"
#include "settings/BusinessSettingsView.h"
#include "settings/LogoPreview.h"
#include "settings/ProfileRules.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QTabBar>

#include <memory>

using namespace tavix;
using namespace tavix::test;

// The test runner calls init() before and cleanup() after each private slot, so the members hold
// the state of a single test. A slot ending in _data supplies the rows for the slot of the same
// name, and that slot runs once per row with init() and cleanup() around each run.
class BusinessSettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // The view is built on a reference to the model, and the model's store lies inside the folder.
    // The members are declared in that order because they are destroyed in reverse: view, model,
    // folder.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<BusinessSettingsView> view;
    // Empty stands for a cancelled dialog. The fake reads it at the moment of the click, so a test
    // may set it after open().
    std::optional<QString> chosenFile; // what the open dialog answers
    QStringList openedPaths;

    // A subfolder, so that logo files written straight into the temporary folder do not land among
    // the application's data.
    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }

    // A finished setup with a name and an address; the remaining fields keep their defaults.
    // Several tests count on those: currency GBP, 30 payment days, prefix INV, and yearly
    // numbering switched on.
    static Business profile()
    {
        Business business;
        business.legalName = QStringLiteral("Example Creative Studio Ltd");
        business.address = QStringLiteral("1 High Street\nLondon");
        business.setupComplete = true;
        return business;
    }

    // Has to run before open() if the view is to start from this profile. The temporary Store is
    // gone at the end of the statement, before the model opens the same folder.
    void seed(const Business &business)
    {
        Store(dataFolder()).saveBusiness(business);
    }

    // Builds the model from the folder named in the environment, then the fakes, then the view on
    // the model. A test that needs another dialog fake must install it after this call, which
    // would otherwise replace it.
    void open()
    {
        model = std::make_unique<AppModel>();
        desktop().chooseOpenFile = [this](const QString &, const QStringList &, const QString &) { return chosenFile; };
        desktop().open = [this](const QString &path) { openedPaths.append(path); };
        view = std::make_unique<BusinessSettingsView>(*model);
        view->resize(900, 700);
        view->show();
        // A failed check here leaves this helper but not the test that called it. Waiting for the
        // window matters because the simulated clicks and focus changes that follow need a window
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Loads from the store on each call instead of reading the model's data or the view's copy, so
    // it shows what has really been written. It needs a store, so a test without a database cannot
    // use it.
    Business stored() const { return model->store()->load().business; }

    // Takes the English title, whatever language is shown: the position in tabTitles is also the
    // position in the tab bar. The tab is clicked as a user would, where setTab() would bypass the
    // bar.
    void selectTab(const QString &title)
    {
        QTabBar *tabs = view->tabBar();
        const int index = int(BusinessSettingsView::tabTitles.indexOf(title));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QCOMPARE(view->tab(), title);
    }

    // Finds a control by its English name, translated into the model's current language first, so
    // a lookup works after a change of language as well. The name is what the control carries at
    // that moment: once the country is PL, the tax field no longer answers to "VAT / Tax ID".
    template<class T>
    T *control(const char *name) const
    {
        T *found = named<T>(view.get(), model->text(QString::fromLatin1(name)));
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer. Aborting with the missing name is clearer than a crash on null in the caller.
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }

    // Presses "Save changes" and waits for the store's answer, during which
    // the button is busy.
    void save()
    {
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        // The button must come back after a refused save too. Passing here therefore does not mean
        // that anything was stored; callers look at the model's error for that.
        QVERIFY(view->saveButton()->isEnabled());
    }

    // Chooses `bytes` as a logo file of that name through the Branding tab.
    void chooseLogo(const QString &name, const QByteArray &bytes)
    {
        // The Branding tab must be showing already. The file stays the dialog's answer until a
        // test sets another or init() clears it.
        chosenFile = writeFile(folder->filePath(name), bytes);
        QTest::mouseClick(view->logoButton(), Qt::LeftButton);
    }

private slots:
    // The environment variable has to be set before a model is built, and to the same path that
    // seed() writes to. Clearing the settings stops an interface language chosen in one test from
    // carrying over into the next, where English names are expected.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        chosenFile.reset();
        openedPaths.clear();
    }

    void cleanup()
    {
        // The view goes first since it refers to the model. Qt Test also calls cleanup() when a
        // check in the test has failed, so fakes that captured a test's locals do not outlive it.
        view.reset();
        model.reset();
        desktop() = systemDesktop(); // the fakes capture this test or its locals
    }

    // Edits fields on two tabs with a single save at the end, which shows that changing tabs
    // neither stores nor loses edits. A read of the store halfway through must still find the
    // seeded name.
    void editsAreStoredOnlyBySaveChanges()
    {
        seed(profile());
        open();
        retype(control<QLineEdit>("Legal business name"), QStringLiteral("Nowak Design"));
        retype(control<QPlainTextEdit>("Full address"), QStringLiteral("ul. Prosta 1\nWarszawa"));
        retype(control<QLineEdit>("Email"), QStringLiteral("hello@nowak.example"));
        press(control<QCheckBox>("VAT registered"));
        QComboBox *currency = control<QComboBox>("Currency");
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down); // GBP -> EUR
        view->paymentDays()->setFocus();
        // One step up from the default of 30 days gives the 31 checked below.
        QTest::keyClick(view->paymentDays(), Qt::Key_Up);
        QCOMPARE(stored().legalName, QStringLiteral("Example Creative Studio Ltd"));

        selectTab(QStringLiteral("Branding"));
        // The colour is stored as typed, with no check of its form: the save below succeeds and
        // reads the same text back.
        retype(control<QLineEdit>("Accent colour (hex)"), QStringLiteral("not a colour"));
        retype(control<QPlainTextEdit>("Invoice footer"), QStringLiteral("Thank you"));
        QComboBox *paper = control<QComboBox>("Paper size");
        paper->setFocus();
        // One entry down from the default paper size is Letter.
        QTest::keyClick(paper, Qt::Key_Down);

        save();
        QCOMPARE(model->error(), std::nullopt);
        QCOMPARE(model->toast(), std::optional<QString>(QStringLiteral("Settings saved")));
        const Business business = stored();
        QCOMPARE(business.legalName, QStringLiteral("Nowak Design"));
        QCOMPARE(business.address, QStringLiteral("ul. Prosta 1\nWarszawa"));
        QCOMPARE(business.email, QStringLiteral("hello@nowak.example"));
        QVERIFY(business.vatRegistered);
        QCOMPARE(business.currency, Currency::EUR);
        QCOMPARE(business.paymentDays, 31);
        QCOMPARE(business.accentHex, QStringLiteral("not a colour"));
        QCOMPARE(business.footer, QStringLiteral("Thank you"));
        QCOMPARE(business.paperSize, QStringLiteral("Letter"));
        QVERIFY(business.setupComplete);
        QCOMPARE(view->business(), business); // the copy stays as stored
        // Besides the store and the view's copy, the data the model hands to other screens must
        // have been refreshed by the save.
        QCOMPARE(model->data().business, business);
    }

    // A screen reader, dictation or switch access changes fields through the
    // accessibility interface, without key presses or clicks: what it sets is
    // what is saved, the bank form's included.
    void accessibilityEditsAreStored()
    {
        Business business = profile();
        // Set so that toggling the box ends in false, and the number preview below loses its year:
        // FV-001.
        business.yearlyReset = true;
        seed(business);
        open();
        // Pairs each control's name with the member it edits, so one table serves both for setting
        // the fields and for checking the saved profile. The country must come after the tax ID:
        // setting it to PL renames that field to NIP, and a lookup by "VAT / Tax ID" would then
        // abort.
        const std::vector<std::pair<const char *, QString Business::*>> texts = {
            {"Legal business name", &Business::legalName},
            {"Trading name", &Business::tradingName},
            {"Email", &Business::email},
            {"Company registration number", &Business::registrationNumber},
            {"VAT / Tax ID", &Business::taxID},
            {"Invoice prefix", &Business::numberPrefix},
            {"Country code", &Business::country},
        };
        const std::vector<std::pair<const char *, bool Business::*>> boxes = {
            {"VAT registered", &Business::vatRegistered},
            {"Restart numbering each year", &Business::yearlyReset},
        };
        // In the order of the table above, matched by index: values[4] goes to the tax ID and
        // values[6], PL, to the country.
        const QStringList values = {QStringLiteral("Łódź Design"), QStringLiteral("Nowak"),
                                    QStringLiteral("a@nowak.example"), QStringLiteral("KRS 1"),
                                    QStringLiteral("5260250274"), QStringLiteral("FV"), QStringLiteral("PL")};
        for (std::size_t i = 0; i < texts.size(); ++i)
            setTextAccessibly(control<QLineEdit>(texts[i].first), values[int(i)]);
        for (const auto &[name, field] : boxes)
            toggleAccessibly(control<QCheckBox>(name));
        // What depends on the fields follows them too.
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("NumberPreview"))->text(), QStringLiteral("FV-001"));
        // The tax field is now found by its Polish name, so setting the country accessibly has
        // renamed it as typing would.
        QVERIFY(named<QLineEdit>(view.get(), QStringLiteral("NIP")));

        selectTab(QStringLiteral("Payment Details"));
        QTest::mouseClick(view->bankTab()->addButton(), Qt::LeftButton);
        // The form may appear only after events have been handled, so it is polled for. The
        // pointer is fetched after the wait for the same reason.
        QTRY_VERIFY(view->bankTab()->form());
        BankForm *form = view->bankTab()->form();
        setTextAccessibly(form->nameField(), QStringLiteral("Konto główne"));
        setTextAccessibly(named<QLineEdit>(form, QStringLiteral("IBAN")), QStringLiteral("PL61109010140000071219812874"));
        // Setting the name accessibly must also run the form's check, which keeps the button
        // disabled while the name is blank.
        QVERIFY(form->saveButton()->isEnabled());
        toggleAccessibly(form->defaultToggle()); // the first account starts as the default
        QVERIFY(!form->defaultToggle()->isChecked());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!view->bankTab()->sheet());

        save();
        QCOMPARE(model->error(), std::nullopt);
        const Business saved = stored();
        for (std::size_t i = 0; i < texts.size(); ++i)
            QCOMPARE(saved.*(texts[i].second), values[int(i)]);
        // Compared with the seeded profile, each box must have flipped: VAT registered from false
        // to true, yearly numbering from true to false.
        for (const auto &[name, field] : boxes)
            QCOMPARE(saved.*field, !(business.*field));
        QCOMPARE(saved.banks.size(), std::size_t(1));
        QCOMPARE(saved.banks[0].name, QStringLiteral("Konto główne"));
        QCOMPARE(saved.banks[0].iban, QStringLiteral("PL61109010140000071219812874"));
        QVERIFY(!saved.banks[0].isDefault);
    }

    // The rows sit on both sides of the limits: 30 characters pass and 31 do not. A prefix of
    // nothing but spaces is refused, yet leading spaces before other text are kept, so the blank
    // check does not trim what is stored.
    void refusedPrefixStoresNothing_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces only") << "   " << false;
        QTest::newRow("31 characters") << QString(31, u'A') << false;
        QTest::newRow("30 characters") << QString(30, u'A') << true;
        QTest::newRow("leading spaces kept") << "  FV/" << true;
    }

    void refusedPrefixStoresNothing()
    {
        QFETCH(QString, prefix);
        // Hides the member function of the same name, which is why the function is called through
        // this-> below.
        QFETCH(bool, stored);
        seed(profile());
        open();
        QLineEdit *field = control<QLineEdit>("Invoice prefix");
        retype(field, prefix);
        // The preview follows the typed text before any check, so it is compared for refused
        // prefixes too. The argument true stands for yearly numbering, which is on by default in
        // the seeded profile.
        QCOMPARE(view->numberPreview()->text(), ProfileRules::numberPreview(prefix, true, QDate::currentDate().year()));
        save();
        if (stored) {
            QCOMPARE(model->error(), std::nullopt);
            QCOMPARE(this->stored().numberPrefix, prefix);
            return;
        }
        // The same message covers the payment terms and the prefix, so it does not tell which of
        // them was refused. Here the payment terms are untouched.
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Check the payment terms and invoice prefix.")));
        // The store still holds the default prefix, so the refused save has not overwritten it.
        QCOMPARE(this->stored().numberPrefix, QStringLiteral("INV"));
        QCOMPARE(field->text(), prefix); // the edit stays for correcting
        QCOMPARE(view->business().numberPrefix, prefix);
    }

    // For the year 2030 the preview goes from INV-2030-001 to FV-2030-001, and to FV-001 once
    // yearly numbering is off. No save takes place: the preview is worked out from the edits in
    // the view.
    void numberPreviewFollowsPrefixAndYearlyReset()
    {
        seed(profile());
        open();
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(view->numberPreview()->text(), QStringLiteral("INV-") + year + QStringLiteral("-001"));
        retype(control<QLineEdit>("Invoice prefix"), QStringLiteral("FV"));
        QCOMPARE(view->numberPreview()->text(), QStringLiteral("FV-") + year + QStringLiteral("-001"));
        // The box starts checked, so one press clears it and the year drops out of the number.
        press(control<QCheckBox>("Restart numbering each year"));
        QCOMPARE(view->numberPreview()->text(), QStringLiteral("FV-001"));
        QVERIFY(!view->business().yearlyReset);
    }

    // Case is ignored in the country code but surrounding spaces are not: "pl" gives NIP, while
    // "PL " with a space keeps the general label.
    void taxLabelFollowsTheCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("label");
        QTest::newRow("pl") << "pl" << "NIP";
        QTest::newRow("PL") << "PL" << "NIP";
        QTest::newRow("PL with a space") << "PL " << "VAT / Tax ID";
        QTest::newRow("DE") << "DE" << "VAT / Tax ID";
    }

    void taxLabelFollowsTheCountry()
    {
        QFETCH(QString, country);
        QFETCH(QString, label);
        seed(profile());
        open();
        QCOMPARE(view->taxIDLabel()->text(), QStringLiteral("VAT / Tax ID"));
        retype(view->findChild<QLineEdit *>(QStringLiteral("CountryField")), country);
        QCOMPARE(view->taxIDLabel()->text(), label);
        // The label's buddy is the tax ID field. Its accessible name must change along with the
        // visible label, or a screen reader would announce the old one.
        QCOMPARE(view->taxIDLabel()->buddy()->accessibleName(), label);
    }

    // The stepper and the slider offer less than the store accepts: showing a
    // stored value outside their range must not change it.
    void narrowControlsKeepStoredValues()
    {
        Business business = profile();
        // Both values lie outside what the controls offer: the stepper ends at 365 and the slider
        // starts at 50.
        business.paymentDays = 400;
        business.logoWidth = 30;
        seed(business);
        open();
        QCOMPARE(view->paymentDays()->value(), 400);
        // Saved without touching either control, so a value clamped merely by being shown would
        // turn up in the store here.
        save();
        QCOMPARE(stored().paymentDays, 400);
        QCOMPARE(stored().logoWidth, 30.0);

        view->paymentDays()->setFocus();
        // Once the user steps it, the value comes into range. The exact result is left open: it
        // must be what the stepper shows, and no more than 365.
        QTest::keyClick(view->paymentDays(), Qt::Key_Down);
        selectTab(QStringLiteral("Branding"));
        view->logoWidth()->setFocus();
        QTest::keyClick(view->logoWidth(), Qt::Key_Right);
        save();
        QCOMPARE(stored().paymentDays, qint64(view->paymentDays()->value()));
        QVERIFY(stored().paymentDays <= 365);
        // The stored width of 30 shows at the slider's minimum of 50, and one step right from
        // there gives 51.
        QCOMPARE(stored().logoWidth, 51.0);
    }

    // The width is continuous: a width between two whole points, set by
    // the mouse, the keyboard or assistive technology, is stored as set.
    void logoWidthBetweenWholePoints()
    {
        seed(profile());
        open();
        selectTab(QStringLiteral("Branding"));
        QSlider *slider = view->logoWidth();
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(slider);
        QVERIFY(access && access->valueInterface());
        // QSlider itself counts in whole numbers, so the fractional width is read and set through
        // the accessibility value.
        QAccessibleValueInterface *value = access->valueInterface();
        QCOMPARE(value->minimumValue().toDouble(), 50.0);
        QCOMPARE(value->maximumValue().toDouble(), 180.0);

        value->setCurrentValue(120.5);
        QCOMPARE(value->currentValue().toDouble(), 120.5);
        save();
        QCOMPARE(stored().logoWidth, 120.5);

        // A step keeps the fraction.
        slider->setFocus();
        // One arrow step adds a whole point to the fractional width: 120.5 becomes 121.5, not 121
        // or 122.
        QTest::keyClick(slider, Qt::Key_Right);
        save();
        QCOMPARE(stored().logoWidth, 121.5);

        // A wheel notch is one step too, as the arrows are, keeping the
        // fraction; half notches of a fine wheel add up to one.
        const auto turnWheel = [slider](int eighthsOfADegree) {
            // The angle is in eighths of a degree, as Qt reports it, so a usual notch of 15
            // degrees is 120. The event is sent directly and has been handled when the call
            // returns.
            const QPointF centre = QRectF(slider->rect()).center();
            QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, eighthsOfADegree),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &wheel);
        };
        turnWheel(120);
        save();
        QCOMPARE(stored().logoWidth, 122.5);
        // Two notches back in a single event count as two steps: 122.5 - 2 = 120.5.
        turnWheel(-240);
        save();
        QCOMPARE(stored().logoWidth, 120.5);
        // Half a notch moves nothing yet but is remembered. The second half completes 120, and the
        // width goes from 120.5 to 121.5.
        turnWheel(60);
        QCOMPARE(value->currentValue().toDouble(), 120.5);
        turnWheel(60);
        save();
        QCOMPARE(stored().logoWidth, 121.5);

        // A drag stores the width the slider shows.
        QStyleOptionSlider option;
        // Rebuilds the state the style needs to say where the handle is drawn, since a drag has to
        // start on the handle. The style works with the slider's whole-number value.
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        const QPoint handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        QTest::mouseMove(slider, handle + QPoint(7, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(7, 0));
        // How much width seven pixels are worth depends on the style and the slider's length. So
        // the test asks for growth, and then that the stored width equals the one shown.
        QVERIFY(value->currentValue().toDouble() > 121.5);
        save();
        QCOMPARE(stored().logoWidth, value->currentValue().toDouble());
    }

    // The logo dialog offers PNG, JPEG and PDF files, and nothing else.
    void logoDialogOffersItsFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("PNG") << "logo.png" << true;
        QTest::newRow("JPEG") << "logo.jpg" << true;
        QTest::newRow("JPEG, long extension") << "logo.jpeg" << true;
        QTest::newRow("PDF") << "logo.pdf" << true;
        QTest::newRow("TIFF") << "logo.tiff" << false;
        QTest::newRow("TIFF, short extension") << "logo.tif" << false;
        QTest::newRow("GIF") << "logo.gif" << false;
        QTest::newRow("SVG") << "logo.svg" << false;
    }

    void logoDialogOffersItsFormats()
    {
        QFETCH(QString, name);
        QFETCH(bool, offered);
        seed(profile());
        open();
        QStringList filters;
        // Records the filters and answers as if cancelled, so no logo is loaded. It comes after
        // open(), which installs a fake of its own, and it captures a local by reference, so it
        // must not be called once the test has ended.
        desktop().chooseOpenFile = [&](const QString &, const QStringList &given, const QString &) {
            filters = given;
            return std::optional<QString>();
        };
        selectTab(QStringLiteral("Branding"));
        QTest::mouseClick(view->logoButton(), Qt::LeftButton);
        // Without this, the rows that expect a refusal would also pass if the dialog had never
        // been asked for.
        QVERIFY(!filters.isEmpty());
        // The patterns of every filter, as the dialog reads "Name (*.a *.b)".
        static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
        QStringList offeredPatterns;
        for (const QString &filter : filters)
            offeredPatterns += patterns.match(filter).captured(1).split(u' ', Qt::SkipEmptyParts);
        // The name is matched against the wildcards as a file dialog would do it. With "Images
        // (*.png *.jpg)", for example, the patterns are *.png and *.jpg: logo.png matches and
        // logo.gif does not.
        QCOMPARE(QDir::match(offeredPatterns, name), offered);
    }

    void logoFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("PNG") << "logo.png" << imageBytes("PNG") << true;
        QTest::newRow("JPEG") << "logo.jpg" << imageBytes("JPEG") << true;
        QTest::newRow("PDF") << "logo.pdf" << pdfBytes() << true;
        // The file is judged by its content: only PNG, JPEG and PDF are taken,
        // also when typed by name past the dialog's filter or renamed.
        QTest::newRow("TIFF") << "logo.tiff" << imageBytes("TIFF") << false;
        QTest::newRow("GIF") << "logo.gif" << gifBytes() << false;
        QTest::newRow("TIFF renamed .png") << "logo.png" << imageBytes("TIFF") << false;
        QTest::newRow("PNG renamed .tiff") << "logo.tiff" << imageBytes("PNG") << true;
        // Zero bytes after the end of a PNG do not stop it from being read, so padding gives a
        // valid image of any chosen size. The limit is inclusive: 10,000,000 bytes are accepted
        // and one more is refused.
        QByteArray exact = imageBytes("PNG");
        exact.append(QByteArray(10'000'000 - exact.size(), '\0'));
        QTest::newRow("exactly 10,000,000 bytes") << "big.png" << exact << true;
        QTest::newRow("10,000,001 bytes") << "bigger.png" << (exact + '\0') << false;
        QTest::newRow("text named as PNG") << "notes.png" << QByteArray("just some notes") << false;
        // Starts like a PDF but is cut off after 200 bytes, so recognising the beginning of the
        // file is not enough to accept it.
        QTest::newRow("damaged PDF") << "logo.pdf" << pdfBytes().left(200) << false;
    }

    void logoFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        Business business = profile();
        // A size of its own sets this logo apart from the new ones, so a refused file that
        // replaced it would be noticed.
        const QByteArray previous = imageBytes("PNG", {30, 30});
        business.logoData = previous;
        seed(business);
        open();
        selectTab(QStringLiteral("Branding"));
        QVERIFY(view->logoPreview()->showsLogo());
        QCOMPARE(view->logoButton()->text(), QStringLiteral("Replace logo"));

        chooseLogo(name, bytes);
        if (!accepted) {
            // A wrong format, a damaged file and one that is too large share this message, and the
            // earlier logo stays in the copy.
            QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Choose a valid logo smaller than 10 MB.")));
            QCOMPARE(view->business().logoData, std::optional<QByteArray>(previous));
            return;
        }
        QCOMPARE(model->error(), std::nullopt);
        QVERIFY(view->business().logoData == bytes); // the file's own bytes
        QVERIFY(view->logoPreview()->showsLogo());
        QVERIFY(!view->logoPreview()->imageLabel()->pixmap().isNull());
        QCOMPARE(stored().logoData, std::optional<QByteArray>(previous)); // stored only by saving
        save();
        QVERIFY(stored().logoData == bytes);

        // The next invoice draws it.
        Invoice invoice;
        invoice.issuer = stored();
        InvoiceLine line;
        line.title = QStringLiteral("Design work");
        invoice.lines = {line};
        // This is how a PDF marks an embedded image. It is expected for each accepted row, the
        // logo that is itself a PDF included.
        QVERIFY(InvoicePDFCanvas(invoice).make().contains("/Subtype /Image"));
    }

    void logoDialogCancelledOrFileUnreadable()
    {
        seed(profile());
        open();
        selectTab(QStringLiteral("Branding"));
        QVERIFY(!view->logoPreview()->showsLogo());
        QVERIFY(view->removeLogoButton()->isHidden());
        QCOMPARE(view->logoButton()->text(), QStringLiteral("Upload logo"));
        // init() left chosenFile empty, so the fake answers as a cancelled dialog: no error and no
        // change.
        QTest::mouseClick(view->logoButton(), Qt::LeftButton); // cancelled
        QCOMPARE(model->error(), std::nullopt);
        QCOMPARE(view->business().logoData, std::nullopt);

        // A path to a file that was never written. Failing to read it must give an error of its
        // own, different from the one for a file that is read but is no valid logo.
        chosenFile = folder->filePath(QStringLiteral("missing.png"));
        QTest::mouseClick(view->logoButton(), Qt::LeftButton);
        QVERIFY(model->error());
        QVERIFY(!model->error()->isEmpty());
        QVERIFY(*model->error() != QStringLiteral("Choose a valid logo smaller than 10 MB."));
        QCOMPARE(view->business().logoData, std::nullopt);
    }

    void removingTheLogoWithoutSavingKeepsIt()
    {
        Business business = profile();
        business.logoData = imageBytes("PNG");
        seed(business);
        open();
        selectTab(QStringLiteral("Branding"));
        QTest::mouseClick(view->removeLogoButton(), Qt::LeftButton);
        QVERIFY(!view->logoPreview()->showsLogo());
        QCOMPARE(view->logoButton()->text(), QStringLiteral("Upload logo"));
        QVERIFY(view->removeLogoButton()->isHidden());
        // The new view is built before the old one is destroyed, so both briefly share the model.
        // It takes its copy from the saved profile, where the logo still is, since the removal was
        // never saved.
        view = std::make_unique<BusinessSettingsView>(*model); // the screen shown again
        QVERIFY(view->business().logoData == business.logoData);
        QVERIFY(view->logoPreview()->showsLogo());
    }

    // Takes accounts through adding, editing and removing, and checks that they change the view's
    // copy alone until the final save. The default is kept per currency: at most one GBP account
    // and one EUR account in this list carry the mark at a time.
    void bankAccountsGoIntoTheCopy()
    {
        seed(profile());
        open();
        selectTab(QStringLiteral("Payment Details"));
        BankAccountsTab *tab = view->bankTab();
        QVERIFY(tab->rows().isEmpty());

        // Adds an account through the form. The save button depends on the name: off while empty
        // or made of blanks, on once it has text. The IBAN may stay empty, as it does for the
        // second account.
        const auto add = [&](const QString &name, const QString &iban) {
            QTest::mouseClick(tab->addButton(), Qt::LeftButton);
            QTRY_VERIFY(tab->form());
            BankForm *form = tab->form();
            QVERIFY(form->defaultToggle()->isChecked());
            QVERIFY(!form->saveButton()->isEnabled());
            retype(form->nameField(), QStringLiteral(" \t"));
            QVERIFY(!form->saveButton()->isEnabled());
            retype(form->nameField(), name);
            QVERIFY(form->saveButton()->isEnabled());
            QLineEdit *ibanField = named<QLineEdit>(form, QStringLiteral("IBAN"));
            retype(ibanField, iban);
            QTest::keyClick(ibanField, Qt::Key_Return); // Return in a field presses nothing
            // The sheet must still be there after Return; had the key pressed a button, the form
            // would have closed before the click below.
            QVERIFY(tab->sheet() && tab->sheet()->isVisible());
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!tab->sheet());
        };
        add(QStringLiteral("  Main GBP  "), QStringLiteral("GB29NWBK60161331926819"));
        add(QStringLiteral("Second GBP"), QString());
        QCOMPARE(tab->rows().size(), 2);
        // The name keeps its surrounding spaces: blanks matter for the check but are not trimmed
        // from what is kept.
        QCOMPARE(view->business().banks[0].name, QStringLiteral("  Main GBP  "));
        // Both accounts are in GBP and both were added as default. The later one takes the mark,
        // and the earlier one loses it.
        QVERIFY(!view->business().banks[0].isDefault);
        QVERIFY(view->business().banks[1].isDefault);
        QVERIFY(!tab->rows()[0]->findChild<QLabel *>(QStringLiteral("DefaultBadge")));
        QCOMPARE(tab->rows()[1]->findChild<QLabel *>(QStringLiteral("DefaultBadge"))->text(),
                 QStringLiteral("Default for GBP"));

        // Editing the first: a new currency, keeps its place; Cancel changes nothing.
        QTest::mouseClick(tab->rows()[0]->findChild<QPushButton *>(QStringLiteral("EditButton")), Qt::LeftButton);
        QTRY_VERIFY(tab->form());
        retype(tab->form()->nameField(), QStringLiteral("Changed"));
        QTest::mouseClick(tab->form()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!tab->sheet());
        QCOMPARE(view->business().banks[0].name, QStringLiteral("  Main GBP  "));

        // The row is fetched from the tab again instead of being kept in a variable, since a
        // change to the accounts may replace the row widgets.
        QTest::mouseClick(tab->rows()[0]->findChild<QPushButton *>(QStringLiteral("EditButton")), Qt::LeftButton);
        QTRY_VERIFY(tab->form());
        QComboBox *currency = tab->form()->currencyPicker();
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down); // EUR
        // The account lost its default mark to the second one, and changing its currency to EUR
        // does not bring it back. The press below sets it, now for EUR.
        QVERIFY(!tab->form()->defaultToggle()->isChecked());
        press(tab->form()->defaultToggle());
        QTest::mouseClick(tab->form()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!tab->sheet());
        QCOMPARE(view->business().banks[0].currency, Currency::EUR);
        QVERIFY(view->business().banks[0].isDefault);
        QVERIFY(view->business().banks[1].isDefault); // another currency keeps its default

        // Removing takes effect at once, without asking.
        QTest::mouseClick(tab->rows()[1]->findChild<QPushButton *>(QStringLiteral("RemoveButton")), Qt::LeftButton);
        // The copy has changed when the click returns, while the row on screen may follow a little
        // later and is therefore polled for.
        QCOMPARE(view->business().banks.size(), std::size_t(1));
        QTRY_COMPARE(tab->rows().size(), 1);
        // Two accounts were added, one edited and one removed by now, and the store has still seen
        // none of it.
        QVERIFY(stored().banks.empty());

        save();
        QCOMPARE(stored().banks.size(), std::size_t(1));
        QCOMPARE(stored().banks[0].iban, QStringLiteral("GB29NWBK60161331926819"));
        QCOMPARE(stored().banks[0].currency, Currency::EUR);
    }

    // A field typed, saved, and emptied again while the save runs: the empty
    // field is the user's edit, so it stays empty when the save lands and the
    // next save stores it.
    void aFieldEditedWhileSavingKeepsTheEdit()
    {
        seed(profile());
        open();
        QLineEdit *trading = control<QLineEdit>("Trading name");
        retype(trading, QStringLiteral("Other Name"));
        // Keeps the save waiting until release(), which gives the test time to edit the field
        // between the click and the write. The click must come after this line and the second edit
        // before the release.
        test::HeldChanges held(*model);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        retype(trading, QString());
        held.release();
        QVERIFY(test::settle(*model));
        // The save writes the text as it was at the click, while the field already shows the
        // later, empty one.
        QCOMPARE(stored().tradingName, QStringLiteral("Other Name"));
        QCOMPARE(trading->text(), QString());
        QCOMPARE(view->business().tradingName, QString());
        // The emptied field must still count as an edit against the stored "Other Name"; otherwise
        // this save would leave the old text in place.
        save();
        QCOMPARE(stored().tradingName, QString());
        QCOMPARE(trading->text(), QString());
    }

    // A profile stored between the click on "Save changes" and the save's
    // run (the first-run setup, another window): the save puts the edits
    // made here onto the profile as stored when it runs, so every field not
    // edited here keeps what was stored meanwhile.
    void aProfileStoredWhileTheSaveWaitsKeepsItsOtherFields()
    {
        seed(profile());
        open();
        retype(control<QLineEdit>("Trading name"), QStringLiteral("Other Name"));
        test::HeldChanges held(*model);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        // Written straight to the store and not through the model, so it is not held back and
        // lands before the waiting save.
        Business elsewhere = stored();
        elsewhere.email = QStringLiteral("office@example.com");
        model->store()->saveBusiness(elsewhere);
        held.release();
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(stored().tradingName, QStringLiteral("Other Name"));
        QCOMPARE(stored().email, QStringLiteral("office@example.com"));
        // The email was not edited here, so its field takes on the value stored meanwhile instead
        // of showing the old one.
        QCOMPARE(control<QLineEdit>("Email")->text(), QStringLiteral("office@example.com"));
    }

    // An account renamed here while a change of the same account stored
    // elsewhere (a restore, another window) waits behind a slow store. Once
    // it lands the account keeps the name given here; renamed back to the
    // name it had before, that is what the list shows and what "Save
    // changes" stores.
    void anAccountRenamedBackAfterTheStoreChangedItIsStoredAsShown()
    {
        Business business = profile();
        BankAccount main;
        main.name = QStringLiteral("Main");
        business.banks = {main};
        seed(business);
        open();
        selectTab(QStringLiteral("Payment Details"));
        BankAccountsTab *tab = view->bankTab();
        // Renames the only account through its form. The row is looked up on each call, as it may
        // have been replaced since the last rename.
        const auto rename = [&](const QString &name) {
            QTest::mouseClick(tab->rows().at(0)->findChild<QPushButton *>(QStringLiteral("EditButton")),
                              Qt::LeftButton);
            QTRY_VERIFY(tab->form());
            retype(tab->form()->nameField(), name);
            QTest::mouseClick(tab->form()->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!tab->sheet());
        };
        // Reads the account's name from the description of its Edit button. With any other number
        // of rows it gives an empty text, so a check that polls goes on waiting while the list is
        // being rebuilt.
        const auto listed = [&] {
            const QList<QWidget *> rows = tab->rows();
            return rows.size() == 1
                       ? rows.at(0)->findChild<QPushButton *>(QStringLiteral("EditButton"))->accessibleDescription()
                       : QString();
        };

        test::HeldChanges held(*model);
        // Queued before the rename and held, so it reaches the store after the user has already
        // started from the name "Main".
        model->runChange(std::nullopt, nullptr, [](Store &store) {
            Business elsewhere = store.load().business;
            elsewhere.banks.at(0).name = QStringLiteral("Theirs");
            store.saveBusiness(elsewhere);
        });
        rename(QStringLiteral("Mine"));
        held.release();
        QVERIFY(test::settle(*model));
        // The rename is still unsaved, so the store has the other name while the list shows the
        // one given here.
        QCOMPARE(stored().banks.at(0).name, QStringLiteral("Theirs"));
        QTRY_COMPARE(listed(), QStringLiteral("Mine"));

        // "Main" is the name the account was loaded with, but the store now says "Theirs".
        // Measured against the old starting point this would look like no edit, and the save would
        // leave "Theirs"; it has to be measured against what is stored now.
        rename(QStringLiteral("Main"));
        QTRY_COMPARE(listed(), QStringLiteral("Main"));
        save();
        QCOMPARE(stored().banks.at(0).name, QStringLiteral("Main"));
        QTRY_COMPARE(listed(), QStringLiteral("Main"));
    }


    // Uses a real main window, since that is what creates the screen for a section and drops it
    // again. It builds the model itself and does without open(). The window is a local and is
    // destroyed before the model, which lives until cleanup().
    void leavingTheScreenDropsTheCopy()
    {
        seed(profile());
        model = std::make_unique<AppModel>();
        MainWindow window(*model);
        window.show();
        model->setSection(Section::settings);
        auto *screen = qobject_cast<BusinessSettingsView *>(window.screen());
        QVERIFY(screen);
        retype(named<QLineEdit>(screen, QStringLiteral("Legal business name")), QStringLiteral("Unsaved"));
        // Opens the form on a blank account without pressing the add button. Saving it adds the
        // account to the copy, hence the size of 1 below.
        screen->bankTab()->edit(BankAccount());
        QTRY_VERIFY(screen->bankTab()->form());
        retype(screen->bankTab()->form()->nameField(), QStringLiteral("Unsaved account"));
        QTest::mouseClick(screen->bankTab()->form()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen->bankTab()->sheet());
        QCOMPARE(screen->business().banks.size(), std::size_t(1));

        // Minimised and back: the same screen with its edits.
        window.showMinimized();
        window.showNormal();
        QCOMPARE(window.screen(), screen);
        QCOMPARE(screen->business().legalName, QStringLiteral("Unsaved"));

        screen->setTab(QStringLiteral("General"));
        // Leaves the settings through a button on the screen itself. The edits must be dropped
        // with it: the store keeps the seeded name and no accounts.
        QTest::mouseClick(screen->backupButton(), Qt::LeftButton);
        QCOMPARE(model->section(), Section::backups);
        QVERIFY(stored().banks.empty());
        QCOMPARE(stored().legalName, profile().legalName);

        model->setSection(Section::settings);
        auto *again = qobject_cast<BusinessSettingsView *>(window.screen());
        // The old pointer is merely compared from here on, since its screen has been left and must
        // not be used.
        QVERIFY(again && again != screen);
        QCOMPARE(again->business(), stored());
        // The tab is not remembered either: the first screen was left on General, and the new one
        // starts on My Business.
        QCOMPARE(again->tab(), QStringLiteral("My Business"));
        QVERIFY(again->bankTab()->rows().isEmpty());
    }

    void languageChangeKeepsTheEdits()
    {
        seed(profile());
        open();
        retype(control<QLineEdit>("Legal business name"), QStringLiteral("Unsaved name"));
        selectTab(QStringLiteral("General"));
        QComboBox *language = view->interfaceLanguage();
        language->setFocus();
        // One entry down from English is Polish. The change takes effect at once, without "Save
        // changes".
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(model->language(), Language::pl);
        // The language is kept in the application's settings and not in the business profile, so
        // init() has to clear them between tests.
        QCOMPARE(QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).value("interfaceLanguage").toString(),
                 QStringLiteral("pl"));
        // The Polish texts are written out here, because looking them up through the model would
        // compare the translation with itself.
        QCOMPARE(view->saveButton()->text(), QStringLiteral("Zapisz zmiany"));
        QCOMPARE(view->tabBar()->tabText(3), QStringLiteral("Ogólne"));
        // The view goes on naming its tab by the English title, whatever the bar shows, so callers
        // of setTab() need no translation.
        QCOMPARE(view->tab(), QStringLiteral("General"));
        QCOMPARE(named<QLineEdit>(view.get(), QStringLiteral("Pełna nazwa firmy"))->text(),
                 QStringLiteral("Unsaved name"));
        QCOMPARE(view->business().legalName, QStringLiteral("Unsaved name"));
        QCOMPARE(view->paymentDays()->text(), QStringLiteral("Warunki płatności: 30 dni"));
        QCOMPARE(stored().legalName, profile().legalName); // the language is no part of the profile
    }

    void unknownTabShowsMyBusiness()
    {
        seed(profile());
        open();
        // Starts on another page, so that falling back to the first one is a visible change and
        // not just the initial state.
        view->setTab(QStringLiteral("Payment Details"));
        QWidget *payment = view->currentPage();
        view->setTab(QStringLiteral("Nothing like it"));
        // The unknown title is kept as given, although the page and the tab bar fall back to the
        // first tab.
        QCOMPARE(view->tab(), QStringLiteral("Nothing like it"));
        QCOMPARE(view->tabBar()->currentIndex(), 0);
        QVERIFY(view->currentPage() != payment);
        QVERIFY(view->currentPage()->isAncestorOf(named<QLineEdit>(view.get(), QStringLiteral("Legal business name"))));
    }

    void withoutDatabase()
    {
        // A data folder that cannot be created: the controller has no store.
        writeFile(folder->filePath(QStringLiteral("file")), "x");
        // The parent of this path is an ordinary file, so no folder can be made beneath it. It
        // must be set before open(), and it replaces the path that init() chose.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("file/data"))));
        open();
        QVERIFY(!model->store());
        // Clears whatever error starting without a store has left, so the one checked below can
        // come only from the save.
        model->setError(std::nullopt);
        retype(control<QLineEdit>("Legal business name"), QStringLiteral("Kept"));
        save();
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Database is unavailable.")));
        // The failed save leaves the edit in the copy. The store cannot be asked here, as there is
        // none.
        QCOMPARE(view->business().legalName, QStringLiteral("Kept"));
    }

    void generalTabOpensTheDataFolder()
    {
        seed(profile());
        open();
        selectTab(QStringLiteral("General"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("DataFolderPath"))->text(), model->directory());
        QTest::mouseClick(view->openFolderButton(), Qt::LeftButton);
        // Compares the whole list, so opening the folder twice would fail as well.
        QCOMPARE(openedPaths, QStringList{model->directory()});
        QCOMPARE(model->error(), std::nullopt);
    }

    void everyControlIsNamedAndReachable()
    {
        seed(profile());
        open();
        // Compared with an empty list instead of testing for emptiness, so a failure prints what
        // was found.
        QCOMPARE(unnamedControls(view.get()), QStringList());
        // The bank form exists only while its sheet is open, so it is opened and examined
        // separately.
        view->bankTab()->edit(BankAccount());
        QTRY_VERIFY(view->bankTab()->form());
        QCOMPARE(unnamedControls(view->bankTab()->form()), QStringList());
        QCOMPARE(named<QLineEdit>(view->bankTab()->form(), QStringLiteral("SWIFT / BIC"))->accessibleName(),
                 QStringLiteral("SWIFT / BIC"));
        QTest::keyClick(view->bankTab()->sheet(), Qt::Key_Escape); // the form's sheet closes like Cancel
        QTRY_VERIFY(!view->bankTab()->sheet());
    }

    // Screenshots of every tab and the bank form in both languages, when asked for.
    void screenshots()
    {
        // Reading the variable first means a normal run skips before anything is seeded or the
        // application's appearance is changed.
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        // Changes the appearance of the whole application and is not undone. Qt Test runs slots in
        // the order they are declared, so in a full run no later test sees it.
        Theme::applyDarkAppearance(*qApp);
        Business business = profile();
        // With PL as the country, the pictures show the Polish tax label in both languages.
        business.country = QStringLiteral("PL");
        business.taxID = QStringLiteral("5260001246");
        business.logoData = pdfBytes();
        BankAccount gbp;
        gbp.name = QStringLiteral("Business GBP");
        gbp.bankName = QStringLiteral("Barclays");
        gbp.accountNumber = QStringLiteral("31926819");
        BankAccount eur;
        eur.name = QStringLiteral("Euro account");
        eur.bankName = QStringLiteral("mBank");
        eur.iban = QStringLiteral("PL61109010140000071219812874");
        eur.currency = Currency::EUR;
        business.banks = {gbp, eur};
        seed(business);
        open();
        view->resize(1100, 800);
        QDir().mkpath(target);
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            for (const QString &tab : BusinessSettingsView::tabTitles) {
                view->setTab(tab);
                // Gives the new page a moment to be laid out and painted before the picture is
                // taken.
                QTest::qWait(30);
                // Spaces are removed from the title for the file name: "Payment Details" in
                // English becomes Settings-PaymentDetails-en.png. The titles stay English in both
                // languages, and the suffix tells the files apart.
                QVERIFY(view->grab().save(
                    target + QStringLiteral("/Settings-%1-%2.png").arg(QString(tab).remove(u' '), suffix)));
            }
            view->bankTab()->edit(gbp);
            QTRY_VERIFY(view->bankTab()->form());
            QVERIFY(view->bankTab()->form()->grab().save(target + QStringLiteral("/BankForm-%1.png").arg(suffix)));
            // Cancelled and waited for, so the accounts stay as seeded and no sheet covers the
            // pages in the next language.
            QTest::mouseClick(view->bankTab()->form()->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!view->bankTab()->sheet());
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
TAVIX_APP_TEST_MAIN(BusinessSettingsTest)
#include "BusinessSettingsTest.moc"
