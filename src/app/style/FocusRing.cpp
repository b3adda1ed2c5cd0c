/*
 * Strokes an unfilled rounded ring and restores the painter's state afterwards.
 */
#include "FocusRing.h"

#include "style/Theme.h"

#include <QPainter>

namespace tavix::FocusRing {

void draw(QPainter *painter, const QRectF &rect, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Theme::focusRing(), width));
    painter->setBrush(Qt::NoBrush);
    // A stroke straddles its path, so moving in by 1 keeps all 2 pixels inside rect.
    const qreal inset = width / 2;
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter->restore();
}

} // namespace tavix::FocusRing
