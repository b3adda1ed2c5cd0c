#pragma once

#include <QString>

class QAbstractButton;
class QPushButton;

namespace tavix {

// The button styles of the screens, one function each, so every screen's
// primary action looks the same. Each styles the button it is given; the
// caller sets the text (translated) and connects the action.
namespace Buttons {

// The primary action of a screen or sheet: filled with the accent colour,
// black label, semibold. An icon set before or after keeps its colour unless
// `symbol` is given, which is drawn in black to match the label.
void prominent(QPushButton *button, const QString &symbol = QString());

// A filled grey button for the primary action of a quiet place (an empty
// state's button).
void prominentGrey(QPushButton *button);

// No frame and no fill, the label in the accent colour: an action inside
// running content ("Choose automatic backup folder").
void plain(QAbstractButton *button);

// A frameless button whose label and icon are drawn in red: removing or
// deleting something.
void destructive(QAbstractButton *button);

// The action of a confirmation that destroys or replaces data ("Restore
// this backup"): filled with the destructive red, white label, semibold.
void destructiveAction(QPushButton *button);

// A button that shows only a symbol. `name` (translated by the caller) is its
// accessible name and tooltip; call again with the new name when the
// interface language changes.
void iconOnly(QAbstractButton *button, const QString &symbol, const QString &name);

} // namespace Buttons

} // namespace tavix
