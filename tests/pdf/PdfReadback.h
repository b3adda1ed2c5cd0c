#pragma once

#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tavix::testing {

// A line of text as the PDF reader sees it: words of about the same top,
// left to right, with the box around them (points, origin top-left).
struct PdfTextLine
{
    QString text;
    QRectF box;
};

// A produced PDF opened again with poppler, for checking what a reader sees.
class PdfReadback
{
public:
    explicit PdfReadback(const QByteArray &pdf)
        : m_document(Poppler::Document::loadFromData(pdf))
    {}

    bool isValid() const { return m_document && !m_document->isLocked(); }
    int pageCount() const { return m_document ? m_document->numPages() : 0; }

    QSizeF pageSize(int index) const { return m_document->page(index)->pageSizeF(); }

    QString pageText(int index) const { return m_document->page(index)->text(QRectF()); }

    QString text() const
    {
        QStringList pages;
        for (int i = 0; i < pageCount(); ++i)
            pages << pageText(i);
        return pages.join(u'\n');
    }

    QStringList infoKeys() const
    {
        QStringList keys = m_document->infoKeys();
        keys.sort();
        return keys;
    }
    QString info(const QString &key) const { return m_document->info(key); }

    // The page's words with their boxes, in the reader's order.
    std::vector<std::pair<QString, QRectF>> words(int index) const
    {
        std::vector<std::pair<QString, QRectF>> result;
        for (const auto &box : m_document->page(index)->textList())
            result.emplace_back(box->text(), box->boundingBox());
        return result;
    }

    // The page's words grouped into lines by their top edge, top to bottom.
    std::vector<PdfTextLine> lines(int index) const
    {
        struct Word
        {
            QString text;
            QRectF box;
        };
        std::vector<Word> words;
        for (const auto &box : m_document->page(index)->textList())
            words.push_back({box->text(), box->boundingBox()});
        std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
        std::vector<std::vector<Word>> rows;
        for (const Word &word : words) {
            if (rows.empty() || word.box.top() - rows.back().front().box.top() > 2.5)
                rows.emplace_back();
            rows.back().push_back(word);
        }
        std::vector<PdfTextLine> result;
        for (std::vector<Word> &row : rows) {
            std::sort(row.begin(), row.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
            PdfTextLine line{row.front().text, row.front().box};
            for (std::size_t i = 1; i < row.size(); ++i) {
                line.text += u' ' + row[i].text;
                line.box = line.box.united(row[i].box);
            }
            result.push_back(line);
        }
        return result;
    }

    // The lines of every page, without the running header (above 72) and the
    // page footer (below H - 49): the body text as it flows from page to page.
    QStringList bodyLines() const
    {
        QStringList texts;
        for (int page = 0; page < pageCount(); ++page) {
            const double bottom = pageSize(page).height() - 49;
            for (const PdfTextLine &line : lines(page))
                if ((page == 0 || line.box.top() > 72) && line.box.top() < bottom)
                    texts << line.text;
        }
        return texts;
    }

    // The texts of the page's lines, top to bottom.
    QStringList lineTexts(int index = 0) const
    {
        QStringList texts;
        for (const PdfTextLine &line : lines(index))
            texts << line.text;
        return texts;
    }

    // The first line of the page that contains `needle`; an empty line when none does.
    PdfTextLine lineContaining(int index, const QString &needle) const
    {
        for (const PdfTextLine &line : lines(index))
            if (line.text.contains(needle))
                return line;
        return {};
    }

    // The page drawn at 72 dpi (one pixel per point), or `scale` pixels per point.
    QImage render(int index, int scale = 1) const
    {
        return m_document->page(index)->renderToImage(72 * scale, 72 * scale);
    }

private:
    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace tavix::testing
