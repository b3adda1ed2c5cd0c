#pragma once

#include <QSlider>

namespace tavix {

// A horizontal slider over real numbers without a step: a drag or a click
// takes any value between the ends (to a hundredth), and that value is what
// it reports. The arrow keys and the wheel move it by one, Page Up and Page
// Down by ten, keeping any fraction. A value shown from outside is only
// shown (clamped into the range): `moved` reports a change by the user alone
// (mouse, keyboard, wheel, or assistive technology, which reads and sets the
// real value).
class ContinuousSlider : public QSlider
{
    Q_OBJECT

public:
    ContinuousSlider(double minimum, double maximum, QWidget *parent = nullptr);

    double minimumPosition() const { return m_minimum; }
    double maximumPosition() const { return m_maximum; }
    // The value the slider shows now.
    double position() const;
    // Shows a value without reporting it.
    void setPosition(double value);
    // Moves to a value as the user does: clamped, shown and reported.
    void moveTo(double value);

signals:
    void moved(double value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    double m_minimum;
    double m_maximum;
    int m_wheelTurn = 0; // eighths of a degree not yet a whole notch
};

} // namespace tavix
