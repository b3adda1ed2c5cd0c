/*
 * Checks how logo bytes become an image for the invoice page. Encoded samples go through
 * PdfLogo::decode(), which is tested for pixel size, natural size in points, reuse of earlier
 * results and refusal of unusable input. Two further steps are tested on plain images: the
 * decision whether a light logo needs a dark backdrop, and the reduction to embedding size. The
 * samples are drawn in code, so the expected sizes and colours follow from the numbers used here.
 */
#include "PdfLogo.h"

#include "InvoiceSamples.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using tavix::PdfLogo;
using tavix::samples::pdfLogo;

namespace {

// A transparent image with opaque rectangles in the given colour.
QImage shapes(QSize size, QRgb shape, QRgb background = qRgba(0, 0, 0, 0))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    // The loops below clip these to the image. At 30 x 30 the second and third rectangle start
    // beyond the right edge, which leaves part of the first bar.
    const QRect rects[] = {{8, 8, 20, 54}, {48, 8, 140, 20}, {48, 42, 95, 20}};
    for (const QRect &r : rects)
        for (int x = r.left(); x <= r.right() && x < size.width(); ++x)
            for (int y = r.top(); y <= r.bottom() && y < size.height(); ++y)
                image.setPixel(x, y, shape);
    return image;
}

// The check on save() also catches a Qt installation without a writer for the format, which would
// otherwise show up later as a decoding failure.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(PdfLogoTest, DecodesEveryFormatTheSettingsOffer)
{
    const QImage image = shapes({200, 70}, qRgb(20, 90, 200), qRgb(255, 255, 255));
    QImage commented = image;
    // The PNG contains the text of a PDF header, so finding "%PDF-" somewhere in the data must not
    // be enough to treat it as a PDF. The last case is the counterpart: a real PDF behind 100
    // spaces must still be recognised.
    commented.setText(QStringLiteral("Comment"), QStringLiteral("Exported with %PDF-1.7 settings"));
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize pixels;
    } cases[] = {
        {"PNG whose text mentions a PDF header", encoded(commented, "PNG"), {200, 70}},
        {"PNG", encoded(image, "PNG"), {200, 70}},
        {"JPEG", encoded(image, "JPEG"), {200, 70}},
        {"TIFF", encoded(image, "TIFF"), {200, 70}},
        // Drawn from vectors: rendered at the largest size the page uses, 540 x 189.
        {"PDF", pdfLogo(QSizeF(200, 70), QColor(20, 90, 200)), {540, 189}},
        {"PDF after other bytes", QByteArray(100, ' ') + pdfLogo(QSizeF(200, 70), QColor(20, 90, 200)), {540, 189}},
    };
    for (const auto &c : cases) {
        const std::optional<PdfLogo> logo = PdfLogo::decode(c.bytes);
        ASSERT_TRUE(logo) << c.name;
        EXPECT_EQ(logo->image.size(), c.pixels) << c.name;
        EXPECT_GT(logo->naturalSize.width(), 0) << c.name;
        EXPECT_NEAR(logo->naturalSize.width() / logo->naturalSize.height(), 200.0 / 70.0, 1e-6) << c.name;
        // For the 200 x 70 images this is pixel (100, 17), inside the upper horizontal bar, which
        // spans x 48 to 187 and y 8 to 27. The tolerance of 12 leaves room for JPEG loss.
        const QColor middle = logo->image.pixelColor(logo->image.width() / 2, logo->image.height() / 4);
        EXPECT_NEAR(middle.blue(), 200, 12) << c.name;
    }
    // A PDF states its page size in points.
    EXPECT_EQ(PdfLogo::decode(pdfLogo(QSizeF(200, 70), Qt::black))->naturalSize, QSizeF(200, 70));
}

// The expected sizes fit a box of 540 x 216 pixels with the proportions kept. For 8000 x 6000 the
// height decides: 216 / 6000 = 0.036, giving 288 x 216. For 6000 x 400 the width decides: 540 /
// 6000 = 0.09, giving 540 x 36.
TEST(PdfLogoTest, LargeLogosAreDecodedAtTheSizeThePageUses)
{
    // Blue with a transparent band: the opaque part decides nothing else.
    const auto large = [](QSize size, const char *format, int compression = -1) {
        // At four bytes per pixel, 8000 x 6000 takes 192 million bytes.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(qRgb(20, 40, 160));
        for (int y = 0; y < size.height() / 5; ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), size.width(), qRgba(0, 0, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setCompression(compression);
        EXPECT_TRUE(writer.write(image)) << format;
        return bytes;
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize pixels;
    } cases[] = {
        // Over Qt's default allocation limit of 128 MB when decoded whole.
        {"8000 x 6000 PNG", large({8000, 6000}, "PNG"), {288, 216}},
        {"8000 x 6000 TIFF, LZW", large({8000, 6000}, "TIFF", 1), {288, 216}},
        {"6000 x 4000 JPEG", large({6000, 4000}, "JPEG"), {324, 216}},
        {"wide 6000 x 400 PNG", large({6000, 400}, "PNG"), {540, 36}},
    };
    for (const auto &c : cases) {
        const std::optional<PdfLogo> logo = PdfLogo::decode(c.bytes);
        ASSERT_TRUE(logo) << c.name;
        EXPECT_EQ(logo->image.size(), c.pixels) << c.name;
        EXPECT_NEAR(logo->naturalSize.width() / logo->naturalSize.height(),
                    double(c.pixels.width()) / c.pixels.height(), 0.01) << c.name;
        // Three quarters down lies clear of the transparent band, which fills the top fifth.
        const QColor middle = logo->image.pixelColor(c.pixels.width() / 2, c.pixels.height() * 3 / 4);
        EXPECT_NEAR(middle.blue(), 160, 12) << c.name;
        EXPECT_FALSE(logo->darkBackdrop) << c.name;
    }
}

// Equal cache keys mean that both results share the same QImage data, so the second call returned
// the kept logo instead of preparing another.
TEST(PdfLogoTest, KeepsThePreparedLogoForTheSameBytes)
{
    const QByteArray bytes = encoded(shapes({900, 300}, qRgb(255, 255, 255)), "PNG");
    const std::optional<PdfLogo> first = PdfLogo::decode(bytes);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->darkBackdrop);
    // Equal bytes in another buffer, as a reloaded business profile has them.
    const QByteArray copy(bytes.constData(), bytes.size());
    // The copy has its own memory, so a match has to rest on the content and not on the buffer's
    // address.
    const std::optional<PdfLogo> again = PdfLogo::decode(copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->image.cacheKey(), first->image.cacheKey());
    EXPECT_TRUE(again->darkBackdrop);

    // Other bytes are prepared anew.
    const std::optional<PdfLogo> other = PdfLogo::decode(encoded(shapes({900, 300}, qRgb(0, 0, 0)), "PNG"));
    ASSERT_TRUE(other);
    EXPECT_NE(other->image.cacheKey(), first->image.cacheKey());
    EXPECT_FALSE(other->darkBackdrop);
}

// 200 pixels at 144 dots per inch are 200 / 144 * 72 = 100 points. PNG stores whole dots per
// metre, here 5669 instead of 5669.29, hence the tolerance.
TEST(PdfLogoTest, NaturalSizeFollowsAStatedResolution)
{
    QImage image = shapes({200, 100}, qRgb(0, 0, 0));
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    const std::optional<PdfLogo> logo = PdfLogo::decode(encoded(image, "PNG"));
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->naturalSize.width(), 100, 0.1);
    EXPECT_NEAR(logo->naturalSize.height(), 50, 0.1);
}

// The PNG cut to 40 bytes still has its signature and header chunk, which end at byte 33, so a
// readable size alone must not count as success. The SVG is well formed but refused all the same.
TEST(PdfLogoTest, RefusesWhatIsNotARasterImage)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not an image at all"),
        encoded(shapes({20, 20}, qRgb(0, 0, 0)), "PNG").left(40), // cut short
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"),
        QByteArray("%PDF-1.7 cut short"),
    };
    for (const QByteArray &bytes : cases)
        EXPECT_FALSE(PdfLogo::decode(bytes)) << bytes.left(20).toStdString();
}

TEST(PdfLogoTest, DarkBackdropOnlyForALightLogoOnTransparency)
{
    const QRgb white = qRgb(255, 255, 255);
    // The white bar covers 20 x 54 = 1080 of the 5780 opaque pixels, about 19 %, so the logo as a
    // whole still counts as dark.
    QImage mostlyDark = shapes({200, 70}, qRgb(30, 30, 30));
    for (int x = 8; x < 28; ++x) // the first bar white: under 80 % of the opaque samples
        for (int y = 8; y < 62; ++y)
            mostlyDark.setPixel(x, y, white);
    const struct
    {
        const char *name;
        QImage image;
        bool backdrop;
    } cases[] = {
        {"white on transparent", shapes({200, 70}, white), true},
        {"near-white on transparent", shapes({200, 70}, qRgb(215, 215, 215)), true},
        {"white on opaque white", shapes({200, 70}, white, white), false},
        {"dark on transparent", shapes({200, 70}, qRgb(30, 30, 30)), false},
        {"coloured on transparent", shapes({200, 70}, qRgb(245, 82, 5)), false},
        {"partly light on transparent", mostlyDark, false},
        {"fully transparent", QImage(QSize(40, 40), QImage::Format_ARGB32), false},
        {"tiny white on transparent", shapes({30, 30}, white), true},
        {"null image", QImage(), false},
    };
    for (const auto &c : cases) {
        QImage image = c.image;
        // QImage leaves the pixels of a new image uninitialised, so this case has to be cleared
        // before it is really transparent. With no opaque pixel to judge, the answer must be no
        // backdrop.
        if (QString::fromUtf8(c.name) == QLatin1String("fully transparent"))
            image.fill(Qt::transparent);
        EXPECT_EQ(PdfLogo::needsDarkBackdrop(image), c.backdrop) << c.name;
    }
}

// At three pixels per point, 100 x 35 points need 300 x 105 pixels, so the large image shrinks to
// that. The small one would need 300 x 120 but keeps its 50 x 20, as scaling up adds data and no
// detail.
TEST(PdfLogoTest, EmbedsAboutThreePixelsPerPointAndNeverScalesUp)
{
    const QImage large = shapes({2000, 700}, qRgb(0, 0, 0));
    const QImage embedded = PdfLogo::forEmbedding(large, QSizeF(100, 35));
    EXPECT_EQ(embedded.size(), QSize(300, 105));
    EXPECT_EQ(embedded.format(), QImage::Format_ARGB32_Premultiplied);

    // shapes() makes this an ARGB32 image too, filled with opaque white. The RGB32 result expected
    // below therefore depends on the alpha values of the pixels and not on the source format.
    const QImage small = shapes({50, 20}, qRgb(0, 0, 0), qRgb(255, 255, 255));
    const QImage kept = PdfLogo::forEmbedding(small, QSizeF(100, 40));
    EXPECT_EQ(kept.size(), QSize(50, 20));
    EXPECT_EQ(kept.format(), QImage::Format_RGB32); // opaque: no alpha channel to embed
}

} // namespace
