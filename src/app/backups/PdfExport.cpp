#include "PdfExport.h"

#include "FileSystem.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <sys/stat.h>

namespace tavix::PdfExport {

QString uniqueName(const QString &name, QStringList &taken)
{
    const qsizetype dot = name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name.size() - 4 : name.size();
    QString candidate = name;
    for (int copy = 2; taken.contains(candidate, Qt::CaseInsensitive); ++copy)
        candidate = name.left(dot) + QStringLiteral(" (%1)").arg(copy) + name.mid(dot);
    taken.append(candidate);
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

    QStringList taken;
    for (const Invoice &document : documents) {
        if (!document.pdfData)
            continue;
        const QString name = uniqueName(document.filename(), taken);
        FileSystem::writePrivateFile(QDir(target).filePath(name), *document.pdfData);
    }
    return target;
}

} // namespace tavix::PdfExport
