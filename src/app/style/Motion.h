#pragma once

#include "style/DesktopMotion.h"

#include <QAbstractAnimation>
#include <QEasingCurve>

#include <functional>
#include <optional>

class QWidget;

namespace tavix {

// The one switch for animations (the toast, the editor's cards and its
// total) and the small transitions the screens share. Animations only
// present a change: whatever they show has already happened in the data and
// in the widgets, so turning them off changes nothing but the picture.
namespace Motion {

// The desktop asks for less motion. On Linux we decide ourselves (see
// DesktopMotion.h): the offscreen and minimal platforms count as reduced, so
// tests and renders get final states at once unless they force motion on;
// otherwise GNOME's or KDE's setting as read by followDesktop(), and motion
// is allowed where neither was read. Elsewhere Qt's general interface effects
// decide (on Windows, the system's interface-effects setting).
bool reduced();

// Reads the desktop's setting, once, at start: KDE's file at once, GNOME's
// through `askGnome` (desktop/GnomeAnimations.h asks gsettings), which hands
// its answer on later; until it answers, motion counts as reduced. Call it
// after the application object exists.
void followDesktop(const std::function<void(std::function<void(DesktopMotion::GnomeAnswer)> answered)> &askGnome);

// Decides instead of the desktop (tests, pictures); no value follows the desktop again.
void forceReduced(std::optional<bool> reduced);

// Starts `animation`; with reduced motion it runs to its end at once instead,
// so its end value is set and finished() has been emitted when this returns.
void play(QAbstractAnimation *animation,
          QAbstractAnimation::DeletionPolicy policy = QAbstractAnimation::KeepWhenStopped);

// Lets a widget just placed in a box layout fade in while its height grows
// from nothing, moving what lies below it down smoothly. The widget is usable
// at once. Nothing happens with reduced motion or while its parent is hidden.
void appear(QWidget *widget, int milliseconds, const QEasingCurve &curve);

// Puts a picture of `widget` where it lies in its box layout, fading and
// sliding up while the room it took shrinks to nothing, so what follows moves
// up smoothly. Call it just before hiding or deleting the widget: the picture
// holds no controls, so nothing of the widget stays reachable. Nothing
// happens with reduced motion or while it is hidden.
void disappear(QWidget *widget, int milliseconds, const QEasingCurve &curve);

// Fades a shown widget in from transparent, say after its content changed.
void fadeIn(QWidget *widget, int milliseconds, const QEasingCurve &curve);

// One of the transitions above runs on `root` or inside it.
bool moving(const QWidget *root);

} // namespace Motion

} // namespace tavix
