#pragma once

#include <QString>

class QMessageBox;
class QPushButton;
class QWidget;

namespace tavix {

// The alerts and confirmations of the screens, made one way: a width that
// fits their title and keeps the message to a few comfortable lines, and a
// destructive action marked as such.
namespace Alerts {

// A window-modal question over `parent` before an action: `title` (also the
// window's title) above `message`, the button `action` and the button
// `cancel`. A destructive action is drawn as one and Cancel is the default
// (Return does not destroy); otherwise the action is the default. The caller
// connects the action (`actionButton`) and opens the box; it deletes itself
// when closed.
QMessageBox *confirmation(QWidget *parent, const QString &title, const QString &message, const QString &action,
                          const QString &cancel, bool destructive);
QPushButton *actionButton(const QMessageBox *box);

// Sizes an alert after its texts: wide enough for its title in the window's
// title bar, its message in lines of a comfortable length, and never wider
// than its screen. Call again after changing the texts.
void fitText(QMessageBox *box);

} // namespace Alerts

} // namespace tavix
