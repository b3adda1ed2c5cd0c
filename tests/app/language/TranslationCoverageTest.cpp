/*
 * Holds the program's sources, its two translation tables and the running lookup against one
 * another. The English and Polish Linguist files are read once from the source tree into maps,
 * which the tests then compare in both directions: a text in use needs an entry, and an entry
 * needs a use. Texts in use are found by searching the source files with regular expressions, so
 * keys put together at run time are invisible to that search and are listed by composedKeys()
 * instead. Other tests fix the Polish wording itself, through L::text for the program's texts and
 * QCoreApplication::translate for Qt's own.
 */
#include "TestSupport.h"

#include "Enums.h"
#include "Invoice.h"
#include "language/L.h"
#include "language/QtTranslations.h"
#include "MainWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <map>

using namespace tavix;

namespace {

// The unfinished mark is kept apart from the text, because an entry can have a translation and
// still be marked as unfinished.
struct Entry
{
    QString translation;
    bool unfinished = false;
};

// The entries of one Linguist table, keyed by source text.
std::map<QString, Entry> readTable(const QString &path)
{
    QFile file(path);
    // qFatal ends the whole run. Without the tables no result of the tests below would mean
    // anything.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    std::map<QString, Entry> entries;
    QXmlStreamReader xml(&file);
    // Kept from one element to the next: in a Linguist file a message's source comes before its
    // translation, so the last source read belongs to the translation that follows. Contexts are
    // not read, so the same source text in two contexts is one key here.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            Entry entry;
            // The attributes have to be read first, as readElementText() moves the reader on to
            // the end tag. It also raises an error on a nested element, so an entry with plural
            // forms would end in the qFatal below.
            entry.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
            // A repeated key is reported but does not fail the run, and its last entry wins.
            if (entries.count(source))
                qWarning("duplicate entry in %s: %s", qPrintable(path), qPrintable(source));
            entries[source] = entry;
        }
    }
    // atEnd() is true after an error as well. Without this check a broken file would pass for a
    // shorter table.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

// The path is set by the build, so the tests find the files from whatever folder they are started
// in.
QString sourceRoot()
{
    return QStringLiteral(TAVIX_SOURCE_DIR);
}

// A C++ source without its comments, with adjacent string literals joined, so
// a message written over several lines reads as one.
QStringList literalsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file counts as one without literals.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString code = QString::fromUtf8(file.readAll());
    // The match is lazy and runs across line ends, so each comment stops at its own closing mark
    // and the code between two comments is kept.
    static const QRegularExpression blockComments(QStringLiteral("/\\*.*?\\*/"),
                                                   QRegularExpression::DotMatchesEverythingOption);
    code.remove(blockComments);
    QStringList lines = code.split(u'\n');
    for (QString &line : lines) {
        // Drop a line comment that is not inside a string.
        bool inString = false;
        // Looks at two characters at a time, hence the stop one short of the end. A quote switches
        // inString unless a backslash stands before it: in f("a//b"); // c the first pair of
        // slashes is inside the string and stays, and the line is cut at the second.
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
    // A closing quote, a line end and an opening quote are removed together, so "ab" above "cd"
    // becomes "abcd". This has to come after the line comments are gone, as one standing between
    // the two pieces would keep them apart.
    static const QRegularExpression joined(QStringLiteral("\"\\s*\\n\\s*\""));
    code.replace(joined, QString());
    // A backslash and the character after it are taken as a pair, so an escaped quote does not end
    // the literal. The group leaves out the outer quotes.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList result;
    // Just the escaped quote is turned back here. The other escapes stay as written in the source,
    // and callers that need the real characters use decoded().
    for (auto it = literal.globalMatch(code); it.hasNext();)
        result.append(it.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")));
    return result;
}

// The folder is relative to the source root and is searched with its subfolders. One that does not
// exist gives an empty list.
QStringList sources(const QString &folder, const QStringList &patterns = {QStringLiteral("*.cpp")})
{
    QStringList files;
    QDirIterator it(sourceRoot() + u'/' + folder, patterns, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator promises no order, so sorting keeps the reports the same from run to run.
    files.sort();
    return files;
}

// Keys the program composes at run time rather than writing them out: section
// titles, status keys, stored enumeration values, audit actions, document types
// and the one store message that has an entry of its own.
QStringList composedKeys()
{
    QStringList keys;
    // Taken from the window's own list, so a new section asks for its entries without a change
    // here.
    for (const auto &section : MainWindow::sections)
        keys.append(QString::fromLatin1(sectionTitle(section.section)));
    // These names are written out by hand, as are the actions below. A status or an action added
    // to the program has to be added here too, or runtimeKeys() will not ask for its text.
    for (const char *status : {"draft", "cancelled", "issued", "sent", "credit", "corrected", "paid", "overdue",
                               "partiallyPaid"})
        keys.append(QString::fromLatin1(status));
    // The stored values come from the enumerations themselves, so a new tax treatment or rounding
    // rule is covered at once.
    for (const TaxTreatment treatment : allCases<TaxTreatment>())
        keys.append(rawValue(treatment));
    for (const RoundingRule rule : allCases<RoundingRule>())
        keys.append(rawValue(rule));
    for (const char *action : {"business.updated", "client.saved", "invoice.issued", "proforma.issued",
                               "payment.recorded", "invoice.sent", "note.added", "draft.duplicated",
                               "proforma.converted", "invoice.fromProforma", "invoice.credited", "credit.issued",
                               "backup.restored"})
        keys.append(QString::fromLatin1(action));
    // One document is taken through three states. isCredit is still set when the kind turns to
    // proforma, so the third key is the one for both together.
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

// A miss gives the key back, so any difference means that an entry or a rewrite was found. A
// Polish text that is the same as its key looks like a miss here, and callers that allow such
// texts check the table as well.
bool translated(const QString &key)
{
    return L::text(key, Language::pl) != key;
}

} // namespace

// Two views of the translations meet in these tests. The maps show what the table files say,
// including unfinished marks and texts equal to their keys, while L::text shows what a user gets,
// including the rewrites that stand in no table.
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
        // Several tests loop over this map and would pass with nothing checked if it were empty.
        QVERIFY(!english.empty());
    }

    // The list this test exists for: every key of the English table needs a
    // finished Polish entry, and the Polish table has no key of its own.
    void everyKeyHasAPolishEntry()
    {
        // The keys are collected before the check, so one run lists all the gaps and not just the
        // first. An entry counts as missing when it is absent, has no text or is marked
        // unfinished.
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

        // English entries need their own text too, since a key is not always fit to show:
        // partiallyPaid has to come out as "Partially paid".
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
        // A Polish text that equals its key is accepted as well, which translated() alone would
        // take for a miss.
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
        // Each prefix gets a tail that makes it a message a rewrite can match: "Unsupported
        // currency in CSV row " becomes "... row 7." and "filesystem error: " becomes "filesystem
        // error: x". The second form is for "CSV row ", whose rewrite wants the words about the
        // columns after the number.
        for (const QString &prefix : rewritten)
            QVERIFY2(translated(prefix + (prefix.endsWith(QLatin1String("row ")) ? QStringLiteral("7.") : QStringLiteral("x")))
                         || translated(prefix + QStringLiteral("7 has an incorrect number of columns.")),
                     qPrintable(prefix));

        // A message is told from other literals by its shape: a capital first, at least one space,
        // and a full stop at the end. "Database is unavailable." fits. A text that ends in a colon
        // and waits for a detail does not, which is why those stand in the list above.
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
        // Finds messages written straight into the two error calls. The capture ends at the first
        // closing quote, so a message has to stand in one literal to be looked up whole.
        static const QRegularExpression thrown(
            QStringLiteral("TavError::(?:invalid|storage)\\(\\s*QStringLiteral\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList missing;
        for (const QString &path : sources(QStringLiteral("src/pdf"))) {
            QFile file(path);
            // A file that cannot be read fails the test here, where it might otherwise pass for
            // one without messages.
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
        // A key counts as used as soon as an equal literal stands anywhere in the sources,
        // whatever the code does with it. The composed keys are put in first, as no literal may
        // exist for them.
        QSet<QString> used(composed.cbegin(), composed.cend());
        // Headers are searched too, as a text named just there is still in use. The literals are
        // decoded because the table holds real characters where a source may have an escape.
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
    // Rows with a context look the text up in Qt's own tables, as its file and
    // print dialogs do, so that those say the program's words too.
    void polishTermsAreConsistent_data()
    {
        // An empty context means the program's own lookup; any other is the name of a context in
        // Qt's tables.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("englishTerm");
        QTest::addColumn<QString>("polishTerm");
        const auto term = [](const char *name, const char *inEnglish, const char *inPolish) {
            QTest::newRow(name) << QString() << QString::fromUtf8(inEnglish) << QString::fromUtf8(inPolish);
        };
        term("due date", "Due date", "Termin płatności");
        term("payment terms", "Payment terms", "Warunki płatności");
        term("total", "Total", "Razem");
        term("pro formas", "Pro formas", "Proformy");
        // Where the invoice prints a label, the screen shows the same words.
        term("subtotal", "Subtotal", "Suma netto przed rabatem");
        // The stored values of the tax treatments are keys themselves, so these rows look up noVAT
        // and not a label.
        term("no VAT", "noVAT", "Bez naliczonego VAT");
        term("zero rated", "zeroRated", "Stawka zerowa");
        term("exempt", "exempt", "Zwolnienie z VAT");
        term("reverse charge", "reverseCharge", "Odwrotne obciążenie");
        term("payment method", "Payment method: Bank transfer", "Forma płatności: Przelew bankowy");
        term("payment reference", "Payment reference", "Tytuł przelewu");
        term("copy payment reference", "Copy payment reference", "Kopiuj tytuł przelewu");
        term("payment details", "Payment Details", "Dane do płatności");
        term("tax identifier", "Tax ID", "Numer podatkowy");
        // Two English labels share one Polish term here, this one and "Tax ID" above.
        term("business tax identifier", "VAT / Tax ID", "Numer podatkowy");
        term("registration number", "Company registration number", "Numer rejestracyjny");
        term("tax treatment", "Tax treatment", "Sposób opodatkowania");
        // The invoice's "Wersja robocza · niewystawiona", "Sort code",
        // "FAKTURA KORYGUJĄCA" and the column "CENA NETTO".
        term("draft", "Draft", "Wersja robocza");
        // This key differs from the one above just in its first letter. The label and the status
        // are separate entries and have to read the same.
        term("draft status", "draft", "Wersja robocza");
        term("save draft", "Save draft", "Zapisz wersję roboczą");
        term("draft saved", "Draft saved", "Wersja robocza zapisana");
        // The Polish text is meant to equal the key, so this row would pass without an entry too;
        // everyKeyHasAPolishEntry() is the test that notices a missing one.
        term("sort code", "Sort code", "Sort code");
        term("credit note status", "credit", "Faktura korygująca");
        term("credit note", "Credit note", "Faktura korygująca");
        term("unit price", "Unit price", "Cena netto");
        term("payments received", "Payments received", "Otrzymane płatności");
        term("save", "Save", "Zapisz");

        // Qt's file dialogs say "folder", "dysk" and "Zapisz" as the program does.
        const auto qt = [](const char *context, const char *inEnglish, const char *inPolish) {
            // The context is part of the row's name, because the same English text occurs under
            // more than one: "Folder" is looked up for the file dialog and for the icon provider.
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(context), QLatin1String(inEnglish))))
                << QString::fromLatin1(context) << QString::fromUtf8(inEnglish) << QString::fromUtf8(inPolish);
        };
        qt("QFileDialog", "Directory:", "Folder:");
        qt("QFileDialog", "Directories", "Foldery");
        qt("QFileDialog", "Folder", "Folder");
        qt("QFileDialog", "File Folder", "Folder");
        qt("QFileDialog", "New Folder", "Nowy folder");
        // The ampersand marks the shortcut letter and belongs to Qt's key, so this is another
        // entry than the one above and needs its own translation.
        qt("QFileDialog", "&New Folder", "&Nowy folder");
        qt("QFileDialog", "Create New Folder", "Utwórz nowy folder");
        qt("QFileDialog", "Create a New Folder", "Utwórz nowy folder");
        qt("QFileDialog", "Parent Directory", "Folder nadrzędny");
        qt("QFileDialog", "Go to the parent directory", "Przejdź do folderu nadrzędnego");
        qt("QFileDialog", "Drive", "Dysk");
        qt("QFileDialog", "Save As", "Zapisz jako");
        qt("QFileDialog", "&Save", "&Zapisz");
        qt("QAbstractFileIconProvider", "Folder", "Folder");
        qt("QAbstractFileIconProvider", "Drive", "Dysk");
        // Labels of standard buttons come from the platform theme in use, so "Save" has to be
        // right in the theme contexts as well as in the file dialog's.
        qt("QPlatformTheme", "Save", "Zapisz");
        qt("QGnomeTheme", "&Save", "&Zapisz");
        // The printer's properties: no English left in its tab and the job's
        // hold times.
        qt("QPrintPropertiesWidget", "Advanced", "Zaawansowane");
        qt("QCupsJobWidget", "Day (06:00 to 17:59)", "Dzień (od 06:00 do 17:59)");
        qt("QCupsJobWidget", "Night (18:00 to 05:59)", "Noc (od 18:00 do 05:59)");
        qt("QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Druga zmiana (od 16:00 do 23:59)");
        qt("QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Trzecia zmiana (od 00:00 do 07:59)");
    }

    void polishTermsAreConsistent()
    {
        QFETCH(QString, context);
        QFETCH(QString, englishTerm);
        QFETCH(QString, polishTerm);
        // The program's own terms are checked without touching the translators installed for the
        // process.
        if (context.isEmpty()) {
            QCOMPARE(L::text(englishTerm, Language::pl), polishTerm);
            return;
        }
        // Qt's tables, the distribution's and the program's additions, are
        // installed for the process while the interface is Polish.
        QtTranslations::follow(Language::pl);
        // The result is kept and compared after English is back, since a failing QCOMPARE returns
        // at once. Where no table has the text, translate() gives the English back, and the
        // comparison fails.
        const QString found = QCoreApplication::translate(context.toLatin1().constData(), englishTerm.toUtf8().constData());
        QtTranslations::follow(Language::en);
        QCOMPARE(found, polishTerm);
    }

    // A message that names a control or an option calls it by the words the
    // control itself shows.
    void messagesNameThingsAsTheControlsDo_data()
    {
        // The term is taken from the table where the sentence uses it in its basic form, so a
        // renamed control makes the old message fail. Where Polish grammar changes the ending, the
        // form needed is written out by hand and has to be changed along with the term.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("term");
        QTest::newRow("zero-rated check names the option")
            << "Choose zero-rated treatment for a zero tax rate." << QStringLiteral("„%1”").arg(L::text("zeroRated", Language::pl));
        // The comparison minds upper and lower case. Inside a sentence the label appears as
        // "sposób opodatkowania", hence toLower(); in the compliance note below it opens a
        // sentence and keeps its capital.
        QTest::newRow("issue confirmation names the picker")
            << "Check the client, tax treatment and payment details. Issuing assigns a permanent number and locks "
               "the invoice and its PDF."
            << L::text("Tax treatment", Language::pl).toLower();
        QTest::newRow("compliance note names the picker")
            << "Regional validation supports selected invoice fields. Tax treatment must be reviewed for your "
               "business and supply. KSeF submission is performed externally."
            << L::text("Tax treatment", Language::pl);
        // The tax identifier, as the business and client forms label it.
        const QString taxID = L::text("VAT / Tax ID", Language::pl).toLower();
        QTest::newRow("business tax identifier check") << "Enter the registered business tax identifier." << taxID;
        QTest::newRow("reverse charge check") << "Enter the customer's tax identifier for reverse charge." << taxID;
        // The sentence needs another case of "numer podatkowy", so the looked-up label would not
        // be found in it. The duplicate client check below needs yet another.
        QTest::newRow("VAT invoice check")
            << "VAT invoices require VAT registration and the issuer's tax identifier." << "numeru podatkowego";
        QTest::newRow("duplicate client check")
            << "A client with this name and address or tax identifier already exists." << "numerze podatkowym";
        // A draft, as the editor's status and the invoice's preview call it.
        QTest::newRow("saved draft status") << "Draft saved" << L::text("Draft", Language::pl);
        // The button's sentence takes "Wersja robocza" in the accusative. The rows after it use
        // the plural and other endings for the same reason.
        QTest::newRow("save draft button") << "Save draft" << "wersję roboczą";
        QTest::newRow("delete draft action") << "Delete draft" << "wersję roboczą";
        QTest::newRow("only drafts are deleted") << "Only draft invoices can be deleted." << "wersje robocze";
        QTest::newRow("issue a saved draft") << "Select a saved draft to issue." << "wersję roboczą";
        QTest::newRow("drafts save themselves")
            << "Choose New Invoice, select a client and add services. Check dates, currency, tax and payment "
               "details. Drafts save automatically. Issue the invoice when ready."
            << "Wersje robocze";
        QTest::newRow("draft changed meanwhile")
            << "This draft was changed while the editor was open, for example by a restored backup. It shows the "
               "stored draft with your own edits kept."
            << "wersja robocza";
        QTest::newRow("draft removed meanwhile")
            << "This draft is no longer stored: it was removed while the editor was open. Saving adds it again as "
               "shown here."
            << "wersji roboczej";
        // Payments received, as the card beneath the subtitle calls them.
        QTest::newRow("reports subtitle names the card")
            << "Invoiced amounts and money received, shown separately."
            << L::text("Payments received", Language::pl).toLower();
        // A credit note, as the invoice's title calls it.
        QTest::newRow("refund check names credit notes")
            << "Credit notes for paid invoices need a refund workflow, which is not available in this version."
            << "Faktury korygujące";
    }

    void messagesNameThingsAsTheControlsDo()
    {
        QFETCH(QString, message);
        QFETCH(QString, term);
        // A message without an entry comes back in English and so lacks the Polish term, which
        // makes this test catch missing entries too.
        const QString translation = L::text(message, Language::pl);
        QVERIFY2(translation.contains(term), qPrintable(translation + QStringLiteral(" lacks ") + term));
    }

    void proformaIsOneWordInPolish()
    {
        QStringList split;
        // Searches the Polish texts for the word written apart, in upper or lower case, so "Pro
        // formy" is found as well as "pro forma". The keys of the texts at fault are reported.
        for (const auto &[key, entry] : this->polish)
            if (entry.translation.contains(QLatin1String("pro form"), Qt::CaseInsensitive))
                split.append(key);
        QVERIFY2(split.isEmpty(), qPrintable(split.join(u'\n')));
    }

    void applicationTexts()
    {
        // Matches a call of text or notify whose first argument is a literal, with or without
        // QStringLiteral around it. A key passed in a variable is not seen here; those known at
        // run time are the business of runtimeKeys().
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
                // The key has to be in the English table and also have a Polish text, where one
                // equal to the key is accepted.
                if (!english.count(key) || !(translated(key) || polish.at(key).translation == key))
                    missing.append(key + QStringLiteral("  (") + QFileInfo(path).fileName() + u')');
            }
        }
        // Guards the search itself: if the calls were renamed, the expression would match nothing
        // and the list of missing texts would be empty for the wrong reason.
        QVERIFY(found > 10);
        if (!missing.isEmpty())
            qWarning().noquote() << "Application texts without a Polish entry:\n  " + missing.join(QStringLiteral("\n  "));
        QVERIFY(missing.isEmpty());
    }
};

TAVIX_APP_TEST_MAIN(TranslationCoverageTest)
#include "TranslationCoverageTest.moc"
