#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPdfDocument;

namespace tavix::SelfTest {

// Reads back a rendered PDF the way the verification runs check it: page
// count, page sizes, the drawn text and page images. Keeps its own copy of
// the bytes, since the PDF engine reads them lazily.
class PdfReader final
{
public:
    explicit PdfReader(const QByteArray &bytes);
    ~PdfReader();

    PdfReader(const PdfReader &) = delete;
    PdfReader &operator=(const PdfReader &) = delete;

    // Whether the bytes opened as a PDF document.
    bool isOpen() const { return m_open; }

    // 0 when the document did not open.
    int pageCount() const;

    // The text drawn on one page; empty for a page that does not exist.
    QString pageText(int page) const;
    // The text of all pages, one after the other, separated by line feeds.
    QString text() const;

    // The page size in points; invalid for a page that does not exist.
    QSizeF pageSize(int page) const;

    // The page drawn on white, as large as fits into `box` with the page's
    // proportions. A null image for a page that does not exist.
    QImage pageImage(int page, QSize box) const;

    // The text of stored PDF bytes: empty when they are absent, cannot be
    // opened or hold no text.
    static QString textOf(const std::optional<QByteArray> &bytes);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    bool m_open = false;
};

// Case-sensitive substring test under Unicode canonical equivalence: a
// precomposed letter matches the same letter written with a combining mark.
bool containsText(const QString &text, const QString &part);

} // namespace tavix::SelfTest
