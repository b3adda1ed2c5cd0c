#pragma once

#include <QRectF>

class QPainter;

namespace tavix {

// The ring around what has the keyboard focus: two pixels of
// Theme::focusRing() just inside a rectangle. The application's style draws
// it on the controls; list rows that a delegate paints draw it with this.
namespace FocusRing {

inline constexpr qreal width = 2;

void draw(QPainter *painter, const QRectF &rect, qreal radius = 4);

} // namespace FocusRing

} // namespace tavix
