#pragma once

#include <QAbstractSpinBox>

#include <functional>

namespace tavix {

// A stepper for a whole number with a label that shows the value ("Payment
// terms: 30 days"). Unlike QSpinBox it never changes a value by itself: a
// value set from outside is kept and shown as it is, even outside the range
// (the store may accept more than the control offers), and only a step by the
// user (the arrows, the Up and Down keys, the mouse wheel) clamps the result
// into the range. The text is not typed; the label is also the accessible name.
class Stepper : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit Stepper(int minimum, int maximum, QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Stores the value as given, without clamping and without `valueChanged`.
    void setValue(int value);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // What the field shows for a value; plain digits until one is set. Call
    // `refresh` after the interface language changes.
    void setLabel(std::function<QString(int)> label);
    void refresh();

    void stepBy(int steps) override;

signals:
    // A step by the user only.
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &position) const override;

private:
    int m_minimum;
    int m_maximum;
    int m_value;
    std::function<QString(int)> m_label;
};

} // namespace tavix
