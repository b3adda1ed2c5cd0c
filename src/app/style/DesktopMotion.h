#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <optional>

namespace tavix {

// What a Linux desktop says about animations. GNOME and the GTK-based
// desktops keep the wish in `org.gnome.desktop.interface enable-animations`,
// KDE Plasma as `AnimationDurationFactor` in the [KDE] group of kdeglobals
// (0: no animations). Qt reads neither, so we read them ourselves: the file
// here, GNOME's setting through gsettings, which desktop/GnomeAnimations.h
// starts (the desktop folder starts the programs).
namespace DesktopMotion {

// GNOME's setting, as far as we know it.
enum class GnomeAnswer {
    Unknown,      // not asked, no gsettings, or it failed: says nothing
    Waiting,      // asked, not answered yet
    Animations,
    NoAnimations,
};

// Whether animations are left out. The offscreen and minimal platforms draw
// for tests and renders, which want final states at once. Otherwise either
// desktop's setting asking for no animations is enough, whichever desktop
// runs: a wish once made errs toward less motion. Until gsettings answers,
// motion counts as reduced, so no one who asked for none sees any.
bool reducedFor(const QString &platformName, GnomeAnswer gnome, std::optional<double> kdeFactor);

// gsettings' way of ending and what it printed, as an answer.
GnomeAnswer gnomeAnswerFrom(QProcess::ExitStatus status, int exitCode, const QByteArray &output);

// AnimationDurationFactor of the kdeglobals file at `path`; none when the
// file, the key or a number is missing.
std::optional<double> kdeFactorFrom(const QString &path);

// $XDG_CONFIG_HOME/kdeglobals, by default ~/.config/kdeglobals.
QString kdeglobalsPath();

} // namespace DesktopMotion

} // namespace tavix
