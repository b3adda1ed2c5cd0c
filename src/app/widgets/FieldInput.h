#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QObject;

namespace tavix {

// How a form hears its fields. A field's value can change by more than
// typing and clicking: a screen reader, dictation or switch access sets the
// text or toggles the box through the accessibility interface, which emits
// neither `textEdited` nor `clicked`. So forms follow the value itself, and
// filling a field from data goes through `show`, which stays silent.
namespace FieldInput {

// Calls `changed` with the field's text on every change of it. The field
// holds one line: a line break pasted, typed or set through the
// accessibility interface becomes a space, as the field shows it, so what
// is stored is what was seen.
void onText(QLineEdit *field, QObject *receiver, std::function<void(const QString &)> changed);

// Calls `changed` with the box's state on every change of it.
void onChecked(QAbstractButton *box, QObject *receiver, std::function<void(bool)> changed);

// Shows a value without reporting it as the user's change. A text is set
// only when it differs, so the caret stays where it is.
void show(QLineEdit *field, const QString &text);
void show(QAbstractButton *box, bool checked);

} // namespace FieldInput

} // namespace tavix
