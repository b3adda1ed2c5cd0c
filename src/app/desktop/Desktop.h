#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace tavix {

// How a program run for what it prints ended.
struct ProgramRun
{
    bool started = false; // false: missing, not executable, or it could not start
    QProcess::ExitStatus exitStatus = QProcess::NormalExit; // CrashExit also when it was killed
    int exitCode = 0;
    QByteArray output; // its standard output; what it prints on its standard error is dropped
};

// The few things the screens ask of the desktop: file dialogs, opening a file
// with its application, starting a program. Replaceable so that tests can
// answer them.
struct Desktop
{
    // What a file is saved as; each kind's save dialog starts where the user
    // last saved a file of that kind.
    enum class FileKind { PDF, CSV, Backup };

    // A modal save dialog; no value when the user cancels.
    std::function<std::optional<QString>(FileKind kind, const QString &suggestedName)> chooseSaveLocation;
    // A modal dialog for one existing file, starting in `startFolder` when it
    // is given and there; `nameFilters` as QFileDialog takes them ("Images
    // (*.png *.PNG)"), the first one shown first, empty for any file.
    std::function<std::optional<QString>(const QString &title, const QStringList &nameFilters,
                                         const QString &startFolder)>
        chooseOpenFile;
    // A modal dialog for one folder, starting in `startFolder` when given.
    std::function<std::optional<QString>(const QString &title, const QString &startFolder)> chooseFolder;
    // A modal save dialog proposing `suggestedPath`: a path starts in its
    // folder, a bare name where a file of the kind was last saved.
    std::function<std::optional<QString>(FileKind kind, const QString &title, const QString &suggestedPath,
                                         const QStringList &nameFilters)>
        chooseSaveFile;
    // Opens a file or a folder with the desktop's default application.
    std::function<void(const QString &path)> open;
    // Starts a program detached, with an argument list (never a shell).
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    // Runs a program with an argument list (never a shell) without waiting
    // for it. `finished` gets how it ended, once, later, in `context`'s
    // thread, while `context` exists; one still running after
    // `patienceMilliseconds` is killed.
    std::function<void(const QString &program, const QStringList &arguments, int patienceMilliseconds,
                       QObject *context, std::function<void(const ProgramRun &run)> finished)>
        readProgram;
    // Finds a program on the PATH; empty when there is none.
    std::function<QString(const QString &name)> findProgram;
};

// The desktop of the running system: Qt's file dialogs over the active window
// (the focus goes back where it was when one closes), the desktop's default
// applications, detached processes and programs read through QProcess. A
// save dialog starts in the folder a file of its kind was last saved in (kept
// in the user's settings), else in the user's Documents folder.
Desktop systemDesktop();

// The desktop the program uses, one for the process: the system's until a
// test replaces some of its members (and puts `systemDesktop()` back after).
Desktop &desktop();

// The folder the user last saved a file of this kind in through a save
// dialog of the system desktop; empty before the first.
QString lastSaveFolder(Desktop::FileKind kind);

} // namespace tavix
