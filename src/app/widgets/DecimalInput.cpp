#include "DecimalInput.h"

#include "Money.h"

namespace tavix {

DecimalInput::DecimalInput(const QString &title, const Decimal &value, QWidget *parent)
    : QLineEdit(parent), m_value(value)
{
    setPlaceholderText(title);
    setAccessibleName(title);
    setClearButtonEnabled(false);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { write(valueOf(text)); });
}

QString DecimalInput::plainText(const Decimal &value)
{
    return value.toString();
}

Decimal DecimalInput::valueOf(const QString &text)
{
    return Money::parse(text).value_or(Decimal(-1));
}

void DecimalInput::setValue(const Decimal &value)
{
    m_value = value;
    emit valueChanged(m_value);
    if (!hasFocus() && !value.isNaN())
        setText(plainText(value));
}

void DecimalInput::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // Whenever the field is shown it starts from the value's plain form, and
    // that text writes the value like any other.
    const QString plain = plainText(m_value);
    if (text() == plain)
        write(valueOf(plain));
    else
        setText(plain);
}

void DecimalInput::write(const Decimal &value)
{
    m_value = value;
    emit valueChanged(m_value);
}

} // namespace tavix
