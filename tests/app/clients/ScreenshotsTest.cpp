/*
 * Draws real widgets over two seeded controllers, one without records and one with clients and
 * services, and saves each picture as a PNG whose name carries the language. The controller's
 * language is switched before the widgets of a round are built, so they start out with the right
 * texts. Each round ends with a third controller whose only client is deleted while a form on it
 * is open. The checks ask that the pictures were saved and that this last form shows its notice;
 * how a picture looks is left to the person.
 */
#include "TestSupport.h"

#include "ScreenFixture.h"

#include "style/Theme.h"
#include "UuidText.h"
#include "clients/ClientForm.h"
#include "clients/ClientsScreen.h"
#include "services/ServiceForm.h"
#include "services/ServicesScreen.h"

#include <QDir>
#include <QLabel>

using namespace tavix;
using tavix::test::client;

// Pictures of the clients and services screens and their forms, empty and
// full, in both languages, for a person to look at: set TAVIX_SCREENSHOT_DIR
// to the folder to keep them in. Without one (as under ctest) they are drawn
// into a temporary folder: every screen must still draw and be written.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

private slots:
    void screenshots()
    {
        // Deletes its folder when the slot returns, so it has to outlive every save below.
        QTemporaryDir scratch;
        const QString kept = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        const QString target = kept.isEmpty() ? scratch.path() : kept;
        QDir().mkpath(target);
        Theme::applyDarkAppearance(*qApp);

        test::ScreenFixture empty;
        empty.start();
        test::ScreenFixture full;
        std::vector<Client> clients;
        // Columns: name, e-mail, tags, currency code, contact. Accented and lower-case first
        // letters and empty fields are mixed on purpose, as these are what a list has to sort and
        // lay out.
        const char *rows[][5] = {
            {"Żółć Design Sp. z o.o.", "biuro@zolc.test", "design, vip", "PLN", "Ola"},
            {"Acme Studio", "hello@acme.test", "agency", "GBP", ""},
            {"Émile Laurent", "emile@laurent.test", "", "EUR", "Émile"},
            {"Northwind Traders", "", "wholesale", "USD", "Anne"},
            {"beta labs", "team@beta.test", "startup", "EUR", ""},
        };
        for (const auto &row : rows) {
            Client c = client(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]));
            c.tags = QString::fromUtf8(row[2]);
            // The result is dereferenced unchecked, so a code put in the table must be one that
            // Currency knows.
            c.currency = *fromRawValue<Currency>(QString::fromLatin1(row[3]));
            c.contact = QString::fromUtf8(row[4]);
            c.address = QStringLiteral("1 Example Street");
            clients.push_back(c);
        }
        std::vector<Service> services;
        // Columns: name, details, category, unit, price, currency code. The first row has a text
        // long enough to need wrapping or cutting, the third no details, the last no category or
        // unit.
        const char *items[][6] = {
            {"Brand workshop", "A half-day workshop on positioning, naming and the visual language of the brand, with "
                               "a written summary and next steps for the team.",
             "Strategy", "day", "1800", "GBP"},
            {"Strona internetowa", "Projekt i wdrożenie strony firmowej.", "Web", "project", "12500", "PLN"},
            {"Hosting", "", "Infrastructure", "month", "49.99", "EUR"},
            {"audit", "Accessibility audit of one product", "", "", "950", "USD"},
        };
        for (const auto &item : items) {
            Service s;
            s.name = QString::fromUtf8(item[0]);
            s.details = QString::fromUtf8(item[1]);
            s.category = QString::fromUtf8(item[2]);
            s.unit = QString::fromUtf8(item[3]);
            s.price = *Decimal::parse(item[4]);
            s.currency = *fromRawValue<Currency>(QString::fromLatin1(item[5]));
            services.push_back(s);
        }
        // Client prices are keyed by the text of the client's id, so this has to follow the
        // filling of `clients` and come before start() stores both lists. The first service,
        // listed at 1800, gets 1500 for the first client and 1650.5 for the second.
        services.front().clientPrices[UuidText::format(clients.front().id)] = *Decimal::parse("1500");
        services.front().clientPrices[UuidText::format(clients.at(1).id)] = *Decimal::parse("1650.5");
        full.start(clients, services);

        for (const Language language : {Language::en, Language::pl}) {
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            for (test::ScreenFixture *fixture : {&empty, &full}) {
                AppModel &model = *fixture->model;
                model.setLanguage(language);
                const QString state = fixture == &empty ? QStringLiteral("empty") : QStringLiteral("full");
                ClientsScreen clientsScreen(model);
                // The screens are not shown; grab() lays out and paints a hidden widget, at the
                // size set here.
                clientsScreen.resize(960, 620);
                QVERIFY(clientsScreen.grab().save(target + QStringLiteral("/Clients-%1-%2.png").arg(state, suffix)));
                ServicesScreen servicesScreen(model);
                servicesScreen.resize(960, 620);
                QVERIFY(
                    servicesScreen.grab().save(target + QStringLiteral("/Services-%1-%2.png").arg(state, suffix)));
            }
            AppModel &model = *full.model;
            // Differs from the stored "Acme Studio" by case alone, so the picture shows how the
            // form treats a name that is already taken.
            Client duplicate = model.newClientTemplate();
            duplicate.name = QStringLiteral("acme studio");
            ClientForm clientForm(model, duplicate);
            QVERIFY(clientForm.grab().save(target + QStringLiteral("/ClientForm-%1.png").arg(suffix)));
            ServiceForm serviceForm(model, model.data().services.front());
            QVERIFY(serviceForm.grab().save(target + QStringLiteral("/ServiceForm-%1.png").arg(suffix)));

            // A client removed (by a restore) while its form is open: the form
            // keeps what the user typed and says what a Save would do.
            test::ScreenFixture removal;
            // A fixture of its own, because the deletion below would otherwise empty `full` before
            // the next language is drawn.
            removal.start({model.data().clients.front()});
            AppModel &removing = *removal.model;
            removing.setLanguage(language);
            ClientForm removedForm(removing, removing.data().clients.front());
            removing.runChange(ChangeKey{ChangeAction::restoreBackup}, nullptr, [](Store &store) {
                AppData data = store.load();
                data.clients.clear();
                store.replaceWithValidatedData(data);
            });
            // The change has to be finished before the notice is checked.
            QVERIFY(test::settle(removing));
            // isVisibleTo() asks whether the label would show if the form did. The form itself is
            // not shown, so isVisible() would be false here.
            QVERIFY(removedForm.noticeLabel()->isVisibleTo(&removedForm));
            QVERIFY(removedForm.grab().save(target + QStringLiteral("/ClientForm-removed-%1.png").arg(suffix)));
        }
    }
};

TAVIX_APP_TEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
