#include "PdfLogo.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// Points per pixel along one axis; a resolution Qt merely defaulted counts as 72 dpi.
double pointsPerPixel(int dotsPerMeter, int defaultDotsPerMeter)
{
    if (dotsPerMeter <= 0 || dotsPerMeter == defaultDotsPerMeter)
        return 1.0;
    return 72.0 / (dotsPerMeter * 0.0254);
}

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

std::optional<PdfLogo> PdfLogo::decode(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Vector formats would need a size to draw at; a logo is a raster image.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
        return std::nullopt;
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;

    const QImage reference(1, 1, QImage::Format_ARGB32);
    const QSizeF natural(image.width() * pointsPerPixel(image.dotsPerMeterX(), reference.dotsPerMeterX()),
                         image.height() * pointsPerPixel(image.dotsPerMeterY(), reference.dotsPerMeterY()));
    if (!(natural.width() > 0) || !(natural.height() > 0))
        return std::nullopt;
    return PdfLogo{std::move(image), natural};
}

bool PdfLogo::needsDarkBackdrop(const QImage &image)
{
    if (image.isNull())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int stepX = std::max(1, pixels.width() / 48);
    const int stepY = std::max(1, pixels.height() / 48);
    int transparent = 0;
    int opaque = 0;
    int light = 0;
    for (int x = 0; x < pixels.width(); x += stepX) {
        for (int y = 0; y < pixels.height(); y += stepY) {
            const QRgb pixel = pixels.pixel(x, y);
            if (qAlpha(pixel) / 255.0 < 0.2) {
                ++transparent;
                continue;
            }
            ++opaque;
            if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) / 255.0 > 0.82)
                ++light;
        }
    }
    return opaque > 0 && transparent > 0 && double(light) / opaque > 0.8;
}

QImage PdfLogo::forEmbedding(const QImage &image, QSizeF drawnSize, double oversampling)
{
    const int width = std::max(1, int(std::ceil(drawnSize.width() * oversampling)));
    const int height = std::max(1, int(std::ceil(drawnSize.height() * oversampling)));
    QImage scaled = image;
    if (image.width() > width || image.height() > height)
        scaled = image.scaled(std::min(width, image.width()), std::min(height, image.height()),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque image is embedded without a transparency mask.
    return scaled.convertToFormat(hasTransparency(scaled) ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
}

} // namespace tavix
