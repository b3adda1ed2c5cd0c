/*
 * Drives the backup screen as a user would and checks what ends up in the store, the settings and
 * the folders on disk. Each case calls start() to build a model on a temporary data folder and to
 * swap the desktop's file panels for lambdas that record what they are asked and return preset
 * answers. Most then call seed() and build a BackupsView on that model. Backups, restores, exports
 * and schedule saves finish later through the event loop, so a case sets the answer, clicks, waits
 * for idle or settled, and only then compares. init() and cleanup() surround each case and data
 * row, so settings, fakes and background jobs do not carry over.
 */
#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "Backup.h"
#include "FileSystem.h"
#include "CSV.h"
#include "LocaleFormat.h"
#include "widgets/Card.h"
#include "widgets/Stepper.h"
#include "TestDecimal.h"
#include "backups/BackupsView.h"
#include "backups/PdfExport.h"
#include "dashboard/BusinessData.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace tavix;
using tavix::test::issue;
using tavix::test::line;
using tavix::test::localMoment;
using tavix::test::pay;
using tavix::test::savedClient;
using tavix::testing::dec;

namespace {

// Exactly as long as the password rule asks, so it also guards against a limit that is off by one.
// Restore uses it a second time, for the copy of the data being replaced.
const QString twelve = QStringLiteral("correct-pass"); // 12 characters

// Every call opens the same user-wide store, and QSettings objects in one process see each other's
// changes at once. A value written here is therefore visible to the screen without a sync, and
// init() has to clear it between cases.
QSettings settings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

// Gives the permission bits of a file, or -1 when it cannot be read, which can never equal an
// expected mode such as 0600.
int fileMode(const QString &path)
{
    // The struct keyword is needed because a function of the same name hides the type.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits: a regular file's 0100600 becomes 0600.
    return int(info.st_mode & 07777);
}

// Folders are left out and the names come back sorted, so results can be compared as whole lists.
// A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder, const QString &pattern = QStringLiteral("*"))
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// Runs the program under the given locale (LC_ALL) for the lifetime of the object.
class SystemLocale
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. The separate
    // flag is needed because an unset variable and an empty one both read as an empty byte array,
    // and the destructor must treat them differently.
    explicit SystemLocale(const QByteArray &name)
        : m_previous(qgetenv("LC_ALL")), m_hadPrevious(qEnvironmentVariableIsSet("LC_ALL"))
    {
        qputenv("LC_ALL", name);
    }
    // Puts back an earlier value, even an empty one, and removes the variable if there was none.
    // Objects must end in the reverse order of their creation for the first value to return, which
    // scoping gives.
    ~SystemLocale()
    {
        if (m_hadPrevious)
            qputenv("LC_ALL", m_previous);
        else
            qunsetenv("LC_ALL");
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    SystemLocale(const SystemLocale &) = delete;
    SystemLocale &operator=(const SystemLocale &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace

class BackupsViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared after the folder, so it is destroyed before the directory its store lives in.
    // cleanup() resets it too, before the next init() replaces the folder.
    std::unique_ptr<AppModel> model;

    // What the fake desktop is asked and answers.
    std::optional<QString> saveAnswer;
    // As with the other answers, an empty optional stands for a panel the user cancelled, and that
    // is the state init() leaves.
    std::optional<QString> openAnswer;
    std::optional<QString> folderAnswer;
    // Filled by both save panels, so a case can check the proposed name without knowing which of
    // them the screen opened.
    QStringList saveSuggestions;
    QStringList folderStarts;
    // Only the latest open panel is kept here, while the save and folder panels add to lists.
    QString openStart;
    QStringList openFilters;
    QStringList opened;

    // Only names the folder. Nothing here creates it, and start() hands the same path to the model
    // through the environment.
    QString dataFolder() const { return folder->filePath(QStringLiteral("data")); }
    QString path(const QString &name) const { return folder->filePath(name); }

    // Must run after init() has made the temporary folder and before a BackupsView is built,
    // because the view needs the model and its clicks reach the desktop functions replaced here.
    void start()
    {
        // Set before the model is built, so that the model opens its store in the temporary folder
        // and not in the user's own data.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder()));
        model = std::make_unique<AppModel>();
        Desktop &desktop = tavix::desktop();
        // The lambdas return the answer as it stands when the panel is asked for, not as it was
        // when start() ran. A case can therefore change the answer between two clicks.
        desktop.chooseSaveFile = [this](Desktop::FileKind, const QString &, const QString &suggested, const QStringList &) {
            saveSuggestions.append(suggested);
            return saveAnswer;
        };
        desktop.chooseOpenFile = [this](const QString &, const QStringList &filters, const QString &startFolder) {
            openFilters = filters;
            openStart = startFolder;
            return openAnswer;
        };
        desktop.chooseFolder = [this](const QString &, const QString &startFolder) {
            folderStarts.append(startFolder);
            return folderAnswer;
        };
        // Shares its answer and its list with the save panel above; only the suggested name
        // matters to the cases.
        desktop.chooseSaveLocation = [this](Desktop::FileKind, const QString &name) {
            saveSuggestions.append(name);
            return saveAnswer;
        };
        // Records the path instead of launching anything. The parameter hides the member function
        // of the same name inside the lambda.
        desktop.open = [this](const QString &path) { opened.append(path); };
    }

    // A set-up business with a client, an issued invoice and a payment.
    void seed()
    {
        // Writes go straight to the store and bypass the model. The result is one client, one
        // invoice and one payment, the counts that the review card and the restore checks rely on.
        Store &store = *model->store();
        store.saveBusiness(test::readyBusiness());
        const Client client = savedClient(store, QStringLiteral("Acme Ltd"));
        const Invoice invoice = issue(store, client, Clock::now(), {line(QStringLiteral("Design"), 300)});
        pay(store, invoice, dec("120"), Clock::now());
        // The model still holds what it loaded before these writes; without the reload a screen
        // would show an empty business.
        model->reload();
    }

    // Keeps the event loop running while it waits, which lets the background job's result reach
    // the view. On a timeout the macro returns from this helper only, so the calling case runs on
    // with a failure already recorded.
    static void waitUntilIdle(BackupsView &view)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!view.isBusy(), 30000);
    }

    // Writes a backup of the current data with the screen.
    void createWith(BackupsView &view, const QString &file, const std::optional<QString> &password)
    {
        // An absent password means an unencrypted backup. The toggle is set directly, so the
        // helper works whatever state an earlier call left it in, and the field is cleared because
        // typed keys would add to the old text.
        view.encryptToggle()->setChecked(password.has_value());
        view.passwordField()->clear();
        if (password)
            QTest::keyClicks(view.passwordField(), *password);
        // The panel is answered during the click itself, so the answer has to be in place first.
        saveAnswer = file;
        QVERIFY(view.createButton()->isEnabled());
        QTest::mouseClick(view.createButton(), Qt::LeftButton);
        // Checked before the event loop runs again, while the view still counts the job as
        // running. Creating and inspecting are locked for that time, but choosing a folder stays
        // possible.
        QVERIFY(view.isBusy());
        QVERIFY(view.workingRow()->isVisible());
        QVERIFY(!view.createButton()->isEnabled());
        QVERIFY(!view.inspectButton()->isEnabled());
        QVERIFY(view.locationButton()->isEnabled());
        waitUntilIdle(view);
        QVERIFY(!view.workingRow()->isVisible());
    }

    // Leaves the outcome to the caller: success shows in view.review(), failure in the model's
    // error. The password stays in the field afterwards, and a restore that follows uses it for
    // its own backup of the current data.
    void inspectWith(BackupsView &view, const QString &file, const QString &password)
    {
        view.passwordField()->setText(password);
        openAnswer = file;
        QTest::mouseClick(view.inspectButton(), Qt::LeftButton);
        waitUntilIdle(view);
    }

    // Needs a review card from an earlier inspection. It returns as soon as the restore has been
    // confirmed, so the caller can check the busy state and must then wait for idle.
    void confirmRestore(BackupsView &view)
    {
        QTest::mouseClick(view.reviewRestoreButton(), Qt::LeftButton);
        // The click has already returned while the question is open, so the box does not block and
        // can be fetched from the view.
        QMessageBox *box = view.restoreConfirmation();
        QVERIFY(box);
        QCOMPARE(box->text(), model->text(QStringLiteral("Replace current data?")));
        // Found by object name, not by its label, so the helper does not depend on the interface
        // language.
        auto *confirm = box->findChild<QPushButton *>(QStringLiteral("ConfirmRestore"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
    }

private slots:
    // Runs before each case and each data row. Clearing the settings matters because the last
    // backup time and the chosen folders would otherwise leak from one case into the next.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        settings().clear();
        saveAnswer.reset();
        openAnswer.reset();
        folderAnswer.reset();
        saveSuggestions.clear();
        folderStarts.clear();
        openStart.clear();
        openFilters.clear();
        opened.clear();
    }

    // Runs after failed cases as well. The model goes first, then jobs still on the pool get up to
    // 30 seconds to end. The temporary folder is still there meanwhile, since only the next init()
    // replaces it.
    void cleanup()
    {
        model.reset();
        QThreadPool::globalInstance()->waitForDone(30000);
        desktop() = systemDesktop(); // the fakes capture this test
    }

    // The rows fix two things: the length counts only while encryption is on, and it is measured
    // in characters as a reader sees them, not in code points or UTF-16 units.
    void passwordRule_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
        QTest::newRow("off, empty") << false << QString() << true;
        QTest::newRow("off, short") << false << QStringLiteral("abc") << true;
        QTest::newRow("on, empty") << true << QString() << false;
        QTest::newRow("on, 11") << true << QStringLiteral("abcdefghijk") << false;
        QTest::newRow("on, 12") << true << QStringLiteral("abcdefghijkl") << true;
        // Ten letters and one emoji make 11 characters, one too few, although the string has 15
        // code points and 18 UTF-16 units. A check on QString::size() would let it through.
        QTest::newRow("on, 10 and an emoji of five code points") << true << QStringLiteral("abcdefghij") + family
                                                                 << false;
        // The same emoji as the twelfth character is enough.
        QTest::newRow("on, 11 and an emoji") << true << QStringLiteral("abcdefghijk") + family << true;
        // Each letter and its combining accent count as one, so 22 code units are still only 11
        // characters.
        QTest::newRow("on, combining accents") << true << QStringLiteral("e\u0301").repeated(11) << false;
    }

    void passwordRule()
    {
        QFETCH(bool, encrypted);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        start();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        // The click lands 8 pixels from the left edge, because a check box that is wider than its
        // content need not react at its centre. Rows with encryption off skip it, which also
        // proves that the screen opens with the toggle off.
        if (encrypted)
            QTest::mouseClick(view.encryptToggle(), Qt::LeftButton, {}, QPoint(8, view.encryptToggle()->height() / 2));
        QCOMPARE(view.encryptToggle()->isChecked(), encrypted);
        view.passwordField()->setFocus();
        // Inserted in one go, since the joined emoji is no single key press. The button has to
        // follow the change of text, not key events.
        view.passwordField()->insert(password); // as pasted
        QCOMPARE(view.createButton()->isEnabled(), enabled);
        QCOMPARE(view.passwordField()->echoMode(), QLineEdit::Password);
    }

    void encryptedBackupReviewAndRestore()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        // The names are joined so that a failure prints which controls lack one; an empty string
        // means none do.
        QCOMPARE(tavix::test::unnamedControls(&view).join(u','), QString());
        QVERIFY(!view.lastBackupLabel()->isVisible());

        const QString file = path(QStringLiteral("chosen/My backup"));
        // The backup is written straight into this folder, so it has to exist, as a folder picked
        // in a real panel would.
        QVERIFY(QDir().mkpath(path(QStringLiteral("chosen"))));
        createWith(view, file, twelve);
        // The proposed name carries the UTC date, so the expected one is built from the UTC clock
        // too, in the form Tavix-2026-12-17.tavixbackup. Near midnight the local date could be a
        // different day.
        const QString proposed =
            QStringLiteral("Tavix-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(".tavixbackup");
        QCOMPARE(saveSuggestions, QStringList{proposed});
        QVERIFY(!model->error());
        QVERIFY(QFile::exists(file)); // the name as chosen, no extension added
        // Readable and writable by the owner alone. The whole mode is compared, so one extra group
        // or other bit fails.
        QCOMPARE(fileMode(file), 0600);
        QCOMPARE(*model->toast(), QStringLiteral("Backup created"));
        // The time itself is kept, not words in the language of the moment.
        const QDateTime stored =
            QDateTime::fromString(settings().value(QStringLiteral("lastBackup")).toString(), Qt::ISODate);
        // Parsing as an ISO date fails for a text meant for display, so a valid result shows that
        // the time itself was stored.
        QVERIFY(stored.isValid());
        // The distance is taken without its sign and may be up to five minutes, which leaves room
        // for a slow run but not for a time stored in the wrong zone by an hour.
        QVERIFY(std::abs(stored.secsTo(QDateTime::currentDateTimeUtc())) < 300);
        QVERIFY(view.lastBackupLabel()->isVisible());
        QVERIFY(view.lastBackupLabel()->text().startsWith(QStringLiteral("Last successful backup: ")));

        // Inspecting: no password, a wrong one, then the right one.
        inspectWith(view, file, QString());
        QCOMPARE(*model->error(), QStringLiteral("Enter the password for this encrypted backup."));
        QVERIFY(!view.review());
        QVERIFY(!view.reviewCard()->isVisible());
        // Errors stay in the model until cleared. Without this the next comparison could pass on
        // the message left by the previous attempt.
        model->setError(std::nullopt);
        inspectWith(view, file, QStringLiteral("wrong-password"));
        QCOMPARE(*model->error(), QStringLiteral("The password is incorrect or the encrypted backup is damaged."));
        QVERIFY(!view.review());
        model->setError(std::nullopt);
        inspectWith(view, file, twelve);
        QVERIFY(!model->error());
        QVERIFY(view.reviewCard()->isVisible());
        QCOMPARE(view.reviewNameLabel()->text(), QStringLiteral("Halvaren Studio Ltd"));
        QCOMPARE(view.reviewCountsLabel()->text(), QStringLiteral("1 clients · 1 invoices · 1 payments"));

        // The data changes after the backup; restoring brings it back.
        savedClient(*model->store(), QStringLiteral("Later Client"));
        model->reload();
        QCOMPARE(model->data().clients.size(), std::size_t(2));
        // Created after the reload above, so it counts only the signal sent by the restore.
        QSignalSpy reloaded(model.get(), &AppModel::dataChanged);
        confirmRestore(view);
        QVERIFY(view.isBusy());
        waitUntilIdle(view);
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        // Exactly one signal: the screens are refreshed once for the whole restore, not for each
        // part of it.
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(model->data().clients.size(), std::size_t(1));
        // Loaded again from disk, because the model's copy alone could be right while the store
        // was not.
        QCOMPARE(model->store()->load().clients.size(), std::size_t(1));
        QCOMPARE(*model->toast(), QStringLiteral("Backup restored"));
        QVERIFY(!view.review());
        QVERIFY(!view.reviewCard()->isVisible());
        QVERIFY(!model->showSetup());
        // The safety copy of the data replaced, encrypted with the same password.
        const QStringList safety =
            filesIn(dataFolder() + QStringLiteral("/Safety Backups"), QStringLiteral("Before-Restore-*.tavixbackup"));
        QCOMPARE(safety.size(), 1);
        // Opening it with the same password shows that it was encrypted with the text still in the
        // field. Its two clients show that it was taken before the data was replaced.
        const AppData before = Backup::inspect(dataFolder() + QStringLiteral("/Safety Backups/") + safety.first(), twelve);
        QCOMPARE(before.clients.size(), std::size_t(2));
    }

    // A restore whose PDF copies cannot be written (the disk full at the
    // flush) has stored the data all the same: the screens show the restored
    // data, and the user reads that the copies are missing instead of the
    // restore's toast. The next start writes them.
    void restoreWhoseCopiesFailSaysSo()
    {
        start();
        seed();
        const QString file = path(QStringLiteral("plain.tavixbackup"));
        // Made directly from the store without a password, which gives an unencrypted backup and
        // leaves the model without a toast from the screen.
        Backup::create(*model->store(), file);
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        inspectWith(view, file, QString());
        QVERIFY(view.review());
        savedClient(*model->store(), QStringLiteral("Later Client"));
        model->reload();
        QCOMPARE(model->data().clients.size(), std::size_t(2));

        // Put in place only after the backup was made and inspected, so the restore is what meets
        // the failure. It sets errno and returns -1, as the system call does on a full disk.
        FileSystem::setFileSystemFlush([](int) {
            errno = ENOSPC;
            return -1;
        });
        // Puts the real call back even when a check below returns early; otherwise later cases
        // would inherit the failing one. The guard's own name hides the function, hence the
        // leading colons.
        const auto syncfs = qScopeGuard([] { FileSystem::setFileSystemFlush(::syncfs); });
        confirmRestore(view);
        waitUntilIdle(view);
        QCOMPARE(model->error().value_or(QString()),
                 QStringLiteral("The backup was restored, but the copies of its PDFs in the PDFs folder could not be "
                                "written. Tavix writes them the next time it starts."));
        // The message about the copies replaces the success toast; showing both would contradict
        // each other.
        QVERIFY(!model->toast());
        // One client in the store and one in the model: the data was replaced in both places
        // although the copies failed.
        QCOMPARE(model->store()->load().clients.size(), std::size_t(1));
        QCOMPARE(model->data().clients.size(), std::size_t(1));
        QVERIFY(!view.review());
        // A restore whose copies failed leaves this file behind in the data folder.
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("/.check-pdf-copies")));
    }

    void restoreFailuresKeepTheCard()
    {
        start();
        seed();
        const QString file = path(QStringLiteral("plain.tavixbackup"));
        // Unencrypted, so the text in the password field plays no part in reading it but still
        // matters for the restore.
        Backup::create(*model->store(), file);
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        // An unencrypted backup reads whatever the field holds.
        inspectWith(view, file, QStringLiteral("short"));
        QVERIFY(view.review());

        // A short password fails the safety backup: nothing replaced, the card stays.
        savedClient(*model->store(), QStringLiteral("Later Client"));
        model->reload();
        // The field still holds "short". The restore first backs up the current data with that
        // password, and its 5 characters are refused before anything is replaced.
        confirmRestore(view);
        waitUntilIdle(view);
        QCOMPARE(*model->error(), QStringLiteral("Use at least 12 characters for the backup password."));
        // Still two clients: the one added after the backup would be gone if the restore had got
        // any further.
        QCOMPARE(model->store()->load().clients.size(), std::size_t(2));
        QVERIFY(view.review());

        // A failed inspection leaves the card it found.
        model->setError(std::nullopt);
        QFile junk(path(QStringLiteral("junk.tavixbackup")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a backup");
        // Closed before the inspection so that the buffered bytes are on disk when the screen
        // reads them.
        junk.close();
        inspectWith(view, junk.fileName(), QString());
        QCOMPARE(*model->error(), QStringLiteral("This file is not a valid Tavix backup."));
        // Still the earlier file, so a failed inspection neither clears the card nor points it at
        // the junk file.
        QCOMPARE(view.review()->path, file);

        // Cancel closes the card; a cancelled panel changes nothing.
        QTest::mouseClick(view.reviewCancelButton(), Qt::LeftButton);
        QVERIFY(!view.review());
        model->setError(std::nullopt);
        openAnswer.reset();
        QTest::mouseClick(view.inspectButton(), Qt::LeftButton);
        // Checked without waiting: a cancelled panel starts no job at all.
        QVERIFY(!view.isBusy());
        QVERIFY(!model->error());
    }

    void restoringABusinessNeverSetUpOpensTheSetup()
    {
        start(); // a fresh folder: the business is not set up
        const QString file = path(QStringLiteral("fresh.tavixbackup"));
        // Taken before seed(), so this backup holds a business whose setup was never finished,
        // while the current data gets a finished one.
        Backup::create(*model->store(), file);
        seed();
        // If the setup is still showing, the business must at least be complete by now.
        QVERIFY(!model->showSetup() || model->data().business.setupComplete);
        // Gives the flag a known value, so that finding it set later can only come from the
        // restore.
        model->setShowSetup(false);
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        inspectWith(view, file, QString());
        confirmRestore(view);
        waitUntilIdle(view);
        QVERIFY(!model->error());
        QVERIFY(model->showSetup());
        QVERIFY(!model->data().business.setupComplete);
    }

    void leavingTheScreenDoesNotLoseTheOutcome()
    {
        start();
        seed();
        const QString file = path(QStringLiteral("left.tavixbackup"));
        {
            // Owned by a pointer in its own block, so the view is destroyed at the closing brace
            // while its job may still be running.
            auto view = std::make_unique<BackupsView>(*model);
            view->resize(1200, 2400);
            saveAnswer = file;
            QTest::mouseClick(view->createButton(), Qt::LeftButton);
            QVERIFY(view->isBusy());
        } // the user leaves the section while the backup is written
        // The view is gone, so the outcome is read from the model, which outlives it. The job must
        // therefore report through the model and not touch the destroyed view.
        QTRY_VERIFY_WITH_TIMEOUT(model->toast() == std::optional<QString>(QStringLiteral("Backup created")), 30000);
        QVERIFY(QFile::exists(file));
        QVERIFY(!AppModel::lastManualBackup().isEmpty());

        // Coming back: not busy, no card; "Last successful backup" shows.
        BackupsView again(*model);
        again.resize(1200, 2400);
        again.show();
        QVERIFY(!again.isBusy());
        QVERIFY(!again.review());
        QVERIFY(again.lastBackupLabel()->isVisible());

        inspectWith(again, file, QString());
        savedClient(*model->store(), QStringLiteral("Later Client"));
        model->reload();
        QSignalSpy reloaded(model.get(), &AppModel::dataChanged);
        {
            // A second screen on the same model takes over the restore, while the first one stays
            // open with its own review.
            auto view = std::make_unique<BackupsView>(*model);
            view->resize(1200, 2400);
            inspectWith(*view, file, QString());
            confirmRestore(*view);
            QVERIFY(view->isBusy());
        } // left during the restore
        // Waits for the model's signal, as there is no view left to ask whether it is busy.
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.count() == 1, 30000);
        QCOMPARE(model->data().clients.size(), std::size_t(1));
        QCOMPARE(*model->toast(), QStringLiteral("Backup restored"));
    }

    void destinationMayNotBeTheLiveDatabase_data()
    {
        // The names are the database itself and the two companion files SQLite keeps beside it in
        // write-ahead mode. Overwriting any of the three could damage the live data.
        QTest::addColumn<QString>("name");
        QTest::newRow("database") << QStringLiteral("Tavix.sqlite");
        QTest::newRow("write-ahead log") << QStringLiteral("Tavix.sqlite-wal");
        QTest::newRow("shared memory, not yet there") << QStringLiteral("Tavix.sqlite-shm");
    }

    void destinationMayNotBeTheLiveDatabase()
    {
        QFETCH(QString, name);
        start();
        seed();
        // Through a link to the data folder, to a file that may not exist yet.
        const QString link = path(QStringLiteral("link"));
        // Gives the data folder a second path, so the destination and the database have different
        // spellings.
        QVERIFY(QFile::link(dataFolder(), link));
        const QString target = dataFolder() + u'/' + name;
        QFile::remove(target + QStringLiteral("-probe"));
        // Recorded and not assumed, since the companion files may or may not exist at this point.
        // Afterwards the state must be the same either way.
        const bool existed = QFile::exists(target);
        const QByteArray before = existed ? [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }() : QByteArray();

        BackupsView view(*model);
        view.resize(1200, 2400);
        // Neither the link nor the "." segment matches the database path as text. The refusal must
        // come from resolving the folder, and it must work even when the file named in it does not
        // exist.
        saveAnswer = link + QStringLiteral("/./") + name;
        QTest::mouseClick(view.createButton(), Qt::LeftButton);
        waitUntilIdle(view);
        QCOMPARE(*model->error(), QStringLiteral("Choose a separate file for the backup."));
        QCOMPARE(QFile::exists(target), existed);
        QVERIFY(!model->toast());
        // A refused backup must not be remembered as the last successful one.
        QVERIFY(AppModel::lastManualBackup().isEmpty());
        QCOMPARE(model->store()->load().clients.size(), std::size_t(1));
    }

    void backupFolderIsRememberedAndProposed()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        QVERIFY(!view.folderLabel()->isVisible());
        // Only named; the case itself does not create this folder.
        folderAnswer = path(QStringLiteral("Backups"));
        QTest::mouseClick(view.locationButton(), Qt::LeftButton);
        QCOMPARE(view.folderLabel()->text(), *folderAnswer);
        QVERIFY(view.folderLabel()->isVisible());
        QCOMPARE(settings().value(QStringLiteral("backupFolder")).toString(), *folderAnswer);

        // The next save dialog starts there; a cancelled one does nothing.
        saveAnswer.reset();
        QTest::mouseClick(view.createButton(), Qt::LeftButton);
        QVERIFY(!view.isBusy());
        // The suggestion is now a full path inside the remembered folder, where it was a bare file
        // name before a folder had been chosen.
        QVERIFY(saveSuggestions.last().startsWith(*folderAnswer + QStringLiteral("/Tavix-")));

        // Cancelling the folder panel keeps the folder; a new screen shows it.
        folderAnswer.reset();
        QTest::mouseClick(view.locationButton(), Qt::LeftButton);
        // The folder panel opens at the remembered folder, and since it was cancelled this time,
        // the stored choice stays.
        QCOMPARE(folderStarts.last(), path(QStringLiteral("Backups")));
        // A second view has nothing but the settings to take the folder from, so this shows it was
        // stored and not just displayed.
        BackupsView again(*model);
        again.resize(1200, 2400);
        again.show();
        QCOMPARE(again.folderLabel()->text(), path(QStringLiteral("Backups")));
    }

    // "Restore from Backup" opens where backups are kept, showing backup files
    // first: the automatic backups' folder, else the folder a backup was last
    // saved in, else the one chosen for backups; a folder that is gone is
    // passed over. A name starting with "-" is set but not on disk.
    void restoreDialogOpensWhereBackupsAreKept_data()
    {
        // Qt Test turns plain string literals into QString for these columns, so the rows can be
        // written without wrapping each value.
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("lastSaved");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing known") << "" << "" << "" << "";
        QTest::newRow("all three") << "Auto" << "Saved" << "Chosen" << "Auto";
        QTest::newRow("last saved") << "" << "Saved" << "Chosen" << "Saved";
        QTest::newRow("chosen") << "" << "" << "Chosen" << "Chosen";
        // A missing automatic folder does not end the search; the next place in the order is
        // tried.
        QTest::newRow("automatic folder gone") << "-Auto" << "Saved" << "" << "Saved";
        QTest::newRow("every folder gone") << "-Auto" << "-Saved" << "-Chosen" << "";
    }

    void restoreDialogOpensWhereBackupsAreKept()
    {
        QFETCH(QString, automatic);
        QFETCH(QString, lastSaved);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        start();
        seed();
        // The folder's path; created unless its name starts with "-".
        const auto place = [this](const QString &name) {
            if (name.isEmpty())
                return QString();
            // For "-Auto" the path is returned with its dash and no folder is made, which is how a
            // row describes a remembered folder that has since gone.
            if (!name.startsWith(u'-'))
                QDir().mkpath(path(name));
            return path(name);
        };
        // Starts from the stored schedule so that only the folder changes.
        BackupSchedule schedule = model->store()->load().backupSchedule;
        schedule.folder = place(automatic);
        model->store()->saveBackupSchedule(schedule);
        model->reload();
        // As the system desktop's save dialog, and "Choose Backup Location", leave them.
        settings().setValue(QStringLiteral("saveFolder/backup"), place(lastSaved));
        settings().setValue(QStringLiteral("backupFolder"), place(chosen));

        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        // No answer was set, so the panel counts as cancelled, but it has already recorded its
        // start folder and filters.
        QTest::mouseClick(view.inspectButton(), Qt::LeftButton); // cancelled
        QVERIFY(!view.isBusy());
        QCOMPARE(openStart, expected.isEmpty() ? QString() : path(expected));
        QCOMPARE(openFilters, (QStringList{QStringLiteral("Tavix backups (*.tavixbackup)"), QStringLiteral("All files (*)")}));

        model->setLanguage(Language::pl);
        // Clicked again without a new view: the filter names have to be taken in the current
        // language each time the panel opens.
        QTest::mouseClick(view.inspectButton(), Qt::LeftButton);
        QCOMPARE(openFilters,
                 (QStringList{QStringLiteral("Kopie zapasowe Tavix (*.tavixbackup)"), QStringLiteral("Wszystkie pliki (*)")}));
    }

    void automaticScheduleNeedsAFolder()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        QTest::mouseClick(view.automaticToggle(), Qt::LeftButton, {}, QPoint(8, view.automaticToggle()->height() / 2));
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        // A save is queued on the model, so its result can be read only once the model has
        // settled.
        QVERIFY(test::settle(*model));
        QCOMPARE(*model->error(), QStringLiteral("Choose an automatic backup folder."));
        // The refused save leaves the stored schedule off, while the toggle on screen keeps the
        // user's choice, so only the folder is left to pick.
        QVERIFY(!model->store()->load().backupSchedule.enabled);
        QVERIFY(view.automaticToggle()->isChecked());
        QVERIFY(!model->backupRunning());

        // Switched off: numbers stored, no folder asked for, no backup.
        model->setError(std::nullopt);
        QTest::mouseClick(view.automaticToggle(), Qt::LeftButton, {}, QPoint(8, view.automaticToggle()->height() / 2));
        view.intervalStepper()->setFocus();
        // One step up from the default of 24 hours, which is where the 25 below comes from.
        QTest::keyClick(view.intervalStepper(), Qt::Key_Up);
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(*model->toast(), QStringLiteral("Settings saved"));
        QCOMPARE(model->store()->load().backupSchedule.intervalHours, qint64(25));
        QVERIFY(!model->backupRunning());
    }

    // The schedule's switch toggled through the accessibility interface, as
    // switch access or a screen reader does, is what "Save schedule" stores.
    void automaticSwitchThroughTheAccessibilityInterface()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        folderAnswer = path(QStringLiteral("Automatic"));
        QVERIFY(QDir().mkpath(*folderAnswer));
        // Takes the folder from the preset answer; without one, saving an enabled schedule is
        // refused.
        QTest::mouseClick(view.automaticFolderButton(), Qt::LeftButton);
        test::toggleAccessibly(view.automaticToggle());
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QVERIFY(model->store()->load().backupSchedule.enabled);
        // Turning the schedule on starts a backup at once. It has to end before the next save, so
        // that the later checks are not mixed with its result.
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 30000);

        test::toggleAccessibly(view.automaticToggle());
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QVERIFY(!model->store()->load().backupSchedule.enabled);
        // Switching off changes only the switch; the folder stays for the next time it is switched
        // on.
        QCOMPARE(model->store()->load().backupSchedule.folder, *folderAnswer);
    }

    void automaticBackupRunsAndKeepsTheNewest()
    {
        // Declared first, so it takes effect before the model and the view exist and ends after
        // them.
        const SystemLocale c("C"); // the interface language's date form
        start();
        seed();
        const QString backups = path(QStringLiteral("Automatic"));
        QVERIFY(QDir().mkpath(backups));
        // Two older automatic copies and a file of the user's own.
        const QStringList older{
            QStringLiteral("Auto-Tavix-2020-01-01T10-00-00.000Z-00000000-0000-0000-0000-000000000001.tavixbackup"),
            QStringLiteral("Auto-Tavix-2021-01-01T10-00-00.000Z-00000000-0000-0000-0000-000000000002.tavixbackup")};
        // The files are created empty. The two old copies are still removed later, so pruning goes
        // by the name and does not need a readable backup, and notes.txt stays because its name
        // does not match.
        for (const QString &name : older + QStringList{QStringLiteral("notes.txt")}) {
            QFile file(backups + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        QVERIFY(!view.lastAutomaticLabel()->isVisible());
        QTest::mouseClick(view.automaticToggle(), Qt::LeftButton, {}, QPoint(8, view.automaticToggle()->height() / 2));
        folderAnswer = backups;
        QTest::mouseClick(view.automaticFolderButton(), Qt::LeftButton);
        QCOMPARE(view.automaticFolderLabel()->text(), backups);
        // Keep 1: step down from 10 to the bottom, which holds.
        view.retentionStepper()->setFocus();
        // Nine presses go from 10 to 1 and the other three must change nothing.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(view.retentionStepper(), Qt::Key_Down);
        QCOMPARE(view.retentionStepper()->value(), 1);
        QCOMPARE(view.retentionStepper()->text(), QStringLiteral("Keep 1 copies"));
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QCOMPARE(*model->toast(), QStringLiteral("Settings saved"));
        // With no earlier success on record the schedule is due at once, so saving it starts a
        // run.
        QVERIFY(model->backupRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!model->backupRunning(), 30000);
        QVERIFY(!model->error());
        QCOMPARE(*model->toast(), QStringLiteral("Automatic backup created"));

        const QStringList automatic = filesIn(backups, QStringLiteral("Auto-Tavix-*"));
        // Three automatic copies existed for a moment, two old and one new. With a limit of 1 only
        // the newest is left.
        QCOMPARE(automatic.size(), 1);
        QVERIFY(!older.contains(automatic.first()));
        QVERIFY(QFile::exists(backups + QStringLiteral("/notes.txt")));
        QVERIFY(model->data().backupSchedule.lastSuccess);
        QVERIFY(view.lastAutomaticLabel()->isVisible());
        QCOMPARE(view.lastAutomaticLabel()->text(),
                 QStringLiteral("Last automatic backup: ")
                     + LocaleFormat::mediumDateTime(*model->data().backupSchedule.lastSuccess, Language::en));
    }

    // The two backup times are the user's: written in the system's locale,
    // whatever the interface language; the C locale has no date style of its
    // own and takes the interface language's (without seconds).
    void backupTimesFollowTheSystemLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("time");
        const QString german = QStringLiteral("17. Dez. 2026, 22:13");
        // The time and PM are separated by a narrow no-break space, U+202F, which looks like a
        // plain space but does not compare equal to one.
        const QString american = QStringLiteral("Dec 17, 2026, 10:13\u202fPM");
        const QString british = QStringLiteral("17 Dec 2026, 22:13");
        const QString polish = QStringLiteral("17 gru 2026, 22:13");
        QTest::newRow("de_DE, English") << QByteArray("de_DE.UTF-8") << Language::en << german;
        QTest::newRow("de_DE, Polish") << QByteArray("de_DE.UTF-8") << Language::pl << german;
        QTest::newRow("en_US, English") << QByteArray("en_US.UTF-8") << Language::en << american;
        QTest::newRow("en_US, Polish") << QByteArray("en_US.UTF-8") << Language::pl << american;
        QTest::newRow("en_GB, English") << QByteArray("en_GB.UTF-8") << Language::en << british;
        QTest::newRow("en_GB, Polish") << QByteArray("en_GB.UTF-8") << Language::pl << british;
        QTest::newRow("pl_PL, English") << QByteArray("pl_PL.UTF-8") << Language::en << polish;
        QTest::newRow("pl_PL, Polish") << QByteArray("pl_PL.UTF-8") << Language::pl << polish;
        // With no locale style to follow, this form has no comma between date and time, unlike the
        // British and Polish ones above. POSIX and C.UTF-8 must behave just like C.
        QTest::newRow("C, English") << QByteArray("C") << Language::en << QStringLiteral("17 Dec 2026 22:13");
        QTest::newRow("C, Polish") << QByteArray("C") << Language::pl << QStringLiteral("17 gru 2026 22:13");
        QTest::newRow("POSIX, Polish") << QByteArray("POSIX") << Language::pl << QStringLiteral("17 gru 2026 22:13");
        QTest::newRow("C.UTF-8, English") << QByteArray("C.UTF-8") << Language::en << QStringLiteral("17 Dec 2026 22:13");
    }

    void backupTimesFollowTheSystemLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(Language, language);
        QFETCH(QString, time);
        // Has to exist before start(), so that the model and the view work under this locale from
        // the beginning.
        const SystemLocale system(locale);
        start();
        // Local time with 48 seconds: the expected 22:13 shows that seconds are dropped, since
        // rounding would give 22:14.
        const QDateTime evening(QDate(2026, 12, 17), QTime(22, 13, 48));
        model->store()->recordAutomaticBackup(Calendar::fromDateTime(evening));
        model->reload();
        // Stored in UTC, so the label has to convert back. In a zone one hour ahead of UTC the
        // stored time is 21:13:48 and the label still reads 22:13.
        settings().setValue(QStringLiteral("lastBackup"), evening.toUTC().toString(Qt::ISODate));
        // The screen opens in the other language and is switched over.
        model->setLanguage(language == Language::pl ? Language::en : Language::pl);
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        model->setLanguage(language);
        QCOMPARE(view.lastBackupLabel()->text(),
                 model->text(QStringLiteral("Last successful backup")) + QStringLiteral(": ") + time);
        QCOMPARE(view.lastAutomaticLabel()->text(),
                 model->text(QStringLiteral("Last automatic backup")) + QStringLiteral(": ") + time);
    }

    // What an earlier version stored as finished text is shown as it is.
    void anEarlierDisplayTextOfTheManualBackupStays()
    {
        start();
        // Not an ISO date, so it cannot be parsed and formatted again; the label must fall back to
        // the text itself.
        settings().setValue(QStringLiteral("lastBackup"), QStringLiteral("17 Dec 2026 22:13"));
        BackupsView view(*model);
        view.show();
        QCOMPARE(view.lastBackupLabel()->text(), QStringLiteral("Last successful backup: 17 Dec 2026 22:13"));
    }

    void savingKeepsTheStoredLastSuccess()
    {
        start();
        seed();
        BackupsView view(*model); // its copy has no last success
        view.resize(1200, 2400);
        view.show();
        // An automatic backup finishes while the screen is open.
        const Timestamp finished = Clock::now();
        model->store()->recordAutomaticBackup(finished);
        model->reload();
        view.retentionStepper()->setFocus();
        // An edit of another field, from 10 to 11, gives the save something to write.
        QTest::keyClick(view.retentionStepper(), Qt::Key_Up);
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        const BackupSchedule stored = model->store()->load().backupSchedule;
        QCOMPARE(stored.retentionCount, qint64(11));
        // Compared with the time recorded underneath: a save that wrote back the schedule as the
        // view first read it would erase this.
        QCOMPARE(stored.lastSuccess, std::optional<Timestamp>(finished));
    }

    // Automatic backups record their success whenever they finish: one that
    // finishes while the schedule is being saved keeps its record (a lost one
    // would bring the next backup too early).
    void savingTheScheduleKeepsBackupsRecordedMeanwhile()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        const Timestamp first = Clock::now();
        // Recorded before the thread starts, so its first comparison already has a value to find.
        model->store()->recordAutomaticBackup(first);
        // Both flags are shared between the two threads, hence atomic.
        std::atomic<bool> stop = false;
        std::atomic<int> lost = 0;
        // Runs record one after another on a connection of their own, so that
        // their commits can fall between any two store calls of a save.
        std::thread automatic([&, folder = dataFolder()] {
            // The folder was copied into the lambda, so the thread does not read members of the
            // test object. The store is built on the thread that uses it.
            Store runs(folder);
            for (Timestamp last = first; !stop;) {
                // Only these runs set the time: it must be the last one recorded.
                if (runs.load().backupSchedule.lastSuccess != last)
                    ++lost;
                // Each run records a new value, so a save that puts back an older one shows up in
                // the next comparison.
                last += 1;
                runs.recordAutomaticBackup(last);
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the store is free between runs
            }
        });
        // A std::thread destroyed while still joinable ends the program, so it is stopped and
        // joined on every way out, including a failed check in the loop. Being declared after the
        // thread, the guard runs before the thread's destructor.
        const auto finish = qScopeGuard([&] {
            stop = true;
            automatic.join();
        });
        view.retentionStepper()->setFocus();
        // Many saves are needed because a clash depends on timing; the loop ends early once a
        // record has been lost.
        for (int save = 0; save < 100 && lost == 0; ++save) {
            // Steps up on even rounds and down on odd ones, moving between 10 and 11, so each save
            // carries a real edit and the value stays within its limits.
            QTest::keyClick(view.retentionStepper(), save % 2 ? Qt::Key_Down : Qt::Key_Up);
            QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
            QVERIFY(test::settle(*model));
        }
        QVERIFY(!model->error());
        QCOMPARE(lost.load(), 0);
    }

    // Numbers typed into the steppers are stored as typed, within their limits.
    void typedScheduleNumbersAreStored()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        view.activateWindow();
        // Keyboard focus takes effect only in an active window, and typing into a stepper depends
        // on it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // Selects the whole text first, so the digits replace the old number instead of joining
        // it, and Return completes the entry.
        const auto type = [](Stepper *stepper, const QString &text) {
            stepper->setFocus(Qt::TabFocusReason);
            QTest::keyClick(stepper, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(stepper, text);
            QTest::keyClick(stepper, Qt::Key_Return);
        };
        type(view.intervalStepper(), QStringLiteral("8760"));
        type(view.retentionStepper(), QStringLiteral("4000")); // the last 0 is refused: at most 365
        QCOMPARE(view.intervalStepper()->text(), QStringLiteral("Every 8760 hours"));
        // 4 and 40 are accepted, 400 would pass the limit of 365 and its 0 is refused, and the
        // next 0 meets the same fate, which leaves 40. The number is not moved to the limit.
        QCOMPARE(view.retentionStepper()->text(), QStringLiteral("Keep 40 copies"));
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        const BackupSchedule stored = model->store()->load().backupSchedule;
        QCOMPARE(stored.intervalHours, qint64(8760));
        QCOMPARE(stored.retentionCount, qint64(40));
    }

    // A schedule stored while the screen is open (another window, a run)
    // shows at once; what the user changed here stays and is saved with it.
    void aScheduleStoredUnderneathIsFollowed()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        view.retentionStepper()->setFocus();
        QTest::keyClick(view.retentionStepper(), Qt::Key_Up); // 11, not saved yet

        BackupSchedule elsewhere = model->store()->load().backupSchedule;
        // Changes only the interval, so the stored retention is still 10 while the screen shows an
        // unsaved 11.
        elsewhere.intervalHours = 48;
        model->store()->saveBackupSchedule(elsewhere);
        model->reload();
        // The interval was not edited on the screen and follows the store; the edited retention
        // must not be reset by the same reload.
        QCOMPARE(view.intervalStepper()->value(), 48);
        QCOMPARE(view.retentionStepper()->value(), 11);

        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        const BackupSchedule stored = model->store()->load().backupSchedule;
        QCOMPARE(stored.intervalHours, qint64(48));
        QCOMPARE(stored.retentionCount, qint64(11));
    }

    // A step saved, and stepped back while the save runs: the step back is
    // the user's edit, so it stays when the save lands and the next save
    // stores it.
    void aStepBackWhileSavingKeepsTheEdit()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        Stepper *retention = view.retentionStepper();
        retention->setFocus();
        QTest::keyClick(retention, Qt::Key_Up); // 11
        // Holds back the model's queued changes until release(), so the step back below certainly
        // happens between the click and the save.
        test::HeldChanges held(*model);
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        retention->setFocus();
        // The value is again the one stored before the first step. Comparing it with that old
        // value would make the field look unedited, and the landing save would then move it to 11.
        QTest::keyClick(retention, Qt::Key_Down); // 10 again
        held.release();
        QVERIFY(test::settle(*model));
        // The save writes what the screen showed at the click, not the later 10.
        QCOMPARE(model->store()->load().backupSchedule.retentionCount, qint64(11));
        QCOMPARE(retention->value(), 10);
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(model->store()->load().backupSchedule.retentionCount, qint64(10));
    }

    // A schedule written between the click on "Save schedule" and the save's
    // run (another window, a restore) keeps every field not edited here.
    void aScheduleStoredWhileTheSaveWaitsKeepsItsUntouchedFields()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        Stepper *retention = view.retentionStepper();
        retention->setFocus();
        QTest::keyClick(retention, Qt::Key_Up); // 11
        test::HeldChanges held(*model);
        QTest::mouseClick(view.saveScheduleButton(), Qt::LeftButton);
        // Written directly to the store while the save is held and without a reload, so the screen
        // has not seen the 48 when its save runs.
        BackupSchedule elsewhere = model->store()->load().backupSchedule;
        elsewhere.intervalHours = 48;
        model->store()->saveBackupSchedule(elsewhere);
        held.release();
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        const BackupSchedule stored = model->store()->load().backupSchedule;
        // The save must read the stored schedule when it runs and change only the edited field.
        // Writing the whole schedule as it was at the click would put the interval back to 24.
        QCOMPARE(stored.intervalHours, qint64(48));
        QCOMPARE(stored.retentionCount, qint64(11));
        QCOMPARE(view.intervalStepper()->value(), 48);
    }

    void steppersStopAtTheirLimitsAndKeepStoredValues()
    {
        start();
        seed();
        BackupSchedule schedule;
        // Both values sit exactly at their upper limits, so one more step up must change nothing.
        schedule.intervalHours = 8760;
        schedule.retentionCount = 365;
        model->store()->saveBackupSchedule(schedule);
        model->reload();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        QCOMPARE(view.intervalStepper()->text(), QStringLiteral("Every 8760 hours"));
        view.intervalStepper()->setFocus();
        QTest::keyClick(view.intervalStepper(), Qt::Key_Up);
        QCOMPARE(view.intervalStepper()->value(), 8760);
        view.retentionStepper()->setFocus();
        QTest::keyClick(view.retentionStepper(), Qt::Key_Up);
        // Read through the view's schedule, the values a save would start from, and not only from
        // the control.
        QCOMPARE(view.schedule().retentionCount, qint64(365));

        model->setLanguage(Language::pl);
        QCOMPARE(view.intervalStepper()->text(), QStringLiteral("Co 8760 godz."));
        QCOMPARE(view.saveScheduleButton()->text(), QStringLiteral("Zapisz harmonogram"));
    }

    void exportAllPDFsNeverOverwrites()
    {
        start();
        seed();
        // Two documents whose file names come out equal, and a draft without a PDF.
        AppData data = model->data();
        Invoice first = data.invoices.front();
        // A slash cannot stand in a file name and becomes an underscore, so this number ends up
        // equal to the "A_1" of the second invoice.
        first.number = QStringLiteral("A/1");
        first.pdfData = QByteArray("%PDF first");
        Invoice second = first;
        // A new id makes it a document of its own; the copies share everything else but number and
        // PDF.
        second.id = QUuid::createUuid();
        second.number = QStringLiteral("A_1");
        second.pdfData = QByteArray("%PDF second");
        Invoice third = second;
        third.id = QUuid::createUuid();
        // Differs from the others in letter case alone, which would still clash on a file system
        // that ignores case.
        third.number = QStringLiteral("a_1");
        third.pdfData = QByteArray("%PDF third");
        Invoice draft;
        data.invoices = {first, second, draft, third};
        // Set in the model only and not stored, which is enough because the export works on the
        // model's data.
        model->setData(data);

        BackupsView view(*model);
        view.resize(1200, 2400);
        folderAnswer = path(QStringLiteral("exports"));
        QTest::mouseClick(view.exportPDFsButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QCOMPARE(*model->toast(), QStringLiteral("Export complete"));
        const QStringList made = QDir(*folderAnswer).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        // The folder name ends in eight upper-case hexadecimal digits that differ from one export
        // to the next, so the case can check only its form.
        QVERIFY(QRegularExpression(QStringLiteral("^Tavix-PDFs-[0-9A-F]{8}$")).match(made.first()).hasMatch());
        const QString exported = *folderAnswer + u'/' + made.first();
        // Four invoices give three files, as the draft has no PDF. In this order a space sorts
        // before a full stop, so "(2)" comes before the plain name, and lower case follows upper
        // case.
        QCOMPARE(filesIn(exported),
                 (QStringList{"A_1_Acme Ltd (2).pdf", "A_1_Acme Ltd.pdf", "a_1_Acme Ltd (3).pdf"}));
        QFile file(exported + QStringLiteral("/A_1_Acme Ltd (2).pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The numbers follow the order of the invoices: the second one met gets "(2)", and its
        // content was not swapped with or written over by another.
        QCOMPARE(file.readAll(), QByteArray("%PDF second"));

        // A second export makes a folder of its own; a cancelled panel nothing.
        QTest::mouseClick(view.exportPDFsButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QCOMPARE(QDir(*folderAnswer).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        folderAnswer.reset();
        QTest::mouseClick(view.exportPDFsButton(), Qt::LeftButton);
        QVERIFY(test::settle(*model));
        QCOMPARE(QDir(path(QStringLiteral("exports"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // 156 letters and the extension make 160 characters. The expected second name has 164, so
        // the suffix goes before the extension and the letters are not cut further to make room.
        const QString cut = QString(156, u'x') + QStringLiteral(".pdf"); // two long names cut alike
        QTest::newRow("distinct") << QStringList{"A.pdf", "B.pdf"} << QStringList{"A.pdf", "B.pdf"};
        QTest::newRow("equal") << QStringList{"A.pdf", "A.pdf", "A.pdf"}
                               << QStringList{"A.pdf", "A (2).pdf", "A (3).pdf"};
        // Names are compared without regard to case, but the one returned keeps its own spelling.
        QTest::newRow("letter case") << QStringList{"Inv.pdf", "INV.pdf"} << QStringList{"Inv.pdf", "INV (2).pdf"};
        QTest::newRow("cut at the limit") << QStringList{cut, cut}
                                          << QStringList{cut, QString(156, u'x') + QStringLiteral(" (2).pdf")};
        // The third name was free at first but has just been given to the second, so it gets a
        // suffix on top of its own.
        QTest::newRow("a taken second name") << QStringList{"A.pdf", "A.pdf", "A (2).pdf"}
                                             << QStringList{"A.pdf", "A (2).pdf", "A (2) (2).pdf"};
    }

    void uniqueNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        // Carried through the loop, as uniqueName() records each name it gives out. The result
        // depends on the order of the calls.
        QSet<QString> taken;
        QStringList given;
        for (const QString &name : names)
            given.append(PdfExport::uniqueName(name, taken));
        QCOMPARE(given, expected);
    }

    void exportPaymentsAndOpenTheDataFolder()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        saveAnswer = path(QStringLiteral("payments.csv"));
        QTest::mouseClick(view.exportPaymentsButton(), Qt::LeftButton);
        QCOMPARE(saveSuggestions.last(), QStringLiteral("Tavix-Payments.csv"));
        QVERIFY(!model->error());
        // The export reports no busy state here, so the case waits for the file. It appears only
        // when complete and can be read straight away.
        QTRY_VERIFY(QFileInfo::exists(*saveAnswer)); // written whole, on a pool thread
        QFile file(*saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Compared with the generator's own output for the same data, which shows that the screen
        // exports the payments and writes them unchanged as UTF-8.
        QCOMPARE(text, CSV::payments(model->data().payments, model->data().invoices));
        const CSV::Table table = CSV::parse(text);
        // A header and the one seeded payment; its amount is written without added decimals.
        QCOMPARE(table.size(), 2);
        QCOMPARE(table[1][2], QStringLiteral("120"));

        QTest::mouseClick(view.openDataFolderButton(), Qt::LeftButton);
        QCOMPARE(opened, QStringList{dataFolder()});
        // The file can be there before the toast has reached the model, so both states are
        // accepted, but no other message is.
        QVERIFY(!model->toast() || *model->toast() == QStringLiteral("Export complete"));
    }

    void languageSwitchRelabelsAndKeepsEdits()
    {
        start();
        seed();
        BackupsView view(*model);
        view.resize(1200, 2400);
        view.show();
        // Too short to be a valid password, which does not matter here: the text only has to
        // survive the relabelling.
        QTest::keyClicks(view.passwordField(), QStringLiteral("typed"));
        QTest::mouseClick(view.automaticToggle(), Qt::LeftButton, {}, QPoint(8, view.automaticToggle()->height() / 2));
        model->setLanguage(Language::pl);
        QCOMPARE(view.createButton()->text(), QStringLiteral("Utwórz pełną kopię zapasową"));
        QCOMPARE(view.passwordField()->text(), QStringLiteral("typed"));
        // The unsaved switch survives too, so the language change updates the texts in place and
        // does not load the stored schedule over the edits.
        QVERIFY(view.schedule().enabled);
        QCOMPARE(view.retentionStepper()->text(), QStringLiteral("Zachowuj 10 kopii"));
        // Checked again in Polish, since accessible names have to be set anew with the labels.
        QCOMPARE(tavix::test::unnamedControls(&view).join(u','), QString());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated moc file has to be included
// here, after the full class definition.
TAVIX_APP_TEST_MAIN(BackupsViewTest)
#include "BackupsViewTest.moc"
