#include "Store.h"

#include "FileSystem.h"
#include "PdfCopiesNote.h"
#include "TavError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace tavix {

namespace {

TavError copyError(const std::filesystem::filesystem_error &error)
{
    return TavError::storage(QStringLiteral("Could not write the PDF copy \"%1\": %2")
                                 .arg(QFile::decodeName(error.path1().filename().c_str()),
                                      QString::fromStdString(error.code().message())));
}

} // namespace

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

void Store::commitWithPdfCopies(const std::function<void()> &commit, const AppData &data)
{
    PdfCopiesNote note = PdfCopiesNote::begin(m_directory, QFileInfo(pdfDirectory()).fileName());
    // The copies are written to their temporary files first: the new state
    // need not be held (beside the document written from it) once the commit
    // starts. They take their names only once the state is stored. Should
    // they fail, the state is stored all the same and the note stays.
    std::optional<FileSystem::StagedFiles> staged;
    try {
        staged = stagePdfCopies(data, [&](const std::vector<QString> &temporaries) { note.add(temporaries); });
    } catch (const std::exception &) {
        staged.reset();
    }
    try {
        commit();
    } catch (...) {
        // Nothing stored, no copy touched: only a note left by an earlier
        // restore stays, for the next start.
        if (staged)
            staged->discard();
        if (!note.inherited())
            note.remove();
        throw;
    }
    bool placed = false;
    if (staged) {
        try {
            placePdfCopies(*staged);
            placed = true;
        } catch (const std::exception &) {
            // Told below, as a copy that could not be staged is.
        }
    }
    if (!placed) {
        // The note stays, and the lock goes with this function: the next
        // start checks every copy.
        throw PdfCopiesNotWritten(TavError::storage(QStringLiteral(
            "The backup was restored, but the copies of its PDFs in the PDFs folder could not be written. Tavix "
            "writes them the next time it starts.")));
    }
    if (note.inherited())
        note.removeTemporaries(); // those of the restore that left the note
    note.remove();
}

bool Store::checkCopiesOfInterruptedRestore() noexcept
{
    try {
        std::optional<PdfCopiesNote> note = PdfCopiesNote::leftBehind(m_directory, QFileInfo(pdfDirectory()).fileName());
        if (!note)
            return false;
        note->removeTemporaries();
        // Read while the note is held: a restore that stored its data before
        // has written its copies by now, and one that starts meanwhile waits.
        const AppData data = load();
        writePdfCopies(data, [&](const std::vector<QString> &temporaries) { note->add(temporaries); });
        note->remove();
        return true;
    } catch (...) {
        // The note stays for the next start; this one still writes the copies that are missing.
        return false;
    }
}

FileSystem::StagedFiles Store::stagePdfCopies(const AppData &data,
                                              const std::function<void(const std::vector<QString> &)> &announce)
{
    // Thousands of files after a restore: flushed together, not one by one.
    std::vector<FileSystem::PrivateFile> files;
    files.reserve(data.invoices.size());
    for (const Invoice &invoice : data.invoices)
        if (invoice.pdfData)
            files.push_back({pdfDirectory() + QLatin1Char('/') + invoice.filename(), *invoice.pdfData});
    try {
        return FileSystem::stagePrivateFiles(files, announce);
    } catch (const std::filesystem::filesystem_error &error) {
        throw copyError(error);
    }
}

void Store::placePdfCopies(FileSystem::StagedFiles &staged)
{
    try {
        staged.place();
    } catch (const std::filesystem::filesystem_error &error) {
        throw copyError(error);
    }
}

void Store::writePdfCopies(const AppData &data, const std::function<void(const std::vector<QString> &)> &announce)
{
    FileSystem::StagedFiles staged = stagePdfCopies(data, announce);
    placePdfCopies(staged);
}

} // namespace tavix
