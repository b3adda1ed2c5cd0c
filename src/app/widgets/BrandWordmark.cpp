/*
 * Shows the wordmark at a fixed size derived from one width. The image is looked up once, in the
 * constructor, and paintEvent() draws either that image or the text in the same frame.
 */
#include "BrandWordmark.h"

#include <QFile>
#include <QPainter>

#include <cmath>

namespace tavix {

BrandWordmark::BrandWordmark(double width, QWidget *parent)
    : QWidget(parent), m_width(width), m_image(loadImage())
{
    setAccessibleName(QStringLiteral("Tavix"));
    // Rounded up so that the fractional frame fits: a width of 300 gives a height of 63.7 and a
    // widget 64 high.
    setFixedSize(int(std::ceil(displayWidth())), int(std::ceil(displayHeight())));
}

QImage BrandWordmark::loadImage()
{
    for (const QString &path : {QStringLiteral(":/Tavix-wordmark.png"), QStringLiteral(":/Branding/Tavix-wordmark.png")}) {
        if (!QFile::exists(path))
            continue;
        // The first path that exists decides; the second is not tried after a failed load.
        return QImage(path); // a file that does not load gives the text instead
    }
    return {};
}

void BrandWordmark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, displayWidth(), displayHeight());
    if (!m_image.isNull()) {
        // An image of other proportions is fitted whole and centred, not stretched.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, m_image);
        return;
    }
    QFont font = this->font();
    font.setPointSizeF(fallbackPointSize());
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("TAV/IX"));
}

} // namespace tavix
