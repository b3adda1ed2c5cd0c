#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <optional>

namespace tavix {

// The issuer's logo as the PDF uses it: decoded from the stored bytes (PNG,
// JPEG, TIFF and the other raster formats Qt reads), with its natural size in
// points (one point per pixel when the file states no resolution).
struct PdfLogo
{
    QImage image;      // full resolution, as decoded
    QSizeF naturalSize; // points

    // No value when the bytes do not decode to a raster image of positive size.
    static std::optional<PdfLogo> decode(const QByteArray &data);

    // Whether the logo needs a dark backdrop to stay visible on white: it has
    // both transparent and opaque pixels, and more than 80 % of the opaque
    // ones are light. Samples a grid of about 48 x 48 pixels.
    static bool needsDarkBackdrop(const QImage &image);

    // The image to embed for drawing at `drawnSize` points: scaled down to
    // about `oversampling` pixels per point (never scaled up), as premultiplied
    // ARGB, or RGB when the image has no alpha channel.
    static QImage forEmbedding(const QImage &image, QSizeF drawnSize, double oversampling = 3.0);
};

} // namespace tavix
