/*
 * Drives the list of services and the form that edits one against a store, from what is listed and
 * exported to what the form accepts and how an open form follows data that changes beneath it.
 * Every test gets a new fixture and has to start it, with or without a store, before building a
 * screen on its model. Saving is asynchronous: a test presses Save, waits until the model settles
 * or the sheet closes, and then reads the store itself to see what landed. Where the order of
 * events matters, changes are held back and released at a chosen moment.
 */
#include "TestSupport.h"

#include "ScreenFixture.h"

#include "widgets/DecimalInput.h"
#include "widgets/EmptyState.h"
#include "Money.h"
#include "UuidText.h"
#include "services/ServiceForm.h"
#include "services/ServiceListModel.h"
#include "services/ServicesScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace tavix;
using tavix::test::client;

namespace {

// Fields not set here keep the defaults of Service, and tests lean on them: the export test sees
// unit "project", currency GBP and treatment noVAT on a service made this way. The price has to be
// a valid number, as the parse result is used unchecked.
Service service(const QString &name, const char *price = "0", bool archived = false)
{
    Service s;
    s.name = name;
    s.price = *Decimal::parse(price);
    s.archived = archived;
    return s;
}

// For number texts known to be valid: the result of parsing is dereferenced without a check, so a
// text that does not parse must not be passed.
Decimal dec(const char *text)
{
    return *Decimal::parse(text);
}

// A client whose id text begins with `first`.
Client clientWithId(const QString &name, const char *id)
{
    Client c = client(name);
    // Fixed ids make the order of client prices predictable, since the form sorts them by id text.
    // The braces are part of the form QUuid accepts.
    c.id = QUuid::fromString(QString::fromLatin1(id));
    return c;
}

} // namespace

class ServicesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScreenFixture> fixture;

    AppModel &model() { return *fixture->model; }
    // Loads from the store and not from the model, so a save still on its way is not in the
    // result. The vector is a temporary: copy an element out of it, since a reference taken from
    // front() would dangle after the statement.
    std::vector<Service> stored() { return model().store()->load().services; }

    // Reads the names through the list's model, row by row, so the result has the order and the
    // filter the user sees.
    static QStringList shownNames(ServicesScreen &screen)
    {
        QStringList result;
        for (int row = 0; row < screen.listModel()->rowCount(); ++row)
            result.append(screen.listModel()->index(row).data().toString());
        return result;
    }

    template<class T>
    static T *field(ServiceForm &form, const char *name)
    {
        // Finds a field by its class and object name. A name that does not fit stops the whole run
        // with a message, which beats a crash on a null pointer somewhere later in a test.
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no field %s", name);
        return widget;
    }

    // Replaces the whole text of the field instead of adding to it, so a test need not know what
    // stood there before.
    static void typeInto(QLineEdit *edit, const QString &text) { test::replaceText(edit, text); }

    // Chooses a client in the picker from the keyboard.
    static void pickClient(ServiceForm &form, const QString &name)
    {
        QComboBox *picker = form.clientPicker();
        picker->setFocus();
        // Moves downwards and stops at the last entry, so a missing name ends in a failed
        // comparison and not in an endless loop. The wanted client has to be at or below the
        // current entry. A failure here leaves this helper alone; the calling test runs on, though
        // it is marked as failed.
        while (picker->currentText() != name && picker->currentIndex() < picker->count() - 1)
            QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(picker->currentText(), name);
    }

    // Clicks the first row of the list and returns the form of the sheet it opens.
    static ServiceForm *openFirstService(QWidget &window, ServicesScreen &screen)
    {
        // The rectangle of a row is relative to the viewport, so the click goes there and not to
        // the list widget. The window must be laid out first, or the row has no usable place to
        // click.
        QListView *list = screen.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(screen.listModel()->index(0)).center());
        Sheet *sheet = test::openSheet(&window, "ServiceFormSheet");
        return sheet ? qobject_cast<ServiceForm *>(sheet->content()) : nullptr;
    }

    // A new price saved in the first service's form, the form cancelled and
    // opened again before that save lands (the caller holds the changes):
    // the form opened again, null when a sheet did not open or close.
    static ServiceForm *reopenWhileAPriceIsSaved(QWidget &window, ServicesScreen &screen, const QString &price)
    {
        ServiceForm *form = openFirstService(window, screen);
        if (!form)
            return nullptr;
        typeInto(field<DecimalInput>(*form, "price"), price);
        // Save is pressed and then Cancel while the save is still pending. Cancelling closes the
        // sheet but does not take the save back, so the new price lands later.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // The old sheet must be gone before the next click; otherwise looking for the sheet could
        // return the cancelled form.
        if (!QTest::qWaitFor([&] { return !test::openSheet(&window, "ServiceFormSheet"); }))
            return nullptr;
        return openFirstService(window, screen);
    }

private slots:
    // Runs before each test function and again before each row of a data table, so no test sees
    // what another one stored.
    void init() { fixture = std::make_unique<test::ScreenFixture>(); }

    void catalogueOrderAndArchived()
    {
        fixture->start({}, {service(QStringLiteral("design"), "10"), service(QStringLiteral("Audit"), "5"),
                            service(QStringLiteral("Émail"), "1"), service(QStringLiteral("Zoom"), "2", true),
                            service(QStringLiteral("Audit"), "7")});
        ServicesScreen screen(model());
        // Names sort by character code and not by the alphabet: "A" is 65, "Z" 90, "d" 100 and "É"
        // 201. That is why Zoom lands between Audit and design once archived services are shown,
        // and Émail comes last.
        QCOMPARE(shownNames(screen), QStringList({"Audit", "Audit", "design", "Émail"}));
        QCOMPARE(screen.listedServices().at(0).price, dec("5")); // equal names: stored order
        QCOMPARE(screen.listedServices().at(1).price, dec("7"));
        // The space key toggles the box as a keyboard user would, and the list has to follow at
        // once.
        QTest::keyClick(screen.showArchivedBox(), Qt::Key_Space);
        QCOMPARE(shownNames(screen), QStringList({"Audit", "Audit", "Zoom", "design", "Émail"}));
    }

    void blankSearchText_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << QString() << QStringList{"Full", "Name only"};
        QTest::newRow("one blank") << QStringLiteral(" ") << QStringList{"Full", "Name only"};
        // The search text is not trimmed here. The expected rows fit name, details and category
        // joined by single spaces: "Full d c" has no two spaces in a row, while a service with a
        // name alone ends in two. One blank matches both services.
        QTest::newRow("two blanks") << QStringLiteral("  ") << QStringList{"Name only"};
    }
    void blankSearchText()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        Service full = service(QStringLiteral("Full"));
        full.details = QStringLiteral("d");
        full.category = QStringLiteral("c");
        fixture->start({}, {full, service(QStringLiteral("Name only"))});
        ServicesScreen screen(model());
        // The search belongs to the model and is set after the screen was built, so the list has
        // to react to the change.
        model().setSearch(search);
        QCOMPARE(shownNames(screen), shown);
    }

    void rowsShowPricesInTheInterfaceLanguage()
    {
        Service s = service(QStringLiteral("Audit"), "1234.5");
        s.currency = Currency::EUR;
        // With an empty unit the row still shows the word before it, with its trailing space: "per
        // " in English and "za " in Polish.
        s.unit = QString();
        fixture->start({}, {s});
        ServicesScreen screen(model());
        const QModelIndex row = screen.listModel()->index(0);
        QCOMPARE(row.data(ServiceListModel::PriceRole).toString(), Money::format(dec("1234.5"), Currency::EUR,
                                                                                  Language::en));
        QCOMPARE(row.data(ServiceListModel::UnitRole).toString(), QStringLiteral("per "));
        // The screen stays open across the switch, so the same row must give its price and unit in
        // the new language without being rebuilt by the test.
        model().setLanguage(Language::pl);
        QCOMPARE(row.data(ServiceListModel::PriceRole).toString(), Money::format(dec("1234.5"), Currency::EUR,
                                                                                  Language::pl));
        QCOMPARE(row.data(ServiceListModel::UnitRole).toString(), QStringLiteral("za "));
        model().setLanguage(Language::en);
    }

    void exportWritesTheShownServices()
    {
        Service audit = service(QStringLiteral("Audit"), "1200.50");
        // The details hold a line break and quotation marks, the two things a CSV field has to
        // protect. The price is written without its last zero, as 1200.5.
        audit.details = QStringLiteral("Line one\nline \"two\"");
        audit.category = QStringLiteral("Finance");
        audit.unit = QStringLiteral("day");
        audit.currency = Currency::EUR;
        audit.tax = TaxTreatment::standard;
        audit.taxRate = dec("23");
        // A price of minus zero is exported as a plain 0. Being archived, this service is missing
        // from the first export and present in the second.
        Service old = service(QStringLiteral("Old"), "-0", true);
        old.taxRate = dec("8.5"); // noVAT still exports its rate
        fixture->start({}, {old, audit});
        model().setLanguage(Language::pl); // numbers keep "." whatever the language
        ServicesScreen screen(model());
        const QString target = fixture->folder->filePath(QStringLiteral("services.csv"));
        // Has to be set before the export starts, as it is the path the export gets when it asks
        // where to save.
        fixture->saveAnswer = target;
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("exportCSV")), Qt::LeftButton);
        QCOMPARE(fixture->saveNames, QStringList{"Tavix-Services.csv"});
        const QString header = QStringLiteral(
            "\"Name\",\"Description\",\"Category\",\"Unit\",\"Price\",\"Currency\",\"Tax treatment\",\"Tax rate\"\r\n");
        // Waits for the file, since it is not written by the time the click returns. Quotation
        // marks inside a field are doubled and its line break stays a bare "\n", while records end
        // in "\r\n".
        QTRY_COMPARE(QString::fromUtf8(fixture->readFile(target)),
                 header
                     + QStringLiteral("\"Audit\",\"Line one\nline \"\"two\"\"\",\"Finance\",\"day\",\"1200.5\",\"EUR\","
                                      "\"standard\",\"23\"\r\n"));
        // Exports again to the same path, now with the archived service in the list. The wait ends
        // when the file closes with its record, which follows Audit because "A" sorts before "O".
        screen.showArchivedBox()->setChecked(true);
        screen.exportCSV();
        QTRY_VERIFY(QString::fromUtf8(fixture->readFile(target))
                    .endsWith(QStringLiteral("\"Old\",\"\",\"\",\"project\",\"0\",\"GBP\",\"noVAT\",\"8.5\"\r\n")));
        model().setLanguage(Language::en);
    }

    void emptyCatalogueExportsTheHeaderOnly()
    {
        // The one stored service is archived, so the list shows nothing and the screen counts as
        // empty although the store is not.
        fixture->start({}, {service(QStringLiteral("Gone"), "1", true)});
        ServicesScreen screen(model());
        screen.show();
        QVERIFY(screen.emptyState()->isVisible());
        QCOMPARE(screen.emptyState()->titleLabel()->text(), QStringLiteral("Your expertise, ready to invoice"));
        const QString target = fixture->folder->filePath(QStringLiteral("empty.csv"));
        fixture->saveAnswer = target;
        screen.exportCSV();
        // The header ends with the one "\r\n" expected here; any exported record would add
        // another.
        QTRY_COMPARE(fixture->readFile(target).count("\r\n"), 1);
    }

    void newServiceTakesTheBusinessCurrency()
    {
        fixture->start();
        QWidget window;
        // The screen is a child of the window, which deletes it and is also where the opened sheet
        // is looked for.
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        QTest::mouseClick(screen->emptyState()->button(), Qt::LeftButton);
        Sheet *sheet = test::openSheet(&window, "ServiceFormSheet");
        QVERIFY(sheet);
        auto *form = qobject_cast<ServiceForm *>(sheet->content());
        QCOMPARE(form->size(), QSize(ServiceForm::sheetWidth, ServiceForm::sheetHeight));
        // PLN comes from the fixture's business. A Service made without one has GBP, so this shows
        // that the new service was given its currency on opening.
        QCOMPARE(form->service().currency, Currency::PLN);
        QCOMPARE(field<QComboBox>(*form, "currency")->currentText(), QStringLiteral("PLN"));
        // Save stays off while the name is empty, whatever the other fields hold.
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(!form->taxRateShown()); // noVAT
        QCOMPARE(test::unnamedControls(form), QStringList());

        typeInto(field<QLineEdit>(*form, "name"), QStringLiteral("Workshop"));
        test::typeText(field<QPlainTextEdit>(*form, "details"), QStringLiteral("Half a day"));
        typeInto(field<QLineEdit>(*form, "unit"), QStringLiteral("day"));
        // A decimal comma is accepted but a space between the digits is not. The form then holds
        // -1, a price no valid entry has, instead of keeping the last good number.
        typeInto(field<DecimalInput>(*form, "price"), QStringLiteral("1 500,50"));
        QCOMPARE(form->service().price, dec("-1")); // not a number until corrected
        typeInto(field<DecimalInput>(*form, "price"), QStringLiteral("1500,50"));
        QComboBox *tax = field<QComboBox>(*form, "tax");
        tax->setFocus();
        // The rate field appears when the treatment changes from noVAT to standard, so this has to
        // happen before a rate is typed.
        QTest::keyClick(tax, Qt::Key_Down); // standard
        QVERIFY(form->taxRateShown());
        typeInto(field<DecimalInput>(*form, "taxRate"), QStringLiteral("23"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Checks for an error first, then waits for the sheet to go. It closes once the service is
        // stored, so reading the store afterwards finds it.
        QVERIFY2(!model().error(), qPrintable(fixture->error()));
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));

        const Service saved = stored().front();
        QCOMPARE(saved.name, QStringLiteral("Workshop"));
        QCOMPARE(saved.details, QStringLiteral("Half a day"));
        QCOMPARE(saved.unit, QStringLiteral("day"));
        QCOMPARE(saved.price, dec("1500.50"));
        QCOMPARE(saved.currency, Currency::PLN);
        QCOMPARE(saved.tax, TaxTreatment::standard);
        QCOMPARE(saved.taxRate, dec("23"));
        QCOMPARE(shownNames(*screen), QStringList{"Workshop"});
    }

    // Fields set and boxes toggled through the accessibility interface, as a
    // screen reader or dictation does, are what is stored.
    void accessibilityEditsAreStored()
    {
        fixture->start();
        ServiceForm form(model(), Service());
        form.show(); // the amount fields show their values
        // Pairs the object name of each text field with the member it fills. The same table drives
        // both loops, so the values written and the values compared cannot drift apart.
        const std::vector<std::pair<const char *, QString Service::*>> texts = {
            {"name", &Service::name}, {"details", &Service::details},
            {"category", &Service::category}, {"unit", &Service::unit},
        };
        QVERIFY(!form.saveButton()->isEnabled());
        // The text arrives without any key press, so the form has to react to changes of the text
        // itself. The Save button, off until now, shows whether it did.
        for (const auto &[name, member] : texts)
            test::setTextAccessibly(form.findChild<QWidget *>(QString::fromLatin1(name)),
                                    QStringLiteral("Łódź ") + QString::fromLatin1(name));
        test::setTextAccessibly(field<DecimalInput>(form, "price"), QStringLiteral("12.50"));
        test::toggleAccessibly(form.findChild<QCheckBox *>(QStringLiteral("archived")));
        QVERIFY(form.saveButton()->isEnabled());
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        // The click merely starts the save. Reading the error or the store before the model has
        // settled would show the state from before it.
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));

        QCOMPARE(stored().size(), std::size_t(1));
        const Service saved = stored().front();
        for (const auto &[name, member] : texts)
            QCOMPARE(saved.*member, QStringLiteral("Łódź ") + QString::fromLatin1(name));
        QCOMPARE(saved.price, dec("12.50"));
        QVERIFY(saved.archived);
    }

    // A one-line field shows a line break as a space, and a space is stored:
    // pasted, or set through the accessibility interface.
    void lineBreaksInOneLineFieldsAreStoredAsShown()
    {
        fixture->start();
        ServiceForm form(model(), Service());
        form.show();
        // One character becomes one space, so "\n" gives "Logo design" with a single space.
        typeInto(field<QLineEdit>(form, "name"), QStringLiteral("Logo\ndesign"));
        QAccessibleInterface *category = QAccessible::queryAccessibleInterface(field<QLineEdit>(form, "category"));
        // An empty range at position 0 inserts into the empty field. "\r\n" is two characters and
        // gives two spaces, so the stored category is "Brand  work" with both of them.
        category->editableTextInterface()->replaceText(0, 0, QStringLiteral("Brand\r\nwork"));
        QAccessibleInterface *unit = QAccessible::queryAccessibleInterface(field<QLineEdit>(form, "unit"));
        // U+2028, the Unicode line separator, counts as a line break too. Here it arrives by a
        // different route, as the field's accessible value set in one piece.
        unit->setText(QAccessible::Value, QStringLiteral("hour\u2028block"));
        typeInto(field<DecimalInput>(form, "price"), QStringLiteral("10"));
        QCOMPARE(field<QLineEdit>(form, "name")->text(), QStringLiteral("Logo design"));
        QCOMPARE(category->text(QAccessible::Value), QStringLiteral("Brand  work"));
        QCOMPARE(unit->text(QAccessible::Value), QStringLiteral("hour block"));
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));

        QCOMPARE(stored().size(), std::size_t(1));
        const Service saved = stored().front();
        QCOMPARE(saved.name, QStringLiteral("Logo design"));
        QCOMPARE(saved.category, QStringLiteral("Brand  work"));
        QCOMPARE(saved.unit, QStringLiteral("hour block"));
    }

    void saveRuleAndRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("taxRate");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("error");
        // Two separate gates are tested. The enabled column says whether Save can be pressed at
        // all, which depends on the name; the message is what comes back after pressing it with a
        // bad price or rate.
        const QString message = QStringLiteral("Enter a service name and valid price and tax rate.");
        QTest::newRow("blanks only") << QStringLiteral(" \t ") << QStringLiteral("1") << QStringLiteral("0") << false
                                     << QString();
        QTest::newRow("valid") << QStringLiteral("Audit") << QStringLiteral("1") << QStringLiteral("0") << true
                               << QString();
        // Emptying the price does not switch the button off and does not count as zero: the save
        // is refused with the message.
        QTest::newRow("emptied price") << QStringLiteral("Audit") << QString() << QStringLiteral("0") << true
                                       << message;
        // One hundredth above 1000000000, so the check must not round the price before comparing
        // it.
        QTest::newRow("price too high") << QStringLiteral("Audit") << QStringLiteral("1000000000.01")
                                        << QStringLiteral("0") << true << message;
        QTest::newRow("hidden tax rate still checked")
            << QStringLiteral("Audit") << QStringLiteral("1") << QStringLiteral("101") << true << message;
    }
    void saveRuleAndRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, taxRate);
        QFETCH(bool, enabled);
        QFETCH(QString, error);
        fixture->start();
        Service s;
        // Starts with a treatment that shows the rate field, so a rate can be typed. The switch
        // back to noVAT must come after the typing.
        s.tax = TaxTreatment::standard;
        ServiceForm form(model(), s);
        form.show(); // the amount fields show their values
        QSignalSpy closes(&form, &ServiceForm::closeRequested);
        typeInto(field<QLineEdit>(form, "name"), name);
        typeInto(field<DecimalInput>(form, "price"), price);
        typeInto(field<DecimalInput>(form, "taxRate"), taxRate);
        QComboBox *tax = field<QComboBox>(form, "tax");
        tax->setFocus();
        QTest::keyClick(tax, Qt::Key_Up); // back to noVAT: the rate is hidden but kept
        QVERIFY(!form.taxRateShown());
        QCOMPARE(form.saveButton()->isEnabled(), enabled);
        // A button that is off cannot start a save, so the row with a blank name ends here.
        if (!enabled)
            return;
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), error);
        // The form asks to be closed after a successful save and stays open after a refusal, so
        // the entries can be corrected. The count is read after settling, because the request
        // comes with the outcome.
        QCOMPARE(closes.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(stored().size(), std::size_t(error.isEmpty() ? 1 : 0));
    }

    void aNameOfALineBreakReachesTheStore()
    {
        fixture->start();
        Service s;
        // Given to the form directly, since a line break typed or pasted into the one-line field
        // would be stored as a space. The button accepts this name, unlike one of spaces and tabs,
        // so it is the later check on saving that refuses it.
        s.name = QStringLiteral("\n");
        ServiceForm form(model(), s);
        QVERIFY(form.saveButton()->isEnabled());
        // True means that the save was started, not that it succeeded: the error turns up below,
        // after the model has settled.
        QVERIFY(form.save());
        QVERIFY(!form.saveButton()->isEnabled()); // busy until the store answers
        QVERIFY(test::settle(model()));
        // A refused save has to make the button usable again, or the form could not be saved a
        // second time.
        QVERIFY(form.saveButton()->isEnabled());
        QCOMPARE(fixture->error(), QStringLiteral("Enter a service name and valid price and tax rate."));
    }

    void clientPrices()
    {
        // The first digits of the ids decide the order in the price list: 0a, a0, b0, c0. The
        // names run the other way for Zulu and Alpha, so sorting by name would give a different
        // result.
        const Client zero = clientWithId(QStringLiteral("Zulu"), "{0a000000-0000-4000-8000-000000000001}");
        const Client letter = clientWithId(QStringLiteral("Alpha"), "{a0000000-0000-4000-8000-000000000002}");
        Client gone = clientWithId(QStringLiteral("Gone"), "{b0000000-0000-4000-8000-000000000003}");
        gone.archived = true;
        Service s = service(QStringLiteral("Audit"), "100");
        // An archived client's price and a key without a client stay on the service. Both must be
        // listed although neither can be picked, or nobody could remove them.
        s.clientPrices[UuidText::format(gone.id)] = dec("5");
        s.clientPrices[QStringLiteral("c0000000-0000-4000-8000-00000000000f")] = dec("7"); // no such client
        // Alpha is stored before Zulu, and the picker keeps that order. The price list below sorts
        // by id and so puts Zulu first.
        fixture->start({letter, zero, gone}, {s});
        model().setLanguage(Language::pl);
        ServiceForm form(model(), stored().front());
        QCOMPARE(test::unnamedControls(&form), QStringList());

        // Active clients in stored order, unsorted; archived ones not offered.
        QStringList options;
        for (int i = 0; i < form.clientPicker()->count(); ++i)
            options.append(form.clientPicker()->itemText(i));
        QCOMPARE(options, QStringList({"Wybierz klienta", "Alpha", "Zulu"}));
        // No client is chosen yet: the picker stands on its prompt, which is no client.
        QVERIFY(!form.saveClientPriceButton()->isEnabled());

        pickClient(form, QStringLiteral("Alpha"));
        DecimalInput *price = field<DecimalInput>(form, "specialPrice");
        // Negative and unreadable prices switch the button off, while zero is a real price and is
        // accepted.
        typeInto(price, QStringLiteral("-1"));
        QVERIFY(!form.saveClientPriceButton()->isEnabled());
        typeInto(price, QStringLiteral("abc"));
        QVERIFY(!form.saveClientPriceButton()->isEnabled());
        typeInto(price, QStringLiteral("0"));
        QVERIFY(form.saveClientPriceButton()->isEnabled());
        QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton);
        pickClient(form, QStringLiteral("Zulu"));
        typeInto(price, QStringLiteral("1250,5"));
        QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton);
        // Setting the same price twice must not add a second entry, and it leaves the chosen
        // client and the typed text as they are.
        QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton); // again: nothing new
        QCOMPARE(form.clientPicker()->currentText(), QStringLiteral("Zulu"));
        QCOMPARE(price->text(), QStringLiteral("1250,5"));

        // Ordered by id text (digits first), named when the client exists,
        // amounts in English formatting whatever the interface language.
        QCOMPARE(form.clientPriceLabels(), QStringList({"Zulu", "Alpha", "Gone", "c0000000-0000-4000-8000-00000000000f"}));
        // The interface is Polish at this point, yet the expected amount is formatted in English;
        // the typed "1250,5" is read as 1250.5.
        QCOMPARE(form.clientPriceAmounts().at(0), Money::format(dec("1250.5"), Currency::GBP, Language::en));
        QCOMPARE(form.clientPriceAmounts().at(1), Money::format(dec("0"), Currency::GBP, Language::en));

        // A new price for the same client replaces the old one.
        typeInto(price, QStringLiteral("900"));
        QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton);
        // Zulu's entry is overwritten in its place, so the list still has the four rows from
        // before.
        QCOMPARE(form.clientPriceLabels().size(), 4);
        QCOMPARE(form.clientPriceAmounts().at(0), Money::format(dec("900"), Currency::GBP, Language::en));

        // Another currency: the same numbers, no conversion.
        QComboBox *currency = field<QComboBox>(form, "currency");
        currency->setFocus();
        // One step down from GBP. The amounts are not converted: 900 stays 900 and gets the new
        // currency.
        QTest::keyClick(currency, Qt::Key_Down); // EUR
        QCOMPARE(form.clientPriceAmounts().at(0), Money::format(dec("900"), Currency::EUR, Language::en));

        // The archived client's entry and the unknown key can be removed.
        QTest::mouseClick(form.removeButton(3), Qt::LeftButton);
        QTest::mouseClick(form.removeButton(2), Qt::LeftButton);
        QCOMPARE(form.clientPriceLabels(), QStringList({"Zulu", "Alpha"}));

        // Nothing is stored before Save.
        QCOMPARE(stored().front().clientPrices.size(), std::size_t(2));
        QVERIFY(form.save());
        QVERIFY(test::settle(model()));
        const Service saved = stored().front();
        QCOMPARE(saved.currency, Currency::EUR);
        // Zulu and Alpha remain with the prices last set, and the two removed keys must be gone
        // from the store too. A save therefore replaces the whole price list and does not merge it
        // with the old one.
        QCOMPARE(saved.clientPrices, (std::map<QString, Decimal>{{UuidText::format(zero.id), dec("900")},
                                                                  {UuidText::format(letter.id), dec("0")}}));
        model().setLanguage(Language::en);
    }

    void aClientPriceAboveTheLimitIsRefusedOnSave()
    {
        fixture->start({client(QStringLiteral("Acme"))}, {service(QStringLiteral("Audit"))});
        ServiceForm form(model(), stored().front());
        QSignalSpy closes(&form, &ServiceForm::closeRequested);
        pickClient(form, QStringLiteral("Acme"));
        // One above the limit of 1000000000. The button that adds a client price lets it through,
        // so the refusal comes when the whole service is saved.
        typeInto(field<DecimalInput>(form, "specialPrice"), QStringLiteral("1000000001"));
        QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QStringLiteral("Enter a service name and valid price and tax rate."));
        QCOMPARE(closes.count(), 0);
        // After the refusal the entry is still in the form, where it can be corrected, while the
        // stored service has no client prices at all.
        QCOMPARE(form.clientPriceLabels(), QStringList{"Acme"});
        QVERIFY(stored().front().clientPrices.empty());
    }

    void cancelAndMissingStore()
    {
        Service s = service(QStringLiteral("Audit"), "1");
        // A key that is no id at all still counts as an entry, and row 0 of the price list is that
        // one.
        s.clientPrices[QStringLiteral("X")] = dec("1");
        fixture->start({}, {s});
        ServiceForm form(model(), stored().front());
        QSignalSpy closes(&form, &ServiceForm::closeRequested);
        // Two edits, a removed price and a new name, are made in the form and then cancelled. The
        // stored service must equal the one the test began with, field for field.
        QTest::mouseClick(form.removeButton(0), Qt::LeftButton);
        typeInto(field<QLineEdit>(form, "name"), QStringLiteral("Renamed"));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(stored().front(), s);

        fixture = std::make_unique<test::ScreenFixture>();
        fixture->startWithoutStore();
        ServiceForm orphan(model(), s);
        QSignalSpy orphanCloses(&orphan, &ServiceForm::closeRequested);
        QTest::mouseClick(orphan.saveButton(), Qt::LeftButton);
        // Without a store the error is there as soon as the click returns, so nothing needs to
        // settle first. The form does not ask to be closed and keeps its content.
        QCOMPARE(fixture->error(), QStringLiteral("Database is unavailable."));
        QCOMPARE(orphanCloses.count(), 0);
    }

    void rowsOpenTheForm()
    {
        fixture->start({}, {service(QStringLiteral("Audit"), "3")});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        // The row's rectangle is needed for the click, so the window has to be on screen and laid
        // out before it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(test::unnamedControls(screen), QStringList());
        QListView *list = screen->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(screen->listModel()->index(0)).center());
        Sheet *sheet = test::openSheet(&window, "ServiceFormSheet");
        QVERIFY(sheet);
        // Compares whole services: opening a form must not change a field, for instance by
        // rounding the price or filling in a default.
        QCOMPARE(qobject_cast<ServiceForm *>(sheet->content())->service(), stored().front());
        sheet->reject();
        // Closing may take some turns of the event loop, so the test waits until the sheet can no
        // longer be found.
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));
    }

    // A new category saved, the form cancelled at once and the service
    // opened again: the second form opens before the save has landed. It
    // shows the new category once it has, and its own save keeps it.
    void openingAgainBeforeTheSaveLandsFollowsIt()
    {
        Service audit = service(QStringLiteral("Audit"), "3");
        audit.category = QStringLiteral("Old");
        fixture->start({}, {audit});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto openForm = [&] { return openFirstService(window, *screen); };

        // Has to exist before Save is pressed, since it holds back the change that would otherwise
        // reach the store while the form is being reopened.
        test::HeldChanges held(model());
        ServiceForm *form = openForm();
        QVERIFY(form);
        typeInto(field<QLineEdit>(*form, "category"), QStringLiteral("New"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // Waits for the cancelled sheet to disappear, so that the next call returns the new form
        // and not this one.
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));

        form = openForm();
        QVERIFY(form);
        QLineEdit *category = field<QLineEdit>(*form, "category");
        QCOMPARE(category->text(), QStringLiteral("Old")); // not stored yet
        held.release();
        // The open form takes over the stored value by itself once the change lands, as its user
        // has not touched this field.
        QTRY_COMPARE(category->text(), QStringLiteral("New"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        // Edits a different field. If the form still held "Old" inside, this save would write it
        // back over "New", although the user never changed the category.
        typeInto(field<QLineEdit>(*form, "unit"), QStringLiteral("hour"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));
        QCOMPARE(stored().at(0).category, QStringLiteral("New"));
        QCOMPARE(stored().at(0).unit, QStringLiteral("hour"));
    }

    // A new price saved, the form cancelled and opened again before the save
    // lands, and the user clicks into Price without typing: once the save
    // lands the field shows the stored price, and that is what Save stores.
    void aFocusedPriceNotTypedIntoShowsTheStoredOne()
    {
        fixture->start({}, {service(QStringLiteral("Audit"), "900")});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        window.activateWindow();
        // Keyboard focus goes to widgets of the active window, so the checks of hasFocus need more
        // than a window that is merely visible.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        test::HeldChanges held(model());
        ServiceForm *form = reopenWhileAPriceIsSaved(window, *screen, QStringLiteral("975"));
        QVERIFY(form);
        auto *price = field<DecimalInput>(*form, "price");
        // Focus without typing is the point of this test: a field that is focused but unedited
        // must still take the stored price.
        QTest::mouseClick(price, Qt::LeftButton);
        QTRY_VERIFY(price->hasFocus());
        QCOMPARE(price->text(), QStringLiteral("900")); // not stored yet
        held.release();
        QTRY_COMPARE(price->text(), QStringLiteral("975"));
        // Leaving the field is where an edit is usually taken over. Nothing was typed, so this
        // must not put the old 900 back in place of 975.
        QTest::mouseClick(field<QLineEdit>(*form, "unit"), Qt::LeftButton);
        QVERIFY(!price->hasFocus());
        QCOMPARE(price->text(), QStringLiteral("975"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));
        QCOMPARE(stored().at(0).price, dec("975"));
    }

    // A price saved, the form cancelled and opened again before the save
    // lands; the user clicks into Price, and replaces its text with the old
    // price again (keys, or a screen reader's value or text editing). The
    // save lands while Price has the focus: the typed price stays, and Save
    // (by its accessibility action, the focus still in Price, or by the
    // mouse) stores it.
    void aPriceRetypedBeforeTheStoreChangedItIsStoredAsShown_data()
    {
        QTest::addColumn<QString>("typing");
        QTest::addColumn<bool>("saveByMouse");
        // Three ways of typing, each with two ways of saving, give six rows.
        for (const char *typing : {"keys", "accessible value", "accessible text"}) {
            QTest::addRow("%s, Save by accessibility", typing) << QString::fromLatin1(typing) << false;
            QTest::addRow("%s, Save by mouse", typing) << QString::fromLatin1(typing) << true;
        }
    }

    void aPriceRetypedBeforeTheStoreChangedItIsStoredAsShown()
    {
        QFETCH(QString, typing);
        QFETCH(bool, saveByMouse);
        fixture->start({}, {service(QStringLiteral("Audit"), "900")});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        test::HeldChanges held(model());
        ServiceForm *form = reopenWhileAPriceIsSaved(window, *screen, QStringLiteral("975"));
        QVERIFY(form);
        auto *price = field<DecimalInput>(*form, "price");
        QCOMPARE(price->text(), QStringLiteral("900")); // not stored yet
        QTest::mouseClick(price, Qt::LeftButton);
        QTRY_VERIFY(price->hasFocus());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(price);
        QVERIFY(accessible);
        if (typing == QStringLiteral("keys")) {
            // Selects everything and types the price that is already there. Text and value end as
            // they began, so the form cannot tell from a comparison that the user made a choice;
            // it has to note the editing itself.
            QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(price, QStringLiteral("900"));
        } else if (typing == QStringLiteral("accessible value")) {
            // Emptied first, so that writing 900 is a real change of the text. Setting the same
            // text straight away might not be noticed as an edit.
            accessible->setText(QAccessible::Value, QString());
            accessible->setText(QAccessible::Value, QStringLiteral("900"));
        } else {
            QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
            QVERIFY(editable);
            // The same steps through the text editing interface: delete all the characters, then
            // insert the new ones at the start.
            editable->deleteText(0, accessible->textInterface()->characterCount());
            editable->insertText(0, QStringLiteral("900"));
        }
        QCOMPARE(price->text(), QStringLiteral("900"));

        held.release();
        QVERIFY(test::settle(model()));
        // The earlier save has landed with 975, while the field still shows 900. From here on the
        // form and the store disagree, and the form must win because its price was typed.
        QCOMPARE(stored().at(0).price, dec("975"));
        QVERIFY(price->hasFocus());
        QCOMPARE(price->text(), QStringLiteral("900"));
        // The value reported to a screen reader, the text on screen and the parsed number must
        // agree, otherwise one of them would show what is not going to be stored.
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("900"));
        QCOMPARE(price->value(), dec("900"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        if (saveByMouse) {
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        } else {
            QAccessibleInterface *save = QAccessible::queryAccessibleInterface(form->saveButton());
            QVERIFY(save && save->actionInterface());
            // Pressing through the accessibility interface leaves the focus in the price field, as
            // checked below. The save cannot count on the field losing focus and has to take the
            // price that is still being edited.
            save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(price->hasFocus());
        }
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet")); // closes once stored
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        // The typed 900 replaces 975. A form that treated 900 as unchanged since opening would
        // have left 975 in the store.
        QCOMPARE(stored().at(0).price, dec("900"));
    }

    // A client's price set in one form, saved, the form cancelled and the
    // service opened again before the save lands; this form sets that
    // client's price too. Once the save lands the form keeps its own price;
    // set back to the price it showed when opened, that is what the form
    // lists and what Save stores.
    void aClientPriceSetBackAfterTheStoreChangedItIsStoredAsShown()
    {
        const Client alpha = clientWithId(QStringLiteral("Alpha"), "{a0000000-0000-4000-8000-000000000002}");
        // Client prices are stored under the formatted id, so the checks on the store need the
        // same key.
        const QString key = UuidText::format(alpha.id);
        Service audit = service(QStringLiteral("Audit"), "100");
        audit.clientPrices[key] = dec("10");
        fixture->start({alpha}, {audit});
        QWidget window;
        window.resize(900, 700);
        auto *screen = new ServicesScreen(model(), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto setPrice = [&](ServiceForm &form, const QString &price) {
            pickClient(form, QStringLiteral("Alpha"));
            typeInto(field<DecimalInput>(form, "specialPrice"), price);
            QTest::mouseClick(form.saveClientPriceButton(), Qt::LeftButton);
        };
        // The amounts the form should list for a single client price. The service keeps the
        // default currency, GBP, and amounts are formatted in English.
        const auto shown = [](const char *price) {
            return QStringList{Money::format(dec(price), Currency::GBP, Language::en)};
        };

        test::HeldChanges held(model());
        ServiceForm *form = openFirstService(window, *screen);
        QVERIFY(form);
        // The first form's price is 30, and its save is held back. The second form, opened below,
        // therefore still starts from 10.
        setPrice(*form, QStringLiteral("30"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));

        form = openFirstService(window, *screen);
        QVERIFY(form);
        QCOMPARE(form->clientPriceAmounts(), shown("10")); // not stored yet
        setPrice(*form, QStringLiteral("20"));
        QCOMPARE(form->clientPriceAmounts(), shown("20"));

        held.release();
        QVERIFY(test::settle(model()));
        QCOMPARE(stored().at(0).clientPrices.at(key), dec("30"));
        // The store now has 30, but this form was given 20 by its user, so the arriving change
        // must not overwrite it.
        QCOMPARE(form->clientPriceAmounts(), shown("20"));
        // Back to 10, the price from when the form opened, while the store holds 30. Comparing
        // with the opening price would call this unchanged and leave 30 stored, so the edit has to
        // count even though it ends where it began.
        setPrice(*form, QStringLiteral("10"));
        QCOMPARE(form->clientPriceAmounts(), shown("10"));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QTRY_VERIFY(!test::openSheet(&window, "ServiceFormSheet"));
        // The whole map is compared, so the price must be 10 and no second entry for the client
        // may remain from the earlier saves.
        QCOMPARE(stored().at(0).clientPrices, (std::map<QString, Decimal>{{key, dec("10")}}));
    }

    void languageSwitchKeepsEdits()
    {
        fixture->start();
        Service s;
        // Not the default treatment, so the check below shows that the switch keeps the selected
        // entry and translates its label.
        s.tax = TaxTreatment::reverseCharge;
        ServiceForm form(model(), s);
        typeInto(field<QLineEdit>(form, "name"), QStringLiteral("Audit"));
        // Switched while the form is open with an unsaved name. Labels, list entries and
        // accessible names must change, and the typed text has to survive.
        model().setLanguage(Language::pl);
        QCOMPARE(form.saveButton()->text(), QStringLiteral("Zapisz"));
        QCOMPARE(field<QComboBox>(form, "tax")->currentText(), L::text(QStringLiteral("reverseCharge"), Language::pl));
        QCOMPARE(field<DecimalInput>(form, "price")->accessibleName(), QStringLiteral("Cena netto"));
        QCOMPARE(field<QLineEdit>(form, "name")->text(), QStringLiteral("Audit"));
        model().setLanguage(Language::en);
    }
};

TAVIX_APP_TEST_MAIN(ServicesTest)
#include "ServicesTest.moc"
