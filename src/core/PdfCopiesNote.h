#pragma once

// The note in the data folder that the copies in "PDFs" may not match the
// stored documents. A restore makes it before it stores the restored data
// and removes it once every copy of that data is on the disk under its
// name; a restore interrupted in between (killed, a power cut, a copy that
// could not be written) leaves it, and the next start then checks every copy
// against its document and removes the temporary files the note names.
//
// The note's file ".check-pdf-copies" is locked (flock) by the process that
// works on the copies, for as long as it does: a start leaves alone what a
// running restore (of this or another process) is still writing, and two
// starts never mend the same copies at once. Its text is a line that says
// what it is, then the names of the temporary files in "PDFs" written on its
// behalf, one a line, each noted before the file exists.

#include "FileSystem.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavix {

class PdfCopiesNote
{
public:
    inline static constexpr char fileName[] = ".check-pdf-copies";

    // The note of a restore: made (or taken over from one that ended
    // before its copies were checked), locked, and with its name on the disk
    // before this returns, waiting for a start that holds it meanwhile.
    // Throws the file system's error.
    static PdfCopiesNote begin(const QString &dataFolder, const QString &pdfFolderName);

    // The note an interrupted restore left, locked; none when there is none,
    // when a running process holds it, or when it is not a regular file of
    // this user. Throws nothing.
    static std::optional<PdfCopiesNote> leftBehind(const QString &dataFolder, const QString &pdfFolderName) noexcept;

    // Going, it takes the lock along; the note stays.
    PdfCopiesNote(PdfCopiesNote &&other) noexcept = default;
    PdfCopiesNote &operator=(PdfCopiesNote &&) = delete;

    // Whether the note was there before begin() took it: copies that an
    // earlier restore left unchecked.
    bool inherited() const { return m_inherited; }

    // Adds the temporary files about to be written in "PDFs" (full paths),
    // on the disk before it returns; throws the file system's error.
    void add(const std::vector<QString> &temporaries);

    // Removes the temporary files the note names that are still in "PDFs":
    // through the folder's descriptor, never following a link, only regular
    // files of this user with the name of a temporary file.
    void removeTemporaries() noexcept;

    // Every copy is checked: the note goes, with the lock.
    void remove() noexcept;

private:
    PdfCopiesNote(FileSystem::Descriptor dataFolder, FileSystem::Descriptor note, QString pdfFolderName, bool inherited);

    FileSystem::Descriptor m_dataFolder;
    FileSystem::Descriptor m_note;
    QString m_pdfFolderName;
    bool m_inherited = false;
};

} // namespace tavix
