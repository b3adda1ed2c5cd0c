#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace tavix {

// The issuer's logo as the PDF uses it, prepared from the stored bytes: a
// raster image (PNG, JPEG, TIFF and the other formats Qt reads) or the first
// page of a PDF. The image is no larger than the page can use, so a
// photograph-sized logo costs the renderer little, and the last few prepared
// logos are kept for the next rendering of the same bytes (the editor's live
// preview renders after every change).
struct PdfLogo
{
    // The most points a logo is drawn at (the widest logo, the tallest logo),
    // and the pixels per point it is prepared and embedded at.
    static constexpr QSizeF largestDrawnSize{180, 72};
    static constexpr double oversampling = 3.0;

    QImage image;        // at most largestDrawnSize x oversampling pixels
    QSizeF naturalSize;  // points (one point per pixel when a raster file states no resolution)
    bool darkBackdrop = false; // needsDarkBackdrop() of the decoded image

    // No value when the bytes hold neither a raster image of positive size
    // nor a PDF with a page of positive size.
    static std::optional<PdfLogo> decode(const QByteArray &data);

    // Whether the logo needs a dark backdrop to stay visible on white: it has
    // both transparent and opaque pixels, and more than 80 % of the opaque
    // ones are light. Samples a grid of about 48 x 48 over `grid` pixels (the
    // image's own size when empty); an image smaller than `grid`, such as a
    // scaled-down decoding, is sampled where those grid points fall on it.
    static bool needsDarkBackdrop(const QImage &image, QSize grid = QSize());

    // The image to embed for drawing at `drawnSize` points: scaled down to
    // about `pixelsPerPoint` pixels per point (never scaled up), as
    // premultiplied ARGB, or RGB when the image has no transparent pixel.
    static QImage forEmbedding(const QImage &image, QSizeF drawnSize, double pixelsPerPoint = oversampling);
};

} // namespace tavix
