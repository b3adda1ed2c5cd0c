/*
 * Delivers a finished PDF unchanged, either to a CUPS queue or into a file. jobFor turns the
 * settings of a QPrinter into a Job, and send picks the route by whether that job names an output
 * file. Both routes report through a Delivery, whose error text is empty on success.
 */
#include "DocumentPrinting.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrinter>
#include <QSaveFile>

#include <cups/cups.h>

namespace tavix::DocumentPrinting {

namespace {

// The page-size names the print system knows ("A4", "Letter", ...), which are
// Qt's keys for the common sizes.
QByteArray mediaName(const QPageSize &size)
{
    return size.isValid() ? size.key().toLatin1() : QByteArray();
}

QByteArray sides(QPrinter::DuplexMode duplex)
{
    switch (duplex) {
    case QPrinter::DuplexLongSide:
    // Automatic duplex is sent as long edge, without regard to the page orientation.
    case QPrinter::DuplexAuto:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexNone:
        break;
    }
    return "one-sided";
}

QString writeFile(const QByteArray &pdf, const QString &path)
{
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. QSaveFile replaces the target only on
    // commit, so a failed write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return file.errorString();
    return {};
}

QString cupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The reason the print system gave last, for the job sent to `queue`.
Delivery refused(const QByteArray &queue)
{
    return Delivery{QString::fromUtf8(queue), cupsError()};
}

Delivery sendToPrintSystem(const QByteArray &pdf, const Job &job)
{
    QByteArray queue = job.printer.toUtf8();
    if (queue.isEmpty()) {
        cups_dest_t *fallback = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!fallback)
            return refused(queue);
        // The name is copied into `queue` before the destination that owns it is freed.
        queue = fallback->name;
        cupsFreeDests(1, fallback);
    }
    cups_option_t *options = nullptr;
    int count = 0;
    for (const auto &[name, value] : job.options)
        count = cupsAddOption(name.constData(), value.constData(), count, &options);
    const QByteArray title = job.title.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), count, options);
    // Freed before the id is tested, so a refused job releases the options too.
    cupsFreeOptions(count, options);
    if (id == 0)
        return refused(queue);
    // The calls must run in this order. The final 1 marks this as the last document, so the job
    // can be closed once it is finished.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
            != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK) {
        // The reason is read before cancelling, because the cancel call sets the last CUPS error
        // anew. Cancelling keeps a half-sent job from staying in the queue.
        const Delivery delivery = refused(queue);
        cupsCancelJob(queue.constData(), id);
        return delivery;
    }
    return Delivery{QString::fromUtf8(queue), QString()};
}

} // namespace

int pageCount(const QByteArray &pdf)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    // Declared after the buffer so that it is destroyed first; it reads from the buffer while it
    // lives.
    QPdfDocument document;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : 0;
}

Job jobFor(const QPrinter &printer, const QString &title, int pages)
{
    Job job;
    job.title = title;
    // A job for a file carries no print options: the whole PDF is written, whatever range or
    // copies were set.
    if (!printer.outputFileName().isEmpty()) {
        job.outputFile = printer.outputFileName();
        return job;
    }
    job.printer = printer.printerName();
    const int copies = qMax(1, printer.copyCount());
    job.options.emplaceBack("copies", QByteArray::number(copies));
    if (copies > 1)
        job.options.emplaceBack("collate", printer.collateCopies() ? "true" : "false");
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Keeps the range within the document and in order: of 5 pages, 3 to 9 becomes 3-5, and 4
        // to 2 becomes 4-4.
        const int first = qBound(1, printer.fromPage(), pages);
        const int last = qBound(first, printer.toPage(), pages);
        job.options.emplaceBack("page-ranges", QByteArray::number(first) + '-' + QByteArray::number(last));
    }
    job.options.emplaceBack("sides", sides(printer.duplex()));
    job.options.emplaceBack("print-color-mode", printer.colorMode() == QPrinter::GrayScale ? "monochrome" : "color");
    if (const QByteArray media = mediaName(printer.pageLayout().pageSize()); !media.isEmpty())
        job.options.emplaceBack("media", media);
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        job.options.emplaceBack("orientation-requested", "4");
    // Larger pages shrink to the paper; smaller ones keep their size.
    job.options.emplaceBack("print-scaling", "auto-fit");
    return job;
}

Delivery send(const QByteArray &pdf, const Job &job)
{
    if (!job.outputFile.isEmpty())
        return Delivery{QString(), writeFile(pdf, job.outputFile)};
    return sendToPrintSystem(pdf, job);
}

} // namespace tavix::DocumentPrinting
