/*
 * Checks how PdfReader opens bytes, extracts text and draws pages, and how containsText compares
 * strings. The readable PDFs come from renderInvoicePDF by way of renderedDocument, so the reader
 * is tried on the renderer's real output. Bytes that cannot be opened and pages past the end must
 * give empty results instead of errors.
 */
#include "SelfTestPdfReader.h"

#include "Invoice.h"
#include "PDFSelfTest.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace tavix;
using SelfTest::containsText;
using SelfTest::PdfReader;

namespace {

// Builds a small issued invoice that differs only in paper size. The totals are plain fields set
// by hand to agree with the unit price of 10, so a new price means changing all three. The
// customer name carries the Polish letters that the text test looks for.
QByteArray renderedDocument(const QString &paperSize)
{
    Invoice document;
    document.number = QStringLiteral("READ-001");
    document.state = DocumentState::issued;
    document.issuer.legalName = QStringLiteral("Reader Studio");
    document.issuer.paperSize = paperSize;
    document.customer.name = QStringLiteral("Zażółć Klient");
    InvoiceLine line;
    line.title = QStringLiteral("Line title");
    line.unitPrice = 10;
    document.lines = {line};
    document.totals.subtotal = 10;
    document.totals.total = 10;
    return renderInvoicePDF(document);
}

} // namespace

TEST(SelfTestPdfReaderTest, BytesThatAreNoPdfGiveNoPagesAndNoText)
{
    // The last input starts with a proper PDF header but has no body, so recognising the header
    // alone is not enough.
    for (const QByteArray &bytes : {QByteArray(), QByteArrayLiteral("invalid"), QByteArrayLiteral("%PDF-1.7 cut")}) {
        SCOPED_TRACE(bytes.toStdString());
        const PdfReader reader(bytes);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.pageCount(), 0);
        // A null and an empty QString compare equal, so either one passes.
        EXPECT_EQ(reader.text(), QString());
        EXPECT_EQ(reader.pageText(0), QString());
        EXPECT_FALSE(reader.pageSize(0).isValid());
        EXPECT_TRUE(reader.pageImage(0, QSize(100, 100)).isNull());
        EXPECT_EQ(PdfReader::textOf(bytes), QString());
    }
    EXPECT_EQ(PdfReader::textOf(std::nullopt), QString());
}

TEST(SelfTestPdfReaderTest, ReadsTheDrawnTextWithPolishLetters)
{
    const QByteArray bytes = renderedDocument(QStringLiteral("A4"));
    const PdfReader reader(bytes);
    ASSERT_TRUE(reader.isOpen());
    ASSERT_EQ(reader.pageCount(), 1);
    EXPECT_TRUE(containsText(reader.pageText(0), QStringLiteral("Zażółć Klient")));
    EXPECT_TRUE(containsText(reader.text(), QStringLiteral("READ-001")));
    EXPECT_EQ(PdfReader::textOf(bytes), reader.text());
    // Page 0 is the only page, so index 1 is the first one past the end.
    EXPECT_EQ(reader.pageText(1), QString());
}

TEST(SelfTestPdfReaderTest, PageImagesFitTheBoxWithThePageProportionsOnWhitePaper)
{
    struct Case
    {
        const char *paper;
        QSizeF points;
        QSize image;
    };
    // The smaller scale decides the size. Letter is limited by its width: 1000 / 612 is about
    // 1.634, which makes it 792 × 1.634, or about 1294, high. A4 is limited by its height and
    // fills the 1400.
    for (const Case &c : {Case{"A4", QSizeF(595, 842), QSize(990, 1400)},
                          Case{"Letter", QSizeF(612, 792), QSize(1000, 1294)}}) {
        SCOPED_TRACE(c.paper);
        const PdfReader reader(renderedDocument(QString::fromLatin1(c.paper)));
        ASSERT_TRUE(reader.isOpen());
        // The table holds whole points while A4 is really about 595.28 by 841.89, hence the
        // tolerance of one point.
        EXPECT_NEAR(reader.pageSize(0).width(), c.points.width(), 1.0);
        EXPECT_NEAR(reader.pageSize(0).height(), c.points.height(), 1.0);
        const QImage image = reader.pageImage(0, QSize(1000, 1400));
        EXPECT_EQ(image.size(), c.image);
        // A pixel close to the bottom left corner, outside the drawn content. A background left
        // unpainted would come out black here.
        EXPECT_EQ(QColor(image.pixel(2, image.height() - 3)), QColor(Qt::white));
        EXPECT_TRUE(reader.pageImage(1, QSize(1000, 1400)).isNull());
    }
}

TEST(SelfTestPdfReaderTest, ContainsIsCaseSensitiveUnderCanonicalEquivalence)
{
    const QString precomposed = QStringLiteral("Zażółć gęślą jaźń");
    const QString decomposed = precomposed.normalized(QString::NormalizationForm_D);
    // The two forms must really differ, or the mixed cases below would compare a string with
    // itself.
    ASSERT_NE(precomposed, decomposed);
    struct Case
    {
        QString text;
        QString part;
        bool contained;
    };
    // Composed and decomposed letters match in both directions, yet "Zazolc" does not: equivalence
    // joins two spellings of one letter and does not remove accents. An empty part counts as
    // contained.
    const std::vector<Case> cases{
        {precomposed, QStringLiteral("Zażółć"), true},
        {decomposed, QStringLiteral("Zażółć"), true},
        {precomposed, QStringLiteral("Zażółć").normalized(QString::NormalizationForm_D), true},
        {precomposed, QStringLiteral("zażółć"), false},
        {precomposed, QStringLiteral("Zazolc"), false},
        {QString(), QStringLiteral("x"), false},
        {QStringLiteral("x"), QString(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(containsText(c.text, c.part), c.contained) << c.text.toStdString() << " / " << c.part.toStdString();
}
