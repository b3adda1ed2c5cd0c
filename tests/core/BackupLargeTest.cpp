// A backup of a data folder beyond the limits of earlier versions (a
// database copy over 256 MiB): created, inspected and restored, with what
// each step adds to the peak memory of the process.
#include "Backup.h"

#include "PeakMemory.h"
#include "StoreTestSupport.h"

#include <QDir>

#include <functional>

using namespace tavix;
using namespace tavix::testing;

namespace {

// The largest database copy and file that earlier versions write and read.
constexpr qint64 firstDatabaseLimit = 268435455;

class BackupLargeTest : public StoreFixture
{
protected:
    void TearDown() override
    {
        if (m_previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemp);
    }

    QByteArray m_previousTemp = qgetenv("TMPDIR");
};

TEST_F(BackupLargeTest, BeyondTheFirstLimitsCreateInspectAndRestore)
{
    const QString temp = m_folder.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));

    // 210 issued invoices with a PDF of a megabyte each: a document of about
    // 280 MB, as Base64 text, in the database.
    {
        AppData data = store->load();
        const Invoice model = issued();
        data = store->load();
        for (int i = 0; i < 210; ++i) {
            Invoice invoice = model;
            invoice.id = QUuid::createUuid();
            invoice.number = QStringLiteral("BIG-%1").arg(i);
            QByteArray pdf("%PDF-1.7 ");
            pdf.resize(1'000'000);
            for (qsizetype b = 9; b < pdf.size(); ++b)
                pdf[b] = char((b * 131 + i * 7 + b / 977) & 0xFF);
            invoice.pdfData = pdf;
            data.invoices.push_back(std::move(invoice));
        }
        store->replaceWithValidatedData(data);
    }
    const AppData stored = store->load();

    const QString path = m_folder.path() + QStringLiteral("/large.tavixbackup");
    const qint64 createRise = peakRise([&] { Backup::create(*store, path); });
    // The file is the database as Base64 inside the manifest, the manifest
    // as Base64 inside the envelope: 16/9 of the database and a few bytes.
    const qint64 fileSize = QFileInfo(path).size();
    const qint64 database = fileSize * 9 / 16;
    ASSERT_GT(database, firstDatabaseLimit + 1'000'000);

    AppData inspected;
    const qint64 inspectRise = peakRise([&] { inspected = Backup::inspect(path); });
    EXPECT_EQ(inspected, stored);
    inspected = AppData();
    EXPECT_TRUE(QDir(temp).isEmpty());

    std::printf("database %.0f MB, file %.0f MB; peak rise: create %.0f MB (%.2fx), inspect %.0f MB (%.2fx)\n",
                double(database) / 1e6, double(fileSize) / 1e6, double(createRise) / 1e6,
                double(createRise) / double(database), double(inspectRise) / 1e6, double(inspectRise) / double(database));
    if (!underSanitizer()) {
        // Creation streams the copy into the file; inspection holds the file,
        // then the business state it returns (which keeps the PDFs as text).
        EXPECT_LT(createRise, 2 * database);
        EXPECT_LT(inspectRise, 3 * database);
    }

    // Restoring writes a safety copy of the whole current data first: one more
    // invoice than the backup, which may still fit the same database pages.
    const Invoice extra = issued();
    Backup::restore(*store, path);
    AppData restored = store->load();
    ASSERT_FALSE(restored.audit.empty());
    EXPECT_EQ(restored.audit.back().action, QStringLiteral("backup.restored"));
    restored.audit.pop_back();
    EXPECT_EQ(restored, stored);
    const QStringList safety = QDir(folder() + QStringLiteral("/Safety Backups")).entryList(QDir::Files);
    ASSERT_EQ(safety.size(), 1);
    EXPECT_GE(QFileInfo(folder() + QStringLiteral("/Safety Backups/") + safety[0]).size(), fileSize);
    EXPECT_TRUE(QDir(temp).isEmpty());
}

} // namespace
