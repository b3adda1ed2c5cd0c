#pragma once

// Helpers shared by the tests of the verification runs.

#include "PDFSelfTest.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavix::test {

// The whole file; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real renderer, after `change` has altered the document it is handed.
inline Store::RenderFunction changedBeforeRendering(std::function<void(Invoice &)> change)
{
    return [change](const Invoice &document) {
        Invoice changed = document;
        change(changed);
        return renderInvoicePDF(changed);
    };
}

// The files the PDF checks write, in name order.
inline const QStringList pdfSampleFiles{
    QStringLiteral("Invoice-English-Letter-First.png"), QStringLiteral("Invoice-English-Letter-Last.png"),
    QStringLiteral("Invoice-English-Letter-Multipage.pdf"), QStringLiteral("Invoice-Logo-Contrast.pdf"),
    QStringLiteral("Invoice-Logo-Contrast.png"), QStringLiteral("Invoice-Polish-A4.pdf"),
    QStringLiteral("Invoice-Polish-A4.png"), QStringLiteral("Proforma-English-Letter.pdf"),
    QStringLiteral("Proforma-English-Letter.png"), QStringLiteral("Proforma-Polish-A4.pdf"),
    QStringLiteral("Proforma-Polish-A4.png"),
};

} // namespace tavix::test
