/*
 * Opens PDF bytes through Qt's PDF module and gives back text, page sizes and images for
 * comparison. The constructor decides once whether the document is usable; otherwise pageCount()
 * is 0, and the range checks built on it make the other readers return empty results instead of
 * failing.
 */
#include "SelfTestPdfReader.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>

#include <cmath>

namespace tavix::SelfTest {

PdfReader::PdfReader(const QByteArray &bytes)
    : m_bytes(bytes), m_document(std::make_unique<QPdfDocument>())
{
    m_buffer.setData(m_bytes);
    if (!m_buffer.open(QIODevice::ReadOnly))
        return;
    // A buffer is a random-access device, so the document loads at once.
    m_document->load(&m_buffer);
    // Both must hold, since later calls rely on this flag alone.
    m_open = m_document->status() == QPdfDocument::Status::Ready
        && m_document->error() == QPdfDocument::Error::None;
}

PdfReader::~PdfReader()
{
    // The document reads from the buffer until it is closed.
    m_document->close();
}

int PdfReader::pageCount() const
{
    return m_open ? m_document->pageCount() : 0;
}

QString PdfReader::pageText(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document->getAllText(page).text();
}

QString PdfReader::text() const
{
    QStringList pages;
    for (int page = 0; page < pageCount(); ++page)
        pages.append(pageText(page));
    return pages.join(QLatin1Char('\n'));
}

QSizeF PdfReader::pageSize(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return m_document->pagePointSize(page);
}

QImage PdfReader::pageImage(int page, QSize box) const
{
    const QSizeF points = pageSize(page);
    if (!points.isValid() || points.isEmpty() || box.isEmpty())
        return {};
    // The smaller ratio wins so that both sides fit. A 612 x 792 page in a 1000 x 1400 box gets
    // min(1.634, 1.768) and becomes 1000 x 1294.
    const double scale = std::min(box.width() / points.width(), box.height() / points.height());
    const QSize size(std::max(1, int(std::lround(points.width() * scale))),
                     std::max(1, int(std::lround(points.height() * scale))));
    const QImage drawn = m_document->render(page, size);
    if (drawn.isNull())
        return {};
    // The engine leaves unpainted areas transparent; a page is white paper.
    QImage paper(drawn.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return paper;
}

QString PdfReader::textOf(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return {};
    const PdfReader reader(*bytes);
    return reader.text();
}

bool containsText(const QString &text, const QString &part)
{
    // Both sides are composed first, so "ń" as one character matches "n" followed by a combining
    // acute.
    return text.normalized(QString::NormalizationForm_C).contains(part.normalized(QString::NormalizationForm_C));
}

} // namespace tavix::SelfTest
