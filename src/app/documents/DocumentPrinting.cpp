#include "DocumentPrinting.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPrinter>

#include <cmath>

namespace tavix::DocumentPrinting {

namespace {

// Pages are drawn in bands, so a page at 1200 dpi never needs one huge image.
constexpr int bandHeight = 512;

void drawPage(QPdfDocument &document, int page, QPainter &painter, const QRectF &paper, double dpi)
{
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    const bool turn = (points.width() > points.height()) != (paper.width() > paper.height());
    QSizeF device = points * (dpi / 72.0);
    const QSizeF placed = turn ? device.transposed() : device;
    const double scale = std::min({1.0, paper.width() / placed.width(), paper.height() / placed.height()});
    device *= scale;
    const QSize pixels(qMax(1, int(std::lround(device.width()))), qMax(1, int(std::lround(device.height()))));

    painter.save();
    // Centre on the paper; a turned page is drawn upright, then rotated.
    painter.translate(paper.center());
    if (turn)
        painter.rotate(90);
    painter.translate(-pixels.width() / 2.0, -pixels.height() / 2.0);
    for (int top = 0; top < pixels.height(); top += bandHeight) {
        const int height = qMin(bandHeight, pixels.height() - top);
        QPdfDocumentRenderOptions options;
        options.setScaledSize(pixels);
        options.setScaledClipRect(QRect(0, top, pixels.width(), height));
        const QImage band = document.render(page, QSize(pixels.width(), height), options);
        painter.drawImage(QPoint(0, top), band);
    }
    painter.restore();
}

// Loads the bytes; false when they are no readable PDF with pages.
bool load(QPdfDocument &document, QBuffer &buffer)
{
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0;
}

} // namespace

int pageCount(const QByteArray &pdf)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    QPdfDocument document;
    return load(document, buffer) ? document.pageCount() : 0;
}

bool print(const QByteArray &pdf, QPrinter &printer)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    QPdfDocument document;
    if (!load(document, buffer))
        return false;

    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qBound(0, printer.fromPage() - 1, last);
        last = qBound(first, printer.toPage() - 1, last);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    // The paint area's origin is the printable area's corner.
    const QRectF area(QPointF(0, 0), paper.size());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        drawPage(document, page, painter, area, printer.resolution());
    }
    painter.end();
    return true;
}

} // namespace tavix::DocumentPrinting
