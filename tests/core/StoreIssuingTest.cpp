// Numbering and issuing.
#include "StoreTestSupport.h"

#include "LocalZone.h"
#include "UuidText.h"

#include <limits>
#include <stdexcept>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Issues drafts through a real store and checks the number, the stored document, the reservation
// row, the PDF and the audit event that result, or the refusal. A test changes the state through
// the store's own saving methods or, where those would get in the way, through `tamper`, then
// calls `issue` with a render function that supplies the PDF bytes. Results are read back twice:
// as data through `load()`, and as database content through `raw()`. Refusals go through
// `expectIssueFailsUnchanged`, which compares that content before and after the call.
class StoreIssuingTest : public StoreFixture
{
protected:
    // Changes the fixture's own `business` as well as the stored one, so the settings hold for
    // later calls in the same test. A prefix saved by another store does not reach this member.
    void setBusiness(const QString &prefix, bool yearlyReset)
    {
        business.numberPrefix = prefix;
        business.yearlyReset = yearlyReset;
        store->saveBusiness(business);
    }

    // Sets the stored state directly, as a restore or an older version could have left it.
    void tamper(const std::function<void(AppData &)> &change)
    {
        // Works on the whole state: load it, let the caller change it, write it back as the
        // payload. None of the store's saving methods run, so values they would recompute or
        // refuse stay as set.
        AppData data = store->load();
        change(data);
        RawDatabase database = raw();
        database.setPayload(data.toJson());
    }

    // Each call issues a new document and so uses up a number: two calls in a row never give the
    // same result.
    QString issueNumber(std::optional<InvoiceKind> kind = std::nullopt, int year = 2026)
    {
        return issued(kind, year).number;
    }

    // A failed issue leaves the document, the numbers and the audit trail as they were.
    void expectIssueFailsUnchanged(const QUuid &id, const Store::RenderFunction &renderer,
                                   const std::function<void(const std::function<void()> &)> &expectation)
    {
        const QByteArray before = raw().payload();
        const auto reservations = raw().reservations();
        // The issue is handed over as a function, not run here, because the expectation must call
        // it inside its own error check. The comparisons below then see the state after the
        // failure.
        expectation([&] { store->issue(id, renderer); });
        EXPECT_EQ(raw().payload(), before);
        EXPECT_EQ(raw().reservations(), reservations);
    }
};

TEST_F(StoreIssuingTest, NumbersFollowTheirSeries)
{
    EXPECT_EQ(issueNumber(), QStringLiteral("INV-2026-001"));
    EXPECT_EQ(store->load().sequences.at(QStringLiteral("INV-2026")), 1);
    EXPECT_EQ(issueNumber(), QStringLiteral("INV-2026-002"));
    EXPECT_EQ(issueNumber(InvoiceKind::proforma), QStringLiteral("INV-PF-2026-001"));
    // Naming the invoice kind gives the same series as naming none, and the proforma in between
    // took nothing from it, so 003 follows 002.
    EXPECT_EQ(issueNumber(InvoiceKind::invoice), QStringLiteral("INV-2026-003"));
    EXPECT_EQ(issueNumber(std::nullopt, 2027), QStringLiteral("INV-2027-001"));

    // The white space around the prefix does not reach the number. Without a yearly reset the
    // series is the prefix alone, a new one, so counting starts at 001 although INV-2026 already
    // stands at 3.
    setBusiness(QStringLiteral(" \tINV \n"), false);
    EXPECT_EQ(issueNumber(std::nullopt, 2026), QStringLiteral("INV-001"));
    EXPECT_EQ(issueNumber(std::nullopt, 2027), QStringLiteral("INV-002")); // no yearly reset
    EXPECT_EQ(issueNumber(InvoiceKind::proforma), QStringLiteral("INV-PF-001"));

    const AppData data = store->load();
    // Changing the settings drops no counter: the yearly series keep their last values beside the
    // new ones, ready to continue if the old settings return.
    const std::map<QString, qint64> expected = {{QStringLiteral("INV"), 2},         {QStringLiteral("INV-2026"), 3},
                                                {QStringLiteral("INV-2027"), 1},    {QStringLiteral("INV-PF"), 1},
                                                {QStringLiteral("INV-PF-2026"), 1}};
    EXPECT_EQ(data.sequences, expected);
}

TEST_F(StoreIssuingTest, CounterSkipsNumbersAlreadyTakenAndGrowsPastThreeDigits)
{
    // The counter is 1 after this issue. Once the document is renumbered to 002, the next
    // candidate, 1 + 1 = 2, is taken, so 003 is issued and the counter must be stored as 3, not 2.
    const Invoice first = issued();
    tamper([&](AppData &data) {
        for (Invoice &invoice : data.invoices)
            if (invoice.id == first.id)
                invoice.number = QStringLiteral("INV-2026-002"); // as after a prefix change back and forth
    });
    EXPECT_EQ(issueNumber(), QStringLiteral("INV-2026-003"));
    EXPECT_EQ(store->load().sequences.at(QStringLiteral("INV-2026")), 3);

    // Three digits are a minimum width, not a limit: 999 + 1 gives 1000, unpadded.
    tamper([](AppData &data) { data.sequences[QStringLiteral("INV-2026")] = 999; });
    EXPECT_EQ(issueNumber(), QStringLiteral("INV-2026-1000"));
    // The next number follows the counter, not the highest number in the documents: with the
    // counter at 6, 007 is free and is used although 1000 exists.
    tamper([](AppData &data) { data.sequences[QStringLiteral("INV-2026")] = 6; });
    EXPECT_EQ(issueNumber(), QStringLiteral("INV-2026-007"));
}

TEST_F(StoreIssuingTest, EquivalentPrefixesShareOneSeries)
{
    // "Ré" typed with a precomposed letter, and the same prefix with "e" and a
    // combining accent: one series, never the same visible number twice.
    const QString composed = QString::fromUtf8("R\u00e9");
    const QString decomposed = QString::fromUtf8("Re\u0301");
    const auto number = [](const QString &prefix, int counter) {
        // Pads to three digits, so counter 2 gives "-2026-002". The prefix keeps the spelling
        // passed in, which lets the test tell which spelling a number was issued with.
        return prefix + QStringLiteral("-2026-%1").arg(counter, 3, 10, QLatin1Char('0'));
    };

    setBusiness(composed, true);
    EXPECT_EQ(issueNumber(), number(composed, 1));
    {
        // A second store on the same folder, as a second window or process.
        Store other(folder());
        Business changed = business;
        changed.numberPrefix = decomposed;
        other.saveBusiness(changed);
        const Invoice draft = savedDraft();
        // The number is printed in the prefix's current spelling, but counting goes on from the
        // 001 issued in the other one.
        EXPECT_EQ(other.issue(draft.id, render).number, number(decomposed, 2));
    }
    // Still a single counter, under the composed spelling, although the last number was issued
    // with the decomposed one. A second key here would mean the series had split.
    EXPECT_EQ(store->load().sequences, (std::map<QString, qint64>{{composed + QStringLiteral("-2026"), 2}}));

    // A counter an earlier version kept under both spellings: the higher one counts.
    tamper([&](AppData &state) {
        state.sequences = {{composed + QStringLiteral("-2026"), 2}, {decomposed + QStringLiteral("-2026"), 7}};
    });
    // The stored prefix is still the decomposed one saved by the other store. The counters are 2
    // and 7, so the next number is 7 + 1 = 8.
    EXPECT_EQ(issueNumber(), number(decomposed, 8));

    // Without a counter, the documents' numbers are skipped whatever their spelling.
    setBusiness(composed, true);
    // With no counter the search starts at 1: 001 is taken in composed form and 002 in decomposed
    // form, so 003 is the first free number. The 008 issued above does not push it further.
    tamper([](AppData &state) { state.sequences.clear(); });
    EXPECT_EQ(issueNumber(), number(composed, 3)); // 002 is taken in decomposed form
}

TEST_F(StoreIssuingTest, EquivalentReservedNumberClashes)
{
    struct Case
    {
        const char *name;
        QString prefix;
        QString reserved;
    };
    // In each pair the two spellings differ as strings but are canonically equivalent in Unicode.
    // The Kelvin sign, U+212A, normalizes to the plain letter K, so it shows that more than
    // accents is covered.
    const std::vector<Case> cases = {
        {"decomposed against composed", QString::fromUtf8("Re\u0301"), QString::fromUtf8("R\u00e9-2026-001")},
        {"composed against decomposed", QString::fromUtf8("R\u00e9"), QString::fromUtf8("Re\u0301-2026-001")},
        {"Kelvin sign against K", QStringLiteral("K"), QString::fromUtf8("\u212a-2026-001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row of the previous case has to go, or it could cause the clash in place of this
        // case's own. Failed issues store no counter, so each case tries 001 again.
        raw().exec("DELETE FROM invoice_numbers");
        // The row has a random document id and the unrelated series "old", so the number is all it
        // can clash on.
        raw().exec((QStringLiteral("INSERT INTO invoice_numbers(invoice_id,series,number) VALUES('%1','old','%2')")
                        .arg(UuidText::format(QUuid::createUuid()), c.reserved))
                       .toUtf8()
                       .constData());
        setBusiness(c.prefix, true);
        const Invoice draft = savedDraft();
        expectIssueFailsUnchanged(draft.id, render, [](const std::function<void()> &issue) {
            expectInvalid(issue, QStringLiteral("This invoice number already exists. Change the numbering prefix."));
        });
    }
}

TEST_F(StoreIssuingTest, EmptyPrefixStillNumbers)
{
    // The year and counter parts do not depend on the prefix: with nothing before it, the first
    // hyphen simply starts the number.
    tamper([](AppData &data) { data.business.numberPrefix.clear(); });
    EXPECT_EQ(issueNumber(), QStringLiteral("-2026-001"));
}

TEST_F(StoreIssuingTest, ExhaustedCounterIsRefused)
{
    // The largest signed 64-bit value has no successor, and adding one would overflow. The issue
    // has to be refused before a number is formed, and the counter must stay as it is.
    tamper([](AppData &data) { data.sequences[QStringLiteral("INV-2026")] = std::numeric_limits<qint64>::max(); });
    const Invoice draft = savedDraft();
    expectIssueFailsUnchanged(draft.id, render, [](const std::function<void()> &issue) {
        expectInvalid(issue, QStringLiteral("This numbering series has no numbers left. Change the numbering prefix."));
    });
}

TEST_F(StoreIssuingTest, NumberingYearIsTheLocalYearOfTheIssueDate)
{
    const LocalZone zone("America/New_York");
    Invoice draft = draftFor(client);
    // New York is five hours behind UTC in December, so this moment is 04:30 on 1 January 2027 in
    // UTC. A year taken from UTC would give INV-2027-001.
    draft.issuedAt = localMoment(2026, 12, 31, 23, 30); // already 2027 in UTC
    // Moved along with the issue date, since a due date before the issue date is refused.
    draft.dueDate = draft.issuedAt;
    store->saveDraft(draft);
    EXPECT_EQ(store->issue(draft.id, render).number, QStringLiteral("INV-2026-001"));
}

TEST_F(StoreIssuingTest, IssuedDocumentCarriesSnapshotsTotalsAndPdf)
{
    Invoice draft = draftFor(client);
    draft.issuer = Business(); // stale snapshots are replaced
    draft.customer.name = QStringLiteral("Old name");
    draft.totals.total = 1;
    store->saveDraft(draft);
    const Invoice savedCopy = stored(store->load(), draft.id);

    // Renamed after the draft was saved, so the customer in the issued document can only match if
    // it is copied from the client at issue time.
    Client renamed = client;
    renamed.name = QStringLiteral("Acme Holdings Ltd");
    store->saveClient(renamed);

    Invoice rendered;
    const Invoice result = store->issue(draft.id, [&](const Invoice &invoice) {
        rendered = invoice;
        return fakePdf(invoice);
    });

    const AppData data = store->load();
    EXPECT_EQ(stored(data, draft.id), result);
    // The issued document takes the draft's place; it is not added beside it.
    EXPECT_EQ(data.invoices.size(), 1u);
    EXPECT_EQ(result.state, DocumentState::issued);
    EXPECT_EQ(result.number, QStringLiteral("INV-2026-001"));
    EXPECT_EQ(result.customer, data.clients[0]);
    EXPECT_EQ(result.issuer, data.business);
    EXPECT_EQ(result.businessID, data.business.id);
    EXPECT_EQ(result.totals.total, Decimal(120));
    // The fake PDF contains the document's number, so this also shows that the number was assigned
    // before rendering.
    EXPECT_EQ(result.pdfData, QByteArray("%PDF-1.4 INV-2026-001"));
    EXPECT_GT(result.updatedAt, savedCopy.updatedAt);
    EXPECT_EQ(result.issuedAt, draft.issuedAt);
    EXPECT_EQ(result.dueDate, draft.dueDate);
    EXPECT_EQ(result.createdAt, draft.createdAt);
    EXPECT_EQ(result.ksef, draft.ksef);

    // The render function sees the numbered, issued document before its PDF is set.
    Invoice expectedRendered = result;
    expectedRendered.pdfData.reset();
    EXPECT_EQ(rendered, expectedRendered);

    const AuditEvent &event = data.audit.back();
    EXPECT_EQ(event.action, QStringLiteral("invoice.issued"));
    EXPECT_EQ(event.invoiceID, draft.id);
    EXPECT_EQ(event.detail, result.number);

    const std::vector<std::vector<QString>> reservations = {
        {UuidText::format(draft.id), QStringLiteral("INV-2026"), QStringLiteral("INV-2026-001")}};
    EXPECT_EQ(raw().reservations(), reservations);

    // The copy in "PDFs", owner only.
    const QString copy = store->pdfDirectory() + QLatin1Char('/') + result.filename();
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), *result.pdfData);
    EXPECT_EQ(fileMode(copy), 0600);
}

TEST_F(StoreIssuingTest, ProformaGetsTheDefaultKsefRecord)
{
    Invoice draft = draftFor(client, InvoiceKind::proforma);
    // Both fields are set to values other than the defaults, so a record that was merely carried
    // over from the draft would fail the comparison below.
    draft.ksef.required = true;
    draft.ksef.reference = QStringLiteral("KSEF-1");
    store->saveDraft(draft);
    const Invoice result = store->issue(draft.id, render);
    EXPECT_EQ(result.ksef, KSeFRecord());
    EXPECT_EQ(result.number, QStringLiteral("INV-PF-2026-001"));
    EXPECT_EQ(store->load().audit.back().action, QStringLiteral("proforma.issued"));
    EXPECT_EQ(store->load().audit.back().detail, result.number);
}

TEST_F(StoreIssuingTest, RefusalsInTheirOrder)
{
    Client archived = readyClient(QStringLiteral("Gone Ltd"));
    store->saveClient(archived);
    archived.archived = true;
    store->saveClient(archived);

    struct Case
    {
        const char *name;
        std::function<void(Invoice &)> change;
        QString message;
    };
    const QString activeClient = QStringLiteral("Select an active client.");
    const std::vector<Case> cases = {
        {"no client", [](Invoice &i) { i.clientID.reset(); }, activeClient},
        {"unknown client", [](Invoice &i) { i.clientID = QUuid::createUuid(); }, activeClient},
        {"archived client", [&](Invoice &i) { i.clientID = archived.id; }, activeClient},
        // Totals come before the issue rules, even when the rules are broken too.
        {"invalid line before the rules",
         [](Invoice &i) {
             // The draft breaks two rules at once: quantity 0 makes the totals invalid and the
             // empty title breaks an issue rule. The message expected shows which check answered
             // first.
             i.lines[0].quantity = 0;
             i.lines[1].title.clear();
         },
         QStringLiteral("Invalid quantity, price, discount or tax rate.")},
        {"no lines", [](Invoice &i) { i.lines.clear(); }, QStringLiteral("Add a description to every invoice item.")},
        {"due before issue",
         [](Invoice &i) { i.dueDate = Calendar::startOfDay(i.issuedAt) - 1; },
         QStringLiteral("The due date cannot be before the issue date.")},
        // The store's own check answers before the compliance rules.
        {"required KSeF reference missing",
         [](Invoice &i) { i.ksef.required = true; },
         QStringLiteral("Complete the required external KSeF process and enter its accepted reference before "
                        "issuing this local record.")},
        {"standard tax without registration",
         [](Invoice &i) {
             i.lines[0].tax = TaxTreatment::standard;
             i.lines[0].taxRate = 20;
         },
         QStringLiteral("Configure tax registration before charging tax.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Invoice draft = draftFor(client);
        // Saving would recompute totals and refuse the bad line; store the draft directly.
        c.change(draft);
        // Drafts of earlier cases stay in the store, as failed issues remove nothing. Each issue
        // picks its own draft by id.
        tamper([&](AppData &data) { data.invoices.push_back(draft); });
        expectIssueFailsUnchanged(draft.id, render,
                                  [&](const std::function<void()> &issue) { expectInvalid(issue, c.message); });
    }
}

TEST_F(StoreIssuingTest, ComplianceRulesRunAfterTheStoresChecks)
{
    // Passes every check of the store, fails the compliance rules: the issuer has no contact.
    Business noContact = readyBusiness();
    noContact.id = business.id;
    // The rule accepts an email address or a phone number, and clearing the email is enough here
    // to leave neither.
    noContact.email.clear();
    store->saveBusiness(noContact);
    const Invoice draft = savedDraft();
    expectIssueFailsUnchanged(draft.id, render, [](const std::function<void()> &issue) {
        expectInvalid(issue, QStringLiteral("Enter the issuer's email address or phone number."));
    });
}

TEST_F(StoreIssuingTest, OnlySavedDraftsAreIssued)
{
    const Invoice invoice = issued();
    const QString message = QStringLiteral("Select a saved draft to issue.");
    // An already issued document and an unknown id get the same answer, so issuing twice can
    // neither renumber a document nor replace its PDF.
    for (const QUuid &id : {invoice.id, QUuid::createUuid()})
        expectIssueFailsUnchanged(id, render, [&](const std::function<void()> &issue) { expectInvalid(issue, message); });
}

TEST_F(StoreIssuingTest, FailedRenderUsesUpNoNumber)
{
    // One draft serves all the cases: each failure must leave it a draft that can still be issued,
    // which the last line of the test relies on.
    const Invoice draft = savedDraft();
    struct Case
    {
        const char *name;
        Store::RenderFunction renderer;
        std::function<void(const std::function<void()> &)> expectation;
    };
    const auto refused = [](const std::function<void()> &issue) {
        expectInvalid(issue, QStringLiteral("The invoice PDF could not be generated."));
    };
    // A render function can fail by throwing, and its own error then reaches the caller, or by
    // returning bytes that are no PDF, which the store refuses itself. The check of the leading
    // "%PDF" is case-sensitive, so "%pdf-1.4" is refused too.
    const std::vector<Case> cases = {
        {"render throws", [](const Invoice &) -> QByteArray { throw std::runtime_error("no fonts"); },
         [](const std::function<void()> &issue) {
             try {
                 issue();
                 // Without this line a call that throws nothing would pass unnoticed.
                 ADD_FAILURE() << "no error";
             } catch (const std::runtime_error &error) {
                 EXPECT_STREQ(error.what(), "no fonts"); // passed on unchanged
             }
         }},
        {"PNG bytes", [](const Invoice &) { return QByteArray("\x89PNG\r\n\x1a\n"); }, refused},
        {"empty", [](const Invoice &) { return QByteArray(); }, refused},
        {"lower case", [](const Invoice &) { return QByteArray("%pdf-1.4"); }, refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectIssueFailsUnchanged(draft.id, c.renderer, c.expectation);
    }
    EXPECT_TRUE(raw().reservations().empty());
    EXPECT_EQ(store->issue(draft.id, render).number, QStringLiteral("INV-2026-001"));
}

TEST_F(StoreIssuingTest, ReservedNumberWithoutDocumentClashes)
{
    // No document carries this number, only the reservation does. Numbers found in documents are
    // skipped, but this one is tried and clashes.
    raw().exec("INSERT INTO invoice_numbers(invoice_id,series,number) "
               "VALUES('00000000-0000-0000-0000-000000000001','INV-2026','INV-2026-001')");
    const Invoice draft = savedDraft();
    // The second attempt shows that a failure does not move the counter: it tries 001 again and
    // clashes again. Only another prefix, and so another series, gets past it.
    for (int attempt = 0; attempt < 2; ++attempt)
        expectIssueFailsUnchanged(draft.id, render, [](const std::function<void()> &issue) {
            expectInvalid(issue, QStringLiteral("This invoice number already exists. Change the numbering prefix."));
        });

    setBusiness(QStringLiteral("FV"), true);
    EXPECT_EQ(store->issue(draft.id, render).number, QStringLiteral("FV-2026-001"));
}

TEST_F(StoreIssuingTest, OtherReservationFailuresAreStorageErrors)
{
    // A full disk or a broken database must not read as a numbering clash.
    struct Case
    {
        const char *name;
        const char *trigger;
        QString message;
    };
    // Both triggers make the insert of the reservation fail. In the first, abs() of the smallest
    // 64-bit integer has no result that fits, which SQLite reports as an integer overflow. In the
    // second, RAISE(ABORT) gives a constraint error, the same general class as a duplicate number,
    // so that class alone must not be read as a clash.
    const std::vector<Case> cases = {
        {"runtime error", "CREATE TRIGGER broken BEFORE INSERT ON invoice_numbers BEGIN "
                          "SELECT abs(-9223372036854775807 - 1); END",
         QStringLiteral("Database operation failed: integer overflow")},
        {"other constraint", "CREATE TRIGGER broken BEFORE INSERT ON invoice_numbers BEGIN "
                             "SELECT RAISE(ABORT, 'disk I/O error'); END",
         QStringLiteral("Database operation failed: disk I/O error")},
    };
    const Invoice draft = savedDraft();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        raw().exec(c.trigger);
        expectIssueFailsUnchanged(draft.id, render,
                                  [&](const std::function<void()> &issue) { expectStorage(issue, c.message); });
        // The next case creates a trigger of the same name, and the final issue needs a working
        // insert.
        raw().exec("DROP TRIGGER broken");
    }
    EXPECT_EQ(store->issue(draft.id, render).number, QStringLiteral("INV-2026-001"));
}

TEST_F(StoreIssuingTest, UnwritablePdfFolderDoesNotFailTheIssue)
{
    // Removed while the store is open, so the copy has nowhere to go. The PDF is also kept in the
    // stored document, so the issue loses nothing, and it does not make the folder again.
    QDir(store->pdfDirectory()).removeRecursively();
    const Invoice result = store->issue(savedDraft().id, render);
    EXPECT_EQ(result.number, QStringLiteral("INV-2026-001"));
    EXPECT_EQ(stored(store->load(), result.id), result);
    EXPECT_FALSE(QFileInfo::exists(store->pdfDirectory()));
}

} // namespace
