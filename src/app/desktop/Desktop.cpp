#include "Desktop.h"

#include "access/Focus.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace tavix {

namespace {

QSettings userSettings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

QString saveFolderKey(Desktop::FileKind kind)
{
    switch (kind) {
    case Desktop::FileKind::PDF:
        return QStringLiteral("saveFolder/pdf");
    case Desktop::FileKind::CSV:
        return QStringLiteral("saveFolder/csv");
    case Desktop::FileKind::Backup:
        return QStringLiteral("saveFolder/backup");
    }
    return QString();
}

// The folder a dialog starts in: `preferred` when it is there, else the
// user's Documents folder, else the home folder. A new account may have no
// Documents folder yet, and Qt's dialog would then open in the program's
// working folder.
QString startFolder(const QString &preferred)
{
    for (const QString &folder : {preferred, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

// Runs the dialog; the path chosen, or nothing when the user cancels.
std::optional<QString> chosenPath(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Runs a save dialog for a file of `kind`; the folder of the file chosen is
// where the next one of that kind starts.
std::optional<QString> savedPath(QFileDialog &dialog, Desktop::FileKind kind)
{
    const std::optional<QString> path = chosenPath(dialog);
    if (path)
        userSettings().setValue(saveFolderKey(kind), QFileInfo(*path).absolutePath());
    return path;
}

void readProgram(const QString &program, const QStringList &arguments, int patienceMilliseconds, QObject *context,
                 std::function<void(const ProgramRun &)> finished)
{
    auto *process = new QProcess(context);
    process->setStandardErrorFile(QProcess::nullDevice()); // its warnings are no concern of ours
    QObject::connect(process, &QProcess::finished, context,
                     [process, finished](int exitCode, QProcess::ExitStatus status) {
                         finished(ProgramRun{true, status, exitCode, process->readAllStandardOutput()});
                         process->deleteLater();
                     });
    // A program that never started never finishes.
    QObject::connect(process, &QProcess::errorOccurred, context, [process, finished](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        finished(ProgramRun{});
        process->deleteLater();
    });
    // A hung program is killed; it then finishes as crashed.
    QTimer::singleShot(patienceMilliseconds, process, [process] { process->kill(); });
    process->start(program, arguments);
}

} // namespace

QString lastSaveFolder(Desktop::FileKind kind)
{
    return userSettings().value(saveFolderKey(kind)).toString();
}

Desktop systemDesktop()
{
    Desktop desktop;
    desktop.chooseSaveLocation = [](Desktop::FileKind kind, const QString &suggestedName) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        switch (kind) {
        case Desktop::FileKind::PDF:
            dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
            dialog.setDefaultSuffix(QStringLiteral("pdf"));
            break;
        case Desktop::FileKind::CSV:
            dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
            dialog.setDefaultSuffix(QStringLiteral("csv"));
            break;
        case Desktop::FileKind::Backup:
            dialog.setDefaultSuffix(QStringLiteral("tavixbackup"));
            break;
        }
        dialog.setDirectory(startFolder(lastSaveFolder(kind)));
        dialog.selectFile(suggestedName);
        return savedPath(dialog, kind);
    };
    desktop.chooseOpenFile = [](const QString &title, const QStringList &nameFilters,
                                const QString &startIn) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        dialog.setDirectory(startFolder(startIn));
        return chosenPath(dialog);
    };
    desktop.chooseFolder = [](const QString &title, const QString &startIn) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setDirectory(startFolder(startIn));
        return chosenPath(dialog);
    };
    desktop.chooseSaveFile = [](Desktop::FileKind kind, const QString &title, const QString &suggestedPath,
                                const QStringList &nameFilters) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        const QFileInfo suggested(suggestedPath);
        dialog.setDirectory(startFolder(suggested.isAbsolute() ? suggested.absolutePath() : lastSaveFolder(kind)));
        dialog.selectFile(suggested.fileName());
        return savedPath(dialog, kind);
    };
    desktop.open = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    desktop.startProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    desktop.readProgram = readProgram;
    desktop.findProgram = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    return desktop;
}

Desktop &desktop()
{
    static Desktop shared = systemDesktop();
    return shared;
}

} // namespace tavix
