#include "Stepper.h"

#include <QLineEdit>

#include <algorithm>

namespace tavix {

Stepper::Stepper(int minimum, int maximum, QWidget *parent)
    : QAbstractSpinBox(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    // The field only shows the label; the value changes by steps alone.
    lineEdit()->setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    refresh();
}

void Stepper::setValue(int value)
{
    m_value = value;
    refresh();
}

void Stepper::setLabel(std::function<QString(int)> label)
{
    m_label = std::move(label);
    refresh();
}

void Stepper::refresh()
{
    const QString text = m_label ? m_label(m_value) : QString::number(m_value);
    lineEdit()->setText(text);
    setAccessibleName(text);
    update();
}

void Stepper::stepBy(int steps)
{
    // Widened so that a step from a value near the int limits cannot overflow.
    const long long stepped = std::clamp<long long>(static_cast<long long>(m_value) + steps, m_minimum, m_maximum);
    const int next = static_cast<int>(stepped);
    if (next == m_value)
        return;
    m_value = next;
    refresh();
    emit valueChanged(m_value);
}

QAbstractSpinBox::StepEnabled Stepper::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_value > m_minimum)
        enabled |= StepDownEnabled;
    if (m_value < m_maximum)
        enabled |= StepUpEnabled;
    return enabled;
}

QValidator::State Stepper::validate(QString &input, int &) const
{
    // Only the label itself is a valid text; typing is not a way in.
    return input == lineEdit()->text() ? QValidator::Acceptable : QValidator::Invalid;
}

} // namespace tavix
