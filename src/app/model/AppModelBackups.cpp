// The controller's backups: the automatic-backup run, the manual backups
// (create, inspect and restore in the background), and the two user settings
// of the backups screen.

#include "model/AppModelBackground.h"

#include "AutomaticBackup.h"
#include "Backup.h"
#include "Store.h"
#include "TavError.h"
#include "Timestamp.h"

#include <QPointer>
#include <QSettings>

namespace tavix {

namespace {

const QString folderKey = QStringLiteral("backupFolder");
const QString lastBackupKey = QStringLiteral("lastBackup");

QSettings userSettings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

} // namespace

void AppModel::runScheduledBackup()
{
    if (m_backupRunning || !m_store)
        return;
    if (!m_data->backupSchedule.enabled)
        return;
    m_backupRunning = true;

    const std::shared_ptr<Store> store = m_store;
    runInBackground<bool>([store] { return AutomaticBackup::runIfDue(*store, Clock::now()); },
                          [this](const Outcome<bool> &run) { finishBackupRun(run); });
}

void AppModel::finishBackupRun(const Outcome<bool> &run)
{
    if (run.failure) {
        reportFailure(run.failure);
        m_backupRunning = false;
        return;
    }
    // The reload waits its turn behind the changes started meanwhile, so the
    // data never goes back to an older state.
    runChange(
        std::nullopt, this, [](Store &) {},
        [this](const std::optional<bool> &) { m_backupRunning = false; },
        *run.value ? QStringLiteral("Automatic backup created") : QString());
}

void AppModel::createBackup(const QString &destination, const std::optional<QString> &password, QObject *receiver,
                            std::function<void()> done)
{
    const std::shared_ptr<Store> store = m_store;
    const QPointer<QObject> target(receiver);
    const auto finish = [this, target, done](const Outcome<bool> &outcome) {
        if (outcome.failure) {
            report([&] { std::rethrow_exception(outcome.failure); });
        } else {
            userSettings().setValue(lastBackupKey, Calendar::toLocalDateTime(Clock::now()).toUTC().toString(Qt::ISODate));
            emit manualBackupSettingsChanged();
            notify(QStringLiteral("Backup created"));
        }
        if (target && done)
            done();
    };
    if (!store) {
        finish(Outcome<bool>{std::nullopt, std::make_exception_ptr(TavError::storage(
                                                QStringLiteral("Database is unavailable.")))});
        return;
    }
    runInBackground<bool>(
        [store, destination, password] {
            Backup::create(*store, destination, password);
            return true;
        },
        finish);
}

void AppModel::inspectBackup(const QString &path, const std::optional<QString> &password, QObject *receiver,
                             std::function<void(const std::optional<AppData> &)> done)
{
    const QPointer<QObject> target(receiver);
    runInBackground<AppData>([path, password] { return Backup::inspect(path, password); },
                             [this, target, done](const Outcome<AppData> &outcome) {
                                 if (outcome.failure)
                                     report([&] { std::rethrow_exception(outcome.failure); });
                                 if (target && done)
                                     done(outcome.value);
                             });
}

void AppModel::restoreBackup(const QString &path, const std::optional<QString> &password, QObject *receiver,
                             std::function<void(bool)> done)
{
    // The restore is a change like any other: it waits for the changes
    // started before it, and the reload after it runs off the main thread.
    // A restore whose PDF copies could not be written has stored the data
    // all the same: the data is reloaded, and the user reads why the restore
    // is not done instead of its toast.
    const QPointer<QObject> target(receiver);
    const bool started = runChange(
        ChangeKey{ChangeAction::restoreBackup}, this,
        [path, password](Store &store) -> std::optional<PdfCopiesNotWritten> {
            try {
                Backup::restore(store, path, password);
            } catch (const PdfCopiesNotWritten &error) {
                return error;
            }
            return std::nullopt;
        },
        [this, target, done](const std::optional<std::optional<PdfCopiesNotWritten>> &restored) {
            if (restored) {
                setShowSetup(!m_data->business.setupComplete);
                if (*restored)
                    reportFailure(std::make_exception_ptr(**restored));
                else
                    notify(QStringLiteral("Backup restored"));
            }
            if (target && done)
                done(restored.has_value());
        });
    // A restore already on its way: this one is dropped.
    if (!started && done)
        done(false);
}

QString AppModel::manualBackupFolder()
{
    return userSettings().value(folderKey).toString();
}

void AppModel::setManualBackupFolder(const QString &path)
{
    userSettings().setValue(folderKey, path);
    emit manualBackupSettingsChanged();
}

QString AppModel::lastManualBackup()
{
    return userSettings().value(lastBackupKey).toString();
}

} // namespace tavix
