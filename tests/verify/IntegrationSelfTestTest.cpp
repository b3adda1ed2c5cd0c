/*
 * Runs the complete integration self test in temporary folders and checks what it leaves behind:
 * the results file, the sample PDFs, the run folder with its backups, and the printed text. One
 * test examines a successful run in detail, and another runs twice into the same folder. The
 * failing runs pass in a render function that spoils one document, so that a chosen check stops
 * the run. Each QTemporaryDir removes its contents when it goes out of scope, so nothing carries
 * over between tests.
 */
#include "IntegrationSelfTest.h"

#include "Backup.h"
#include "SelfTestPdfReader.h"
#include "SelfTestSupport.h"
#include "TavError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tavix;
using namespace tavix::test;

namespace {

// Compared as a whole list, so the order of the steps counts as much as their wording.
const QStringList workflowLines{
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

// Gives bare names sorted by name. Hidden entries are included, so a stray dot file also breaks
// the exact comparisons made with this list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QStringList runFolders(const QString &output)
{
    return QDir(output).entryList({QStringLiteral("run-*")}, QDir::Dirs, QDir::Name);
}

} // namespace

TEST(IntegrationSelfTestTest, AFullRunWritesAndPrintsTheFifteenResults)
{
    QTemporaryDir root;
    // None of these three folders exists yet, so the run has to create the whole path.
    const QString output = root.filePath(QStringLiteral("missing/parents/output"));
    QString printed;
    QTextStream out(&printed);
    runIntegrationSelfTest(output, out);

    // The results: the eleven workflow lines, then the four PDF lines, no final line feed.
    const QString results = QString::fromUtf8(readAll(QDir(output).filePath(QStringLiteral("Workflow-Test-Results.txt"))));
    // Eleven workflow lines and four PDF lines make fifteen. A line feed at the end would add an
    // empty sixteenth entry and fail the count, which must hold before the at() calls below.
    const QStringList lines = results.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 15) << results.toStdString();
    EXPECT_EQ(lines.mid(0, 11), workflowLines);
    // The number of pages depends on the layout, so it is read from the PDF just produced and put
    // into the expected line instead of being fixed here.
    const SelfTest::PdfReader multipage(
        readAll(QDir(output).filePath(QStringLiteral("Invoice-English-Letter-Multipage.pdf"))));
    EXPECT_EQ(lines.at(12),
              QStringLiteral("PDF: US Letter, %1 pages and full long-description preservation passed").arg(multipage.pageCount()));
    EXPECT_EQ(lines.at(11), QStringLiteral("PDF: A4 Polish text, decimal totals and bank references passed"));
    EXPECT_EQ(lines.at(14),
              QStringLiteral("PDF: Polish pro forma, English multipage pro forma and disclaimer on every page passed"));

    // Exactly the listed files, and one run folder named by an upper-case UUID.
    const QStringList runs = runFolders(output);
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^run-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(runs.front()).hasMatch())
        << runs.front().toStdString();
    const QStringList expectedOutput = pdfSampleFiles
                                       + QStringList{QStringLiteral("Workflow-Converted-Invoice.pdf"),
                                                     QStringLiteral("Workflow-Invoice.pdf"),
                                                     QStringLiteral("Workflow-Proforma.pdf"),
                                                     QStringLiteral("Workflow-Test-Results.txt"), runs.front()};
    const QStringList written = entries(output);
    // Sets are compared because the expected names are not listed in sorted order.
    EXPECT_EQ(std::set<QString>(written.begin(), written.end()),
              std::set<QString>(expectedOutput.begin(), expectedOutput.end()));
    const QString run = QDir(output).absoluteFilePath(runs.front());
    // Here the order does matter: entries sorts by name, so this list has to be kept sorted too.
    EXPECT_EQ(entries(run), (QStringList{QStringLiteral("Complete.tavixbackup"), QStringLiteral("Damaged.tavixbackup"),
                                         QStringLiteral("Original"), QStringLiteral("Restored"),
                                         QStringLiteral("Restored-Proformas"), QStringLiteral("With-Proforma.tavixbackup")}));
    // The damaged backup consists of this word alone; it is not a real backup with a few bytes
    // changed.
    EXPECT_EQ(readAll(QDir(run).filePath(QStringLiteral("Damaged.tavixbackup"))), QByteArrayLiteral("invalid"));

    // Printed: the same lines, each ended, then where the data lies.
    EXPECT_EQ(printed, results + QStringLiteral("\nVerification data: ") + run + QLatin1Char('\n'));

    // Both backups are encrypted with a password the run never shows.
    for (const char *backup : {"Complete.tavixbackup", "With-Proforma.tavixbackup"}) {
        try {
            Backup::inspect(QDir(run).filePath(QString::fromLatin1(backup)));
            // Reached only if inspect returns. ADD_FAILURE records the failure without leaving the
            // loop, so the second backup is still tried.
            ADD_FAILURE() << backup << " opened without a password";
        } catch (const TavError &error) {
            // The message shows that the backup was refused for want of a password and not because
            // it is unreadable.
            EXPECT_EQ(error.message(), QStringLiteral("Enter the password for this encrypted backup."));
        }
    }

    // The workflow samples are the stored PDFs of the issued documents.
    const QString proforma = SelfTest::PdfReader::textOf(readAll(QDir(output).filePath(QStringLiteral("Workflow-Proforma.pdf"))));
    EXPECT_TRUE(SelfTest::containsText(proforma, QStringLiteral("PRO FORMA INVOICE")));
    const QString invoice = SelfTest::PdfReader::textOf(readAll(QDir(output).filePath(QStringLiteral("Workflow-Invoice.pdf"))));
    EXPECT_TRUE(SelfTest::containsText(invoice, QStringLiteral("Żółć Creative Client")));
}

TEST(IntegrationSelfTestTest, ASecondRunAddsARunFolderAndReplacesTheResults)
{
    QTemporaryDir root;
    QString printed;
    QTextStream out(&printed);
    runIntegrationSelfTest(root.path(), out);
    const QString resultsPath = root.filePath(QStringLiteral("Workflow-Test-Results.txt"));
    // With the first file gone, the one read below can only come from the second run.
    QFile::remove(resultsPath);
    runIntegrationSelfTest(root.path(), out);
    // The second run takes a new folder name and leaves the first folder where it was.
    EXPECT_EQ(runFolders(root.path()).size(), 2);
    EXPECT_EQ(QString::fromUtf8(readAll(resultsPath)).split(QLatin1Char('\n')).size(), 15);
}

TEST(IntegrationSelfTestTest, TheFirstFailedCheckEndsTheRunWithItsName)
{
    struct Case
    {
        const char *name;
        // Handed to the run to draw its documents: it receives an Invoice and returns the bytes of
        // the PDF.
        Store::RenderFunction render;
        QString message;
        QStringList written;    // samples left in place
        QStringList notWritten; // samples of later steps
    };
    const QString invoice = QStringLiteral("Workflow-Invoice.pdf");
    const QString proforma = QStringLiteral("Workflow-Proforma.pdf");
    const QString converted = QStringLiteral("Workflow-Converted-Invoice.pdf");
    // The samples appear in a fixed order: invoice, pro forma, converted invoice. A workflow check
    // fails before its own sample is written, so a case names the earlier samples as written and
    // its own as not written. In the fourth case the workflow passes and a later PDF check fails,
    // so all three exist. The last renderer returns bytes that are no PDF, which stops the run
    // before the first sample.
    const std::vector<Case> cases{
        {"PDF without the client's name",
         changedBeforeRendering([](Invoice &d) { d.customer.name = QStringLiteral("Plain Client"); }),
         QStringLiteral("Workflow test failed: searchable international client name"), {}, {invoice}},
        {"pro forma drawn as an invoice",
         changedBeforeRendering([](Invoice &d) {
             // Invoices pass through unchanged, so the earlier invoice step still succeeds and the
             // run gets as far as the pro forma.
             if (d.isProforma())
                 d.kind = std::nullopt;
         }),
         QStringLiteral("Workflow test failed: pro forma PDF identification"), {invoice}, {proforma}},
        {"converted invoice without its pro forma",
         changedBeforeRendering([](Invoice &d) { d.sourceProformaNumber = std::nullopt; }),
         QStringLiteral("Workflow test failed: invoice PDF links back to pro forma"), {invoice, proforma}, {converted}},
        {"PDF check fails",
         changedBeforeRendering([](Invoice &d) {
             // Limited to this one number so that the workflow documents are drawn correctly and
             // only the later PDF check fails.
             if (d.number == QStringLiteral("TEST-2026-001"))
                 d.number = QStringLiteral("OTHER");
         }),
         QStringLiteral("PDF test failed: invoice number"), {invoice, proforma, converted}, {}},
        {"renderer gives no PDF", [](const Invoice &) { return QByteArrayLiteral("not a PDF"); },
         QStringLiteral("The invoice PDF could not be generated."), {}, {invoice}},
    };
    for (const Case &c : cases) {
        // Adds the name of the case to each failure reported in this pass of the loop.
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        QString printed;
        QTextStream out(&printed);
        try {
            runIntegrationSelfTest(root.path(), out, c.render);
            // Reached only when the run returns normally, which none of these renderers may allow.
            ADD_FAILURE() << "passed";
        } catch (const TavError &error) {
            // The kind is the same for a failed check and for a renderer that gives no PDF; the
            // message tells them apart.
            EXPECT_EQ(error.kind(), TavError::Kind::Invalid);
            EXPECT_EQ(error.message(), c.message);
        }
        // Nothing is printed for a failed run, not even the steps that passed before the failure.
        EXPECT_EQ(printed, QString());
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Workflow-Test-Results.txt"))));
        EXPECT_EQ(runFolders(root.path()).size(), 1); // left in place
        for (const QString &name : c.written)
            EXPECT_TRUE(QFile::exists(root.filePath(name))) << name.toStdString();
        for (const QString &name : c.notWritten)
            EXPECT_FALSE(QFile::exists(root.filePath(name))) << name.toStdString();
    }
}

TEST(IntegrationSelfTestTest, BackupPasswordsAreNewTwentyFourLettersAndDigits)
{
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{24}$"));
    std::set<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString password = SelfTest::newBackupPassword();
        EXPECT_TRUE(shape.match(password).hasMatch()) << password.toStdString();
        seen.insert(password);
    }
    // With 62 possible characters in 24 places there are about 10^43 passwords, so a repeat among
    // fifty would not be chance but a sign that values are being reused.
    EXPECT_EQ(seen.size(), 50u);
}
