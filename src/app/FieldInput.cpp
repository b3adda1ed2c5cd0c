/*
 * Passes field changes to callbacks and writes values into fields with their signals blocked, so
 * showing a value does not report it back as an edit.
 */
#include "FieldInput.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tavix {

namespace FieldInput {

void onText(QLineEdit *field, QObject *receiver, std::function<void(const QString &)> changed)
{
    QObject::connect(field, &QLineEdit::textChanged, receiver, std::move(changed));
}

void onChecked(QAbstractButton *box, QObject *receiver, std::function<void(bool)> changed)
{
    QObject::connect(box, &QAbstractButton::toggled, receiver, std::move(changed));
}

void show(QLineEdit *field, const QString &text)
{
    // Setting equal text would still move the cursor and drop the selection.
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
