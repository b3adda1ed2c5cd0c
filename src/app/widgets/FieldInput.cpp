#include "FieldInput.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

namespace tavix {

namespace {

bool isLineBreak(QChar c)
{
    return (c >= u'\n' && c <= u'\r') || c == u'\u0085' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A line edit draws a line break as a space but keeps the break in its
// text. Every change of the text passes here, however it was made, and
// comes out with spaces in place of the breaks.
class OneLine : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        std::replace_if(input.begin(), input.end(), isLineBreak, QChar(u' '));
        return Acceptable;
    }
};

} // namespace

namespace FieldInput {

void onText(QLineEdit *field, QObject *receiver, std::function<void(const QString &)> changed)
{
    if (!field->validator())
        field->setValidator(new OneLine(field));
    QObject::connect(field, &QLineEdit::textChanged, receiver, std::move(changed));
}

void onChecked(QAbstractButton *box, QObject *receiver, std::function<void(bool)> changed)
{
    QObject::connect(box, &QAbstractButton::toggled, receiver, std::move(changed));
}

void show(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void show(QAbstractButton *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace FieldInput

} // namespace tavix
