/*
 * Turns desktop settings into one yes or no on reduced motion: two parsers read GNOME's printed
 * answer and KDE's factor, and reducedFor() weighs both, with no state kept here.
 */
#include "DesktopMotion.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tavix::DesktopMotion {

bool reducedFor(const QString &platformName, GnomeAnswer gnome, std::optional<double> kdeFactor)
{
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        return true;
    // A missing factor says nothing; 0 or less reduces motion, while 0.5 leaves the decision to
    // GNOME's answer.
    if (kdeFactor && *kdeFactor <= 0.0)
        return true;
    return gnome == GnomeAnswer::Waiting || gnome == GnomeAnswer::NoAnimations;
}

GnomeAnswer gnomeAnswerFrom(QProcess::ExitStatus status, int exitCode, const QByteArray &output)
{
    if (status != QProcess::NormalExit || exitCode != 0)
        return GnomeAnswer::Unknown;
    // Trimming lets "true\n" match; any other text ends as Unknown, which does not reduce motion.
    const QByteArray value = output.trimmed();
    if (value == "true")
        return GnomeAnswer::Animations;
    if (value == "false")
        return GnomeAnswer::NoAnimations;
    return GnomeAnswer::Unknown;
}

std::optional<double> kdeFactorFrom(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QSettings kdeglobals(path, QSettings::IniFormat);
    const QVariant value = kdeglobals.value(QStringLiteral("KDE/AnimationDurationFactor"));
    bool isNumber = false;
    const double factor = value.toString().toDouble(&isNumber);
    return isNumber ? std::optional(factor) : std::nullopt;
}

QString kdeglobalsPath()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(folder)) // unset, empty or relative: the default
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/kdeglobals");
}

} // namespace tavix::DesktopMotion
