#pragma once

#include <QPointF>
#include <QtGlobal>

namespace tavix {

// Guards against pointer input that changes data the user never meant to
// touch.
namespace InputGuard {

// Installs, once, the application's wheel guard: the mouse wheel over a
// picker, date field, stepper or slider that does not have the keyboard focus
// scrolls the form around it and changes nothing; such a control no longer
// takes the focus from the wheel either. The wheel steps a control only once
// the user has put the focus in it (by click, Tab or shortcut) or worked it;
// the focus a sheet gives its first field as it opens is not enough.
void install();

// Swallows what is left of a double-click whose first click (released at
// `globalPosition`, at the event time `timestamp`) has just opened
// something: the next press, double-click and release near that point within
// the double-click interval go nowhere, whichever window is under the
// pointer by then.
void swallowRestOfClick(const QPointF &globalPosition, quint64 timestamp);

} // namespace InputGuard

} // namespace tavix
