#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

class QPrinter;

namespace tavix {

// Prints a stored PDF as it is: the bytes go to the print system as a PDF job,
// so what reaches the paper is the document itself, never a picture of it.
// Nothing is rendered anew from the document.
namespace DocumentPrinting {

// The number of pages of a PDF; 0 when the bytes are no readable PDF.
int pageCount(const QByteArray &pdf);

// One print job, as the print dialog left its choices.
struct Job
{
    QString printer;    // the print queue; empty for the system's default one
    QString title;      // the job's name in the queue
    QString outputFile; // "print to file": the PDF is written there instead
    QList<std::pair<QByteArray, QByteArray>> options; // job attributes for the print system
};

// The job for a document of `pages` pages: copies, page range, sides, colour,
// paper and orientation as chosen; pages are scaled down to fit the paper,
// never enlarged.
Job jobFor(const QPrinter &printer, const QString &title, int pages);

// Where a job went: the print queue, as the print system names it (empty
// for "print to file", or when there is no queue at all), and the reason it
// was refused (empty when it went out).
struct Delivery
{
    QString printer;
    QString failure;
};

// Sends the PDF. Blocks while the bytes go out, so call it off the main
// thread.
Delivery send(const QByteArray &pdf, const Job &job);

} // namespace DocumentPrinting

} // namespace tavix
