#include "PdfLogo.h"

#include <QBuffer>
#include <QImageReader>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace tavix {

namespace {

// The pixels of the largest logo the page draws.
QSize largestPixels()
{
    return (PdfLogo::largestDrawnSize * PdfLogo::oversampling).toSize();
}

// `size` scaled to fit `bound` with its proportions, at least one pixel each way.
QSize fitted(QSizeF size, QSize bound)
{
    return size.scaled(QSizeF(bound), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
}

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

// Qt refuses to decode an image larger than its allocation limit (128 MB by
// default). PNG and JPEG decode straight to the small size the page needs;
// the other formats decode whole before they are scaled, so for them the
// process-wide limit is raised as far as the logo needs, up to 512 MB (at 8
// bytes a pixel, enough for 16-bit images). It is never lowered.
void allowWholeDecoding(QSize pixels)
{
    static std::mutex mutex;
    const qint64 megabytes = qint64(pixels.width()) * pixels.height() * 8 / (1024 * 1024) + 1;
    const std::lock_guard lock(mutex);
    if (megabytes > QImageReader::allocationLimit() && megabytes <= 512)
        QImageReader::setAllocationLimit(int(megabytes));
}

bool isPdf(const QByteArray &data)
{
    // A PDF's header may follow up to 1024 bytes of other data.
    return data.left(1024).contains("%PDF-");
}

// The first page, rendered at the largest size the page can draw it.
std::optional<PdfLogo> decodePdf(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return std::nullopt;
    const QSizeF natural = document.pagePointSize(0);
    if (!(natural.width() > 0) || !(natural.height() > 0))
        return std::nullopt;
    const QImage image = document.render(0, fitted(natural, largestPixels()));
    if (image.isNull())
        return std::nullopt;
    return PdfLogo{image, natural, PdfLogo::needsDarkBackdrop(image)};
}

std::optional<PdfLogo> decodeRaster(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Vector formats would need a size to draw at; a logo is a raster image or a PDF.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
        return std::nullopt;
    reader.setAutoTransform(true);

    // The stored size is before any turn the file asks for; so is the scaled size.
    const QSize stored = reader.size();
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize bound = turned ? largestPixels().transposed() : largestPixels();
    const bool shrink = stored.isValid() && (stored.width() > bound.width() || stored.height() > bound.height());
    if (shrink) {
        reader.setScaledSize(fitted(stored, bound));
        if (!reader.supportsOption(QImageIOHandler::ScaledSize))
            allowWholeDecoding(stored);
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;

    const QImage reference(1, 1, QImage::Format_ARGB32);
    const double perPixelX = pointsPerPixel(image.dotsPerMeterX(), reference.dotsPerMeterX());
    const double perPixelY = pointsPerPixel(image.dotsPerMeterY(), reference.dotsPerMeterY());
    QSize grid = image.size();
    QSizeF natural(image.width() * perPixelX, image.height() * perPixelY);
    if (shrink) {
        // Decoders differ in whether they scale the stated resolution along
        // with the pixels, so a shrunk logo keeps its original pixel size and
        // the proportions its resolution gives; only the proportions shape it on the page.
        grid = turned ? stored.transposed() : stored;
        natural = QSizeF(grid.width(), grid.height() * perPixelY / perPixelX);
    }
    if (!(natural.width() > 0) || !(natural.height() > 0))
        return std::nullopt;
    const bool backdrop = PdfLogo::needsDarkBackdrop(image, grid);
    return PdfLogo{std::move(image), natural, backdrop};
}

// The last few logos prepared, most recent first; an undecodable one is kept too.
struct Prepared
{
    QByteArray data;
    std::optional<PdfLogo> logo;
};

std::mutex preparedMutex;
std::list<Prepared> prepared;
constexpr std::size_t preparedKept = 4;

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

std::optional<PdfLogo> PdfLogo::decode(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    {
        const std::lock_guard lock(preparedMutex);
        for (auto entry = prepared.begin(); entry != prepared.end(); ++entry) {
            if (sameBytes(entry->data, data)) {
                prepared.splice(prepared.begin(), prepared, entry);
                return prepared.front().logo;
            }
        }
    }

    // Decoded outside the lock: other renderings need not wait for a large logo.
    // An image's own text may mention a PDF header, so a failed PDF is tried as an image.
    std::optional<PdfLogo> logo = isPdf(data) ? decodePdf(data) : std::nullopt;
    if (!logo)
        logo = decodeRaster(data);

    const std::lock_guard lock(preparedMutex);
    prepared.push_front({data, logo});
    if (prepared.size() > preparedKept)
        prepared.pop_back();
    return logo;
}

bool PdfLogo::needsDarkBackdrop(const QImage &image, QSize grid)
{
    if (image.isNull())
        return false;
    if (grid.isEmpty())
        grid = image.size();
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int stepX = std::max(1, grid.width() / 48);
    const int stepY = std::max(1, grid.height() / 48);
    int transparent = 0;
    int opaque = 0;
    int light = 0;
    for (int x = 0; x < grid.width(); x += stepX) {
        for (int y = 0; y < grid.height(); y += stepY) {
            const QRgb pixel = pixels.pixel(int(qint64(x) * pixels.width() / grid.width()),
                                            int(qint64(y) * pixels.height() / grid.height()));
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

QImage PdfLogo::forEmbedding(const QImage &image, QSizeF drawnSize, double pixelsPerPoint)
{
    const int width = std::max(1, int(std::ceil(drawnSize.width() * pixelsPerPoint)));
    const int height = std::max(1, int(std::ceil(drawnSize.height() * pixelsPerPoint)));
    QImage scaled = image;
    if (image.width() > width || image.height() > height)
        scaled = image.scaled(std::min(width, image.width()), std::min(height, image.height()),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque image is embedded without a transparency mask.
    return scaled.convertToFormat(hasTransparency(scaled) ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
}

} // namespace tavix
