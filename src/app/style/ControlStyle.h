#pragma once

#include <QProxyStyle>

namespace tavix {

// Fusion with a visible edge on the controls a user types into or ticks:
// fields, text areas, pickers, spin boxes, check boxes and radio buttons. In
// the dark palette Fusion derives their outline from the window colour, which
// leaves a dark field on a dark panel without an edge; this style draws the
// edge in Theme::controlEdge(), and in the cyan of the theme while the
// control has the keyboard focus.
class ControlStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ControlStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

} // namespace tavix
