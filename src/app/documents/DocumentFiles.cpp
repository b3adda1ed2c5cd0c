#include "DocumentFiles.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"

#include "FileSystem.h"
#include "Invoice.h"
#include "InvoicePDFCanvas.h"
#include "UuidText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace tavix::DocumentFiles {

namespace {

// A folder for this user alone: made with mode 0700, or, when it exists,
// accepted only as a real folder (not a link) owned by this user.
void makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return;
    if (errno != EEXIST)
        FileSystem::throwError("Cannot prepare folder", path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        FileSystem::throwError("Cannot prepare folder", path);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        FileSystem::throwError("Cannot use folder", path, EACCES);
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        FileSystem::throwError("Cannot prepare folder", path);
}

} // namespace

QByteArray documentPDF(const Invoice &invoice)
{
    // An issued document keeps the PDF made when it was issued.
    if (invoice.pdfData)
        return *invoice.pdfData;
    return InvoicePDFCanvas(invoice).make();
}

QString openFolder()
{
    // Without a usable runtime folder the temporary one serves; the folder is
    // checked as the user's own either way. Never a path relative to the
    // current folder.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("Tavix"));
}

void exportPDF(AppModel &model, const Invoice &invoice)
{
    QByteArray bytes;
    if (!model.report([&] { bytes = documentPDF(invoice); }))
        return;
    const std::optional<QString> path = desktop().chooseSaveLocation(Desktop::FileKind::PDF, invoice.filename());
    if (!path)
        return;
    model.report([&] {
        FileSystem::writePrivateFile(*path, bytes);
        model.notify(QStringLiteral("PDF saved"));
    });
}

void openPDF(AppModel &model, const Invoice &invoice)
{
    QString path;
    const bool written = model.report([&] {
        const QByteArray bytes = documentPDF(invoice);
        const QString folder = openFolder();
        makePrivateFolder(folder);
        path = QDir(folder).filePath(invoice.filename());
        FileSystem::writePrivateFile(path, bytes);
    });
    if (written)
        desktop().open(path);
}

void sharePDF(AppModel &model, const Invoice &invoice, QPointer<QMenu> &menu)
{
    QWidget *window = QApplication::activeWindow();
    if (!window)
        return;

    QString folder;
    QString path;
    const bool written = model.report([&] {
        const QByteArray bytes = documentPDF(invoice);
        folder = QDir::temp().filePath(QStringLiteral("Tavix-Share-") + UuidText::format(QUuid::createUuid()));
        FileSystem::createPrivateFolders(QDir::tempPath());
        // A new folder each time: one that exists already is never reused.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
            FileSystem::throwError("Cannot create folder", folder);
        path = QDir(folder).filePath(invoice.filename());
        FileSystem::writePrivateFile(path, bytes);
    });
    if (!written)
        return;

    // Linux has no system sharing picker: a menu at the same place offers
    // mail, the folder and the clipboard. Its commands act while the model
    // exists.
    delete menu;
    auto *shareMenu = new QMenu(window);
    menu = shareMenu;
    const QString mailer = desktop().findProgram(QStringLiteral("xdg-email"));
    if (!mailer.isEmpty()) {
        QAction *email = shareMenu->addAction(model.text(QStringLiteral("Email…")));
        QObject::connect(email, &QAction::triggered, &model, [&model, mailer, path] {
            if (!desktop().startProgram(mailer, {QStringLiteral("--attach"), path}))
                model.setError(model.text(QStringLiteral("The mail program could not be started.")));
        });
    }
    QAction *show = shareMenu->addAction(model.text(QStringLiteral("Show in Folder")));
    QObject::connect(show, &QAction::triggered, &model, [folder] { desktop().open(folder); });
    QAction *copy = shareMenu->addAction(model.text(QStringLiteral("Copy File")));
    QObject::connect(copy, &QAction::triggered, &model, [path] {
        const QUrl url = QUrl::fromLocalFile(path);
        auto *mime = new QMimeData;
        mime->setUrls({url});
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
        QGuiApplication::clipboard()->setMimeData(mime);
    });
    shareMenu->popup(window->mapToGlobal(QPoint(window->width() / 2, window->height() - 40)));
}

} // namespace tavix::DocumentFiles
