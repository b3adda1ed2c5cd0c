/*
 * Takes a data store through one long business story and throws at the first result that is wrong.
 * Business, client, service and draft are saved, the draft is issued, paid in part, backed up and
 * restored into a second store, where numbering, pro formas and conversion are then tried. The
 * steps share their documents and the number series, so their order matters: an extra issue or
 * save early on shifts the numbers expected later. Only a run that passes throughout reaches the
 * results file and the printed list.
 */
#include "IntegrationSelfTest.h"

#include "Backup.h"
#include "BackupCrypto.h"
#include "FileSystem.h"
#include "Money.h"
#include "SelfTestFiles.h"
#include "SelfTestPdfReader.h"
#include "TavError.h"
#include "UuidText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace tavix {

namespace SelfTest {

// Draws random bytes in batches of 48 and keeps those that map evenly onto the alphabet. The outer
// loop asks for another batch if too many were skipped to fill 24 characters.
QString newBackupPassword()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int letters = sizeof(alphabet) - 1; // 62
    // Bytes from 248 up are skipped so every character is equally likely.
    constexpr int accepted = 256 - 256 % letters;
    // With 62 letters, 256 % 62 is 8 and the limit is 248, so each letter stands for exactly four
    // byte values: 0, 62, 124 and 186 all give 'A'. Without the limit, 248 to 255 would favour the
    // first eight letters.
    constexpr qsizetype length = 24;
    QString password;
    while (password.size() < length) {
        for (const char byte : BackupCrypto::randomBytes(2 * length)) {
            // Where char is signed, bytes from 128 up would be negative, pass the limit test and
            // index before the alphabet.
            const int value = static_cast<unsigned char>(byte);
            if (value >= accepted)
                continue;
            password.append(QLatin1Char(alphabet[value % letters]));
            if (password.size() == length)
                break;
        }
    }
    return password;
}

} // namespace SelfTest

namespace {

using SelfTest::containsText;
using SelfTest::PdfReader;

// Throws rather than recording the failure, so nothing after a failed check runs and the name is
// what identifies it in the message.
void check(bool passed, const char *name)
{
    if (!passed)
        throw TavError::invalid(QStringLiteral("Workflow test failed: ") + QString::fromUtf8(name));
}

QString pdfText(const Invoice &document)
{
    return PdfReader::textOf(document.pdfData);
}

// Fixed text, not gathered as the steps run. It is true only because a failed check throws before
// the list is used, so a step that is added or dropped needs its line changed here too.
const QStringList workflowResults{
    QStringLiteral("PASS fresh installation and business setup"),
    QStringLiteral("PASS client and catalogue persistence"),
    QStringLiteral("PASS draft save, transactional numbering and real PDF issuance"),
    QStringLiteral("PASS restart and exact PDF preservation"),
    QStringLiteral("PASS partial payment and balance"),
    QStringLiteral("PASS encrypted backup and clean-install restore parity"),
    QStringLiteral("PASS post-restore invoice sequence"),
    QStringLiteral("PASS corrupted backup rejection without data loss"),
    QStringLiteral("PASS pro forma PDF, separate numbering and idempotent conversion"),
    QStringLiteral("PASS converted invoice PDF reference and original pro forma immutability"),
    QStringLiteral("PASS encrypted restore of pro formas and linked invoices"),
};

} // namespace

void runIntegrationSelfTest(const QString &output, QTextStream &out, const Store::RenderFunction &render)
{
    // 1. Folders. The run folder appears with the first data folder inside it.
    SelfTest::createFolders(output);
    const QDir outputDir(output);
    // A new UUID for each run gives the stores folders that no earlier run has filled, which the
    // empty-database check relies on even when the output folder is reused.
    const QString runFolder =
        QFileInfo(outputDir.filePath(QStringLiteral("run-") + UuidText::format(QUuid::createUuid()))).absoluteFilePath();
    const QDir run(runFolder);
    const QString original = run.filePath(QStringLiteral("Original"));
    const QString restoredFolder = run.filePath(QStringLiteral("Restored"));
    // One password serves both encrypted backups. It is neither printed nor written to a file
    // here.
    const QString password = SelfTest::newBackupPassword();
    const auto writeSample = [&](const Invoice &document, const QString &name) {
        // A document without a PDF is written as an empty file instead of dereferencing an empty
        // optional.
        FileSystem::writePrivateFile(outputDir.filePath(name), document.pdfData.value_or(QByteArray()));
    };

    // 2. A fresh data folder is empty.
    auto first = std::make_unique<Store>(original);
    {
        const AppData fresh = first->load();
        check(fresh.clients.empty() && fresh.invoices.empty(), "fresh database");
    }

    // 3. - 5. Business, client and catalogue.
    BankAccount bank;
    bank.name = QStringLiteral("Example GBP account");
    bank.currency = Currency::GBP;
    bank.holder = QStringLiteral("Example Creative Studio");
    bank.instructions = QStringLiteral("Test payment details, not a real bank account.");

    Business business;
    business.legalName = QStringLiteral("Example Creative Studio");
    business.address = QStringLiteral("14 Example Street\nLondon, EX1 1EX");
    business.email = QStringLiteral("studio@example.com");
    business.setupComplete = true;
    business.banks = {bank};
    first->saveBusiness(business);

    Client client;
    // The Polish letters lie partly outside Latin-1. The name is looked for again in the issued
    // PDF's text and compared after the restart.
    client.name = QStringLiteral("Żółć Creative Client");
    client.address = QStringLiteral("ul. Łąkowa 10\n97-200 Tomaszów Mazowiecki");
    client.country = QStringLiteral("PL");
    first->saveClient(client);

    Service service;
    service.name = QStringLiteral("Product Photography");
    service.details = QStringLiteral("Photography and retouching. Zażółć gęślą jaźń.");
    service.category = QStringLiteral("Photography");
    // Later amounts follow from this price: two at 125.50 make the total of 251, and a payment of
    // 100 leaves 151.
    service.price = *Decimal::parse("125.50");
    first->saveService(service);

    // 6. - 7. A saved draft has no number yet.
    Invoice draft;
    draft.clientID = client.id;
    draft.customer = client;
    draft.issuer = business;
    draft.bank = bank;
    InvoiceLine line = InvoiceLine::fromService(service, client.id);
    line.quantity = 2;
    draft.lines = {line};
    first->saveDraft(draft);
    {
        const AppData saved = first->load();
        // front() is the draft because it is the only document stored so far. The restart and
        // payment checks below rely on the same thing.
        check(!saved.invoices.empty() && saved.invoices.front().number.isEmpty(), "draft does not consume a number");
    }

    // 8. Issuing numbers the draft and stores its real PDF.
    const Invoice issued = first->issue(draft.id, render);
    // Only the ending is compared, so whatever precedes the digits may vary.
    check(issued.number.endsWith(QStringLiteral("001")), "first issued number");
    check(issued.totals.total == Decimal(251), "invoice calculation");
    check(containsText(pdfText(issued), QStringLiteral("Żółć")), "searchable international client name");
    writeSample(issued, QStringLiteral("Workflow-Invoice.pdf"));

    // 9. The data survives closing and reopening the data folder.
    first.reset();
    // The first store is destroyed before this one opens the same folder, so the two are never
    // open on it together.
    Store restarted(original);
    {
        const AppData reopened = restarted.load();
        // The order of the conditions matters: emptiness and presence are tested before front()
        // and the dereferences, so lost data fails the check instead of being read out of bounds.
        check(!reopened.invoices.empty() && reopened.invoices.front().pdfData && issued.pdfData
                  && *reopened.invoices.front().pdfData == *issued.pdfData && !reopened.clients.empty()
                  && reopened.clients.front().name == client.name,
              "restart persistence");
    }

    // 10. A partial payment leaves the rest owed.
    Payment payment;
    payment.invoiceID = issued.id;
    payment.amount = 100;
    payment.reference = QStringLiteral("TEST-TRANSFER");
    restarted.recordPayment(payment);
    const AppData paid = restarted.load();
    check(!paid.invoices.empty() && Money::balance(paid.invoices.front(), paid.payments) == Decimal(151),
          "partial payment balance");

    // 11. An encrypted backup restores everything into an empty data folder.
    const QString complete = run.filePath(QStringLiteral("Complete.tavixbackup"));
    Backup::create(restarted, complete, password);
    Store restored(restoredFolder);
    Backup::restore(restored, complete, password);
    {
        const AppData copy = restored.load();
        // The expected side was loaded after the payment and before the backup, so the payment
        // must come across as well.
        check(copy.clients == paid.clients && copy.services == paid.services && copy.invoices == paid.invoices
                  && copy.payments == paid.payments && copy.business == paid.business,
              "complete restore parity");
    }

    // 12. Numbering continues after the restore.
    Invoice duplicate = restored.duplicate(issued.id);
    // Guards the front() call that follows.
    check(!duplicate.lines.empty(), "number continuity after restore");
    duplicate.lines.front().unitPrice = 200;
    restored.saveDraft(duplicate);
    const Invoice second = restored.issue(duplicate.id, render);
    // This store has issued nothing before, so 002 can only follow from the 001 that arrived with
    // the backup.
    check(second.number.endsWith(QStringLiteral("002")), "number continuity after restore");

    // 13. A damaged backup is refused and changes nothing.
    {
        const AppData before = restored.load();
        const QString damaged = run.filePath(QStringLiteral("Damaged.tavixbackup"));
        SelfTest::writePlainly(damaged, QByteArrayLiteral("invalid"));
        // A flag is needed because an exception thrown inside the try block for an accepted backup
        // would be swallowed by the catch-all.
        bool refused = false;
        try {
            Backup::restore(restored, damaged);
        } catch (...) {
            refused = true; // any refusal will do
        }
        if (!refused)
            throw TavError::invalid(QStringLiteral("Invalid backup was accepted"));
        // Compares the whole data set with the copy loaded just before the attempt, so a partial
        // restore would show.
        check(restored.load() == before, "invalid restore leaves current data unchanged");
    }

    // 14. Pro formas have a series of their own and say what they are.
    Invoice proformaDraft = restored.duplicate(second.id);
    // The copy comes from an ordinary invoice, so the kind has to change before saving and issuing
    // for the number to come from the pro forma series.
    proformaDraft.kind = InvoiceKind::proforma;
    restored.saveDraft(proformaDraft);
    const Invoice proforma = restored.issue(proformaDraft.id, render);
    // Two ordinary invoices exist by now, so a shared series would give 003 here.
    check(proforma.number.contains(QStringLiteral("-PF-")) && proforma.number.endsWith(QStringLiteral("001")),
          "independent pro forma sequence");
    {
        const QString text = pdfText(proforma);
        check(containsText(text, QStringLiteral("PRO FORMA INVOICE"))
                  && containsText(text, QStringLiteral("This is not a VAT invoice")),
              "pro forma PDF identification");
    }
    writeSample(proforma, QStringLiteral("Workflow-Proforma.pdf"));

    // 15. Converting twice gives the same draft.
    const Invoice converted = restored.convertProforma(proforma.id);
    const Invoice again = restored.convertProforma(proforma.id);
    // Equal ids show that the second call returned the first draft instead of making another.
    check(converted.id == again.id && converted.state == DocumentState::draft, "conversion reopens same draft");

    // 16. The converted invoice takes the ordinary series and names its pro forma.
    const Invoice convertedInvoice = restored.issue(converted.id, render);
    // The ordinary series stands at 002, and the pro forma in between must not have used up a
    // number.
    check(convertedInvoice.number.endsWith(QStringLiteral("003")) && !convertedInvoice.number.contains(QStringLiteral("-PF-")),
          "converted invoice uses ordinary sequence");
    check(containsText(pdfText(convertedInvoice), proforma.number), "invoice PDF links back to pro forma");
    writeSample(convertedInvoice, QStringLiteral("Workflow-Converted-Invoice.pdf"));

    // 17. The pro forma itself is untouched.
    const AppData withProforma = restored.load();
    {
        const auto stored = std::find_if(withProforma.invoices.begin(), withProforma.invoices.end(),
                                         [&](const Invoice &document) { return document.id == proforma.id; });
        // The expected value is the one issue() returned before the conversion, so a change that
        // converting or issuing the invoice made to the stored pro forma would fail here.
        check(stored != withProforma.invoices.end() && *stored == proforma, "original pro forma stays immutable");
    }

    // 18. Pro formas and linked invoices survive an encrypted round trip.
    const QString withProformaBackup = run.filePath(QStringLiteral("With-Proforma.tavixbackup"));
    Backup::create(restored, withProformaBackup, password);
    Store restoredProformas(run.filePath(QStringLiteral("Restored-Proformas")));
    Backup::restore(restoredProformas, withProformaBackup, password);
    // The expected list was loaded after the converted invoice was issued, so it holds both the
    // pro forma and the invoice made from it.
    check(restoredProformas.load().invoices == withProforma.invoices, "pro forma and linked invoice restore parity");

    // 19. - 20. The PDF checks, then the results.
    const QStringList results = workflowResults + runPDFTests(output, render);
    const QString text = results.join(QLatin1Char('\n'));
    FileSystem::writePrivateFile(outputDir.filePath(QStringLiteral("Workflow-Test-Results.txt")), text.toUtf8());
    for (const QString &result : results)
        out << result << '\n';
    out << "Verification data: " << QDir::toNativeSeparators(runFolder) << '\n';
    out.flush();
}

} // namespace tavix
