/*
 * Pins the CSV writer, the reader, the exports and the client import by exact text. Parsed tables
 * are flattened by show() and errors reduced to their message by failure(), so that cases fit into
 * tables of rows. The import tests rest on the reader's rules, because blank records and quoting
 * faults are settled there before a header or row is judged. Round trips then join writer and
 * reader; a field that got the formula guard does not come back as it was. Tests that print dates
 * fix the time zone first, since the days written are local ones.
 */
#include "CSV.h"

#include "LocalZone.h"
#include "TavError.h"
#include "TestDecimal.h"
#include "UuidText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavix;
using tavix::testing::dec;
using tavix::testing::LocalZone;
using tavix::testing::localTime;

namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The message of the invalid error `action` throws, or "no error".
QString failure(const std::function<void()> &action)
{
    // Only TavError is turned into text. Another exception passes through and fails the test that
    // called.
    try {
        action();
        return QStringLiteral("no error");
    } catch (const TavError &error) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a QString. The message is still returned and compared
        // when the kind is wrong.
        EXPECT_EQ(error.kind(), TavError::Kind::Invalid);
        return error.message();
    }
}

QString parseFailure(const QString &text)
{
    return failure([&] { CSV::parse(text); });
}

// Importing parses first, so the reader's quoting faults show up here as well as header and row
// faults.
QString importFailure(const QString &text)
{
    return failure([&] { CSV::importClients(text); });
}

// Writes each record as [a|b]. Nothing is escaped: a record without fields and one with a single
// empty field both show as [], and a bar inside a field would look like a separator.
std::string show(const CSV::Table &table)
{
    std::string out;
    for (const CSV::Record &record : table) {
        out += "[";
        for (qsizetype i = 0; i < record.size(); ++i)
            out += (i ? "|" : "") + record[i].toStdString();
        out += "]";
    }
    return out;
}

// Whole messages are compared, so a change of wording in the code has to be made here too.
const QString invalidQuoting = QStringLiteral("Invalid CSV quoting.");
const QString textAfterQuote = QStringLiteral("Unexpected text after CSV quote.");
const QString unfinished = QStringLiteral("The CSV has an unfinished quoted field.");
const QString uniqueName = QStringLiteral("The client CSV requires a unique name column.");

} // namespace

TEST(CSVEncode, QuotesEveryFieldAndEndsEveryRecord)
{
    // A null string is written as an empty quoted field, and each quote inside a field is doubled.
    EXPECT_EQ(CSV::encode({{QString(), q("say \"hi\"")}}), q("\"\",\"say \"\"hi\"\"\"\r\n"));
    // A table without records still gives one line end. In the next case a record without fields
    // gives a bare line end, with no empty quotes.
    EXPECT_EQ(CSV::encode({}), q("\r\n"));
    EXPECT_EQ(CSV::encode({{}, {q("a")}}), q("\r\n\"a\"\r\n"));
    EXPECT_EQ(CSV::encode({{q("1,5"), q("line\r\nbreak"), q("12")}, {q("x")}}),
              q("\"1,5\",\"line\r\nbreak\",\"12\"\r\n\"x\"\r\n"));
}

TEST(CSVEncode, FormulaGuard)
{
    // A field that begins with =, +, -, @, tab or CR gets an apostrophe in front, unless the whole
    // of it reads as a plain amount. So "-5,25" stays, with a comma or a point as the decimal
    // sign, while "-1e3" and "+48 600 000 000" are guarded.
    const struct
    {
        const char *field;
        const char *written;
    } cases[] = {
        {"-5", "-5"},
        {"-5,25", "-5,25"},
        {"+7", "+7"},
        {"-12.50", "-12.50"},
        {"\t5", "\t5"},   // reads as an amount once trimmed
        {"-5 ", "-5 "},
        {"=2+3", "'=2+3"},
        {"-x", "'-x"},
        {"+48 600 000 000", "'+48 600 000 000"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=", "'="},
        {"-", "'-"},
        {"-1e3", "'-1e3"},
        {"\tcmd", "'\tcmd"},
        {"\r=1", "'\r=1"},
        {"=\u0301x", "'=\u0301x"}, // a combining mark does not hide the sign
        {" =1", " =1"},            // only the very first character is looked at
        {"a=1", "a=1"},
        {"5-3", "5-3"},
        {"", ""},
        {"'=already", "'=already"},
    };
    for (const auto &c : cases) {
        // The table holds the field without its outer quotes, so they and the line end are added
        // here: "=2+3" is expected as "'=2+3" between quotes, then CR LF.
        QString inner = q(c.written);
        inner.replace(q("\""), q("\"\""));
        EXPECT_EQ(CSV::encode({{q(c.field)}}), q("\"") + inner + q("\"\r\n")) << c.field;
    }
}

TEST(CSVParse, ReadsFieldsAndRecords)
{
    // A record whose fields are all empty is dropped when a line end closes it, quoted or not:
    // ",,\r\n" leaves nothing. When the text stops inside such a record it is kept, so "a\r\n,,"
    // gives [a][||]. Short records are kept as they are, since the number of columns is the
    // import's concern.
    const struct
    {
        // Some literals are split, as in "\xCC\x81" "b", because a hex escape runs on through
        // every hex digit after it and would swallow the b.
        const char *text;
        const char *table;
    } cases[] = {
        {"", ""},
        {"a,b\r\nc,d\r\n", "[a|b][c|d]"},
        {"a,b\nc,d", "[a|b][c|d]"},
        {"a,b\rc,d\r", "[a|b][c|d]"},
        {"\xEF\xBB\xBF" "a,b\r\n", "[a|b]"},
        {"\"x, \r\ny \"\"z\"\"\"\r\n", "[x, \r\ny \"z\"]"},
        {"a,\"b\"  \n", "[a|b]"},
        {" a , b ", "[ a | b ]"},
        {"a,,\r\n", "[a||]"},
        {"a\r\n\r\n,,\r\n\n,\r\nb\r\n", "[a][b]"},
        {"a\r\n,,", "[a][||]"},
        {"a\r\n\"\"", "[a][]"},
        {"\"\",\"\"\r\nx", "[x]"},
        {"a,\"\"\"\"", "[a|\"]"},
        {"\"a\"", "[a]"},
        {"x,y,z\r\n1\r\n", "[x|y|z][1]"},
        {"caf\xC3\xA9,\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1", "[caf\xC3\xA9|\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1]"},
        // Quotes, commas and line ends stay structure beside combining and
        // prepended marks, which would join them into one character.
        {"\"\xCC\x81x\",y", "[\xCC\x81x|y]"},
        {"a\xCC\x81,\xCC\x81" "b\r\n\xCC\x81\n", "[a\xCC\x81|\xCC\x81" "b][\xCC\x81]"},
        {"\"x\xD8\x85\",\"y\"", "[x\xD8\x85|y]"},
        {"\xD8\x85,\xD8\x85\r\n", "[\xD8\x85|\xD8\x85]"},
        {"\xEF\xBB\xBF", ""},
        {"a\xEF\xBB\xBF", "[a\xEF\xBB\xBF]"}, // only a leading mark is dropped
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(CSV::parse(q(c.text))), c.table) << c.text;
}

TEST(CSVParse, ByteOrderMarkChangesNothing)
{
    // fromUtf8() itself skips a byte-order mark at the start of its bytes, so the mark is added as
    // a QChar after the conversion to make sure that the parser meets it.
    const QString text = q("name,email\r\n\"Acme, Ltd\",a@acme.example\r\n");
    EXPECT_EQ(CSV::parse(QChar(0xFEFF) + text), CSV::parse(text));
}

TEST(CSVParse, ReaderErrors)
{
    // Three faults are told apart. A quote inside an unquoted field, or a further quote after a
    // closed one, is invalid quoting. Anything else but spaces between the closing quote and the
    // next comma or line end is unexpected text, and a tab or a no-break space counts as such.
    // Text that ends while a quote is open is unfinished, as in "\"a\"\"", where the last two
    // quotes stand for one quote in the field.
    const struct
    {
        const char *text;
        QString message;
    } cases[] = {
        {"ab\"c\"", invalidQuoting},
        {"a\"", invalidQuoting},
        {"\"a\"\"b\" \"c\"", invalidQuoting},
        {"\"a\" \"b\"", invalidQuoting},
        {"\"a\"b", textAfterQuote},
        {"\"a\"\tb", textAfterQuote},
        {"\"a\" x,b", textAfterQuote},
        {"\"a\"\u00A0", textAfterQuote},
        {"\"a\"\xCC\x81", textAfterQuote}, // a mark after the closing quote is text
        {"\"\xCC\x81x,y", unfinished},     // the quote opens the field all the same
        {"\"abc", unfinished},
        {"a,\"b\r\nc\r\n", unfinished},
        {"\"a\"\"", unfinished},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseFailure(q(c.text)), c.message) << c.text;
}

TEST(CSVRoundTrip, WriterAndReaderKeepEveryField)
{
    // Every row has at least one filled field, because the reader drops a closed record that is
    // wholly empty. No field needs the formula guard either: its apostrophe would be read back as
    // part of the text. "-5,25" passes as an amount.
    const CSV::Table table{
        {q("plain"), q("with, comma"), q("with \"quotes\""), q("")},
        {q("line\r\nbreak"), q("lone\nlf"), q("lone\rcr"), q("  spaced  ")},
        {q("Zoë Łukasiewicz"), q("e\u0301"), q("\U0001F1F5\U0001F1F1"), q("x\"")},
        {q("-5,25"), q("12.50"), q("007")},
        {q(""), q("only the second")},
        {q("\"")},
        {q("a"), q(""), q(""), q(""), q(""), q("")},
    };
    EXPECT_EQ(CSV::parse(CSV::encode(table)), table);
}

// Every field the writer is given reads back as it was, also where the text
// around the quotes, commas and line ends would join them into one
// user-perceived character. Each field stands alone, then between others, so
// that one misread field cannot hide behind the end of the text.
TEST(CSVRoundTrip, FieldsThatTouchTheStructure)
{
    // No field is empty or begins with a guarded character, so each must come back exactly. The
    // byte-order marks survive because the writer puts a quote before them, and only a mark at the
    // start of the whole text is dropped.
    const struct
    {
        const char *name;
        QString field;
    } cases[] = {
        {"begins with a combining mark", q("\u0301abc")},
        {"only a combining mark", q("\u0301")},
        {"ends with a combining mark", q("abc\u0301")},
        {"ends with a prepended mark", q("abc\u0605")},
        {"only a prepended mark", q("\u0605")},
        {"begins with a prepended mark", q("\u0605abc")},
        {"prepended mark before a quote", q("\u0605\"x")},
        {"combining mark after a quote", q("x\"\u0301")},
        {"combining mark after a line end", q("a\r\n\u0301b")},
        {"prepended mark before a line end", q("a\u0605\r\nb")},
        {"combining mark after a comma", q("a,\u0301")},
        {"zero-width joiner at both ends", q("\u200D\U0001F469\u200D\U0001F4BB\u200D")},
        {"emoji sequence", q("\U0001F468\u200D\U0001F469\u200D\U0001F467")},
        {"regional indicator halves", q("\U0001F1F5")},
        {"Hangul jamo", q("\u1100\u1161\u11A8")},
        {"byte-order mark", QString(QChar(0xFEFF))},
        {"byte-order mark first", QChar(0xFEFF) + q("x")},
        {"byte-order mark inside", q("a\uFEFFb")},
        {"quotes only", q("\"\"\"")},
        {"ends with CR", q("x\r")},
        {"lone LF", q("\n")},
        {"ends with CR LF", q("x\r\n")},
        {"LF CR", q("\n\r")},
        {"spaces", q("   ")},
        {"separators", q(",,")},
        {"apostrophe first", q("'=1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CSV::Table alone{{c.field}};
        EXPECT_EQ(CSV::parse(CSV::encode(alone)), alone);
        // Puts the field before a copy of itself, before plain text, alone in a record and at the
        // very end, so that it touches a comma, a line end and the end of the text on both sides
        // of its quotes.
        const CSV::Table among{{c.field, c.field, q("after")}, {c.field}, {q("last"), c.field}};
        EXPECT_EQ(CSV::parse(CSV::encode(among)), among);
    }
}

TEST(CSVExport, ClientsWithFixedHeader)
{
    Client client;
    client.name = q("Kowalski sp. z o.o.");
    client.contact = q("Jan Kowalski");
    client.email = q("jan@kowalski.example");
    // A phone number with spaces is not an amount, so its plus sign brings on the guard and the
    // export holds "'+48 600 000 000".
    client.phone = q("+48 600 000 000");
    client.website = q("kowalski.example");
    client.address = q("ul. Prosta 1\n00-001 Warszawa");
    client.country = q("PL");
    client.taxID = q("PL5260001246");
    client.currency = Currency::PLN;
    client.paymentDays = 14;
    client.language = Language::pl;
    client.notes = q("Pays \"on time\"");
    client.tags = q("vip, poland");
    client.archived = true;
    EXPECT_EQ(CSV::clients({client}),
              q("\"name\",\"contact\",\"email\",\"phone\",\"website\",\"address\",\"country\",\"taxID\",\"currency\","
                "\"paymentDays\",\"language\",\"notes\",\"tags\",\"archived\"\r\n"
                "\"Kowalski sp. z o.o.\",\"Jan Kowalski\",\"jan@kowalski.example\",\"'+48 600 000 000\","
                "\"kowalski.example\",\"ul. Prosta 1\n00-001 Warszawa\",\"PL\",\"PL5260001246\",\"PLN\",\"14\","
                "\"pl\",\"Pays \"\"on time\"\"\",\"vip, poland\",\"true\"\r\n"));
    // Without clients the header is still written, so the file can be read back as an empty list.
    EXPECT_EQ(CSV::clients({}), q("\"name\",\"contact\",\"email\",\"phone\",\"website\",\"address\",\"country\","
                                  "\"taxID\",\"currency\",\"paymentDays\",\"language\",\"notes\",\"tags\","
                                  "\"archived\"\r\n"));
}

TEST(CSVExport, ServicesWithFixedHeader)
{
    Service service;
    service.name = q("Design");
    service.details = q("Per day");
    service.category = q("Creative");
    service.unit = q("day");
    // Has more digits than a double can hold, so the price must stay decimal all the way. The
    // closing zero is not kept: .50 is written as .5.
    service.price = dec("12345678901234567890.50");
    service.currency = Currency::EUR;
    service.tax = TaxTreatment::reverseCharge;
    service.taxRate = dec("0");
    // Prices for single clients have no column, and the expected text shows no trace of this one.
    service.clientPrices[q("A")] = dec("1");
    EXPECT_EQ(CSV::services({service}),
              q("\"name\",\"description\",\"category\",\"unit\",\"price\",\"currency\",\"taxTreatment\",\"taxRate\","
                "\"archived\"\r\n"
                "\"Design\",\"Per day\",\"Creative\",\"day\",\"12345678901234567890.5\",\"EUR\",\"reverseCharge\","
                "\"0\",\"false\"\r\n"));
}

TEST(CSVExport, DocumentsWithPaidBalanceAndStatus)
{
    LocalZone zone("Europe/Warsaw");
    // Half past midnight in Warsaw in June is 22:30 of the day before in UTC. The export must give
    // the local day, 2026-06-10.
    Invoice invoice(localTime(2026, 6, 10, 0, 30));
    invoice.state = DocumentState::issued;
    invoice.number = q("INV-2026-001");
    invoice.customer.name = q("Acme");
    // Far ahead, so that the expected status does not hang on the day the test runs.
    invoice.dueDate = localTime(2099, 1, 1);
    // In the order of the columns: subtotal, discount, tax, total. 100 less 10 is 90, and with 18
    // tax that makes 108.
    invoice.totals = {dec("100"), dec("10"), dec("18"), dec("108")};
    invoice.project = q("Website");
    invoice.purchaseOrder = q("PO-7");
    invoice.sourceProformaNumber = q("INV-PF-2026-001");

    Invoice credit(localTime(2026, 6, 11, 23, 59));
    credit.state = DocumentState::issued;
    // A credit note shows a balance of 0 although its total is -108, and its status is "credit"
    // whatever the due date.
    credit.isCredit = true;
    credit.number = q("INV-CR-2026-001");
    credit.customer.name = q("=Acme");
    credit.dueDate = credit.issuedAt;
    credit.totals = {dec("-100"), dec("-10"), dec("-18"), dec("-108")};

    // Has no number, customer or totals, so the row shows empty fields and zeros. Kind and state
    // go to separate columns: "Pro forma" and "draft".
    Invoice draft(localTime(2026, 6, 12, 12));
    draft.kind = InvoiceKind::proforma;
    draft.dueDate = localTime(2026, 6, 26, 12);

    Payment paid;
    // Only this payment is tied to the invoice, so paid is 8 and the balance 108 - 8 = 100. The 50
    // below belongs to none of the three documents and must not be counted.
    paid.invoiceID = invoice.id;
    paid.amount = dec("8");
    Payment elsewhere;
    elsewhere.amount = dec("50");

    EXPECT_EQ(CSV::invoices({invoice, credit, draft}, {paid, elsewhere}),
              q("\"number\",\"client\",\"issueDate\",\"dueDate\",\"currency\",\"subtotal\",\"discount\",\"tax\","
                "\"total\",\"paid\",\"balance\",\"status\",\"project\",\"purchaseOrder\",\"documentType\","
                "\"sourceProforma\"\r\n"
                "\"INV-2026-001\",\"Acme\",\"2026-06-10\",\"2099-01-01\",\"GBP\",\"100\",\"10\",\"18\",\"108\",\"8\","
                "\"100\",\"partiallyPaid\",\"Website\",\"PO-7\",\"Invoice\",\"INV-PF-2026-001\"\r\n"
                "\"INV-CR-2026-001\",\"'=Acme\",\"2026-06-11\",\"2026-06-11\",\"GBP\",\"-100\",\"-10\",\"-18\","
                "\"-108\",\"0\",\"0\",\"credit\",\"\",\"\",\"Credit note\",\"\"\r\n"
                "\"\",\"\",\"2026-06-12\",\"2026-06-26\",\"GBP\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"draft\",\"\","
                "\"\",\"Pro forma\",\"\"\r\n"));
}

TEST(CSVExport, PaymentsNameTheirDocument)
{
    LocalZone zone("Europe/Warsaw");
    Invoice invoice;
    invoice.number = q("INV-001");
    invoice.currency = Currency::PLN;
    // The copy carries the same id along. If the later document won, the row would say INV-999.
    Invoice sameId = invoice; // only the first document with the id is used
    sameId.number = q("INV-999");

    Payment known;
    known.invoiceID = invoice.id;
    known.amount = dec("1234.56");
    known.date = localTime(2026, 1, 1, 0, 15); // still 2025 in UTC
    known.method = q("Bank Transfer");
    known.reference = q("-ref");
    Payment orphan;
    // No document has this id. The id itself is then written in the invoice column, in capitals
    // and without braces, and the currency stays empty because it is taken from the document.
    orphan.invoiceID = QUuid(q("{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"));
    orphan.amount = dec("-5");
    orphan.date = localTime(2026, 2, 28, 23, 59);
    orphan.method = q("Cash");

    EXPECT_EQ(CSV::payments({known, orphan}, {invoice, sameId}),
              q("\"invoice\",\"date\",\"amount\",\"currency\",\"method\",\"reference\"\r\n"
                "\"INV-001\",\"2026-01-01\",\"1234.56\",\"PLN\",\"Bank Transfer\",\"'-ref\"\r\n"
                "\"0A1B2C3D-4E5F-6789-ABCD-EF0123456789\",\"2026-02-28\",\"-5\",\"\",\"Cash\",\"\"\r\n"));
}

TEST(CSVImport, EmptyOrHeaderOnlyGivesNoClients)
{
    // Text without a record is not an error, though it has no name column either. Blank lines
    // count as no record, so the second case is the same as the first.
    EXPECT_TRUE(CSV::importClients(QString()).empty());
    EXPECT_TRUE(CSV::importClients(q("\r\n\r\n")).empty());
    EXPECT_TRUE(CSV::importClients(q("name,email\r\n")).empty());
}

TEST(CSVImport, HeaderRules)
{
    // Header names are compared trimmed and without regard to case, so " Name " is the name
    // column. That also makes "email" and "EMAIL" the same column, and a repeat of any known name
    // is refused with the message about the name column.
    const struct
    {
        const char *text;
        QString message;
    } cases[] = {
        {" Name ,\tEMAIL\r\nAcme,a@acme.example\r\n", QStringLiteral("no error")},
        {"NAME\r\nAcme\r\n", QStringLiteral("no error")},
        {"email,phone\r\na@b.example,1\r\n", uniqueName},
        {"nothing,here\r\n", uniqueName},
        {"name,email,EMAIL\r\nAcme,a,b\r\n", uniqueName},
        {"name, name\r\nAcme,Acme\r\n", uniqueName},
        {"names\r\nAcme\r\n", uniqueName},
    };
    for (const auto &c : cases)
        EXPECT_EQ(importFailure(q(c.text)), c.message) << c.text;
}

TEST(CSVImport, RowErrorsNameTheRecord)
{
    // Rows are counted by record, with the header as row 1. In the case with blank lines Beta
    // stands on the sixth line of text but is row 3. Values are not trimmed: " EUR", "en " and "30
    // " are refused, although "gbp" in small letters passes. Payment days must be ASCII digits
    // with an optional sign, from 0 to 3650.
    const struct
    {
        const char *text;
        QString message;
    } cases[] = {
        {"name,email\r\nAcme\r\n", q("CSV row 2 has an incorrect number of columns.")},
        {"name,email\r\nAcme,a,extra\r\n", q("CSV row 2 has an incorrect number of columns.")},
        // Blank lines are not counted; a record over several lines counts once.
        {"name,email\r\n\r\n\"Acme\r\nLtd\",a\r\n\r\nBeta\r\n", q("CSV row 3 has an incorrect number of columns.")},
        {"name,currency\r\nAcme,gbp\r\nBeta,CHF\r\n", q("Unsupported currency in CSV row 3.")},
        {"name,currency\r\nAcme, EUR\r\n", q("Unsupported currency in CSV row 2.")},
        {"name,language\r\nAcme,de\r\n", q("Unsupported language in CSV row 2.")},
        {"name,language\r\nAcme,en \r\n", q("Unsupported language in CSV row 2.")},
        {"name,paymentDays\r\nAcme,3651\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,-1\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,30.5\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,30 \r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,+\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,99999999999999999999999\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,paymentDays\r\nAcme,\xD9\xA3\r\n", q("Invalid payment terms in CSV row 2.")},
        {"name,email\r\n  ,a@b.example\r\n", q("A client name is missing in CSV row 2.")},
        {"email,name\r\na@b.example,\r\n", q("A client name is missing in CSV row 2.")},
        // The first fault of the record wins, in the order of the checks.
        {"name,currency\r\n,XYZ\r\n", q("Unsupported currency in CSV row 2.")},
        {"name,currency,language,paymentDays\r\nAcme,GBP,xx,-5\r\n", q("Unsupported language in CSV row 2.")},
        {"name\r\n\"Acme\" x\r\n", textAfterQuote},
        {"name\r\n\"Acme\r\n", unfinished},
        // A quoting fault anywhere counts before any header or row fault.
        {"name,currency\r\nAcme,XYZ\r\nBeta,\"GBP\r\n", unfinished},
        {"nothing,here\r\nx,\"y\" z\r\n", textAfterQuote},
    };
    for (const auto &c : cases)
        EXPECT_EQ(importFailure(q(c.text)), c.message) << c.text;
}

TEST(CSVImport, ValuesAndDefaults)
{
    // An unknown column such as "ignored" is passed over, and "taxid" still finds the tax number
    // because header names ignore case.
    const std::vector<Client> clients = CSV::importClients(
        q("name,currency,language,paymentDays,archived,country,taxid,ignored\r\n"
          " Acme ,eur,PL,0,TRUE,,PL123,x\r\n"
          "Beta,,,,yes,de,,y\r\n"
          "Gamma,Usd,En,3650,True,US,,z\r\n"
          "Delta,,,+07,false,PL,,\r\n"
          "Eps,,,-0,,GB,,\r\n"));
    // Fatal, since the lines below index the vector and would read past its end if a row were
    // lost.
    ASSERT_EQ(clients.size(), 5u);

    const Client &acme = clients[0];
    EXPECT_EQ(acme.name, q(" Acme ")); // kept as written
    EXPECT_EQ(acme.currency, Currency::EUR);
    EXPECT_EQ(acme.language, Language::pl);
    EXPECT_EQ(acme.paymentDays, 0);
    EXPECT_TRUE(acme.archived);
    // The country cell is empty, so the default applies. Empty currency, language and payment days
    // likewise give GBP, en and 30 for the next client.
    EXPECT_EQ(acme.country, q("GB"));
    EXPECT_EQ(acme.taxID, q("PL123"));
    EXPECT_FALSE(acme.businessID);

    const Client &beta = clients[1];
    EXPECT_EQ(beta.currency, Currency::GBP);
    EXPECT_EQ(beta.language, Language::en);
    EXPECT_EQ(beta.paymentDays, 30);
    // Only the word true, in any case, sets the flag. "yes" is no error but counts as false, as an
    // empty cell does.
    EXPECT_FALSE(beta.archived);
    EXPECT_EQ(beta.country, q("de")); // not validated here

    EXPECT_EQ(clients[2].currency, Currency::USD);
    EXPECT_EQ(clients[2].language, Language::en);
    EXPECT_EQ(clients[2].paymentDays, 3650);
    EXPECT_TRUE(clients[2].archived);
    // A sign and a leading zero are allowed: "+07" is 7, and "-0" below is 0, inside the range.
    EXPECT_EQ(clients[3].paymentDays, 7);
    EXPECT_EQ(clients[4].paymentDays, 0);

    // The id is not read from the file; each import makes new ones.
    EXPECT_NE(clients[0].id, clients[1].id);
}

TEST(CSVImport, ExportReadsBack)
{
    Client a;
    a.name = q("Kowalski sp. z o.o.");
    a.contact = q("Jan");
    a.email = q("jan@kowalski.example");
    a.phone = q("+48 600 000 000");
    a.website = q("https://kowalski.example");
    a.address = q("ul. Prosta 1\r\n00-001 Warszawa");
    a.country = q("PL");
    a.taxID = q("PL5260001246");
    a.currency = Currency::PLN;
    a.paymentDays = 21;
    a.language = Language::pl;
    a.notes = q("Line one\nline \"two\"");
    a.tags = q("vip,poland");
    a.archived = true;
    // Has no column in the export, so it is lost on the way and has to be cleared in the expected
    // client.
    a.businessID = QUuid::createUuid();
    // All fields but three keep their defaults, which must also survive being written and read.
    Client b;
    b.name = q("Acme");
    // Marks that join the character next to them, beside the quotes.
    b.contact = q("\u0301Ana");
    b.address = q("Street 1\u0605");

    const std::vector<Client> back = CSV::importClients(CSV::clients({a, b}));
    ASSERT_EQ(back.size(), 2u);
    // Starts from the exported client and changes only what is known to differ, so that a field
    // lost on the way fails the comparison of whole clients.
    Client expected = a;
    expected.id = back[0].id;
    expected.businessID.reset();
    // It does not grow with further round trips: a field that already begins with an apostrophe is
    // written without another one.
    expected.phone = q("'+48 600 000 000"); // the guard's apostrophe stays
    EXPECT_EQ(back[0], expected);
    EXPECT_NE(back[0].id, a.id);
    expected = b;
    expected.id = back[1].id;
    EXPECT_EQ(back[1], expected);
}

TEST(CSVImport, SpreadsheetWrittenFile)
{
    // As a spreadsheet saves it: byte-order mark, CR LF, quotes only where
    // needed, a line break inside a quoted cell, a blank last line.
    const QString text = q("\xEF\xBB\xBF"
                           "Name,Email,Phone,Address,Country,Currency,PaymentDays,Language,Archived\r\n"
                           "Acme Ltd,billing@acme.example,020 7946 0000,\"1 High Street\r\nLondon\",GB,GBP,30,en,"
                           "FALSE\r\n"
                           "\"Kowalski, sp. z o.o.\",,+48 600 000 000,\"ul. Prosta 1\r\n00-001 \"\"Centrum\"\"\","
                           "PL,PLN,14,pl,FALSE\r\n"
                           ",,,,,,,,\r\n"
                           "Old Client,,,Somewhere,DE,EUR,,en,TRUE\r\n");
    const std::vector<Client> clients = CSV::importClients(text);
    // Four records follow the header, but the one made only of commas is dropped before the
    // columns are looked at, so it does not fail for want of a name.
    ASSERT_EQ(clients.size(), 3u);
    EXPECT_EQ(clients[0].name, q("Acme Ltd"));
    EXPECT_EQ(clients[0].email, q("billing@acme.example"));
    EXPECT_EQ(clients[0].address, q("1 High Street\r\nLondon"));
    EXPECT_EQ(clients[0].currency, Currency::GBP);
    EXPECT_EQ(clients[1].name, q("Kowalski, sp. z o.o."));
    // The guard belongs to the writer alone. A plus sign that comes from elsewhere is read as it
    // stands.
    EXPECT_EQ(clients[1].phone, q("+48 600 000 000"));
    EXPECT_EQ(clients[1].address, q("ul. Prosta 1\r\n00-001 \"Centrum\""));
    EXPECT_EQ(clients[1].currency, Currency::PLN);
    EXPECT_EQ(clients[1].paymentDays, 14);
    EXPECT_EQ(clients[1].language, Language::pl);
    EXPECT_FALSE(clients[1].archived);
    EXPECT_EQ(clients[2].name, q("Old Client"));
    EXPECT_EQ(clients[2].country, q("DE"));
    EXPECT_EQ(clients[2].currency, Currency::EUR);
    // The cell is empty, which means the default of 30 and not 0 days.
    EXPECT_EQ(clients[2].paymentDays, 30);
    EXPECT_TRUE(clients[2].archived);
}
