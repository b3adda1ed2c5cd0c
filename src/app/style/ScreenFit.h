#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavix {

// Keeps windows on the screen: a window opens at its preferred size where the
// screen has room for it, else as large as the screen's free area (without
// panels and docks) allows, and can be made smaller down to its minimum.
namespace ScreenFit {

// Room a window manager's frame takes around a window of this program: the
// frame of a window already on screen when there is one, else a title bar's
// worth, so a window opened first still ends above the bottom of the screen.
QMargins frameAllowance(const QWidget *near = nullptr);

// The free area of the screen that `window` (or, before it is shown, the
// window it belongs to) is on.
QRect availableArea(const QWidget *window);

// `wanted` made no larger than the room `available` leaves inside `frame`.
QSize bounded(QSize wanted, const QRect &available, const QMargins &frame);

// The top-left corner of a frame of `size` placed at `wanted`, moved as
// little as needed to lie inside `available`.
QPoint keptInside(QPoint wanted, QSize size, const QRect &available);

// Sizes a top-level window that is about to show: its preferred size and its
// minimum, each bounded by the free area of its screen.
void resize(QWidget *window, QSize preferred, QSize minimum);

} // namespace ScreenFit

} // namespace tavix
