#include "model/AppModel.h"
#include "CommandLine.h"
#include "MainWindow.h"
#include "desktop/GnomeAnimations.h"
#include "style/Motion.h"
#include "ProcessMemory.h"
#include "style/Theme.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // Everything the program writes (data, exports, temporary PDFs) is the user's alone.
    ::umask(077);
    tavix::ProcessMemory::configure();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const tavix::CommandLine::Dispatch dispatch = tavix::CommandLine::parse(arguments);
    const bool verification = dispatch.mode != tavix::CommandLine::Dispatch::Mode::Window;

    // Verification runs draw off screen, so they also run without a display.
    if (verification && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvaren"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavix"));
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("tavix"));
    tavix::Theme::applyDarkAppearance(application);

    if (verification)
        return tavix::CommandLine::run(dispatch);

    if (QFile::exists(QStringLiteral(":/Tavix.png")))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Tavix.png")));

    // Animations follow the desktop's reduce-motion setting; it is read while the window opens.
    tavix::Motion::followDesktop([&application](std::function<void(tavix::DesktopMotion::GnomeAnswer)> answered) {
        tavix::askGnomeAnimations(&application, std::move(answered));
    });
    tavix::AppModel model;
    tavix::MainWindow window(model);
    window.show();
    // The start-up benchmark's probe: once the first events after showing the
    // window are handled, say so and quit.
    if (qEnvironmentVariableIsSet("TAVIX_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0); // not quit(): the first-run setup refuses to close
        });
    return application.exec();
}
