#pragma once

#include "style/Theme.h"

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace tavix::test {

// The pixels of `image` inside `area` drawn in the focus ring's colour.
inline int focusRingPixels(const QImage &image, const QRect &area)
{
    const QColor ring = Theme::focusRing();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue())
                < 60)
                ++count;
        }
    return count;
}

// A ring two pixels wide all around `area` comes to about twice its
// perimeter; rounded corners take a little, so three halves of it suffice.
inline bool showsFocusRing(const QImage &image, const QRect &area)
{
    return focusRingPixels(image, area.adjusted(-2, -2, 2, 2)) >= 3 * (area.width() + area.height());
}

} // namespace tavix::test
