/*
 * Paints a translucent white rounded rectangle as the widget's whole look, so nothing is drawn
 * outside the curved corners.
 */
#include "Card.h"

#include <QPainter>
#include <QPainterPath>

namespace tavix {

Card::Card(qreal whiteOpacity, int radius, QWidget *parent)
    : QFrame(parent), m_whiteOpacity(whiteOpacity), m_radius(radius)
{
    setFrameShape(QFrame::NoFrame);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // At 0.05, 95% of the backdrop shows through.
    painter.fillPath(path, QColor::fromRgbF(1, 1, 1, float(m_whiteOpacity)));
}

} // namespace tavix
