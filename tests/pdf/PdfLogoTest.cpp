#include "PdfLogo.h"

#include <QBuffer>

#include <gtest/gtest.h>

using tavix::PdfLogo;

namespace {

// A transparent image with opaque rectangles in the given colour.
QImage shapes(QSize size, QRgb shape, QRgb background = qRgba(0, 0, 0, 0))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    const QRect rects[] = {{8, 8, 20, 54}, {48, 8, 140, 20}, {48, 42, 95, 20}};
    for (const QRect &r : rects)
        for (int x = r.left(); x <= r.right() && x < size.width(); ++x)
            for (int y = r.top(); y <= r.bottom() && y < size.height(); ++y)
                image.setPixel(x, y, shape);
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(PdfLogoTest, DecodesPngJpegAndTiff)
{
    const QImage image = shapes({200, 70}, qRgb(20, 90, 200), qRgb(255, 255, 255));
    for (const char *format : {"PNG", "JPEG", "TIFF"}) {
        const std::optional<PdfLogo> logo = PdfLogo::decode(encoded(image, format));
        ASSERT_TRUE(logo) << format;
        EXPECT_EQ(logo->image.size(), QSize(200, 70)) << format;
        EXPECT_GT(logo->naturalSize.width(), 0) << format;
        EXPECT_NEAR(logo->naturalSize.width() / logo->naturalSize.height(), 200.0 / 70.0, 1e-9) << format;
    }
}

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

TEST(PdfLogoTest, RefusesWhatIsNotARasterImage)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not an image at all"),
        encoded(shapes({20, 20}, qRgb(0, 0, 0)), "PNG").left(40), // cut short
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"),
    };
    for (const QByteArray &bytes : cases)
        EXPECT_FALSE(PdfLogo::decode(bytes)) << bytes.left(20).toStdString();
}

TEST(PdfLogoTest, DarkBackdropOnlyForALightLogoOnTransparency)
{
    const QRgb white = qRgb(255, 255, 255);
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
        if (QString::fromUtf8(c.name) == QLatin1String("fully transparent"))
            image.fill(Qt::transparent);
        EXPECT_EQ(PdfLogo::needsDarkBackdrop(image), c.backdrop) << c.name;
    }
}

TEST(PdfLogoTest, EmbedsAboutThreePixelsPerPointAndNeverScalesUp)
{
    const QImage large = shapes({2000, 700}, qRgb(0, 0, 0));
    const QImage embedded = PdfLogo::forEmbedding(large, QSizeF(100, 35));
    EXPECT_EQ(embedded.size(), QSize(300, 105));
    EXPECT_EQ(embedded.format(), QImage::Format_ARGB32_Premultiplied);

    const QImage small = shapes({50, 20}, qRgb(0, 0, 0), qRgb(255, 255, 255));
    const QImage kept = PdfLogo::forEmbedding(small, QSizeF(100, 40));
    EXPECT_EQ(kept.size(), QSize(50, 20));
    EXPECT_EQ(kept.format(), QImage::Format_RGB32); // opaque: no alpha channel to embed
}

} // namespace
