#include "TestSupport.h"

#include "Enums.h"
#include "Invoice.h"
#include "language/L.h"
#include "MainWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <map>

using namespace tavix;

namespace {

struct Entry
{
    QString translation;
    bool unfinished = false;
};

// The entries of one Linguist table, keyed by source text.
std::map<QString, Entry> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    std::map<QString, Entry> entries;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            Entry entry;
            entry.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
            if (entries.count(source))
                qWarning("duplicate entry in %s: %s", qPrintable(path), qPrintable(source));
            entries[source] = entry;
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

QString sourceRoot()
{
    return QStringLiteral(TAVIX_SOURCE_DIR);
}

// A C++ source without its comments, with adjacent string literals joined, so
// a message written over several lines reads as one.
QStringList literalsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString code = QString::fromUtf8(file.readAll());
    static const QRegularExpression blockComments(QStringLiteral("/\\*.*?\\*/"),
                                                   QRegularExpression::DotMatchesEverythingOption);
    code.remove(blockComments);
    QStringList lines = code.split(u'\n');
    for (QString &line : lines) {
        // Drop a line comment that is not inside a string.
        bool inString = false;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == u'"' && (i == 0 || line[i - 1] != u'\\'))
                inString = !inString;
            if (!inString && line[i] == u'/' && line[i + 1] == u'/') {
                line.truncate(i);
                break;
            }
        }
    }
    code = lines.join(u'\n');
    static const QRegularExpression joined(QStringLiteral("\"\\s*\\n\\s*\""));
    code.replace(joined, QString());
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList result;
    for (auto it = literal.globalMatch(code); it.hasNext();)
        result.append(it.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")));
    return result;
}

QStringList sources(const QString &folder, const QStringList &patterns = {QStringLiteral("*.cpp")})
{
    QStringList files;
    QDirIterator it(sourceRoot() + u'/' + folder, patterns, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Keys the program composes at run time rather than writing them out: section
// titles, status keys, stored enumeration values, audit actions, document types
// and the one store message that has an entry of its own.
QStringList composedKeys()
{
    QStringList keys;
    for (const auto &section : MainWindow::sections)
        keys.append(QString::fromLatin1(sectionTitle(section.section)));
    for (const char *status : {"draft", "cancelled", "issued", "sent", "credit", "corrected", "paid", "overdue",
                               "partiallyPaid"})
        keys.append(QString::fromLatin1(status));
    for (const TaxTreatment treatment : allCases<TaxTreatment>())
        keys.append(rawValue(treatment));
    for (const RoundingRule rule : allCases<RoundingRule>())
        keys.append(rawValue(rule));
    for (const char *action : {"business.updated", "client.saved", "invoice.issued", "proforma.issued",
                               "payment.recorded", "invoice.sent", "note.added", "draft.duplicated",
                               "proforma.converted", "invoice.fromProforma", "invoice.credited", "credit.issued",
                               "backup.restored"})
        keys.append(QString::fromLatin1(action));
    Invoice document;
    keys.append(document.documentType());
    document.isCredit = true;
    keys.append(document.documentType());
    document.kind = InvoiceKind::proforma;
    keys.append(document.documentType());
    // SQLite's busy message, which reads better whole than through the rewrite.
    keys.append(QStringLiteral("Database operation failed: database is locked"));
    return keys;
}

// A literal as the program sees it: the escapes the sources use decoded.
QString decoded(QString literal)
{
    static const QRegularExpression unicode(QStringLiteral("\\\\u([0-9A-Fa-f]{4})"));
    for (auto match = unicode.match(literal); match.hasMatch(); match = unicode.match(literal))
        literal.replace(match.capturedStart(), match.capturedLength(),
                        QChar(char16_t(match.captured(1).toUShort(nullptr, 16))));
    return literal.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

bool translated(const QString &key)
{
    return L::text(key, Language::pl) != key;
}

} // namespace

class TranslationCoverageTest : public QObject
{
    Q_OBJECT

    std::map<QString, Entry> english;
    std::map<QString, Entry> polish;

private slots:
    void initTestCase()
    {
        english = readTable(sourceRoot() + QStringLiteral("/resources/translations/tavix_en.ts"));
        polish = readTable(sourceRoot() + QStringLiteral("/resources/translations/tavix_pl.ts"));
        QVERIFY(!english.empty());
    }

    // The list this test exists for: every key of the English table needs a
    // finished Polish entry, and the Polish table has no key of its own.
    void everyKeyHasAPolishEntry()
    {
        QStringList missing;
        for (const auto &[key, entry] : english) {
            const auto found = polish.find(key);
            if (found == polish.end() || found->second.translation.isEmpty() || found->second.unfinished)
                missing.append(key);
        }
        if (!missing.isEmpty())
            qWarning().noquote() << "Keys without a Polish entry:\n  " + missing.join(QStringLiteral("\n  "));
        QVERIFY(missing.isEmpty());

        QStringList extra;
        for (const auto &[key, entry] : polish)
            if (!english.count(key))
                extra.append(key);
        if (!extra.isEmpty())
            qWarning().noquote() << "Polish keys missing from the English table:\n  " + extra.join(QStringLiteral("\n  "));
        QVERIFY(extra.isEmpty());

        for (const auto &[key, entry] : english)
            QVERIFY2(!entry.translation.isEmpty() && !entry.unfinished, qPrintable(key));
    }

    // Values only known at run time are shown through the tables too.
    void runtimeKeys_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString &key : composedKeys())
            QTest::newRow(qPrintable(key)) << key;
    }

    void runtimeKeys()
    {
        QFETCH(QString, key);
        QVERIFY2(english.count(key), qPrintable(key));
        QVERIFY2(translated(key) || polish.at(key).translation == key, qPrintable(key));
    }

    // Every complete sentence the data core can throw has its Polish text; the
    // messages that carry a detail are covered by the rewrites.
    void coreMessages()
    {
        const QStringList rewritten{
            QStringLiteral("CSV row "),
            QStringLiteral("Unsupported currency in CSV row "),
            QStringLiteral("Unsupported language in CSV row "),
            QStringLiteral("Invalid payment terms in CSV row "),
            QStringLiteral("A client name is missing in CSV row "),
            QStringLiteral("Database operation failed: "),
            QStringLiteral("The backup database is damaged: "),
            QStringLiteral("filesystem error: "),
            QStringLiteral("The data could not be read: "),
        };
        for (const QString &prefix : rewritten)
            QVERIFY2(translated(prefix + (prefix.endsWith(QLatin1String("row ")) ? QStringLiteral("7.") : QStringLiteral("x")))
                         || translated(prefix + QStringLiteral("7 has an incorrect number of columns.")),
                     qPrintable(prefix));

        static const QRegularExpression sentence(QStringLiteral("^[A-Z][^ ]* .*[.]$"));
        QStringList missing;
        for (const QString &file : sources(QStringLiteral("src/core")))
            for (const QString &literal : literalsOf(file))
                if (sentence.match(literal).hasMatch() && !translated(literal))
                    missing.append(literal + QStringLiteral("  (") + QFileInfo(file).fileName() + u')');
        if (!missing.isEmpty())
            qWarning().noquote() << "Core messages without a Polish entry:\n  " + missing.join(QStringLiteral("\n  "));
        QVERIFY(missing.isEmpty());
    }

    void rendererMessages()
    {
        static const QRegularExpression thrown(
            QStringLiteral("TavError::(?:invalid|storage)\\(\\s*QStringLiteral\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList missing;
        for (const QString &path : sources(QStringLiteral("src/pdf"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            for (auto it = thrown.globalMatch(code); it.hasNext();) {
                const QString message = it.next().captured(1);
                if (!translated(message))
                    missing.append(message);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    // Fixed texts the application passes to the lookup by name.
    // A table entry that no source names any more is a dead text: translators
    // would keep maintaining it, and it hides texts that lost their caller.
    void everyEntryIsUsed()
    {
        const QStringList composed = composedKeys();
        QSet<QString> used(composed.cbegin(), composed.cend());
        for (const QString &folder : {QStringLiteral("src/app"), QStringLiteral("src/core"), QStringLiteral("src/pdf"),
                                      QStringLiteral("src/verify")})
            for (const QString &path : sources(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
                for (const QString &literal : literalsOf(path))
                    used.insert(decoded(literal));
        QStringList unused;
        for (const auto &[key, entry] : english)
            if (!used.contains(key))
                unused.append(key);
        if (!unused.isEmpty())
            qWarning().noquote() << "Table entries no source uses:\n  " + unused.join(QStringLiteral("\n  "));
        QVERIFY(unused.isEmpty());
    }

    // One Polish term for one thing: the interface uses the words the invoice
    // itself prints, so "Due date" and "Payment terms" never read the same.
    void polishTermsAreConsistent_data()
    {
        QTest::addColumn<QString>("englishTerm");
        QTest::addColumn<QString>("polishTerm");
        QTest::newRow("due date") << "Due date" << "Termin płatności";
        QTest::newRow("payment terms") << "Payment terms" << "Warunki płatności";
        QTest::newRow("total") << "Total" << "Razem";
        QTest::newRow("pro formas") << "Pro formas" << "Proformy";
        // Where the invoice prints a label, the screen shows the same words.
        QTest::newRow("subtotal") << "Subtotal" << "Suma netto przed rabatem";
        QTest::newRow("no VAT") << "noVAT" << "Bez naliczonego VAT";
        QTest::newRow("zero rated") << "zeroRated" << "Stawka zerowa";
        QTest::newRow("exempt") << "exempt" << "Zwolnienie z VAT";
        QTest::newRow("reverse charge") << "reverseCharge" << "Odwrotne obciążenie";
        QTest::newRow("payment method") << "Payment method: Bank transfer" << "Forma płatności: Przelew bankowy";
        QTest::newRow("payment reference") << "Payment reference" << "Tytuł przelewu";
        QTest::newRow("copy payment reference") << "Copy payment reference" << "Kopiuj tytuł przelewu";
        QTest::newRow("payment details") << "Payment Details" << "Dane do płatności";
        QTest::newRow("tax identifier") << "Tax ID" << "Numer podatkowy";
        QTest::newRow("registration number") << "Company registration number" << "Numer rejestracyjny";
        QTest::newRow("tax treatment") << "Tax treatment" << "Sposób opodatkowania";
    }

    void polishTermsAreConsistent()
    {
        QFETCH(QString, englishTerm);
        QFETCH(QString, polishTerm);
        QCOMPARE(L::text(englishTerm, Language::pl), polishTerm);
    }

    // A message that names a control or an option calls it by the words the
    // control itself shows.
    void messagesNameThingsAsTheControlsDo_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("term");
        QTest::newRow("zero-rated check names the option")
            << "Choose zero-rated treatment for a zero tax rate." << QStringLiteral("„%1”").arg(L::text("zeroRated", Language::pl));
        QTest::newRow("issue confirmation names the picker")
            << "Check the client, tax treatment and payment details. Issuing assigns a permanent number and locks "
               "the invoice and its PDF."
            << L::text("Tax treatment", Language::pl).toLower();
        QTest::newRow("compliance note names the picker")
            << "Regional validation supports selected invoice fields. Tax treatment must be reviewed for your "
               "business and supply. KSeF submission is performed externally."
            << L::text("Tax treatment", Language::pl);
    }

    void messagesNameThingsAsTheControlsDo()
    {
        QFETCH(QString, message);
        QFETCH(QString, term);
        const QString translation = L::text(message, Language::pl);
        QVERIFY2(translation.contains(term), qPrintable(translation + QStringLiteral(" lacks ") + term));
    }

    void proformaIsOneWordInPolish()
    {
        QStringList split;
        for (const auto &[key, entry] : this->polish)
            if (entry.translation.contains(QLatin1String("pro form"), Qt::CaseInsensitive))
                split.append(key);
        QVERIFY2(split.isEmpty(), qPrintable(split.join(u'\n')));
    }

    void applicationTexts()
    {
        static const QRegularExpression looked(
            QStringLiteral("\\b(?:text|notify)\\(\\s*(?:QStringLiteral\\(\\s*)?\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList missing;
        int found = 0;
        for (const QString &path : sources(QStringLiteral("src/app"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            for (auto it = looked.globalMatch(code); it.hasNext();) {
                const QString key = it.next().captured(1);
                ++found;
                if (!english.count(key) || !(translated(key) || polish.at(key).translation == key))
                    missing.append(key + QStringLiteral("  (") + QFileInfo(path).fileName() + u')');
            }
        }
        QVERIFY(found > 10);
        if (!missing.isEmpty())
            qWarning().noquote() << "Application texts without a Polish entry:\n  " + missing.join(QStringLiteral("\n  "));
        QVERIFY(missing.isEmpty());
    }
};

TAVIX_APP_TEST_MAIN(TranslationCoverageTest)
#include "TranslationCoverageTest.moc"
