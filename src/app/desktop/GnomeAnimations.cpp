/*
 * Runs gsettings through the replaceable desktop and turns the way it ended into a GnomeAnswer,
 * which reaches the caller later through `answered`.
 */
#include "GnomeAnimations.h"

#include "desktop/Desktop.h"

namespace tavix {

void askGnomeAnimations(QObject *context, std::function<void(DesktopMotion::GnomeAnswer)> answered,
                        int patienceMilliseconds)
{
    desktop().readProgram(QStringLiteral("gsettings"),
                          {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("enable-animations")},
                          patienceMilliseconds, context, [answered = std::move(answered)](const ProgramRun &run) {
                              // A run that could not start still carries the defaults NormalExit
                              // and exit code 0, which would read as success, so `started` is
                              // tested first.
                              answered(run.started ? DesktopMotion::gnomeAnswerFrom(run.exitStatus, run.exitCode,
                                                                                    run.output)
                                                   : DesktopMotion::GnomeAnswer::Unknown);
                          });
}

} // namespace tavix
