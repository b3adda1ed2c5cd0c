#include "Store.h"

#include "TavError.h"

#include <QSaveFile>

#include <exception>

namespace tavix {

void Store::writePdfCopy(const Invoice &invoice)
{
    const QString name = invoice.filename();
    QSaveFile file(pdfDirectory() + QLatin1Char('/') + name);
    const auto fail = [&] {
        throw TavError::storage(QStringLiteral("Could not write the PDF copy \"%1\": %2").arg(name, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // Applies to the temporary file, so the copy is never readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail();
    const QByteArray &bytes = *invoice.pdfData;
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail();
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

void Store::rebuildPDFMirrors()
{
    const AppData data = load();
    std::exception_ptr firstFailure;
    for (const Invoice &invoice : data.invoices) {
        if (!invoice.pdfData)
            continue;
        try {
            writePdfCopy(invoice);
        } catch (...) {
            // One unwritable file must not keep the others from being written.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

} // namespace tavix
