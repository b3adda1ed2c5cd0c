#include "DecimalInput.h"

#include "Money.h"

namespace tavix {

DecimalInput::DecimalInput(const QString &title, const Decimal &value, QWidget *parent)
    : QLineEdit(parent), m_value(value)
{
    setPlaceholderText(title);
    setAccessibleName(title);
    setClearButtonEnabled(false);
    // Any change of the text not made to show a value is the user's: typed,
    // pasted, undone, or set through the accessibility interface.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing && hasFocus())
            m_typing = true;
        write(valueOf(text));
    });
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
    if (!m_typing && !value.isNaN())
        display(value);
}

void DecimalInput::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    QLineEdit::focusInEvent(event);
}

void DecimalInput::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A value set from outside while the user typed left the text as typed:
    // once the typing is over the field shows the value it holds, which is
    // what a save stores.
    m_typing = false;
    if (!m_value.isNaN() && !(valueOf(text()) == m_value))
        display(m_value);
}

void DecimalInput::display(const Decimal &value)
{
    const QString plain = plainText(value);
    if (text() == plain)
        return;
    m_showing = true;
    setText(plain);
    m_showing = false;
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
