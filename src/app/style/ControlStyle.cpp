#include "ControlStyle.h"

#include "style/FocusRing.h"
#include "style/Theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>

namespace tavix {

namespace {

enum class Shape { rounded, circle };

bool hasEnabledFocus(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

// The edge over what Fusion drew: one pixel on the outermost row of the
// control, or the focus ring while it has the keyboard focus.
void drawEdge(QPainter *painter, const QStyleOption *option, Shape shape, qreal radius = 2.5)
{
    const bool focused = hasEnabledFocus(option);
    if (focused && shape == Shape::rounded) {
        FocusRing::draw(painter, option->rect, radius + 0.5);
        return;
    }
    QColor colour = focused ? Theme::focusRing() : Theme::controlEdge();
    if (!(option->state & QStyle::State_Enabled))
        colour.setAlphaF(0.45);
    const qreal width = focused ? FocusRing::width : 1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, width));
    painter->setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(option->rect).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    if (shape == Shape::circle)
        painter->drawEllipse(edge);
    else
        painter->drawRoundedRect(edge, radius, radius);
    painter->restore();
}

bool isEditableText(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

} // namespace

ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    // Fusion marks the focus with a faint outline in the highlight colour,
    // and only after a key moved it; the ring here shows it however it came.
    if (element == PE_FrameFocusRect) {
        // A button wears the ring on its own edge (below).
        if (!qobject_cast<const QPushButton *>(widget))
            FocusRing::draw(painter, option->rect, 3);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
    case PE_PanelButtonCommand:
        if (hasEnabledFocus(option))
            FocusRing::draw(painter, option->rect);
        break;
    case PE_FrameLineEdit:
        // A field drawn without a frame (lineWidth 0) keeps none.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option); frame && frame->lineWidth > 0)
            drawEdge(painter, option, Shape::rounded);
        break;
    case PE_Frame:
        if (isEditableText(widget)) {
            QStyleOption area = *option;
            // The frame of a text area shows the focus of its viewport.
            if (widget->hasFocus())
                area.state |= State_HasFocus;
            drawEdge(painter, &area, Shape::rounded, 2.0);
        }
        break;
    case PE_IndicatorCheckBox:
        drawEdge(painter, option, Shape::rounded, 2.0);
        break;
    case PE_IndicatorRadioButton:
        drawEdge(painter, option, Shape::circle);
        break;
    default:
        break;
    }
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // A text area's viewport covers all but its frame: a frame of two pixels
    // keeps the whole focus ring in sight.
    if (metric == PM_DefaultFrameWidth
        && (qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)))
        return std::max(int(FocusRing::width), QProxyStyle::pixelMetric(metric, option, widget));
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion marks a tab list's focus on no tab at all: the current tab
    // wears the ring while the list has the keyboard.
    if (element == CE_TabBarTabShape && (option->state & State_Selected) && widget && widget->hasFocus()
        && (option->state & State_Enabled))
        FocusRing::draw(painter, QRectF(option->rect).adjusted(1, 1, -1, -1), 4);
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if ((control == CC_ComboBox && box && box->frame) || (control == CC_SpinBox && spin && spin->frame))
        drawEdge(painter, option, Shape::rounded);
    // A slider shows its focus around the handle the keys move.
    if (control == CC_Slider && hasEnabledFocus(option))
        FocusRing::draw(painter, QRectF(subControlRect(CC_Slider, option, SC_SliderHandle, widget)).adjusted(-2, -2, 2, 2));
}

} // namespace tavix
