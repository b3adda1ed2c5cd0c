/*
 * Drives the client form as a user would and compares what ends up in the store. A fresh fixture
 * is made before each test, which starts it, builds a form on the new-client template or on a
 * stored client, and finds the fields by object name. A save runs on after the click, so the tests
 * let the model settle and then read the store, the model's error and the close signal together.
 * Success stores the client, calls back and closes; a refusal leaves the form open with its edits.
 */
#include "TestSupport.h"

#include "ScreenFixture.h"

#include "widgets/Stepper.h"
#include "clients/ClientForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace tavix;
using tavix::test::client;

// The fixture owns the model the forms refer to, so a form is created after the fixture has
// started and lives inside a single test, gone before the next init() replaces the fixture.
class ClientFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScreenFixture> fixture;

    AppModel &model() { return *fixture->model; }

    // Object names are the contract with the form. A missing or differently typed field ends the
    // run at once with its name, instead of a null pointer crash later.
    template<class T>
    static T *field(ClientForm &form, const char *name)
    {
        T *widget = form.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no field %s", name);
        return widget;
    }

    // For one-line fields only; the address and notes are QPlainTextEdit and go through
    // test::typeText.
    static void type(ClientForm &form, const char *name, const QString &text)
    {
        test::replaceText(field<QLineEdit>(form, name), text);
    }

    // Loads from the store each time, so it shows what was really saved and not what the model
    // holds. It needs a fixture that was started with a store.
    std::vector<Client> stored() { return model().store()->load().clients; }

private slots:
    // QtTest calls this before every data row as well, so no row sees clients another one stored.
    void init() { fixture = std::make_unique<test::ScreenFixture>(); }

    void saveNeedsANameBesidesBlanks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces") << QStringLiteral("   ") << false;
        QTest::newRow("tab") << QStringLiteral(" \t ") << false;
        // U+3000 is a blank outside ASCII; a name made of it alone counts as empty.
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << false;
        QTest::newRow("one letter") << QStringLiteral("  a ") << true;
        // U+1D400 takes two UTF-16 units. Neither is a letter when looked at alone, but the name
        // still counts.
        QTest::newRow("supplementary letter") << QStringLiteral("𝐀") << true;
    }
    void saveNeedsANameBesidesBlanks()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        fixture->start();
        ClientForm form(model(), model().newClientTemplate());
        // The template has no name, so the button starts disabled and has to react to typing.
        QVERIFY(!form.saveButton()->isEnabled());
        type(form, "name", name);
        QCOMPARE(form.saveButton()->isEnabled(), enabled);
    }

    void duplicateWarningWhileTyping_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("warned");
        QTest::newRow("other name") << QStringLiteral("Nova") << QString() << false;
        QTest::newRow("same name, other case") << QStringLiteral("ACME studio") << QString() << true;
        // The warning compares names without trimming, so this one raises none. The check made
        // while saving is stricter: "acme " is refused there when the address is the same too.
        QTest::newRow("leading blank") << QStringLiteral(" Acme Studio") << QString() << false;
        QTest::newRow("archived client's name") << QStringLiteral("old works") << QString() << true;
        QTest::newRow("e-mail, other case") << QStringLiteral("Nova") << QStringLiteral("HELLO@ACME.TEST") << true;
        // The client "No Mail" has an empty e-mail as well; two empty ones are not a match.
        QTest::newRow("empty e-mails never match") << QStringLiteral("Nova") << QString() << false;
        // Case is ignored but accents are not: é and e differ.
        QTest::newRow("accented name differs") << QStringLiteral("Acmé Studio") << QString() << false;
    }
    void duplicateWarningWhileTyping()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(bool, warned);
        fixture->start({client(QStringLiteral("Acme Studio"), QStringLiteral("hello@acme.test")),
                        client(QStringLiteral("Old Works"), QString(), true), client(QStringLiteral("No Mail"))});
        ClientForm form(model(), model().newClientTemplate());
        form.show();
        QVERIFY(!form.warningLabel()->isVisibleTo(&form));
        type(form, "name", name);
        type(form, "email", email);
        QCOMPARE(form.warningLabel()->isVisibleTo(&form), warned);
        QCOMPARE(form.duplicate(), warned);
        // The warning never blocks saving.
        QVERIFY(form.saveButton()->isEnabled());
        QCOMPARE(form.warningLabel()->text(),
                 QStringLiteral("A client with this name or email already exists. Check before saving."));
    }

    void editingAClientDoesNotMatchItself()
    {
        const Client acme = client(QStringLiteral("Acme"), QStringLiteral("a@acme.test"));
        fixture->start({acme, client(QStringLiteral("Nova"), QStringLiteral("n@nova.test"))});
        // The form must edit Acme and not Nova, so this relies on the store returning clients in
        // the order they were given.
        ClientForm form(model(), stored().front());
        form.show();
        // Acme's own name and e-mail are in the store, yet they raise no warning. Nova's e-mail
        // does, whatever its case.
        QVERIFY(!form.warningLabel()->isVisibleTo(&form));
        type(form, "email", QStringLiteral("N@Nova.test"));
        QVERIFY(form.warningLabel()->isVisibleTo(&form));
    }

    void saveStoresEveryFieldThenReloadsCallsBackAndCloses()
    {
        fixture->start();
        QList<Client> callbacks;
        bool reloadedBeforeCallback = false;
        const Client start = model().newClientTemplate();
        // The callback checks the order of steps: the store started empty, so one client in the
        // model means the reload came first.
        ClientForm form(model(), start, [&](const Client &saved) {
            callbacks.append(saved);
            reloadedBeforeCallback = model().data().clients.size() == 1;
        });
        QSignalSpy closes(&form, &ClientForm::closeRequested);

        // The template comes from the business profile.
        QCOMPARE(field<QLineEdit>(form, "country")->text(), QStringLiteral("PL"));
        QCOMPARE(field<QComboBox>(form, "currency")->currentText(), QStringLiteral("PLN"));
        QCOMPARE(field<QComboBox>(form, "language")->currentText(), QStringLiteral("Polski"));
        // The key presses below count from the template's values: one press up makes 21 into 22.
        QCOMPARE(form.paymentDaysStepper()->value(), 21);

        type(form, "name", QStringLiteral("Żółć Design"));
        type(form, "contact", QStringLiteral("Ola"));
        type(form, "email", QStringLiteral("ola@zolc.test"));
        type(form, "phone", QStringLiteral("+48 600"));
        type(form, "website", QStringLiteral("zolc.test"));
        test::typeText(field<QPlainTextEdit>(form, "address"), QStringLiteral("ul. Długa 1"));
        type(form, "country", QStringLiteral("PL"));
        type(form, "taxID", QStringLiteral("PL123"));
        QComboBox *currency = field<QComboBox>(form, "currency");
        currency->setFocus();
        QTest::keyClick(currency, Qt::Key_Down); // PLN -> USD
        QComboBox *language = field<QComboBox>(form, "language");
        QTest::keyClick(language, Qt::Key_Up); // Polski -> English
        QTest::keyClick(form.paymentDaysStepper(), Qt::Key_Up);
        type(form, "tags", QStringLiteral("design, vip"));
        test::typeText(field<QPlainTextEdit>(form, "notes"), QStringLiteral("Pays early"));
        QTest::keyClick(field<QCheckBox>(form, "archived"), Qt::Key_Space);

        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        // The click only starts the save. Until the model has settled, neither the callback nor
        // the close signal can be relied on.
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));
        QCOMPARE(closes.count(), 1);
        QCOMPARE(callbacks.size(), 1);
        QVERIFY(reloadedBeforeCallback);
        QVERIFY(fixture->toast().isEmpty());

        const std::vector<Client> clients = stored();
        QCOMPARE(clients.size(), std::size_t(1));
        const Client &saved = clients.front();
        // The template already carries the id, and the save keeps it.
        QCOMPARE(saved.id, start.id);
        QCOMPARE(saved.businessID, model().data().business.id);
        QCOMPARE(saved.name, QStringLiteral("Żółć Design"));
        QCOMPARE(saved.contact, QStringLiteral("Ola"));
        QCOMPARE(saved.email, QStringLiteral("ola@zolc.test"));
        QCOMPARE(saved.phone, QStringLiteral("+48 600"));
        QCOMPARE(saved.website, QStringLiteral("zolc.test"));
        QCOMPARE(saved.address, QStringLiteral("ul. Długa 1"));
        QCOMPARE(saved.taxID, QStringLiteral("PL123"));
        QCOMPARE(saved.currency, Currency::USD);
        QCOMPARE(saved.language, Language::en);
        QCOMPARE(saved.paymentDays, 22);
        QCOMPARE(saved.tags, QStringLiteral("design, vip"));
        QCOMPARE(saved.notes, QStringLiteral("Pays early"));
        QVERIFY(saved.archived);
        QCOMPARE(callbacks.front(), saved);
    }

    // The editor's callback may close the sheet, and the form with it, at once.
    // A screen reader or dictation sets fields and toggles boxes through the
    // accessibility interface: "Save" follows, and what it set is stored.
    void accessibilityEditsAreStored()
    {
        fixture->start();
        ClientForm form(model(), model().newClientTemplate());
        // One table serves both loops: the object name finds the widget, the member pointer the
        // stored value. Address and notes are multi-line, so the lookup asks for a plain QWidget.
        const std::vector<std::pair<const char *, QString Client::*>> texts = {
            {"name", &Client::name},     {"contact", &Client::contact}, {"email", &Client::email},
            {"phone", &Client::phone},   {"website", &Client::website}, {"country", &Client::country},
            {"taxID", &Client::taxID},   {"tags", &Client::tags},       {"address", &Client::address},
            {"notes", &Client::notes},
        };
        QVERIFY(!form.saveButton()->isEnabled());
        for (const auto &[name, member] : texts)
            test::setTextAccessibly(form.findChild<QWidget *>(QString::fromLatin1(name)),
                                    QStringLiteral("Łódź ") + QString::fromLatin1(name));
        test::toggleAccessibly(field<QCheckBox>(form, "archived"));
        // The button reacts to the name set this way, so the edits reach the form and not just the
        // widget's display.
        QVERIFY(form.saveButton()->isEnabled());
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));

        const std::vector<Client> clients = stored();
        QCOMPARE(clients.size(), std::size_t(1));
        // Each text ends in the name of its field, for example "Łódź phone", so two swapped fields
        // would not pass.
        for (const auto &[name, member] : texts)
            QCOMPARE(clients.front().*member, QStringLiteral("Łódź ") + QString::fromLatin1(name));
        QVERIFY(clients.front().archived);
    }

    void callbackMayDeleteTheForm()
    {
        fixture->start();
        Client draft = model().newClientTemplate();
        draft.name = QStringLiteral("Acme");
        // Captured by reference while still empty; by the time the callback runs it points at the
        // form. It turns null on deletion, which is what the check after settling reads.
        QPointer<ClientForm> form;
        form = new ClientForm(model(), draft, [&](const Client &) { delete form.data(); });
        // A true result means the save was started, not that the client is stored. After the
        // callback the form's memory is gone, so the save must not touch the form again.
        QVERIFY(form->save());
        QVERIFY(test::settle(model()));
        QVERIFY(!form);
        QCOMPARE(stored().size(), std::size_t(1));
    }

    void refusedSaveKeepsTheFormOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("taxID");
        QTest::addColumn<QString>("message");
        // A line break is not among the blanks that disable the button, so the click goes through
        // and the refusal comes from the save.
        QTest::newRow("name of line breaks") << QStringLiteral("\n") << QString() << QString()
                                             << QStringLiteral("Enter a client name.");
        // A tax identifier alone is enough, and case is ignored: pl999 equals PL999 although the
        // names differ.
        QTest::newRow("same tax id") << QStringLiteral("Other") << QString() << QStringLiteral("pl999")
                                     << QStringLiteral("A client with this name and address or tax identifier "
                                                       "already exists.");
        // The name matches in spite of its case and trailing blank, and the address is the same.
        QTest::newRow("same name and address")
            << QStringLiteral("acme ") << QStringLiteral("1 Road") << QString()
            << QStringLiteral("A client with this name and address or tax identifier already exists.");
    }
    void refusedSaveKeepsTheFormOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, taxID);
        QFETCH(QString, message);
        Client acme = client(QStringLiteral("Acme"));
        acme.address = QStringLiteral("1 Road");
        acme.taxID = QStringLiteral("PL999");
        fixture->start({acme});
        Client draft = model().newClientTemplate();
        draft.name = name; // a line break can only come from outside the one-line field
        draft.address = address;
        draft.taxID = taxID;
        bool called = false;
        ClientForm form(model(), draft, [&](const Client &) { called = true; });
        QSignalSpy closes(&form, &ClientForm::closeRequested);
        QVERIFY(form.saveButton()->isEnabled());
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        // Busy, and still open, until the store has answered.
        QVERIFY(!form.saveButton()->isEnabled());
        // A second save while the first is pending is turned away, so one form cannot have two
        // saves under way.
        QVERIFY(!form.save());
        QVERIFY(test::settle(model()));
        QVERIFY(form.saveButton()->isEnabled());
        QCOMPARE(fixture->error(), message);
        QCOMPARE(closes.count(), 0);
        QVERIFY(!called);
        QCOMPARE(stored().size(), std::size_t(1));
        QCOMPARE(form.client().name, name); // the edits stay
    }

    void polishMessagesInPolish()
    {
        fixture->start({client(QStringLiteral("Acme"))});
        model().setLanguage(Language::pl);
        Client draft = model().newClientTemplate();
        draft.name = QStringLiteral("\n");
        ClientForm form(model(), draft);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        // The expected text comes from the translation table. The check after it catches a missing
        // entry, for which both sides could be the same English text.
        QCOMPARE(fixture->error(), L::text(QStringLiteral("Enter a client name."), Language::pl));
        QVERIFY(fixture->error() != QStringLiteral("Enter a client name."));
        model().setLanguage(Language::en);
    }

    void withoutAStoreTheFormStaysOpen()
    {
        // With no store to write to, the save ends in an error and the form sends no close signal.
        fixture->startWithoutStore();
        ClientForm form(model(), model().newClientTemplate());
        QSignalSpy closes(&form, &ClientForm::closeRequested);
        type(form, "name", QStringLiteral("Acme"));
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QStringLiteral("Database is unavailable."));
        QCOMPARE(closes.count(), 0);
    }

    void cancelStoresNothing()
    {
        fixture->start({client(QStringLiteral("Acme"))});
        // Copied before the form exists, so the last check shows that typing in the form did not
        // change the model's own clients either.
        const AppData before = model().data();
        ClientForm form(model(), stored().front());
        QSignalSpy closes(&form, &ClientForm::closeRequested);
        type(form, "name", QStringLiteral("Renamed"));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(stored().front().name, QStringLiteral("Acme"));
        QCOMPARE(model().data().clients, before.clients);
    }

    // The client removed while its form is open (a restore): the form stays
    // with the user's edits and says so. A save that was already on its way
    // stores nothing; the next one adds the client again, as the form shows.
    void aClientRemovedUnderTheFormIsNotSavedBackUnasked()
    {
        fixture->start({client(QStringLiteral("Acme"))});
        ClientForm form(model(), stored().front());
        form.show();
        QSignalSpy closes(&form, &ClientForm::closeRequested);
        type(form, "phone", QStringLiteral("555 0100"));
        QVERIFY(!form.noticeLabel()->isVisible());

        // Both changes queue up behind this, the restore first and the save second, so on release
        // the save finds its client gone.
        test::HeldChanges held(model());
        // Does to the clients what a restore of an older backup could: loads the data, drops them
        // and puts the rest back.
        model().runChange(ChangeKey{ChangeAction::restoreBackup}, nullptr, [](Store &store) {
            AppData data = store.load();
            data.clients.clear();
            store.replaceWithValidatedData(data);
        });
        // Not yet a decision to add the client back: at this click the restore is still held, so
        // the form shows no sign of the removal.
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        held.release();
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(),
                 QStringLiteral("This client was removed while its form was open, so it was not saved. Save again "
                                "to add it back."));
        QVERIFY(stored().empty());
        QCOMPARE(closes.count(), 0);
        QVERIFY(form.noticeLabel()->isVisible());
        QCOMPARE(field<QLineEdit>(form, "phone")->text(), QStringLiteral("555 0100"));

        // Clears the first error so that the empty one checked below belongs to the second save.
        model().setError(std::nullopt);
        // By now the notice is showing, so this click counts as the user's consent and the client
        // is stored again.
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QCOMPARE(fixture->error(), QString());
        QCOMPARE(closes.count(), 1);
        QCOMPARE(stored().size(), std::size_t(1));
        QCOMPARE(stored().front().name, QStringLiteral("Acme"));
        QCOMPARE(stored().front().phone, QStringLiteral("555 0100"));
    }

    // The store takes up to 3650 days (an import may bring them); the form
    // shows such a value and keeps it unless the user steps.
    void paymentDaysKeepAStoredValueUntilStepped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("key"); // 0: no step
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("label");
        QTest::newRow("in range, untouched") << 30 << 0 << 30 << QStringLiteral("Payment terms: 30 days");
        QTest::newRow("above range, untouched") << 400 << 0 << 400 << QStringLiteral("Payment terms: 400 days");
        // One step down from 400 would be 399, still above the range, so the value goes straight
        // to 365.
        QTest::newRow("above range, stepped down") << 400 << int(Qt::Key_Down) << 365
                                                   << QStringLiteral("Payment terms: 365 days");
        // 366 and -1 lie outside the range, so a step outward at either end changes nothing.
        QTest::newRow("at the top, stepped up") << 365 << int(Qt::Key_Up) << 365
                                                << QStringLiteral("Payment terms: 365 days");
        QTest::newRow("at zero, stepped down") << 0 << int(Qt::Key_Down) << 0
                                               << QStringLiteral("Payment terms: 0 days");
        QTest::newRow("stepped up") << 30 << int(Qt::Key_Up) << 31 << QStringLiteral("Payment terms: 31 days");
    }
    void paymentDaysKeepAStoredValueUntilStepped()
    {
        QFETCH(int, stored);
        QFETCH(int, key);
        QFETCH(int, saved);
        QFETCH(QString, label);
        Client c = client(QStringLiteral("Acme"));
        c.paymentDays = stored;
        fixture->start({c});
        // The local variable stored hides the method of the same name, hence this->.
        ClientForm form(model(), this->stored().front());
        if (key)
            QTest::keyClick(form.paymentDaysStepper(), Qt::Key(key));
        QCOMPARE(form.paymentDaysStepper()->text(), label);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));
        QCOMPARE(this->stored().front().paymentDays, qint64(saved));
    }

    // A typed number replaces the terms, within 0 to 365 days; above that the
    // refused digit never enters, and an emptied field keeps the terms.
    void paymentDaysTakeTypedNumbers_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved");
        QTest::newRow("in range") << 30 << QStringLiteral("45") << 45;
        QTest::newRow("zero") << 30 << QStringLiteral("0") << 0;
        QTest::newRow("over a stored value above the range") << 400 << QStringLiteral("7") << 7;
        // 9 and 99 fit, but the third digit would make 999, above 365; it is refused and 99 stays.
        QTest::newRow("above the range") << 30 << QStringLiteral("999") << 99;
        // keyClicks types nothing for an empty text, so the field is left empty and Return brings
        // the 30 back.
        QTest::newRow("emptied") << 30 << QString() << 30;
    }

    void paymentDaysTakeTypedNumbers()
    {
        QFETCH(int, stored);
        QFETCH(QString, typed);
        QFETCH(int, saved);
        Client c = client(QStringLiteral("Acme"));
        c.paymentDays = stored;
        fixture->start({c});
        ClientForm form(model(), this->stored().front());
        form.show();
        Stepper *days = form.paymentDaysStepper();
        days->setFocus(Qt::TabFocusReason);
        // Select all and delete first, so that the typed digits replace the number: 45 has to take
        // the place of 30 and not be added to its digits.
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(days, Qt::Key_Backspace);
        QTest::keyClicks(days, typed);
        // Return commits the number before the label is read.
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(days->text(), QStringLiteral("Payment terms: %1 days").arg(saved));
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QVERIFY2(!model().error(), qPrintable(fixture->error()));
        QCOMPARE(this->stored().front().paymentDays, qint64(saved));
    }

    void pickersListFixedChoices()
    {
        fixture->start();
        ClientForm form(model(), model().newClientTemplate());
        QStringList currencies, languages;
        for (int i = 0; i < field<QComboBox>(form, "currency")->count(); ++i)
            currencies.append(field<QComboBox>(form, "currency")->itemText(i));
        for (int i = 0; i < field<QComboBox>(form, "language")->count(); ++i)
            languages.append(field<QComboBox>(form, "language")->itemText(i));
        // The save test above depends on this order: one key down from PLN has to reach USD.
        QCOMPARE(currencies, QStringList({"GBP", "EUR", "PLN", "USD"}));
        model().setLanguage(Language::pl);
        QCOMPARE(languages, QStringList({"English", "Polski"}));
        // Languages are listed in their own names, so a switch to Polish leaves "English" as it
        // is.
        for (int i = 0; i < field<QComboBox>(form, "language")->count(); ++i)
            QCOMPARE(field<QComboBox>(form, "language")->itemText(i), languages.at(i));
        model().setLanguage(Language::en);
    }

    void languageSwitchRelabelsAndKeepsEdits()
    {
        fixture->start();
        ClientForm form(model(), model().newClientTemplate());
        type(form, "name", QStringLiteral("Acme"));
        model().setLanguage(Language::pl);
        QCOMPARE(form.saveButton()->text(), QStringLiteral("Zapisz"));
        QCOMPARE(form.cancelButton()->text(), QStringLiteral("Anuluj"));
        // The label is rebuilt around the current value, 21, with the Polish plural.
        QCOMPARE(form.paymentDaysStepper()->text(), QStringLiteral("Warunki płatności: 21 dni"));
        QCOMPARE(field<QLineEdit>(form, "name")->accessibleName(), QStringLiteral("Nazwa firmy lub imię i nazwisko"));
        QCOMPARE(field<QLineEdit>(form, "name")->text(), QStringLiteral("Acme"));
        QCOMPARE(form.client().name, QStringLiteral("Acme"));
        model().setLanguage(Language::en);
        QCOMPARE(form.saveButton()->text(), QStringLiteral("Save"));
    }

    void everyControlIsNamedAndReachable()
    {
        fixture->start();
        ClientForm form(model(), model().newClientTemplate());
        form.show();
        // Focus needs a window on screen; QApplication::focusWidget(), which the loop below reads,
        // is null as long as nothing holds it.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(test::unnamedControls(&form), QStringList());
        // Tab walks from the name through every field, the multi-line ones included.
        field<QLineEdit>(form, "name")->setFocus();
        QStringList visited;
        // Stops at the first name seen twice, or after 20 steps. A field that kept Tab for itself
        // would repeat at once and end the walk, and the fields behind it would be missing below.
        for (int i = 0; i < 20 && !visited.contains(QApplication::focusWidget()->objectName()); ++i) {
            visited.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (const char *name : {"name", "contact", "email", "phone", "website", "address", "country", "taxID",
                                 "currency", "paymentDays", "language", "tags", "notes", "archived"})
            QVERIFY2(visited.contains(QLatin1String(name)), name);
    }

    void presentedInASheetThatCloses()
    {
        fixture->start();
        QWidget window;
        window.resize(900, 800);
        window.show();
        bool saved = false;
        presentClientForm(&window, model(), model().newClientTemplate(), [&](const Client &) { saved = true; });
        Sheet *sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        auto *form = qobject_cast<ClientForm *>(sheet->content());
        QVERIFY(form);
        // The sheet gives the form its fixed size and does not stretch it to this 900 by 800
        // window.
        QCOMPARE(form->size(), QSize(ClientForm::sheetWidth, ClientForm::sheetHeight));
        type(*form, "name", QStringLiteral("Acme"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(model()));
        QVERIFY(saved);
        // The sheet may go away a little after the save has settled, so this waits.
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(stored().size(), std::size_t(1));

        presentClientForm(&window, model(), model().newClientTemplate());
        sheet = test::openSheet(&window, "ClientFormSheet");
        QVERIFY(sheet);
        // Escape goes to the sheet and not to a field, and acts like "Cancel": nothing new is
        // stored.
        QTest::keyClick(sheet, Qt::Key_Escape); // dismissable
        QTRY_VERIFY(!test::openSheet(&window, "ClientFormSheet"));
        QCOMPARE(stored().size(), std::size_t(1));
    }
};

TAVIX_APP_TEST_MAIN(ClientFormTest)
#include "ClientFormTest.moc"
