// Business profile, clients, services and the backup schedule.
#include "StoreTestSupport.h"

#include "UuidText.h"

#include <algorithm>
#include <set>

using namespace tavix;
using namespace tavix::testing;

namespace {

using StoreMasterDataTest = StoreFixture;

// Rows sit in pairs on both sides of a limit: 3650 payment days pass and 3651 fail, a 30-character
// prefix passes and 31 fail, and a logo of 10,000,000 bytes passes while one more byte fails. Each
// row changes a new readyBusiness(), so its values don't depend on the row before it.
TEST_F(StoreMasterDataTest, BusinessLimits)
{
    struct Case
    {
        const char *name;
        qint64 paymentDays;
        QString prefix;
        qsizetype logoBytes; // -1: no logo
        QString message;     // empty: accepted
    };
    const QString terms = QStringLiteral("Check the payment terms and invoice prefix.");
    const QString logo = QStringLiteral("The logo must be smaller than 10 MB.");
    // Sits exactly on the prefix limit. One more character, be it a letter or a leading space,
    // gives 31 and is refused, so the length is taken before any trimming.
    const QString thirty = QString(30, QLatin1Char('A'));
    // Spaces count toward the length but not as content: three spaces are refused like an empty
    // prefix, while " INV " passes. The last row breaks two rules at once, 4000 days and an
    // oversized logo, and expects the message about terms, which fixes the order of the checks.
    const std::vector<Case> cases = {
        {"longest terms and prefix", 3650, thirty, -1, {}},
        {"no payment days", 0, QStringLiteral("INV"), -1, {}},
        {"terms too long", 3651, QStringLiteral("INV"), -1, terms},
        {"negative terms", -1, QStringLiteral("INV"), -1, terms},
        {"prefix too long", 30, thirty + QLatin1Char('A'), -1, terms},
        {"spaces count toward the limit", 30, QLatin1Char(' ') + thirty, -1, terms},
        {"prefix of spaces", 30, QStringLiteral("   "), -1, terms},
        {"empty prefix", 30, QString(), -1, terms},
        {"prefix with spaces inside the limit", 30, QStringLiteral(" INV "), -1, {}},
        {"thirty characters of several code units", 30, QString(30, QChar(0x00E9)) , -1, {}},
        {"largest logo", 30, QStringLiteral("INV"), 10'000'000, {}},
        {"logo one byte too large", 30, QStringLiteral("INV"), 10'000'001, logo},
        {"terms are checked before the logo", 4000, QStringLiteral("INV"), 10'000'001, terms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Business changed = readyBusiness();
        changed.paymentDays = c.paymentDays;
        changed.numberPrefix = c.prefix;
        // A size of -1 leaves logoData as readyBusiness() returned it. Zero would count as a size
        // and set an empty array.
        if (c.logoBytes >= 0)
            changed.logoData = QByteArray(c.logoBytes, 'x');
        if (c.message.isEmpty()) {
            store->saveBusiness(changed);
            // Comparing the whole struct after a reload also catches a field that was changed or
            // dropped on the way through the store.
            EXPECT_EQ(store->load().business, changed);
        } else {
            expectRefusedUnchanged([&] { store->saveBusiness(changed); }, c.message);
        }
    }
}

TEST_F(StoreMasterDataTest, EverySavedBusinessAppendsOneEvent)
{
    // Measured as a difference, so the test does not depend on how many events the fixture has
    // already produced.
    const size_t before = store->load().audit.size();
    Business changed = business;
    changed.numberPrefix = QStringLiteral(" FV ");
    store->saveBusiness(changed);

    const AppData data = store->load();
    EXPECT_EQ(data.business, changed); // stored as typed, spaces included
    ASSERT_EQ(data.audit.size(), before + 1);
    const AuditEvent &event = data.audit.back();
    EXPECT_EQ(event.action, QStringLiteral("business.updated"));
    // A change to the business belongs to no invoice and names no record, unlike "client.saved",
    // whose detail carries the client's id.
    EXPECT_FALSE(event.invoiceID.has_value());
    EXPECT_TRUE(event.detail.isEmpty());
}

// Two clients are stored first as targets for the tax identifier rows: an archived one with GB999
// and an active one with GB123. The fixture's own client, Acme Ltd, is the target for the name and
// address rows.
TEST_F(StoreMasterDataTest, ClientRules)
{
    Client archived = readyClient(QStringLiteral("Old Client"));
    archived.taxID = QStringLiteral("GB999");
    // Archived clients are skipped when looking for duplicates, so "gb999" is accepted below while
    // "gb123" is refused.
    archived.archived = true;
    store->saveClient(archived);
    Client taxed = readyClient(QStringLiteral("Taxed Ltd"));
    taxed.taxID = QStringLiteral("GB123");
    store->saveClient(taxed);

    const QString duplicate = QStringLiteral("A client with this name and address or tax identifier already exists.");
    struct Case
    {
        const char *name;
        std::function<void(Client &)> change;
        QString message; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"blank name", [](Client &c) { c.name = QStringLiteral(" \n\t"); }, QStringLiteral("Enter a client name.")},
        {"terms too long", [](Client &c) { c.paymentDays = 3651; }, QStringLiteral("Check the client's payment terms.")},
        {"negative terms", [](Client &c) { c.paymentDays = -1; }, QStringLiteral("Check the client's payment terms.")},
        {"name is checked before terms",
         [](Client &c) {
             // Both fields are invalid here, and just the name's message is expected, so the name
             // has to be checked first.
             c.name.clear();
             c.paymentDays = -1;
         },
         QStringLiteral("Enter a client name.")},
        {"tax id of an active client in other case", [](Client &c) { c.taxID = QStringLiteral("gb123"); }, duplicate},
        {"tax id of an archived client", [](Client &c) { c.taxID = QStringLiteral("gb999"); }, {}},
        {"same name and address in other case and spacing",
         [](Client &c) {
             // The name matches after trimming and ignoring case: "  acme LTD " equals "Acme Ltd".
             // The address is also compared without regard to case.
             c.name = QStringLiteral("  acme LTD ");
             c.address = c.address.toUpper();
         },
         duplicate},
        {"address with one more full stop",
         [](Client &c) {
             c.name = QStringLiteral("Acme Ltd");
             // Punctuation in the address is significant, so one added full stop makes this a
             // different client despite the equal name.
             c.address += QLatin1Char('.');
         },
         {}},
        {"address with a leading space",
         [](Client &c) {
             c.name = QStringLiteral("Acme Ltd");
             // Unlike the name, the address is not trimmed for the comparison: a single leading
             // space is enough to tell the two clients apart.
             c.address.prepend(QLatin1Char(' '));
         },
         {}},
        {"the new client's own archived flag plays no part",
         [](Client &c) {
             c.name = QStringLiteral("Acme Ltd");
             // The archived exemption works one way. A stored archived client is ignored, but a
             // new client is still compared with the active ones even if it arrives archived.
             c.archived = true;
         },
         duplicate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted candidates stay in the store for the rows that follow. A new row that is meant
        // to pass must therefore differ from them as well, not just from the clients saved at the
        // top.
        Client candidate = readyClient(QStringLiteral("Someone Else"));
        c.change(candidate);
        if (c.message.isEmpty())
            EXPECT_NO_THROW(store->saveClient(candidate));
        else
            expectRefusedUnchanged([&] { store->saveClient(candidate); }, c.message);
    }
}

TEST_F(StoreMasterDataTest, EmptyTaxIdsAndDifferentAddressesDoNotClash)
{
    // A duplicate needs name and address to match together, or the tax identifier alone. Here only
    // the name matches. If two empty tax identifiers counted as equal, a second client without one
    // could not be saved.
    Client sameName = readyClient();
    sameName.address = QStringLiteral("Elsewhere");
    EXPECT_NO_THROW(store->saveClient(sameName));
}

TEST_F(StoreMasterDataTest, ResavingKeepsThePositionAndStampsTheBusiness)
{
    // A second client is added so that position means something: a resave that removed and
    // appended the record would move the first client to index 1.
    store->saveClient(readyClient(QStringLiteral("Second")));
    Client changed = client;
    changed.businessID = QUuid::createUuid(); // whatever it carried before
    changed.notes = QStringLiteral("Prefers e-mail");
    store->saveClient(changed);

    const AppData data = store->load();
    ASSERT_EQ(data.clients.size(), 2u);
    EXPECT_EQ(data.clients[0].id, client.id);
    EXPECT_EQ(data.clients[0].notes, changed.notes);
    // The random businessID set above must be gone: saving overwrites it with the id of the stored
    // business, for new and resaved clients alike.
    EXPECT_EQ(data.clients[0].businessID, data.business.id);
    EXPECT_EQ(data.clients[1].businessID, data.business.id);

    const AuditEvent &event = data.audit.back();
    EXPECT_EQ(event.action, QStringLiteral("client.saved"));
    EXPECT_FALSE(event.invoiceID.has_value());
    EXPECT_EQ(event.detail, UuidText::format(client.id));
    // Pins the letter case of the stored id. The comparison with UuidText::format alone would
    // still pass if that function switched to lower case.
    EXPECT_EQ(event.detail, event.detail.toUpper());
}

TEST_F(StoreMasterDataTest, ImportIsAllOrNothing)
{
    // Comparing the raw payload covers everything stored in it, where a count of clients would
    // miss other changes.
    const QByteArray before = raw().payload();
    // The invalid client goes last, after two valid ones. An import that wrote clients one by one
    // would leave A and B behind.
    Client nameless = readyClient(QString());
    expectInvalid([&] { store->importClients({readyClient(QStringLiteral("A")), readyClient(QStringLiteral("B")), nameless}); },
                  QStringLiteral("Enter a client name."));
    EXPECT_EQ(raw().payload(), before);

    // Later clients of an import are compared with the earlier ones.
    expectInvalid([&] { store->importClients({readyClient(QStringLiteral("Twin")), readyClient(QStringLiteral("Twin"))}); },
                  QStringLiteral("A client with this name and address or tax identifier already exists."));
    EXPECT_EQ(raw().payload(), before);

    store->importClients({readyClient(QStringLiteral("A")), readyClient(QStringLiteral("B"))});
    const AppData data = store->load();
    // The fixture's client comes first, then A and B in import order.
    ASSERT_EQ(data.clients.size(), 3u);
    EXPECT_EQ(data.clients[2].name, QStringLiteral("B"));
    // Guards the index below: size() is unsigned, so size() - 2 would wrap around with fewer than
    // two events.
    ASSERT_GE(data.audit.size(), 2u);
    // An import logs one event per client, in the same order: the last event but one names A and
    // the last names B.
    EXPECT_EQ(data.audit[data.audit.size() - 2].detail, UuidText::format(data.clients[1].id));
    EXPECT_EQ(data.audit.back().detail, UuidText::format(data.clients[2].id));
}

// Each imported client is checked against the stored clients as already altered by the earlier
// entries of the same import, not against the state before the import began. That both frees names
// and creates new clashes.
TEST_F(StoreMasterDataTest, ImportChecksEachClientAgainstTheStateSoFar)
{
    // The fixture's client: "Acme Ltd" at "2 Market Square\nLeeds".
    const QString duplicate = QStringLiteral("A client with this name and address or tax identifier already exists.");
    // Copies the fixture's client with its id, so importing the result updates that client,
    // whereas readyClient() gives a new one with the same name and address.
    const auto changed = [&](const std::function<void(Client &)> &change) {
        Client copy = client;
        change(copy);
        return copy;
    };
    // Holds é as the single code point U+00E9. The row that uses it pairs it with "CAFE" plus the
    // combining accent U+0301, so names must be normalized as well as case-folded before they are
    // compared.
    Client composed = readyClient(QString::fromUtf8("Caf\u00e9"));
    composed.taxID = QStringLiteral("PL1234563218");
    struct Case
    {
        const char *name;
        std::vector<Client> import;
        QString message; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"a renamed client frees its old name",
         {changed([](Client &c) { c.name = QStringLiteral("Renamed"); }), readyClient()}, {}},
        {"an archived client frees its name", {changed([](Client &c) { c.archived = true; }), readyClient()}, {}},
        {"the same client twice", {client, changed([](Client &c) { c.notes = QStringLiteral("again"); })}, {}},
        {"a renamed client clashes under its new name",
         {changed([](Client &c) { c.name = QStringLiteral("Taken"); }), readyClient(QStringLiteral("taken"))},
         duplicate},
        {"composed and decomposed names",
         {composed, readyClient(QString::fromUtf8("CAFE\u0301"))}, duplicate},
        {"tax identifier of an earlier client in other case",
         {composed, changed([&](Client &c) {
              // With a new id and another name, this client shares just the tax identifier with
              // the earlier one, in lower case, so nothing else can cause the refusal.
              c.id = QUuid::createUuid();
              c.name = QStringLiteral("Other");
              c.taxID = composed.taxID.toLower();
          })},
         duplicate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = raw().payload();
        if (c.message.isEmpty()) {
            ASSERT_NO_THROW(store->importClients(c.import));
            const AppData data = store->load();
            // Works out the expected number of clients. The set starts with the stored client and
            // merges repeated ids: "the same client twice" gives 1, while renaming the client and
            // adding a new one gives 2.
            std::set<QUuid> ids = {client.id};
            for (const Client &imported : c.import)
                ids.insert(imported.id);
            EXPECT_EQ(data.clients.size(), ids.size());
            // Every imported id must be stored exactly once, so a repeated id replaces the earlier
            // copy instead of adding another.
            for (const Client &imported : c.import)
                EXPECT_EQ(std::count_if(data.clients.begin(), data.clients.end(),
                                        [&](const Client &s) { return s.id == imported.id; }),
                          1);
            // Puts the store back as it was, so the next row again starts with just the fixture's
            // client. Without this, names taken by an accepted row would clash in later ones.
            raw().setPayload(before);
        } else {
            expectRefusedUnchanged([&] { store->importClients(c.import); }, c.message);
        }
    }
}

// Both upper limits are inclusive: a price of 1,000,000,000 passes and 1,000,000,000.01 fails, and
// a rate of 100 passes while 100.5 fails. Prices in clientPrices are also checked for negative
// values and NaN, and every refusal gives the same message.
TEST_F(StoreMasterDataTest, ServiceLimits)
{
    const QString message = QStringLiteral("Enter a service name and valid price and tax rate.");
    struct Case
    {
        const char *name;
        std::function<void(Service &)> change;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"free", [](Service &s) { s.price = 0; }, true},
        {"highest price", [](Service &s) { s.price = Decimal(1'000'000'000LL); }, true},
        {"rate 0 and 100", [](Service &s) { s.taxRate = 100; }, true},
        {"blank name", [](Service &s) { s.name = QStringLiteral("  "); }, false},
        {"negative price", [](Service &s) { s.price = -1; }, false},
        {"price too high", [](Service &s) { s.price = *Decimal::parse("1000000000.01"); }, false},
        {"not a number", [](Service &s) { s.price = Decimal::nan(); }, false},
        {"rate above 100", [](Service &s) { s.taxRate = *Decimal::parse("100.5"); }, false},
        {"negative rate", [](Service &s) { s.taxRate = -1; }, false},
        {"negative client price", [](Service &s) { s.clientPrices[QStringLiteral("X")] = -1; }, false},
        {"client price not a number", [](Service &s) { s.clientPrices[QStringLiteral("X")] = Decimal::nan(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        service.name = QStringLiteral("Consulting");
        service.price = 80;
        c.change(service);
        const size_t events = store->load().audit.size();
        if (c.accepted) {
            store->saveService(service);
            const AppData data = store->load();
            // Each row builds a new Service, which is appended, so the one just saved is at the
            // back.
            EXPECT_EQ(data.services.back(), service);
            EXPECT_EQ(data.audit.size(), events); // no audit event
        } else {
            expectRefusedUnchanged([&] { store->saveService(service); }, message);
        }
    }
}

TEST_F(StoreMasterDataTest, ResavedServiceReplacesItsFirstCopy)
{
    Service service;
    service.name = QStringLiteral("Consulting");
    store->saveService(service);
    Service other;
    other.name = QStringLiteral("Other");
    store->saveService(other);
    // The id is unchanged, so this save must update the record at index 0, although Other was
    // stored after it.
    service.price = 95;
    store->saveService(service);

    const AppData data = store->load();
    ASSERT_EQ(data.services.size(), 2u);
    EXPECT_EQ(data.services[0], service);
}

TEST_F(StoreMasterDataTest, BackupSchedule)
{
    BackupSchedule schedule;
    schedule.enabled = true;
    schedule.folder = QStringLiteral("/backups");
    schedule.intervalHours = 12;
    // The fractional part has to survive storage, since the reloaded schedule is compared for
    // equality.
    schedule.lastSuccess = 800'000'000.5;
    const size_t events = store->load().audit.size();
    store->saveBackupSchedule(schedule);
    EXPECT_EQ(store->load().backupSchedule, schedule);
    EXPECT_EQ(store->load().audit.size(), events);

    BackupSchedule noFolder = schedule;
    // enabled is still true in this copy, and a relative path is refused just like a missing
    // folder in the next test.
    noFolder.folder = QStringLiteral("relative");
    expectRefusedUnchanged([&] { store->saveBackupSchedule(noFolder); },
                           QStringLiteral("Choose an automatic backup folder."));
}

// The backups screen's save: the user's settings, and the time of the last
// automatic backup as stored, whatever the edited copy carries.
TEST_F(StoreMasterDataTest, EditedBackupScheduleKeepsTheStoredLastSuccess)
{
    struct Case
    {
        const char *name;
        std::optional<Timestamp> stored;
        std::optional<Timestamp> edited;
    };
    const Case cases[] = {
        {"a backup recorded after the copy was taken", 800'000'000.5, std::nullopt},
        {"an older time in the copy", 800'000'000.5, 700'000'000.0},
        {"no backup yet", std::nullopt, 700'000'000.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackupSchedule before;
        before.lastSuccess = c.stored;
        // saveBackupSchedule stores lastSuccess as given, which makes it the way to plant the
        // stored time for each row. saveEditedBackupSchedule below must not replace that time.
        store->saveBackupSchedule(before);
        const size_t events = store->load().audit.size();

        BackupSchedule edited;
        edited.enabled = true;
        edited.folder = QStringLiteral("/backups");
        edited.intervalHours = 12;
        edited.retentionCount = 3;
        edited.lastSuccess = c.edited;
        store->saveEditedBackupSchedule(edited);

        BackupSchedule expected = edited;
        // Everything comes from the edited copy except this field. In the last row the copy
        // carries 700,000,000 but nothing was stored, so the result must still have no time.
        expected.lastSuccess = c.stored;
        EXPECT_EQ(store->load().backupSchedule, expected);
        EXPECT_EQ(store->load().audit.size(), events);
    }

    BackupSchedule noFolder;
    noFolder.enabled = true;
    expectRefusedUnchanged([&] { store->saveEditedBackupSchedule(noFolder); },
                           QStringLiteral("Choose an automatic backup folder."));
}

} // namespace
