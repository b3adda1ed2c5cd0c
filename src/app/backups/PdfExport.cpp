#include "PdfExport.h"

#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::PdfExport {

namespace {

// Writes the copy beside its final name and renames it into place, so a file
// of the export is whole or absent. Unlike the data folder's own files these
// copies are not flushed one by one: thousands of flushes would hold the
// window for half a minute, and the stored PDFs remain the originals.
void writeCopy(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".part";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        FileSystem::throwError("Cannot write file", path);
    const bool written = FileSystem::writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && written) {
        const int closeError = errno;
        ::unlink(temporary.constData());
        FileSystem::throwError("Cannot write file", path, closeError);
    }
    if (!written) {
        ::unlink(temporary.constData());
        FileSystem::throwError("Cannot write file", path, error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        FileSystem::throwError("Cannot write file", path, renameError);
    }
}

} // namespace

QString uniqueName(const QString &name, QSet<QString> &taken)
{
    const qsizetype dot = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name.size() - 4 : name.size();
    QString candidate = name;
    for (int copy = 2; taken.contains(candidate.toCaseFolded()); ++copy)
        candidate = name.left(dot) + QStringLiteral(" (%1)").arg(copy) + name.mid(dot);
    taken.insert(candidate.toCaseFolded());
    return candidate;
}

QString writeAll(const QString &folder, const std::vector<Invoice> &documents)
{
    // Missing parent folders are made; the export folder itself must be new,
    // so a name already there (a rare draw) is drawn again.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        FileSystem::throwError("Cannot create folder", folder);
    QString target;
    for (int attempt = 0;; ++attempt) {
        target = QDir(folder).filePath(QStringLiteral("Tavix-PDFs-")
                                       + UuidText::format(QUuid::createUuid()).left(8));
        if (::mkdir(QFile::encodeName(target).constData(), 0777) == 0)
            break;
        if (errno != EEXIST || attempt == 10)
            FileSystem::throwError("Cannot create folder", target);
    }

    QSet<QString> taken;
    for (const Invoice &document : documents) {
        if (!document.pdfData)
            continue;
        const QString name = uniqueName(document.filename(), taken);
        writeCopy(QDir(target).filePath(name), *document.pdfData);
    }
    return target;
}

} // namespace tavix::PdfExport
