#include "Desktop.h"

#include "access/Focus.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace tavix {

namespace {

// Runs the dialog; the path chosen, or nothing when the user cancels.
std::optional<QString> chosenPath(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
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

Desktop systemDesktop()
{
    Desktop desktop;
    desktop.chooseSaveLocation = [](Desktop::FileKind kind, const QString &suggestedName) -> std::optional<QString> {
        const bool pdf = kind == Desktop::FileKind::PDF;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
        dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
        dialog.setDirectory(folder);
        dialog.selectFile(suggestedName);
        return chosenPath(dialog);
    };
    desktop.chooseOpenFile = [](const QString &title, const QStringList &nameFilters) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        return chosenPath(dialog);
    };
    desktop.chooseFolder = [](const QString &title, const QString &startFolder) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!startFolder.isEmpty())
            dialog.setDirectory(startFolder);
        return chosenPath(dialog);
    };
    desktop.chooseSaveFile = [](const QString &title, const QString &suggestedPath,
                                const QStringList &nameFilters) -> std::optional<QString> {
        const Focus::Keeper focus; // back where it was when the dialog closes
        QFileDialog dialog(QApplication::activeWindow(), title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        const QFileInfo suggested(suggestedPath);
        dialog.setDirectory(suggested.isAbsolute()
                                ? suggested.absolutePath()
                                : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog.selectFile(suggested.fileName());
        return chosenPath(dialog);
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
