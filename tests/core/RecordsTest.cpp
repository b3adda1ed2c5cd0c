/*
 * Checks the record types by building them with their defaults, changing a few members and
 * comparing the result with literal values. Defaults are read back through the JSON encoder, so
 * those tests also fix the member names and the text written for enumerations. Other tests cover
 * equality, the values an invoice derives from its own members, and the rules for a backup
 * schedule. Tests with many inputs hold them in a table of named cases and run the same assertions
 * on each row. Nothing is shared between tests, since each builds its own records.
 */
#include "AppData.h"
#include "AutomaticBackup.h"
#include "Json.h"
#include "RecordJson.h"
#include "Service.h"
#include "TavError.h"
#include "UuidText.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavix;

namespace {

// Member names of a record's JSON object, in the order written.
QStringList memberNames(const QByteArray &json)
{
    // Text that does not parse gives a null document, whose object is empty, so a broken encoding
    // shows up as a count of 0.
    return QJsonDocument::fromJson(json).object().keys();
}

template<class R>
qsizetype memberCount(const R &record)
{
    return memberNames(Json::encode(record)).size();
}

} // namespace

// A member added to or removed from a record changes its number here. An optional member without a
// value must be left out completely: writing it as null would raise the count by one.
TEST(Records, DefaultsWriteTheirMemberCounts)
{
    EXPECT_EQ(memberCount(Business()), 25); // no logoData
    EXPECT_EQ(memberCount(BankAccount()), 12);
    EXPECT_EQ(memberCount(Client()), 15); // no businessID
    EXPECT_EQ(memberCount(Service()), 11);
    EXPECT_EQ(memberCount(InvoiceLine()), 10); // no serviceID
    EXPECT_EQ(memberCount(Totals()), 4);
    EXPECT_EQ(memberCount(KSeFRecord()), 6); // no acceptedAt
    EXPECT_EQ(memberCount(Invoice()), 24);   // the ten optional members left out
    EXPECT_EQ(memberCount(Payment()), 6);
    EXPECT_EQ(memberCount(AuditEvent::make(std::nullopt, "business.updated", "")), 4);
    EXPECT_EQ(memberCount(BackupSchedule()), 4);
    EXPECT_EQ(memberCount(AppData()), 9);
}

TEST(Records, DefaultBusinessValues)
{
    // Reading through JSON checks the stored form as well as the default. QJsonValue's conversions
    // fall back to 0, false or an empty string when a key is missing or has another type, so a
    // renamed "paymentDays" would read as 0 and fail against 30.
    const QJsonObject o = QJsonDocument::fromJson(Json::encode(Business())).object();
    EXPECT_EQ(o["country"].toString(), "GB");
    EXPECT_EQ(o["paymentDays"].toInt(), 30);
    EXPECT_EQ(o["numberPrefix"].toString(), "INV");
    EXPECT_EQ(o["yearlyReset"].toBool(), true);
    EXPECT_EQ(o["invoiceLanguage"].toString(), "en");
    EXPECT_EQ(o["logoWidth"].toDouble(), 100.0);
    EXPECT_EQ(o["logoPlacement"].toString(), "right");
    EXPECT_EQ(o["accentHex"].toString(), "F55205");
    EXPECT_EQ(o["paperSize"].toString(), "A4");
    EXPECT_EQ(o["rounding"].toString(), "plain");
    EXPECT_EQ(o["setupComplete"].toBool(), false);
    EXPECT_TRUE(o["banks"].isArray());
}

TEST(Records, NewRecordsDifferOnlyByIdentity)
{
    // Each construction draws its own id, which is why two new records are unequal until the id is
    // copied. Any other default that varied between constructions would break the second
    // comparison.
    Business a, b;
    EXPECT_NE(a, b);
    b.id = a.id;
    EXPECT_EQ(a, b);

    BankAccount x, y;
    EXPECT_NE(x, y);
    y.id = x.id;
    EXPECT_EQ(x, y);
}

TEST(Records, EqualityUsesCanonicalTextAndDecimalValue)
{
    Client a;
    // Copying keeps the id the same on both sides, so the spelling of the name is the only
    // difference left to compare.
    Client b = a;
    a.name = QString::fromUtf8("Caf\u00e9");  // precomposed
    b.name = QString::fromUtf8("Cafe\u0301"); // decomposed
    EXPECT_EQ(a, b);

    Service s;
    Service t = s;
    const QString key = UuidText::format(a.id);
    // The prices are equal by value: 2.5 and 2.50 differ only in a trailing zero.
    s.clientPrices[key] = *Decimal::parse("2.5");
    t.clientPrices[key] = *Decimal::parse("2.50");
    EXPECT_EQ(s, t);
    // b was copied from a and has the same id, so the appended "X" is what makes this a new key. t
    // then has two entries against one in s.
    t.clientPrices[UuidText::format(b.id) + "X"] = 1;
    EXPECT_NE(s, t);
}

TEST(Records, MapKeysCompareUnderCanonicalEquivalence)
{
    const QString composed = QString::fromUtf8("R\u00e9-2026");
    const QString decomposed = QString::fromUtf8("Re\u0301-2026");
    const QString other = QStringLiteral("INV-2026");
    struct Case
    {
        const char *name;
        std::map<QString, qint64> left;
        std::map<QString, qint64> right;
        bool equal;
    };
    // std::map orders QString keys by their code units, so the composed and decomposed spellings
    // can both be keys of one map. The last row uses this: both sides have two entries, so their
    // sizes agree, but only one entry on the left has a partner on the right.
    const std::vector<Case> cases = {
        {"same spelling", {{composed, 3}}, {{composed, 3}}, true},
        {"composed and decomposed key", {{composed, 3}, {other, 1}}, {{decomposed, 3}, {other, 1}}, true},
        {"equivalent key, other counter", {{composed, 3}}, {{decomposed, 4}}, false},
        {"equivalent key against another key", {{composed, 3}}, {{other, 3}}, false},
        {"one entry more", {{composed, 3}}, {{decomposed, 3}, {other, 1}}, false},
        {"both spellings against one", {{composed, 3}, {decomposed, 3}}, {{composed, 3}, {other, 3}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppData a, b;
        // A default AppData gets a business with a new id, which would make every case unequal
        // whatever its sequences hold.
        b.business.id = a.business.id;
        a.sequences = c.left;
        b.sequences = c.right;
        EXPECT_EQ(a == b, c.equal);
        // Compared in both directions, because a check that only looked up the left side's keys in
        // the right could miss an extra entry on the right.
        EXPECT_EQ(b == a, c.equal);
    }

    Service s;
    Service t = s;
    s.clientPrices[QString::fromUtf8("\u00c5")] = *Decimal::parse("2.5");
    t.clientPrices[QString::fromUtf8("A\u030a")] = *Decimal::parse("2.50");
    EXPECT_EQ(s, t);
}

TEST(Records, BankOrderMatters)
{
    Business a;
    BankAccount first, second;
    a.banks = {first, second};
    // b starts as a copy, so the business and both accounts keep their ids and the order of the
    // list is the only difference.
    Business b = a;
    b.banks = {second, first};
    EXPECT_NE(a, b);
}

TEST(Records, DisplayDetails)
{
    struct Case {
        const char *name;
        BankAccount account;
        QString expected;
    };
    BankAccount ibanOnly;
    ibanOnly.iban = "GB33BUKB20201555555555";
    BankAccount bankAndBic;
    bankAndBic.bankName = "Barclays";
    bankAndBic.bic = "BUKBGB22";
    BankAccount spacesHolder;
    spacesHolder.holder = "  ";
    // Empty members give no line at all, and lines are joined by a newline with none at the end.
    // The holder is tested for being empty without trimming: two spaces still count, giving the
    // label, its space and the two spaces.
    const Case cases[] = {
        {"empty", BankAccount(), ""},
        {"iban only", ibanOnly, "IBAN: GB33BUKB20201555555555"},
        {"bank and bic", bankAndBic, "Bank: Barclays\nSWIFT/BIC: BUKBGB22"},
        {"holder of spaces", spacesHolder, "Account name:   "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.account.displayDetails(), c.expected) << c.name;
}

TEST(Records, LineFromService)
{
    Service service;
    service.name = "Design";
    service.details = "";
    service.category = "Studio";
    service.unit = "hour";
    service.price = 80;
    service.tax = TaxTreatment::standard;
    service.taxRate = 23;
    const QUuid client = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    service.clientPrices[UuidText::format(client)] = 0; // a zero client price still wins
    service.clientPrices[UuidText::format(other).toLower()] = 5; // never matches

    const InvoiceLine agreed = InvoiceLine::fromService(service, client);
    EXPECT_EQ(agreed.unitPrice, Decimal(0));
    EXPECT_EQ(agreed.serviceID, service.id);
    EXPECT_EQ(agreed.title, "Design");
    EXPECT_EQ(agreed.unit, "hour");
    EXPECT_EQ(agreed.category, "Studio");
    EXPECT_EQ(agreed.quantity, Decimal(1));
    EXPECT_EQ(agreed.tax, TaxTreatment::standard);
    EXPECT_EQ(agreed.taxRate, Decimal(23));

    EXPECT_EQ(InvoiceLine::fromService(service, std::nullopt).unitPrice, Decimal(80));
    // This client's price of 5 is stored under a lower-case key. The lookup compares the exact
    // text, misses it and falls back to the service's own price of 80.
    EXPECT_EQ(InvoiceLine::fromService(service, other).unitPrice, Decimal(80));
    // Each call makes a line with a new id, so the same service can appear on an invoice more than
    // once.
    EXPECT_NE(InvoiceLine::fromService(service, client).id, agreed.id);
}

TEST(Records, NewInvoiceDefaults)
{
    const Invoice invoice;
    EXPECT_EQ(invoice.state, DocumentState::draft);
    EXPECT_FALSE(invoice.kind);
    EXPECT_TRUE(invoice.number.isEmpty());
    EXPECT_FALSE(invoice.pdfData);
    EXPECT_EQ(invoice.currency, Currency::GBP);
    EXPECT_EQ(invoice.language, Language::en);
    // These dates must come from a single reading of the clock. Separate readings could differ and
    // make the comparisons fail now and then.
    EXPECT_EQ(invoice.issuedAt, invoice.createdAt);
    EXPECT_EQ(invoice.serviceDate, invoice.createdAt);
    EXPECT_EQ(invoice.updatedAt, invoice.createdAt);
    EXPECT_EQ(invoice.dueDate, Calendar::addDays(invoice.createdAt, 30));
    EXPECT_EQ(invoice.totals, Totals());
}

TEST(Records, DocumentTypeAndAccountingFlag)
{
    struct Case {
        std::optional<InvoiceKind> kind;
        bool isCredit;
        DocumentState state;
        const char *type;
        bool accounting;
    };
    // The pro forma kind outranks the credit flag, as the first row shows, and an absent kind acts
    // as an ordinary invoice. The accounting flag needs both a kind other than pro forma and a
    // state of issued, sent or corrected.
    const Case cases[] = {
        {InvoiceKind::proforma, true, DocumentState::issued, "Pro forma", false},
        {InvoiceKind::proforma, false, DocumentState::sent, "Pro forma", false},
        {std::nullopt, true, DocumentState::issued, "Credit note", true},
        {InvoiceKind::invoice, false, DocumentState::issued, "Invoice", true},
        {std::nullopt, false, DocumentState::sent, "Invoice", true},
        {std::nullopt, false, DocumentState::corrected, "Invoice", true},
        {std::nullopt, false, DocumentState::draft, "Invoice", false},
        {InvoiceKind::invoice, false, DocumentState::cancelled, "Invoice", false},
    };
    for (const Case &c : cases) {
        Invoice invoice;
        invoice.kind = c.kind;
        invoice.isCredit = c.isCredit;
        invoice.state = c.state;
        EXPECT_EQ(invoice.documentType(), c.type);
        EXPECT_EQ(invoice.isAccountingDocument(), c.accounting) << c.type << int(c.state);
    }
}

TEST(Records, Filename)
{
    struct Case {
        QString number;
        QString customer;
        QString expected;
    };
    // Letters, digits, spaces and hyphens stay, while a full stop, slash or emoji becomes an
    // underscore. Replacement goes by visible character: the flag is two code points and four
    // UTF-16 units but gives one underscore. Different numbers can share a name, as "A/1" and
    // "A_1" do.
    const Case cases[] = {
        {"", "", "Draft_.pdf"},
        {"INV-7", "Acme Ltd.", "INV-7_Acme Ltd_.pdf"},
        {"FV/1", QString::fromUtf8("Łódź Sp. z o.o."), QString::fromUtf8("FV_1_Łódź Sp_ z o_o_.pdf")},
        {"A/1", "X", "A_1_X.pdf"},
        {"A_1", "X", "A_1_X.pdf"},
        {"INV-1", QString::fromUtf8("Emoji \U0001F600 Co"), "INV-1_Emoji _ Co.pdf"},
        {"INV-1", QString::fromUtf8("Flag \U0001F1F5\U0001F1F1"), "INV-1_Flag _.pdf"},
        {"INV-1", QString::fromUtf8("\u00bd share"), QString::fromUtf8("INV-1_\u00bd share.pdf")},
    };
    for (const Case &c : cases) {
        Invoice invoice;
        invoice.number = c.number;
        invoice.customer.name = c.customer;
        EXPECT_EQ(invoice.filename(), c.expected) << c.customer.toStdString();
    }
}

TEST(Records, FilenameIsCutByCharactersAndBytes)
{
    Invoice invoice;
    invoice.number = "INV-1";
    // "e" with a combining acute accent is one character and is never split.
    invoice.customer.name = QString::fromUtf8("e\u0301").repeated(200);
    const QString name = invoice.filename();
    EXPECT_TRUE(name.endsWith(".pdf"));
    const QString stem = name.chopped(4);
    // The 4 is ".pdf". That leaves 251 bytes for the stem, of which "INV-1_" takes 6. Each
    // accented letter takes 3, so at most 81 fit and the byte limit applies long before 160
    // characters.
    EXPECT_LE(stem.toUtf8().size() + 4, 255);
    EXPECT_TRUE(stem.endsWith(QString::fromUtf8("e\u0301")));
    // Plain letters fit 160 characters within 255 bytes.
    invoice.customer.name = QString("a").repeated(300);
    // "INV-1_" and 300 letters make 306 characters, cut to 160, and the extension brings the name
    // to 164.
    EXPECT_EQ(invoice.filename().size(), 164);
}

TEST(AutomaticBackupValidate, Rules)
{
    const QString interval = "Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies.";
    const QString folder = "Choose an automatic backup folder.";
    struct Case {
        bool enabled;
        QString folder;
        qint64 hours;
        qint64 copies;
        QString error; // empty when accepted
    };
    // The ranges are checked even when the schedule is disabled, and before the folder: the
    // enabled row with no folder and 0 hours reports the interval. The folder matters only when
    // enabled and must be absolute as typed, so a leading space makes it invalid.
    const Case cases[] = {
        {false, "", 0, 10, interval},
        {false, "", 8761, 10, interval},
        {false, "", -1, 10, interval},
        {false, "", 24, 0, interval},
        {false, "", 24, 366, interval},
        {true, "", 0, 10, interval},
        {false, "", 8760, 365, ""},
        {false, "relative", 1, 1, ""},
        {true, "", 24, 10, folder},
        {true, "relative/dir", 24, 10, folder},
        {true, " /leading", 24, 10, folder},
        {true, "/", 24, 10, ""},
        {true, "/home/me/Backups", 1, 1, ""},
    };
    for (const Case &c : cases) {
        BackupSchedule schedule;
        schedule.enabled = c.enabled;
        schedule.folder = c.folder;
        schedule.intervalHours = c.hours;
        schedule.retentionCount = c.copies;
        try {
            AutomaticBackup::validate(schedule);
            // Reached only when validate did not throw, so a case that expects an error fails
            // here.
            EXPECT_TRUE(c.error.isEmpty()) << c.folder.toStdString() << c.hours;
        } catch (const TavError &error) {
            EXPECT_EQ(error.kind(), TavError::Kind::Invalid);
            EXPECT_EQ(error.message(), c.error) << c.folder.toStdString() << c.hours;
        }
    }
}
