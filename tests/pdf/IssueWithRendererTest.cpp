// Issuing and crediting through the store with the real renderer as the
// render function: the documents keep their PDF and the PDFs folder gets a copy.

#include "InvoiceSamples.h"
#include "PdfReadback.h"
#include "Store.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tavix;
using tavix::testing::PdfReadback;

namespace {

// Noon in the machine's own zone stays well away from midnight, so 10 March prints as "10 Mar
// 2026" when the date is read back in that zone.
Timestamp localNoon(int year, int month, int day)
{
    return Calendar::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

// Quantity and tax are left at their defaults. The expected total of £120.00 for prices 100 and 20
// relies on these being one unit and no VAT.
InvoiceLine item(const char *title, int price)
{
    InvoiceLine line;
    line.title = QString::fromUtf8(title);
    line.unitPrice = price;
    line.unit = QStringLiteral("hour");
    return line;
}

// Gives each test a new store in its own temporary folder, holding one business with one bank
// account and one client. Tests save a document with draft(), pass its id to the store together
// with samples::render, and hand the result to checkedPdf(). Because the store starts empty, the
// expected numbers can end in 001.
class IssueWithRendererTest : public ::testing::Test
{
protected:
    // Must run before draft(), which copies the client and the business and takes the first bank
    // account from here.
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a folder.
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<Store>(folder.path() + QStringLiteral("/data"));

        business.legalName = QStringLiteral("Halvaren Studio Ltd");
        business.address = QStringLiteral("1 High Street\nLondon");
        business.email = QStringLiteral("hello@example.com");
        business.footer = QStringLiteral("Thank you for your business.");
        business.setupComplete = true;
        BankAccount bank;
        bank.bankName = QStringLiteral("Example Bank");
        bank.iban = QStringLiteral("GB33BUKB20201555555555");
        business.banks = {bank};
        store->saveBusiness(business);

        client.name = QStringLiteral("Acme Ltd");
        client.address = QStringLiteral("2 Market Square\nLeeds");
        store->saveClient(client);
    }

    // Without a kind the document is an ordinary invoice. Customer, issuer and bank go into the
    // document itself, next to the client's id.
    Invoice draft(std::optional<InvoiceKind> kind = std::nullopt)
    {
        Invoice document;
        document.kind = kind;
        document.clientID = client.id;
        document.customer = client;
        document.issuer = business;
        document.bank = business.banks.front();
        document.issuedAt = localNoon(2026, 3, 10);
        document.serviceDate = document.issuedAt;
        document.dueDate = localNoon(2026, 3, 24);
        document.lines = {item("Design work", 100), item("Hosting", 20)};
        // issue() is given just an id, so the document has to be in the store before that id is
        // handed out.
        store->saveDraft(document);
        return document;
    }

    // The stored PDF is the one returned, the one in the PDFs folder, and readable.
    PdfReadback checkedPdf(const Invoice &issued)
    {
        // The checks here are EXPECT and not ASSERT, because GoogleTest's fatal assertions need a
        // function returning void. A missing PDF therefore becomes an empty array and fails the
        // checks that follow without ending the function.
        EXPECT_TRUE(issued.pdfData.has_value());
        const QByteArray pdf = issued.pdfData.value_or(QByteArray());
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // Loads from the store again, so the comparison is with what the store gives back and not
        // with the object issue() returned.
        for (const Invoice &stored : store->load().invoices) {
            if (stored.id == issued.id) {
                EXPECT_EQ(stored.pdfData, issued.pdfData);
            }
        }
        QFile copy(store->pdfDirectory() + u'/' + issued.filename());
        EXPECT_TRUE(copy.open(QIODevice::ReadOnly)) << copy.fileName().toStdString();
        EXPECT_EQ(copy.readAll(), pdf);

        PdfReadback readback(pdf);
        EXPECT_TRUE(readback.isValid());
        // The document title joins number and customer name, for example "INV-2026-001 • Acme
        // Ltd".
        EXPECT_EQ(readback.info(QStringLiteral("Title")), issued.number + QStringLiteral(" • Acme Ltd"));
        EXPECT_EQ(readback.info(QStringLiteral("Author")), QStringLiteral("Halvaren Studio Ltd"));
        return readback;
    }

    // Declared before the store, so it is destroyed after it: the store is gone by the time the
    // folder is deleted.
    QTemporaryDir folder;
    std::unique_ptr<Store> store;
    Business business;
    Client client;
};

TEST_F(IssueWithRendererTest, InvoiceIsIssuedWithItsRenderedPdf)
{
    // The renderer is passed as a function that the store calls with an invoice and that returns
    // the PDF bytes.
    const Invoice invoice = store->issue(draft().id, samples::render);
    EXPECT_EQ(invoice.number, QStringLiteral("INV-2026-001"));
    const QString text = checkedPdf(invoice).text();
    for (const char *expected : {"INVOICE", "INV-2026-001", "Halvaren Studio Ltd", "Acme Ltd", "Design work", "Hosting",
                                 "10 Mar 2026", "Total", "£120.00", "Paid at issue", "Amount due at issue",
                                 "Payment reference: INV-2026-001", "IBAN: GB33BUKB20201555555555",
                                 "Thank you for your business.", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// Pro formas carry a "PF" number. Converting one gives another document that has to be issued in
// its own right, and the resulting invoice names the pro forma it came from.
TEST_F(IssueWithRendererTest, ProFormaIsIssuedWithItsDisclaimerAndConvertedInvoiceNamesIt)
{
    const Invoice proforma = store->issue(draft(InvoiceKind::proforma).id, samples::render);
    EXPECT_EQ(proforma.number, QStringLiteral("INV-PF-2026-001"));
    const PdfReadback pdf = checkedPdf(proforma);
    const QString text = pdf.text();
    for (const char *expected : {"PRO FORMA INVOICE", "Payment request only. This is not a VAT invoice.",
                                 "Requested payment", "ADDITIONAL INFORMATION"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Paid at issue")));
    // The short disclaimer has to be on each page, so that a page separated from the rest cannot
    // pass for a VAT invoice.
    for (int page = 0; page < pdf.pageCount(); ++page)
        EXPECT_TRUE(pdf.pageText(page).contains(QStringLiteral("PRO FORMA · This is not a VAT invoice."))) << page;

    // The pro forma must be issued first, since its number appears in the converted invoice's
    // text.
    const Invoice converted = store->convertProforma(proforma.id);
    const Invoice invoice = store->issue(converted.id, samples::render);
    EXPECT_TRUE(checkedPdf(invoice).text().contains(QStringLiteral("Based on pro forma: INV-PF-2026-001")));
}

TEST_F(IssueWithRendererTest, CreditNoteIsCreatedWithItsRenderedPdf)
{
    const Invoice invoice = store->issue(draft().id, samples::render);
    // One call both creates and renders the credit note; no separate issue() follows. It starts
    // from an issued invoice, whose number and date are printed in the correction line.
    const Invoice credit = store->createCredit(invoice.id, samples::render);
    EXPECT_TRUE(credit.isCredit);
    const QString text = checkedPdf(credit).text();
    for (const char *expected : {"CREDIT NOTE", "Correction of invoice: INV-2026-001 · 10 Mar 2026", "-£120.00",
                                 "Subtotal"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The number is taken from the returned document, so this test does not fix its format.
    EXPECT_TRUE(text.contains(credit.number));
    EXPECT_FALSE(text.contains(QStringLiteral("Amount due at issue")));
}

} // namespace
