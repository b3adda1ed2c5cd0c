#pragma once

#include "Decimal.h"

#include <QLineEdit>
#include <QMetaType>

namespace tavix {

// A text field that edits an exact decimal amount. Every keystroke writes the
// value at once: the typed number ("," read as "."), or exactly -1 for a text
// that is not a plain decimal number, the empty text included, which the data
// core's checks reject when the caller saves. A value set from outside is
// shown at once unless the user is typing in the field (has the focus and
// changed its text since taking it): then the typing is neither disturbed
// nor overruled, and the field keeps the typed value, so that what it shows
// is always the value it holds.
class DecimalInput : public QLineEdit
{
    Q_OBJECT

public:
    // `title` is shown as given (callers translate it) as the placeholder and
    // the accessible name.
    explicit DecimalInput(const QString &title, const Decimal &value = Decimal(), QWidget *parent = nullptr);

    const Decimal &value() const { return m_value; }
    // A change from outside: rewrites the text unless the value is not a
    // number. While the user is typing in the field it is refused: the field
    // writes the typed value again (valueChanged) and keeps it.
    void setValue(const Decimal &value);

    // The plain text form of an amount: sign, digits, a point, no grouping.
    static QString plainText(const Decimal &value);
    // The value a text writes: the typed number, or -1.
    static Decimal valueOf(const QString &text);

signals:
    // Every write of the value, from typing or from outside.
    void valueChanged(const tavix::Decimal &value);

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void write(const Decimal &value);
    void display(const Decimal &value);

    Decimal m_value;
    bool m_showing = false; // the text is being set to show a value
    bool m_typing = false;  // the user changed the text since the field took the focus
};

} // namespace tavix

Q_DECLARE_METATYPE(tavix::Decimal)
