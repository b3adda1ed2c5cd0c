/*
 * Works out how much of a screen a window may use and fits sizes and positions into it. resize()
 * combines the free screen area with an allowance for the window frame, then bounds both minimum
 * and preferred size by what is left. Nothing is cached, so each call reflects the windows and
 * screens of that moment.
 */
#include "ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tavix::ScreenFit {

namespace {

// A title bar and thin borders, for a window manager not heard from yet.
constexpr QMargins typicalFrame{4, 38, 4, 4};

QMargins frameOf(const QWidget *window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return {};
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// All-zero margins mean that no frame was measured, as for a hidden window or a child widget.
bool known(const QMargins &margins)
{
    return !margins.isNull();
}

} // namespace

// The best evidence wins: the window's own frame, then that of its parent's window, then that of
// another visible top-level window.
QMargins frameAllowance(const QWidget *near)
{
    if (near) {
        if (const QMargins own = frameOf(near->window()); known(own))
            return own;
        if (const QWidget *owner = near->parentWidget(); owner)
            if (const QMargins theirs = frameOf(owner->window()); known(theirs))
                return theirs;
    }
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (const QMargins margins = frameOf(window); known(margins))
            return margins;
    return typicalFrame;
}

QRect availableArea(const QWidget *window)
{
    const QWidget *onScreen = window;
    if (!window->isVisible() && window->parentWidget())
        onScreen = window->parentWidget()->window();
    QScreen *screen = onScreen->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

QSize bounded(QSize wanted, const QRect &available, const QMargins &frame)
{
    // A frame larger than the area would leave a zero or negative size, so the room is at least 1
    // by 1.
    const QSize room = available.marginsRemoved(frame).size();
    return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}

QPoint keptInside(QPoint wanted, QSize size, const QRect &available)
{
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 1365, a width
    // of 400 wanted at 1200 lands at 966. For a size wider than the area the inner max makes both
    // limits the left edge, which keeps std::clamp valid and the top-left corner visible.
    const int x = std::clamp(wanted.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y = std::clamp(wanted.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

void resize(QWidget *window, QSize preferred, QSize minimum)
{
    const QRect available = availableArea(window);
    const QMargins frame = frameAllowance(window);
    window->setMinimumSize(bounded(minimum, available, frame));
    window->resize(bounded(preferred, available, frame));
}

} // namespace tavix::ScreenFit
