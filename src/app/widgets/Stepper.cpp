#include "Stepper.h"

#include <QLineEdit>

#include <algorithm>

namespace tavix {

Stepper::Stepper(int minimum, int maximum, QWidget *parent)
    : QAbstractSpinBox(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    setFocusPolicy(Qt::StrongFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // As a spin box does: a number in the range counts as it is typed; the
    // label comes back when the field is left or Return is pressed.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            takeTyped();
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        takeTyped();
        refresh();
    });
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

QString Stepper::labelOf(int value) const
{
    return m_label ? m_label(value) : QString::number(value);
}

void Stepper::refresh()
{
    const QString text = labelOf(m_value);
    if (lineEdit()->text() != text) {
        m_showing = true;
        lineEdit()->setText(text);
        m_showing = false;
    }
    setAccessibleName(text);
    update();
}

std::optional<long long> Stepper::typedNumber(const QString &input) const
{
    // The label's words around the number, as the value shown has them.
    const QString shown = labelOf(m_value);
    const QString digits = QString::number(m_value);
    const qsizetype at = shown.indexOf(digits);
    QStringView number(input);
    if (at >= 0) {
        const QString prefix = shown.left(at);
        const QString suffix = shown.mid(at + digits.size());
        if (!prefix.isEmpty() && number.startsWith(prefix))
            number = number.mid(prefix.size());
        if (!suffix.isEmpty() && number.endsWith(suffix))
            number.chop(suffix.size());
    }
    number = number.trimmed();
    if (number.isEmpty() || number.size() > 12)
        return std::nullopt;
    const bool negative = number.startsWith(u'-');
    const QStringView magnitude = negative ? number.mid(1) : number;
    if (magnitude.isEmpty() || !std::all_of(magnitude.begin(), magnitude.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const long long parsed = magnitude.toLongLong();
    return negative ? -parsed : parsed;
}

void Stepper::takeTyped()
{
    if (lineEdit()->text() == labelOf(m_value))
        return;
    const std::optional<long long> typed = typedNumber(lineEdit()->text());
    if (typed && *typed >= m_minimum && *typed <= m_maximum)
        setByUser(int(*typed));
}

void Stepper::setByUser(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(labelOf(m_value));
    emit valueChanged(m_value);
}

void Stepper::stepBy(int steps)
{
    takeTyped();
    // Widened so that a step from a value near the int limits cannot overflow.
    const long long stepped = std::clamp<long long>(static_cast<long long>(m_value) + steps, m_minimum, m_maximum);
    setByUser(static_cast<int>(stepped));
    refresh();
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
    // The label as shown, also for a stored value outside the range.
    if (input == labelOf(m_value))
        return QValidator::Acceptable;
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty() || (trimmed == QLatin1String("-") && m_minimum < 0))
        return QValidator::Intermediate;
    const std::optional<long long> typed = typedNumber(input);
    if (!typed)
        return QValidator::Invalid;
    if (*typed >= m_minimum && *typed <= m_maximum)
        return QValidator::Acceptable;
    // More digits cannot bring a number back from above the range: refuse the
    // key, as a spin box does. One below it may still grow into the range.
    if (*typed > m_maximum && *typed > 0)
        return QValidator::Invalid;
    return QValidator::Intermediate;
}

void Stepper::fixup(QString &input) const
{
    // A number left outside the range, or none, gives way to the value shown.
    input = labelOf(m_value);
}

} // namespace tavix
