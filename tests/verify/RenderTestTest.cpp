/*
 * Lets runRenderTest work on real folders and looks at what it leaves there: PNG images, data
 * folders with a database and PDF copies, and the stored interface language. The second test puts
 * a plain file where the output folder should go and expects a TavError. Both tests share one
 * temporary root but use separate paths in it.
 */
#include "TestSupport.h"

#include "RenderTest.h"
#include "TavError.h"

#include <QImageReader>
#include <QSettings>

using namespace tavix;

namespace {

// Lists direct children only, so calling it on the root does not find the data folders that the
// other test makes under one/two/renders.
QStringList dataFolders(const QString &output)
{
    return QDir(output).entryList({QStringLiteral("UI-Data-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class RenderTestTest : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

private slots:
    // Two runs into one new, nested folder: the thirteen images at their
    // sizes, a seeded data folder per run, and the language the controller
    // started with written back.
    void drawsEveryScreenIntoAFreshDataFolder()
    {
        // Stored before the runs so that the last comparison can tell whether they put it back.
        QSettings().setValue(QStringLiteral("interfaceLanguage"), QStringLiteral("pl"));
        const QString output = root.filePath(QStringLiteral("one/two/renders"));

        runRenderTest(output);
        runRenderTest(output);

        // The expected names and sizes come from RenderTest::renders() itself, but the total of 13
        // below is fixed and has to be kept in step by hand.
        for (const RenderTest::Render &render : RenderTest::renders()) {
            QImageReader image(QDir(output).filePath(render.name + QStringLiteral(".png")));
            QVERIFY2(image.canRead(), qPrintable(render.name));
            QCOMPARE(image.size(), QSize(render.width, render.height));
        }
        QVERIFY(QFile::exists(QDir(output).filePath(QStringLiteral("Pro formas-pl.png"))));
        // Still 13 after two runs: the second replaces the images of the first, while each run
        // adds a data folder of its own.
        QCOMPARE(QDir(output).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 13);

        const QStringList folders = dataFolders(output);
        QCOMPARE(folders.size(), 2);
        for (const QString &folder : folders) {
            const QDir data(QDir(output).filePath(folder));
            QVERIFY(data.exists(QStringLiteral("Tavix.sqlite")));
            // The issued invoice and pro forma have their copies.
            QCOMPARE(QDir(data.filePath(QStringLiteral("PDFs"))).entryList(QDir::Files).size(), 2);
        }
        QCOMPARE(QSettings().value(QStringLiteral("interfaceLanguage")).toString(), QStringLiteral("pl"));
    }

    void aFileInPlaceOfTheFolderFailsBeforeAnyData()
    {
        const QString path = root.filePath(QStringLiteral("a-file"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY_THROWS_EXCEPTION(TavError, runRenderTest(path));
        // Here the file stands in place of a parent, so the folder below it cannot be created
        // either.
        QVERIFY_THROWS_EXCEPTION(TavError, runRenderTest(path + QStringLiteral("/below")));
        QVERIFY(dataFolders(root.path()).isEmpty());
    }
};

TAVIX_APP_TEST_MAIN(RenderTestTest)
#include "RenderTestTest.moc"
