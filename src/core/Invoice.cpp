/*
 * Dates a new draft from a single timestamp and works out a document's type, accounting status and
 * PDF name from its current fields each time they are asked for.
 */
#include "Invoice.h"

#include "TextRules.h"

namespace tavix {

namespace {

// Longest stem, in user-perceived characters, before ".pdf".
constexpr qsizetype maxStemCharacters = 160;
// Linux file names hold at most 255 bytes.
constexpr qsizetype maxNameBytes = 255;

bool keepsInFilename(const QString &character)
{
    // Only the first code point decides, so a letter followed by combining marks is kept whole.
    const char32_t first = character.toUcs4().value(0);
    return Text::isAlphabetic(first) || Text::hasNumericType(first) || first == U'_' || first == U'-'
        || first == U' ';
}

} // namespace

Invoice::Invoice()
    : Invoice(Clock::now())
{}

Invoice::Invoice(Timestamp now)
    : issuedAt(now)
    , serviceDate(now)
    , dueDate(Calendar::addDays(now, 30))
    , createdAt(now)
    , updatedAt(now)
{}

QString Invoice::documentType() const
{
    // Tested before isCredit, so a pro forma flagged as a credit is still named a pro forma.
    if (isProforma())
        return QStringLiteral("Pro forma");
    return isCredit ? QStringLiteral("Credit note") : QStringLiteral("Invoice");
}

bool Invoice::isAccountingDocument() const
{
    if (isProforma())
        return false;
    return state != DocumentState::draft && state != DocumentState::cancelled;
}

QString Invoice::filename() const
{
    const QString raw = (number.isEmpty() ? QStringLiteral("Draft") : number) + QLatin1Char('_') + customer.name;

    QStringList kept;
    for (const QString &character : Text::characters(raw)) {
        kept << (keepsInFilename(character) ? character : QStringLiteral("_"));
        if (kept.size() == maxStemCharacters)
            break;
    }

    const QString suffix = QStringLiteral(".pdf");
    // Counted in UTF-8 bytes, since 160 characters can exceed the limit: at three bytes each they
    // make 484 with the suffix, so 77 are dropped, leaving 253.
    qsizetype bytes = suffix.toUtf8().size();
    for (const QString &character : kept)
        bytes += character.toUtf8().size();
    // Drop whole characters from the end until the name fits the file system.
    while (bytes > maxNameBytes && !kept.isEmpty())
        bytes -= kept.takeLast().toUtf8().size();
    return kept.join(QString()) + suffix;
}

} // namespace tavix
