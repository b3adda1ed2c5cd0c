// Scheduled automatic backups: when a run is due, where it writes, how it
// names and prunes its files, and runs that start together.
#include "AutomaticBackup.h"

#include "Backup.h"
#include "BackupFormat.h"
#include "RecordJson.h"
#include "StoreTestSupport.h"

#include <QDir>
#include <QRegularExpression>

#include <atomic>
#include <thread>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Expected word for word in the storage error when the folder is missing or is not a folder.
const QString unavailable =
    QStringLiteral("The automatic backup folder is unavailable. Connect the drive or choose another folder.");

// Accepts hexadecimal digits of either case in the UUID, so a test that needs upper case checks
// that separately. The milliseconds are required, three digits after the dot.
const QRegularExpression automaticName(QStringLiteral(
    "^Auto-Tavix-\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}\\.\\d{3}Z-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}"
    "-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.tavixbackup$"));

// Built in UTC, so the expected file names do not shift with the time zone of the machine that
// runs the tests.
QDateTime utcTime(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Goes through milliseconds and divides as a double, so fractions survive: 1500 ms becomes 1.5 s.
// An integer division would lose the .123 that the naming test looks for.
Timestamp timestamp(const QDateTime &time)
{
    return Clock::fromUnixSeconds(double(time.toMSecsSinceEpoch()) / 1000.0);
}

// QUuid writes lower-case digits, hence toUpper. Without braces the text has 36 characters: 32
// digits and 4 hyphens.
QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The default argument is evaluated on each call, so two names for the same time still differ in
// their UUID. The time is formatted as it stands and the Z is literal text, so callers must pass a
// UTC time.
QString automaticFileName(const QDateTime &time, const QString &uuid = newUuidText())
{
    return QStringLiteral("Auto-Tavix-") + time.toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss.zzz'Z'"))
           + QLatin1Char('-') + uuid + QStringLiteral(".tavixbackup");
}

// The content cannot be read as a backup, so tests that prune such files show that the name
// decides and not what is inside. A failed ASSERT_TRUE leaves this function but not the test that
// called it.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("not a real backup");
}

// Hidden is needed to see names that start with a dot, and System to see dangling symbolic links.
// Without them the pruning test would miss entries it expects to survive.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Gives each test a store and an empty backup folder next to it, inside the temporary folder of
// the fixture.
class AutomaticBackupTest : public StoreFixture
{
protected:
    // The base class goes first because the backup folder is made below its folder. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(backups()));
    }

    QString backups() const { return m_folder.path() + QStringLiteral("/backups"); }

    // A valid schedule that has never run, so it is due at once. Tests change single fields of it
    // to get the case they need.
    BackupSchedule enabled(qint64 intervalHours = 24, qint64 retention = 10) const
    {
        BackupSchedule schedule;
        schedule.enabled = true;
        schedule.folder = backups();
        schedule.intervalHours = intervalHours;
        schedule.retentionCount = retention;
        return schedule;
    }

    // Stores a schedule as it stands, bypassing the checks of saving.
    void plant(const BackupSchedule &schedule)
    {
        // Loads the current data first, so that the schedule is the one part of the payload that
        // changes.
        AppData data = store->load();
        data.backupSchedule = schedule;
        raw().setPayload(data.toJson());
    }

    // Reads from the store again, so a test sees what was recorded and not its own copy of the
    // schedule.
    std::optional<Timestamp> lastSuccess() { return store->load().backupSchedule.lastSuccess; }
};

// Interval, retention and folder are all invalid here. Returning false without an exception shows
// that the enabled flag is looked at before the other fields.
TEST_F(AutomaticBackupTest, DisabledScheduleIsNeitherCheckedNorRun)
{
    BackupSchedule schedule;
    schedule.enabled = false;
    schedule.intervalHours = 0;
    schedule.retentionCount = 1000;
    schedule.folder = QStringLiteral("relative");
    plant(schedule);
    EXPECT_FALSE(AutomaticBackup::runIfDue(*store, Clock::now()));
    EXPECT_TRUE(entries(backups()).isEmpty());
}

// Each case spoils one field of an otherwise valid schedule. They are planted, since saving would
// refuse them before the run could. The limits are probed one step outside: 8761 hours and 0
// copies. The folder " /" starts with a space and so is not absolute; trimming it would turn it
// into the root folder.
TEST_F(AutomaticBackupTest, EnabledScheduleIsChecked)
{
    const QString ranges = QStringLiteral(
        "Choose a backup interval from 1 to 8760 hours and retain between 1 and 365 automatic copies.");
    const QString noFolder = QStringLiteral("Choose an automatic backup folder.");
    const struct
    {
        std::function<void(BackupSchedule &)> change;
        QString message;
    } cases[] = {
        {[](BackupSchedule &s) { s.intervalHours = 8761; }, ranges},
        {[](BackupSchedule &s) { s.retentionCount = 0; }, ranges},
        {[](BackupSchedule &s) { s.folder = QStringLiteral("backups"); }, noFolder},
        {[](BackupSchedule &s) { s.folder = QStringLiteral(" /"); }, noFolder},
    };
    for (const auto &c : cases) {
        BackupSchedule schedule = enabled();
        c.change(schedule);
        plant(schedule);
        expectInvalid([&] { AutomaticBackup::runIfDue(*store, Clock::now()); }, c.message);
    }
    // The check has to come before any writing, so the refused runs leave the folder empty.
    EXPECT_TRUE(entries(backups()).isEmpty());
}

// A run is due once now minus the last success reaches the interval, here 6 hours or 21600 s:
// 21599.999 s is too early, 21600 s is due. A last success 60 s ahead gives a negative age and is
// not due.
TEST_F(AutomaticBackupTest, DueAtTheEdgesOfTheInterval)
{
    const Timestamp last = timestamp(utcTime(2025, 6, 1, 8, 0, 0));
    const double interval = 6 * 3600.0;
    const struct
    {
        const char *name;
        std::optional<Timestamp> lastSuccess;
        Timestamp now;
        bool due;
    } cases[] = {
        {"never run before", std::nullopt, last, true},
        {"one second early", last, last + interval - 1, false},
        {"a millisecond early", last, last + interval - 0.001, false},
        {"exactly the interval", last, last + interval, true},
        {"long overdue", last, last + 100 * interval, true},
        {"last success in the future", last + 60, last, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BackupSchedule schedule = enabled(6);
        schedule.lastSuccess = c.lastSuccess;
        // Saving also stores lastSuccess, which replaces what the previous case recorded and makes
        // the cases independent.
        store->saveBackupSchedule(schedule);
        // The cases share one folder and its files add up, so the growth is compared and not the
        // total. Three cases write a file, well below the retention of 10, so pruning cannot
        // disturb the count.
        const qsizetype before = entries(backups()).size();

        EXPECT_EQ(AutomaticBackup::runIfDue(*store, c.now), c.due);
        EXPECT_EQ(entries(backups()).size(), before + (c.due ? 1 : 0));
        // A run that was not due must leave the recorded time as it was.
        EXPECT_EQ(lastSuccess(), c.due ? std::optional<Timestamp>(c.now) : c.lastSuccess);
    }
}

TEST_F(AutomaticBackupTest, WritesAnUnencryptedBackupNamedAfterTheRun)
{
    store->saveBackupSchedule(enabled());
    const Timestamp now = timestamp(utcTime(2025, 1, 31, 9, 5, 7, 123));
    ASSERT_TRUE(AutomaticBackup::runIfDue(*store, now));

    const QStringList files = entries(backups());
    ASSERT_EQ(files.size(), 1);
    const QString name = files.front();
    EXPECT_TRUE(automaticName.match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Auto-Tavix-2025-01-31T09-05-07.123Z-"))) << name.toStdString();
    // The shared pattern lets lower case pass, so this one asks for upper-case digits in the 36
    // characters of the UUID.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("-[0-9A-F-]{36}\\.tavixbackup$")).match(name).hasMatch());

    const QString path = backups() + QLatin1Char('/') + name;
    // Without encryption the file mode is what keeps other users out: read and write for the
    // owner, nothing for anyone else.
    EXPECT_EQ(fileMode(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(Json::decode<Backup::Envelope>(file.readAll()).encrypted);

    // The stored time is exactly the run's; the backup holds the data as it was before.
    EXPECT_EQ(lastSuccess(), now);
    // The store now holds the success time, but the backup was taken before that was recorded.
    // Clearing the field gives the state the file must contain.
    AppData expected = store->load();
    expected.backupSchedule.lastSuccess.reset();
    EXPECT_EQ(Backup::inspect(path), expected);

    // Not due again straight away.
    EXPECT_FALSE(AutomaticBackup::runIfDue(*store, now + 1));
    EXPECT_EQ(entries(backups()).size(), 1);
}

// Covers a path that does not exist and one that is a plain file. Saving accepts both, as a drive
// may be absent for a while; it is the run that fails.
TEST_F(AutomaticBackupTest, UnavailableFolderFailsAndRecordsNothing)
{
    const QString file = m_folder.path() + QStringLiteral("/a-file");
    touch(file);
    for (const QString &folder : {m_folder.path() + QStringLiteral("/unplugged"), file}) {
        BackupSchedule schedule = enabled();
        schedule.folder = folder;
        store->saveBackupSchedule(schedule);
        expectStorage([&] { AutomaticBackup::runIfDue(*store, Clock::now()); }, unavailable);
        // With no success recorded, the schedule stays due and the next attempt can still write
        // the backup.
        EXPECT_FALSE(lastSuccess());
    }
}

TEST_F(AutomaticBackupTest, SymbolicLinkToAFolderCountsAsTheFolder)
{
    const QString link = m_folder.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(backups(), link));
    BackupSchedule schedule = enabled();
    schedule.folder = link;
    store->saveBackupSchedule(schedule);
    EXPECT_TRUE(AutomaticBackup::runIfDue(*store, Clock::now()));
    EXPECT_EQ(entries(backups()).size(), 1);
}

// With a retention of 10, the 12 earlier files and the new one make 13, so the 3 oldest must go.
TEST_F(AutomaticBackupTest, PruningKeepsTheNewestAutomaticBackupsAndNothingElse)
{
    // Twelve earlier automatic backups, one of them with a lower-case UUID.
    QStringList automatic;
    for (int i = 0; i < 12; ++i) {
        const QDateTime time = utcTime(2024, 1, 1 + i, 10, 0, 0, i);
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The lower-case name must count as well. If it were overlooked, 12 files would be
        // counted, 2 removed, and the third oldest would wrongly remain.
        automatic << automaticFileName(time, i == 5 ? uuid.toLower() : uuid.toUpper());
        touch(backups() + QLatin1Char('/') + automatic.back());
    }

    // Everything else, all of it older than every automatic backup.
    const QDateTime old = utcTime(2020, 1, 1, 0, 0, 0);
    const QString oldName = automaticFileName(old);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QStringList others = {
        QStringLiteral("Tavix Backup 2020-01-01.tavixbackup"),
        QStringLiteral("Before-Restore-2020-01-01T00-00-00Z-3F2A9C.tavixbackup"),
        QStringLiteral("Auto-Tavix-2020-01-01T00-00-00Z-") + uuid + QStringLiteral(".tavixbackup"), // no milliseconds
        QString(oldName).replace(QStringLiteral(".000Z"), QStringLiteral(".000z")),
        QString(oldName).replace(QStringLiteral("Auto-"), QStringLiteral("auto-")),
        oldName + QStringLiteral(".bak"),
        oldName + QStringLiteral("\n"), // "$" alone would match before a final line break
        QStringLiteral("x") + oldName,
        QStringLiteral(".") + oldName,
        QStringLiteral("notes.txt"),
    };
    for (const QString &name : others)
        touch(backups() + QLatin1Char('/') + name);
    // The name fits, but a folder is not a backup file and must stay. The links below fit by name
    // too, one with a target and one without; the added seconds keep the times apart.
    const QString folderName = automaticFileName(old.addSecs(1));
    ASSERT_TRUE(QDir(backups()).mkdir(folderName));
    const QString target = m_folder.path() + QStringLiteral("/kept-elsewhere.tavixbackup");
    touch(target);
    const QString linkName = automaticFileName(old.addSecs(2));
    ASSERT_TRUE(QFile::link(target, backups() + QLatin1Char('/') + linkName));
    const QString danglingName = automaticFileName(old.addSecs(3));
    ASSERT_TRUE(QFile::link(m_folder.path() + QStringLiteral("/gone"), backups() + QLatin1Char('/') + danglingName));

    store->saveBackupSchedule(enabled(24, 10));
    ASSERT_TRUE(AutomaticBackup::runIfDue(*store, timestamp(utcTime(2030, 1, 1, 0, 0, 0))));

    const QStringList remaining = entries(backups());
    QStringList expected = others;
    expected << folderName << linkName << danglingName;
    expected << automatic.mid(3); // the 9 newest earlier ones...
    // The UUID of the new file is not known beforehand, so it is found by its time.
    QStringList newOnes;
    for (const QString &name : remaining)
        if (name.startsWith(QStringLiteral("Auto-Tavix-2030-01-01T00-00-00.000Z-")))
            newOnes << name;
    ASSERT_EQ(newOnes.size(), 1); // ...and the new one
    expected << newOnes;
    // Both lists go through the same sort, because the order QDir gives may differ from that of
    // QStringList.
    expected.sort();
    QStringList sorted = remaining;
    sorted.sort();
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The new backup counts towards the retention, so at the lowest allowed value it replaces the
// earlier one.
TEST_F(AutomaticBackupTest, RetentionOfOneKeepsOnlyTheNewRun)
{
    touch(backups() + QLatin1Char('/') + automaticFileName(utcTime(2024, 5, 1, 0, 0, 0)));
    store->saveBackupSchedule(enabled(1, 1));
    ASSERT_TRUE(AutomaticBackup::runIfDue(*store, timestamp(utcTime(2030, 1, 1, 0, 0, 0))));
    const QStringList remaining = entries(backups());
    ASSERT_EQ(remaining.size(), 1);
    EXPECT_TRUE(remaining.front().startsWith(QStringLiteral("Auto-Tavix-2030-")));
}

// Both threads ask with the same time. Whichever comes second must see the success recorded by the
// first and find nothing due, so checking, writing and recording have to act as one step.
TEST_F(AutomaticBackupTest, TwoRunsStartedTogetherWriteOneBackup)
{
    store->saveBackupSchedule(enabled());
    const Timestamp now = Clock::now();
    std::atomic<int> ready = 0;
    std::atomic<int> written = 0;
    const auto run = [&] {
        ++ready;
        // Spins until both threads have arrived, so that the two calls overlap as closely as
        // possible.
        while (ready < 2) {
        }
        if (AutomaticBackup::runIfDue(*store, now))
            ++written;
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();
    EXPECT_EQ(written, 1);
    EXPECT_EQ(entries(backups()).size(), 1);
    EXPECT_EQ(lastSuccess(), now);
}

// Plays the overlap out in sequence. Recording must set the time in the schedule stored at that
// moment; writing back the one the run began with would undo the new interval, retention and
// folder.
TEST_F(AutomaticBackupTest, RecordingSuccessKeepsAScheduleSavedMeanwhile)
{
    store->saveBackupSchedule(enabled());
    // The user changes the schedule while a run is writing its file...
    BackupSchedule changed = enabled(48, 3);
    changed.folder = m_folder.path();
    store->saveBackupSchedule(changed);
    // ...and the run then records its success.
    const Timestamp now = Clock::now();
    store->recordAutomaticBackup(now);

    changed.lastSuccess = now;
    EXPECT_EQ(store->load().backupSchedule, changed);
}

} // namespace
