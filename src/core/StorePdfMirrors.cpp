#include "Store.h"

#include "FileSystem.h"
#include "TavError.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace tavix {

void Store::writePdfCopy(const Invoice &invoice)
{
    const QString name = invoice.filename();
    try {
        FileSystem::writePrivateFile(pdfDirectory() + QLatin1Char('/') + name, *invoice.pdfData);
    } catch (const std::filesystem::filesystem_error &error) {
        throw TavError::storage(QStringLiteral("Could not write the PDF copy \"%1\": %2")
                                    .arg(name, QString::fromStdString(error.code().message())));
    }
}

void Store::copyPdfAfterCommit(const Invoice &invoice) noexcept
{
    if (!invoice.pdfData)
        return;
    try {
        writePdfCopy(invoice);
    } catch (...) {
        // The document holds the reference copy; rebuildPDFMirrors() can restore the file.
    }
}

void Store::writeMissingPdfCopies(const AppData &data) noexcept
{
    // One listing of the folder instead of a look-up per document (thousands
    // of system calls at every start); a name the listing lacks is looked up
    // before it is written, so nothing the folder holds is replaced.
    const QByteArray folder = QFile::encodeName(pdfDirectory());
    std::optional<std::unordered_set<std::string>> listed;
    if (DIR *directory = ::opendir(folder.constData())) {
        listed.emplace();
        while (const dirent *entry = ::readdir(directory))
            listed->insert(entry->d_name);
        ::closedir(directory);
    }
    for (const Invoice &invoice : data.invoices) {
        if (!invoice.pdfData)
            continue;
        try {
            const QString name = invoice.filename();
            if (listed && listed->contains(QFile::encodeName(name).toStdString()))
                continue;
            const QString path = pdfDirectory() + QLatin1Char('/') + name;
            struct stat info{};
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
                FileSystem::createPrivateFile(path, *invoice.pdfData);
        } catch (...) {
            // As after issuing: the document holds the reference copy.
        }
    }
}

void Store::rebuildPDFMirrors()
{
    writePdfCopies(load());
}

void Store::writePdfCopies(const AppData &data)
{
    // Thousands of files after a restore: flushed together, not one by one.
    std::vector<FileSystem::PrivateFile> files;
    files.reserve(data.invoices.size());
    for (const Invoice &invoice : data.invoices)
        if (invoice.pdfData)
            files.push_back({pdfDirectory() + QLatin1Char('/') + invoice.filename(), *invoice.pdfData});
    try {
        FileSystem::writePrivateFiles(files);
    } catch (const std::filesystem::filesystem_error &error) {
        throw TavError::storage(QStringLiteral("Could not write the PDF copy \"%1\": %2")
                                    .arg(QFile::decodeName(error.path1().filename().c_str()),
                                         QString::fromStdString(error.code().message())));
    }
}

} // namespace tavix
