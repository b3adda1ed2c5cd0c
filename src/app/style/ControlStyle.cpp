#include "ControlStyle.h"

#include "style/Theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

namespace tavix {

namespace {

enum class Shape { rounded, circle };

// The edge over what Fusion drew: one pixel on the outermost row of the control.
void drawEdge(QPainter *painter, const QStyleOption *option, Shape shape, qreal radius = 2.5)
{
    const bool focused = (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
    QColor colour = focused ? Theme::cyan() : Theme::controlEdge();
    if (!(option->state & QStyle::State_Enabled))
        colour.setAlphaF(0.45);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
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
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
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

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if ((control == CC_ComboBox && box && box->frame) || (control == CC_SpinBox && spin && spin->frame))
        drawEdge(painter, option, Shape::rounded);
}

} // namespace tavix
