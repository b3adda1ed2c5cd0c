/*
 * Checks the lookup of interface texts by comparing what L::text gives for a key and a language
 * with the exact text expected. Most cases are rows of one data table, fed to a single test
 * function. They run from keys with an entry, through keys without one, to Polish messages that
 * are rewritten by pattern because they carry a row number, a path or an error detail. Further
 * rows show where a rewrite must not happen, and a last test hands the lookup no table at all.
 */
#include "TestSupport.h"

#include "language/L.h"

#include <QTranslator>

using namespace tavix;

class LTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Without a table a lookup gives the key back, so a lost table would show up below as many
    // wrong texts. This test names the cause directly.
    void bothTablesAreCompiledIn()
    {
        QVERIFY(L::table(Language::en));
        QVERIFY(L::table(Language::pl));
    }

    // Qt Test pairs this with lookups() by the _data suffix and runs that once for each row. The
    // column names and types must agree with the QFETCH lines there.
    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("expected");

        // Table hits.
        QTest::newRow("pl entry") << "Dashboard" << true << "Pulpit";
        QTest::newRow("pl status key") << "partiallyPaid" << true << "Częściowo opłacona";
        QTest::newRow("pl core message") << "Database is unavailable." << true << "Baza danych jest niedostępna.";
        // English goes through a table as well: a status key such as partiallyPaid is no text to
        // show, and its wording comes from the entry.
        QTest::newRow("en value differs from key") << "partiallyPaid" << false << "Partially paid";
        // From outside, this hit looks the same as a miss, as both give the key.
        QTest::newRow("en value equals key") << "Dashboard" << false << "Dashboard";
        QTest::newRow("en fixed text says computer")
            << "Your data stays on this Mac. You can move it with a full backup at any time." << false
            << "Your data stays on this computer. You can move it with a full backup at any time.";

        // Misses.
        QTest::newRow("en miss") << "Not a key of any table" << false << "Not a key of any table";
        QTest::newRow("pl miss") << "Not a key of any table" << true << "Not a key of any table";
        QTest::newRow("empty key") << "" << true << "";

        // The rewrites, for Polish texts without an entry.
        QTest::newRow("columns, row 12") << "CSV row 12 has an incorrect number of columns." << true
                                         << "Wiersz 12 pliku CSV ma nieprawidłową liczbę kolumn.";
        // The number is carried over from the key into a sentence of another word order: "row 3."
        // at the end becomes "wierszu 3" in the middle.
        QTest::newRow("currency") << "Unsupported currency in CSV row 3." << true
                                  << "Nieobsługiwana waluta w wierszu 3 pliku CSV.";
        QTest::newRow("language") << "Unsupported language in CSV row 40." << true
                                  << "Nieobsługiwany język w wierszu 40 pliku CSV.";
        QTest::newRow("payment terms") << "Invalid payment terms in CSV row 7." << true
                                       << "Nieprawidłowe warunki płatności w wierszu 7 pliku CSV.";
        QTest::newRow("client name") << "A client name is missing in CSV row 2." << true
                                     << "Brakuje nazwy klienta w wierszu 2 pliku CSV.";
        QTest::newRow("database detail") << "Database operation failed: disk I/O error" << true
                                         << "Nie udało się wykonać operacji w bazie danych. Szczegóły: disk I/O error";
        // The detail reads a\1b $1 once the compiler has decoded it. Both marks can mean a
        // captured group in a replacement text, so this row fails if the detail is ever used as
        // one instead of being copied literally.
        QTest::newRow("database detail with a backslash") << "Database operation failed: a\\1b $1" << true
                                                          << "Nie udało się wykonać operacji w bazie danych. "
                                                             "Szczegóły: a\\1b $1";
        // Just the first prefix is replaced. The detail has a colon of its own and must stay
        // whole.
        QTest::newRow("file detail") << "filesystem error: Cannot write file: No space left on device [/a/b.pdf]"
                                     << true
                                     << "Nie udało się wykonać operacji na pliku. Szczegóły: Cannot write file: No "
                                        "space left on device [/a/b.pdf]";
        QTest::newRow("data detail") << "The data could not be read: business.name: required member is missing or null"
                                     << true
                                     << "Nie można odczytać danych. Szczegóły: business.name: required member is "
                                        "missing or null";
        // The path holds quotes and a space, so it has to be taken up to the quote before "could
        // not be written", not up to the first inner one. The outer quotes become Polish ones and
        // the inner ones stay.
        QTest::newRow("partial copy taken away")
            << "The file \"/home/ann/Backups/My \"best\" backup.tavixbackup\" could not be written, as its partial "
               "copy was removed or renamed before it was complete."
            << true
            << "Nie udało się zapisać pliku „/home/ann/Backups/My \"best\" backup.tavixbackup”, ponieważ jego "
               "częściowa kopia została usunięta lub przeniesiona, zanim była kompletna.";
        QTest::newRow("damaged backup, detail dropped") << "The backup database is damaged: no such table: x" << true
                                                        << "Nie można odczytać bazy danych z kopii.";

        // Near misses of the rewrites stay as they are.
        QTest::newRow("no final stop") << "Unsupported currency in CSV row 3" << true
                                       << "Unsupported currency in CSV row 3";
        // The place of the row number accepts digits, so "x" leaves the message alone.
        QTest::newRow("no row number") << "CSV row x has an incorrect number of columns." << true
                                       << "CSV row x has an incorrect number of columns.";
        // A rewrite has to match from the start of the message.
        QTest::newRow("text before the pattern") << "Note: Database operation failed: x" << true
                                                 << "Note: Database operation failed: x";
        // English never rewrites.
        QTest::newRow("en database detail") << "Database operation failed: disk I/O error" << false
                                            << "Database operation failed: disk I/O error";
        QTest::newRow("en partial copy taken away")
            << "The file \"/a/b.tavixbackup\" could not be written, as its partial copy was removed or renamed "
               "before it was complete."
            << false
            << "The file \"/a/b.tavixbackup\" could not be written, as its partial copy was removed or renamed "
               "before it was complete.";
        // An entry of its own wins over a rewrite that would match.
        QTest::newRow("entry beats rewrite") << "Database operation failed: database is locked" << true
                                             << "Nie udało się wykonać operacji w bazie danych: baza danych jest "
                                                "zablokowana przez inny program.";
    }

    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(bool, polish);
        QFETCH(QString, expected);
        QCOMPARE(L::text(key, polish ? Language::pl : Language::en), expected);
    }

    // The same key is rewritten to "Wiersz 12 pliku CSV..." in the rows above. With a null table
    // it comes back as it is, so the rewrites depend on a table being there.
    void missingTableGivesTheKeyUnrewritten()
    {
        const QString key = QStringLiteral("CSV row 12 has an incorrect number of columns.");
        QCOMPARE(L::text(nullptr, key, Language::pl), key);
        QCOMPARE(L::text(nullptr, QStringLiteral("Dashboard"), Language::en), QStringLiteral("Dashboard"));
    }
};

TAVIX_APP_TEST_MAIN(LTextTest)
#include "LTextTest.moc"
