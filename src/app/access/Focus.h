#pragma once

#include <QPointer>
#include <QWidget>

namespace tavix {

// Where the keyboard focus goes, so that keyboard and screen-reader users
// are never left without a focused control or sent through a form out of
// its visual order.
namespace Focus {

// The first control under `root`, in Tab order, where the user types or
// chooses a value (a text field, picker, date field or stepper) that is shown
// and enabled; null when there is none.
QWidget *firstField(QWidget *root);

// Enables or disables `control`. Disabling the control that has its window's
// focus passes the focus on or drops it (while a dialog is up); enabling it
// again gives the focus back, unless the focus was put somewhere else in the
// meantime.
void setEnabled(QWidget *control, bool enabled);

// Gives `control` the keyboard focus, now when its window is the active one,
// else as soon as that window is active again (a dialog over it closing).
void giveTo(QWidget *control);

// Keeps the control that has the keyboard focus while it lives, and gives
// the focus back to it when it ends, if the control is still shown and
// enabled: put one around a modal dialog, whose closing otherwise leaves the
// focus to the window manager and the window's first control.
class Keeper
{
public:
    Keeper();
    ~Keeper();
    Keeper(const Keeper &) = delete;
    Keeper &operator=(const Keeper &) = delete;

private:
    QPointer<QWidget> m_control;
};

// Installs, once, what scrolls a control the keyboard reaches by Tab or
// Shift+Tab into view in every scroll area around it, whichever way the Tab
// went round (a scroll area scrolls only for a Tab from one of its own
// controls, not for one that comes in from outside it).
void keepTabStopsInView();

// Puts the controls under `root` in the Tab order of its layouts, from top to
// bottom and leading to trailing, right after the control that comes before
// `root`. Controls created after their window was built otherwise come last.
void followLayout(QWidget *root);

} // namespace Focus

} // namespace tavix
