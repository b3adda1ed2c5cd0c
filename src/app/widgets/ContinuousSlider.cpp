#include "ContinuousSlider.h"

#include <QAccessibleWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The slider's whole-number positions are hundredths of its value.
constexpr double scale = 100;

int positionOf(double value)
{
    return int(std::lround(value * scale));
}

// What assistive technology reads and sets is the real value, not the
// hundredths the slider counts in, and setting it is a move by the user.
class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SliderInterface(ContinuousSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(slider()->position());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->position(); }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && std::isfinite(number))
            slider()->moveTo(number);
    }
    QVariant maximumValue() const override { return slider()->maximumPosition(); }
    QVariant minimumValue() const override { return slider()->minimumPosition(); }
    QVariant minimumStepSize() const override { return 0.0; } // continuous

private:
    ContinuousSlider *slider() const { return static_cast<ContinuousSlider *>(object()); }
};

QAccessibleInterface *sliderInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(ContinuousSlider::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new SliderInterface(static_cast<ContinuousSlider *>(object));
    return nullptr;
}

} // namespace

ContinuousSlider::ContinuousSlider(double minimum, double maximum, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), m_minimum(minimum), m_maximum(maximum)
{
    static const bool installed = [] {
        QAccessible::installFactory(sliderInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setRange(positionOf(minimum), positionOf(maximum));
    setSingleStep(positionOf(1));
    setPageStep(positionOf(10));
    // Every move of the user, by mouse, keyboard or wheel, is an action.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { emit moved(sliderPosition() / scale); });
}

double ContinuousSlider::position() const
{
    return sliderPosition() / scale;
}

void ContinuousSlider::setPosition(double value)
{
    setValue(positionOf(std::clamp(value, m_minimum, m_maximum)));
}

void ContinuousSlider::moveTo(double value)
{
    setPosition(value);
    emit moved(position());
}

void ContinuousSlider::wheelEvent(QWheelEvent *event)
{
    // A notch is one step, as an arrow key is; QSlider would move by the
    // desktop's lines per notch (three by default). A fine wheel or a touchpad
    // sends parts of a notch, which add up.
    const QPoint delta = event->angleDelta();
    int turn = std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : delta.y();
    if (event->inverted() != invertedControls())
        turn = -turn;
    m_wheelTurn += turn;
    const int notches = m_wheelTurn / QWheelEvent::DefaultDeltasPerStep;
    m_wheelTurn -= notches * QWheelEvent::DefaultDeltasPerStep;
    const int before = sliderPosition();
    for (int i = 0; i < std::abs(notches); ++i)
        triggerAction(notches > 0 ? SliderSingleStepAdd : SliderSingleStepSub);
    // At an end the wheel scrolls what holds the slider instead.
    event->setAccepted(notches == 0 || sliderPosition() != before);
}

} // namespace tavix
