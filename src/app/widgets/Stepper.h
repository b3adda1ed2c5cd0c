#pragma once

#include <QAbstractSpinBox>

#include <functional>
#include <optional>

namespace tavix {

// A stepper for a whole number with a label that shows the value ("Payment
// terms: 30 days"). Unlike QSpinBox it never changes a value by itself: a
// value set from outside is kept and shown as it is, even outside the range
// (the store may accept more than the control offers), and only the user
// changes it: a step (the arrows, the Up and Down keys, the mouse wheel)
// clamps the result into the range, and a number typed in the field, alone
// or in place of the label's number, is taken when it lies in the range. A
// typed number above the range is refused as it is typed; one below it, or an
// empty field, is dropped when the field is left, which shows the value it
// had. The label is also the accessible name.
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

    // What the field shows for a value; plain digits until one is set. The
    // value appears in it as plain digits. Call `refresh` after the interface
    // language changes.
    void setLabel(std::function<QString(int)> label);
    void refresh();

    void stepBy(int steps) override;

signals:
    // A change by the user only: a step, or a typed number in the range.
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

private:
    QString labelOf(int value) const;
    // The number the user typed: the text alone, or the text between the
    // label's words; nothing when there is no number in its place.
    std::optional<long long> typedNumber(const QString &input) const;
    void takeTyped();
    void setByUser(int value);

    int m_minimum;
    int m_maximum;
    int m_value;
    std::function<QString(int)> m_label;
    bool m_showing = false;
};

} // namespace tavix
