#include "PdfInfoDictionary.h"

#include <optional>

namespace tavix::PdfInfoDictionary {

namespace {

bool isWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}'
           || c == '/' || c == '%';
}

qsizetype skipWhite(const QByteArray &pdf, qsizetype i)
{
    while (i < pdf.size() && isWhite(pdf[i]))
        ++i;
    return i;
}

// End (one past) of the name or plain token starting at i.
qsizetype tokenEnd(const QByteArray &pdf, qsizetype i)
{
    while (i < pdf.size() && !isWhite(pdf[i]) && !isDelimiter(pdf[i]))
        ++i;
    return i;
}

// End (one past) of the value starting at i: a literal or hex string, a
// name, or a plain token such as a number or a reference's parts.
std::optional<qsizetype> valueEnd(const QByteArray &pdf, qsizetype i)
{
    if (i >= pdf.size())
        return std::nullopt;
    if (pdf[i] == '(') {
        int depth = 0;
        for (; i < pdf.size(); ++i) {
            const char c = pdf[i];
            if (c == '\\')
                ++i; // the escaped character never counts
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return i + 1;
        }
        return std::nullopt;
    }
    if (pdf[i] == '<') {
        const qsizetype close = pdf.indexOf('>', i);
        return close < 0 ? std::nullopt : std::optional<qsizetype>(close + 1);
    }
    if (pdf[i] == '/')
        return tokenEnd(pdf, i + 1);
    const qsizetype end = tokenEnd(pdf, i);
    if (end == i)
        return std::nullopt;
    // An indirect reference "12 0 R" is one value.
    qsizetype j = skipWhite(pdf, end);
    const qsizetype generationEnd = tokenEnd(pdf, j);
    qsizetype k = skipWhite(pdf, generationEnd);
    if (generationEnd > j && k < pdf.size() && pdf[k] == 'R' && tokenEnd(pdf, k) == k + 1)
        return k + 1;
    return end;
}

} // namespace

bool keepOnly(QByteArray &pdf, const QByteArrayList &kept)
{
    // The trailer comes last; its /Info names the dictionary's object.
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0)
        return false;
    const qsizetype infoKey = pdf.indexOf("/Info", trailer);
    if (infoKey < 0)
        return false;
    qsizetype i = skipWhite(pdf, infoKey + 5);
    const qsizetype numberEnd = tokenEnd(pdf, i);
    const QByteArray objectNumber = pdf.mid(i, numberEnd - i);
    bool numeric = false;
    objectNumber.toLongLong(&numeric);
    if (!numeric)
        return false;

    qsizetype object = -1;
    for (qsizetype at = pdf.indexOf(objectNumber + " 0 obj"); at >= 0;
         at = pdf.indexOf(objectNumber + " 0 obj", at + 1)) {
        if (at == 0 || pdf[at - 1] == '\n' || pdf[at - 1] == '\r') {
            object = at;
            break;
        }
    }
    if (object < 0)
        return false;
    i = skipWhite(pdf, object + objectNumber.size() + 6);
    if (!pdf.mid(i, 2).startsWith("<<"))
        return false;
    i += 2;

    // Read the whole dictionary first; change nothing unless all of it parses.
    struct Entry
    {
        qsizetype start;
        qsizetype end;
        QByteArray key;
    };
    QList<Entry> entries;
    for (;;) {
        i = skipWhite(pdf, i);
        if (i + 1 < pdf.size() && pdf[i] == '>' && pdf[i + 1] == '>')
            break;
        if (i >= pdf.size() || pdf[i] != '/')
            return false;
        const qsizetype keyEnd = tokenEnd(pdf, i + 1);
        const QByteArray key = pdf.mid(i + 1, keyEnd - i - 1);
        const std::optional<qsizetype> end = valueEnd(pdf, skipWhite(pdf, keyEnd));
        if (!end)
            return false;
        entries.append({i, *end, key});
        i = *end;
    }
    for (const Entry &entry : entries) {
        if (!kept.contains(entry.key))
            for (qsizetype k = entry.start; k < entry.end; ++k)
                pdf[k] = ' ';
    }
    return true;
}

} // namespace tavix::PdfInfoDictionary
