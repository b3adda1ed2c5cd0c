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
    // What the user typed since taking the focus is the user's edit: a value
    // from outside (a form following the store) does not replace it, also
    // when it is the value the text had before the typing. The field writes
    // its own value back, so the caller holds what is shown.
    if (m_typing) {
        emit valueChanged(m_value);
        return;
    }
    m_value = value;
    emit valueChanged(m_value);
    if (!value.isNaN())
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
    // The typing is over: from now on a value from outside shows at once.
    m_typing = false;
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
