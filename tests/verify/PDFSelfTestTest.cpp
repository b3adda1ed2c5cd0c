/*
 * Runs runPDFTests with the real renderer and with deliberately wrong ones. The real renderer must
 * give the expected result lines and sample files; a wrong one must end the run with the error of
 * the check that noticed it. Most wrong renderers come from changedBeforeRendering, which alters a
 * copy of the invoice and then draws it for real. Every run gets its own QTemporaryDir, and the
 * files left there show how far it came before it stopped.
 */
#include "PDFSelfTest.h"

#include "SelfTestPdfReader.h"
#include "SelfTestSupport.h"
#include "TavError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tavix;
using namespace tavix::test;

namespace {

// The renderer callback is handed just the document, so the cases below use the paper size to aim
// a change at the Letter samples or to spare them.
bool isLongLetterVariant(const Invoice &document)
{
    return document.issuer.paperSize == QStringLiteral("Letter");
}

} // namespace

TEST(PDFSelfTestTest, RealRendererPassesAndWritesTheElevenSamples)
{
    QTemporaryDir root;
    // Neither "new" nor "output" exists yet, so the run has to create both levels itself.
    const QString output = root.filePath(QStringLiteral("new/output"));
    const QStringList lines = runPDFTests(output);

    // Read before the lines are compared, because the page count is part of the second expected
    // line. More than two pages also guarantees that the first and last page images below show
    // different pages.
    const SelfTest::PdfReader multipage(readAll(QDir(output).filePath(QStringLiteral("Invoice-English-Letter-Multipage.pdf"))));
    ASSERT_GT(multipage.pageCount(), 2);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("PDF: A4 Polish text, decimal totals and bank references passed"),
                         QStringLiteral("PDF: US Letter, %1 pages and full long-description preservation passed")
                             .arg(multipage.pageCount()),
                         QStringLiteral("PDF: Credit note heading and company logo rendering passed"),
                         QStringLiteral("PDF: Polish pro forma, English multipage pro forma and disclaimer on every "
                                        "page passed"),
                     }));

    // The whole listing is compared, so an extra file fails as much as a missing one. QDir::Hidden
    // brings leftover dot files into the count, and the name order matches pdfSampleFiles.
    QStringList written = QDir(output).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(written, pdfSampleFiles);

    // The page images: the first A4 page, and the first and last Letter pages.
    const auto image = [&](const char *name) { return QImage(QDir(output).filePath(QString::fromLatin1(name))); };
    EXPECT_EQ(image("Invoice-Polish-A4.png").size(), QSize(990, 1400));
    EXPECT_EQ(image("Invoice-English-Letter-First.png").size(), QSize(1000, 1294));
    // Page indexes start at 0. Drawing the last page of the written PDF again into a 1000 by 1400
    // box must give the same picture as the PNG.
    EXPECT_EQ(image("Invoice-English-Letter-Last.png"), multipage.pageImage(multipage.pageCount() - 1, QSize(1000, 1400)));
    EXPECT_NE(image("Invoice-English-Letter-Last.png"), image("Invoice-English-Letter-First.png"));
    // The white logo sits on a dark backdrop, so the logo variant differs from the plain one.
    EXPECT_NE(image("Invoice-Logo-Contrast.png"), image("Invoice-Polish-A4.png"));
}

TEST(PDFSelfTestTest, ARunReplacesTheSamplesOfAnEarlierOne)
{
    QTemporaryDir root;
    const QString stale = root.filePath(QStringLiteral("Invoice-Polish-A4.pdf"));
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("stale");
    // Closing flushes the buffered bytes, so the old content is on disk before the run starts.
    file.close();
    runPDFTests(root.path());
    EXPECT_TRUE(readAll(stale).startsWith("%PDF"));
}

// The cases follow the order in which the run writes its samples: the plain A4 invoice, the logo
// invoice, the Polish pro forma, then the Letter invoice. The credit note is checked after the
// English pro forma. A check moved within the run therefore needs new lastWritten and notWritten
// values here.
TEST(PDFSelfTestTest, EachFaultyRenderingFailsItsOwnCheck)
{
    struct Case
    {
        const char *name;
        Store::RenderFunction render;
        // Just the end of the message; the catch block below puts "PDF test failed: " in front.
        QString message;
        // The last sample written before the failure, and the first one not written.
        QString lastWritten;
        // An empty name in either field skips that file check.
        QString notWritten;
    };
    const QString invoiceA4 = QStringLiteral("Invoice-Polish-A4.pdf");
    const QString logo = QStringLiteral("Invoice-Logo-Contrast.pdf");
    const QString proformaA4 = QStringLiteral("Proforma-Polish-A4.pdf");
    const QString letter = QStringLiteral("Invoice-English-Letter-Multipage.pdf");
    const QString proformaLetter = QStringLiteral("Proforma-English-Letter.pdf");
    const std::vector<Case> cases{
        {"not a PDF", [](const Invoice &) { return QByteArrayLiteral("not a PDF at all"); },
         QStringLiteral("invalid PDF data"), QString(), invoiceA4},
        {"short invoice on several pages",
         changedBeforeRendering([](Invoice &d) {
             // 200 copies of the description push the A4 invoice past one page. Letter documents
             // are spared, since the long one is meant to take several pages.
             if (!isLongLetterVariant(d))
                 d.lines.front().details = d.lines.front().details.repeated(200);
         }),
         QStringLiteral("ordinary invoice should fit a single page"), QString(), invoiceA4},
        {"Polish letters lost",
         changedBeforeRendering([](Invoice &d) { d.lines.front().details = QStringLiteral("Zazolc gesla jazn"); }),
         QStringLiteral("Polish searchable glyphs"), QString(), invoiceA4},
        {"number missing", changedBeforeRendering([](Invoice &d) { d.number = QStringLiteral("OTHER-1"); }),
         QStringLiteral("invoice number"), QString(), invoiceA4},
        {"total in English form", changedBeforeRendering([](Invoice &d) { d.language = Language::en; }),
         QStringLiteral("decimal total in PDF"), QString(), invoiceA4},
        {"no bank details", changedBeforeRendering([](Invoice &d) { d.bank = std::nullopt; }),
         QStringLiteral("localized bank labels"), QString(), invoiceA4},
        {"logo changes the totals",
         changedBeforeRendering([](Invoice &d) {
             // Only the drawing with a logo gets the other price, so the plain invoice still
             // passes and is written before this check fails.
             if (d.issuer.logoData)
                 d.lines.front().unitPrice = 999;
         }),
         QStringLiteral("logo does not alter totals"), invoiceA4, logo},
        {"pro forma drawn as an invoice", changedBeforeRendering([](Invoice &d) { d.kind = std::nullopt; }),
         QStringLiteral("Polish pro forma identification"), logo, proformaA4},
        {"long description cut short",
         changedBeforeRendering([](Invoice &d) {
             // Takes exactly 12 characters off the end, which works only while the description
             // ends with this marker.
             if (isLongLetterVariant(d))
                 d.lines.front().details.chop(int(qstrlen("END-SENTINEL")));
         }),
         QStringLiteral("pagination preserves entire descriptions"), proformaA4, letter},
        {"reverse charge dropped",
         changedBeforeRendering([](Invoice &d) {
             // A document without a reverse charge line is drawn unchanged.
             for (InvoiceLine &line : d.lines)
                 if (line.tax == TaxTreatment::reverseCharge)
                     line.tax = TaxTreatment::noVAT;
         }),
         QStringLiteral("tax treatment preserved"), proformaA4, letter},
        {"Letter drawn on A4",
         changedBeforeRendering([](Invoice &d) { d.issuer.paperSize = QStringLiteral("A4"); }),
         QStringLiteral("US Letter size"), proformaA4, letter},
        {"credit note drawn as an invoice", changedBeforeRendering([](Invoice &d) { d.isCredit = false; }),
         QStringLiteral("credit document heading"), proformaLetter, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case; samples left by an earlier case would make the notWritten
        // check fail.
        QTemporaryDir root;
        try {
            runPDFTests(root.path(), c.render);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "passed";
        } catch (const TavError &error) {
            EXPECT_EQ(error.kind(), TavError::Kind::Invalid);
            EXPECT_EQ(error.message(), QStringLiteral("PDF test failed: ") + c.message);
        }
        if (!c.lastWritten.isEmpty()) {
            EXPECT_TRUE(QFile::exists(root.filePath(c.lastWritten)));
        }
        // An empty name would give the path of the folder itself, which exists, and the
        // expectation would fail for no reason.
        if (!c.notWritten.isEmpty()) {
            EXPECT_FALSE(QFile::exists(root.filePath(c.notWritten)));
        }
    }
}

// An error thrown by the renderer must reach the caller as it is, without the prefix that a failed
// check puts on its message.
TEST(PDFSelfTestTest, ARendererErrorPassesThroughUnchanged)
{
    QTemporaryDir root;
    const TavError failure = TavError::invalid(QStringLiteral("Unable to create PDF."));
    try {
        // The return type has to be spelled out: a lambda that only throws would otherwise return
        // void and not fit the render function.
        runPDFTests(root.path(), [&](const Invoice &) -> QByteArray { throw failure; });
        ADD_FAILURE() << "passed";
    } catch (const TavError &error) {
        EXPECT_EQ(error, failure);
    }
}
