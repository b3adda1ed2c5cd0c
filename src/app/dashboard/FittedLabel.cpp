/*
 * Paints the text itself, choosing the font size at each paint, so a layout may make the label as
 * narrow as it likes.
 */
#include "FittedLabel.h"

#include <QPainter>

#include <algorithm>

namespace tavix {

FittedLabel::FittedLabel(qreal minimumScale, QWidget *parent)
    : QLabel(parent), m_minimumScale(minimumScale)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize FittedLabel::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height());
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = this->font();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text());
    if (natural > width() && natural > 0) {
        // At a minimum scale of 0.5, text 200 wide in 150 is drawn at 0.75; text 400 wide stops at
        // 0.5 and is elided below.
        const qreal scale = std::max(m_minimumScale, width() / natural);
        font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    }
    painter.setFont(font);
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, width());
    painter.drawText(rect(), int(alignment()) | Qt::AlignVCenter, shown);
}

} // namespace tavix
