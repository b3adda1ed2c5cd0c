/*
 * Looks up interface texts in translation tables held in the program's resources, with the English
 * key as the fallback. The two-argument text() picks the language's table and passes on to the
 * three-argument one, which asks the table and, for Polish texts that come back unchanged, tries
 * the pattern rewrites. Tables and compiled patterns are function-local statics, made on first use
 * and then shared by later calls.
 */
#include "L.h"

#include <QRegularExpression>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace tavix::L {

namespace {

struct Rewrite
{
    const char *pattern;
    const char *replacement; // "$1" stands for the first captured group
};

// Dynamic messages that cannot have a table entry of their own, tried in order.
constexpr std::array<Rewrite, 10> polishRewrites{{
    {"^CSV row ([0-9]+) has an incorrect number of columns[.]$", "Wiersz $1 pliku CSV ma nieprawidłową liczbę kolumn."},
    {"^Unsupported currency in CSV row ([0-9]+)[.]$", "Nieobsługiwana waluta w wierszu $1 pliku CSV."},
    {"^Unsupported language in CSV row ([0-9]+)[.]$", "Nieobsługiwany język w wierszu $1 pliku CSV."},
    {"^Invalid payment terms in CSV row ([0-9]+)[.]$", "Nieprawidłowe warunki płatności w wierszu $1 pliku CSV."},
    {"^A client name is missing in CSV row ([0-9]+)[.]$", "Brakuje nazwy klienta w wierszu $1 pliku CSV."},
    {"^Database operation failed: (.*)$", "Nie udało się wykonać operacji w bazie danych. Szczegóły: $1"},
    {"^The backup database is damaged: .*$", "Nie można odczytać bazy danych z kopii."},
    {"^The file \"(.*)\" could not be written, as its partial copy was removed or renamed before it was complete[.]$",
     "Nie udało się zapisać pliku „$1”, ponieważ jego częściowa kopia została usunięta lub przeniesiona, zanim była "
     "kompletna."},
    // A file or folder the system refused, with its reason and path.
    {"^filesystem error: (.*)$", "Nie udało się wykonać operacji na pliku. Szczegóły: $1"},
    {"^The data could not be read: (.*)$", "Nie można odczytać danych. Szczegóły: $1"},
}};

QString rewritten(const QString &key)
{
    // Compiled once, in the order of polishRewrites, so that patterns[i] belongs to
    // polishRewrites[i] in the loop below.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const Rewrite &rule : polishRewrites)
            compiled.emplace_back(QString::fromUtf8(rule.pattern));
        return compiled;
    }();

    for (std::size_t i = 0; i < polishRewrites.size(); ++i) {
        // The first match wins. "Unsupported currency in CSV row 7." captures "7" and gives
        // "Nieobsługiwana waluta w wierszu 7 pliku CSV."; a rule without a group has no $1 to
        // replace.
        const QRegularExpressionMatch match = patterns[i].match(key);
        if (match.hasMatch())
            return QString::fromUtf8(polishRewrites[i].replacement).replace(QStringLiteral("$1"), match.captured(1));
    }
    return key;
}

std::unique_ptr<QTranslator> load(const char *name)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(name), QStringLiteral(":/i18n")))
        return nullptr;
    return translator;
}

} // namespace

const QTranslator *table(Language language)
{
    // Loaded on first use; the tables never change while the program runs.
    static const std::unique_ptr<QTranslator> english = load("tavix_en");
    static const std::unique_ptr<QTranslator> polish = load("tavix_pl");
    // Any language other than Polish gets the English table. The statics keep ownership, so
    // callers must not delete the pointer.
    return language == Language::pl ? polish.get() : english.get();
}

QString text(const QTranslator *table, const QString &key, Language language)
{
    if (!table)
        return key;
    const QByteArray source = key.toUtf8();
    QString result = table->translate(context, source.constData());
    if (result.isEmpty())
        result = key;
    // Also true when the table's own entry equals the key; rewritten() then gives the key back if
    // no pattern fits.
    if (language == Language::pl && result == key)
        return rewritten(key);
    return result;
}

QString text(const QString &key, Language language)
{
    return text(table(language), key, language);
}

} // namespace tavix::L
