#pragma once

#include <QProxyStyle>

namespace tavix {

// Fusion with a visible edge on the controls a user types into or ticks:
// fields, text areas, pickers, spin boxes, check boxes and radio buttons. In
// the dark palette Fusion derives their outline from the window colour, which
// leaves a dark field on a dark panel without an edge; this style draws the
// edge in Theme::controlEdge(). The control with the keyboard focus wears a
// ring of Theme::focusRing() instead: fields and pickers on their edge,
// buttons around their face, a slider around its handle, a tab list around
// its current tab, and the rest (a check box's label, a list's current row)
// where Qt asks for a focus frame.
class ControlStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ControlStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

} // namespace tavix
