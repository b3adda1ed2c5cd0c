#include "AppModel.h"
#include "AppModelBackground.h"

#include "Json.h"
#include "Store.h"
#include "TavError.h"
#include "Timestamp.h"

#include <QDir>
#include <QFutureWatcher>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tavix {

namespace {

const QString languageKey = QStringLiteral("interfaceLanguage");

QSettings userSettings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

// The message of a failure as the user reads it, untranslated.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TavError &error) {
        return error.message();
    } catch (const JsonError &error) {
        // The decoder's own text names the member; the lead says what failed.
        return QStringLiteral("The data could not be read: ") + QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

} // namespace

const char *const AppModel::alreadyRunning = "The same change is still being saved. Try again once it is through.";

// One change on the worker, from its start until its outcome is applied.
struct AppModel::ChangeJob
{
    std::optional<ChangeKey> key;
    QFuture<void> future;
    std::function<void()> apply;
    bool finished = false;
};

AppModel::AppModel(QObject *parent)
    : QObject(parent)
{
    // One thread kept for the program's life: changes run one after another,
    // and the PDF renderer's fonts are set up once.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    start();
}

AppModel::~AppModel()
{
    // A change that is still running finishes before the store closes: quitting
    // never loses what the user saved. So does a backup or an export.
    waitForChanges();
    m_background.waitForDone();
}

QString AppModel::defaultDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Halvaren/Tavix"));
}

void AppModel::start()
{
    // Exactly "pl" selects Polish; reading the setting does not write it back.
    m_language = userSettings().value(languageKey, QStringLiteral("en")).toString() == QLatin1String("pl")
                     ? Language::pl
                     : Language::en;

    // A set variable wins even when it is empty: that is the current folder.
    if (qEnvironmentVariableIsSet("TAVIX_DATA_DIR"))
        m_directory = QDir::cleanPath(QDir::current().absoluteFilePath(qEnvironmentVariable("TAVIX_DATA_DIR")));
    else
        m_directory = defaultDirectory();

    try {
        m_store = std::make_shared<Store>(m_directory);
        m_data = std::make_shared<const AppData>(m_store->load());
    } catch (...) {
        m_data = std::make_shared<const AppData>();
        m_error = L::text(failureText(std::current_exception()), m_language);
        return;
    }

    m_showSetup = !m_data->business.setupComplete;

    m_backupTimer = new QTimer(this);
    m_backupTimer->setInterval(backupIntervalSeconds * 1000);
    connect(m_backupTimer, &QTimer::timeout, this, &AppModel::runScheduledBackup);
    m_backupTimer->start();

    runScheduledBackup();
}

void AppModel::setData(AppData data)
{
    // Freeing the previous state (tens of thousands of records on a large
    // folder) takes tens of milliseconds: it is freed on a background thread
    // so the window goes on answering, there or by the background work that
    // still reads it (sharedData), whichever lets it go last. Its shared
    // parts are reference counted atomically.
    std::shared_ptr<const AppData> previous =
        std::exchange(m_data, std::make_shared<const AppData>(std::move(data)));
    emit dataChanged();
    m_background.start([previous = std::move(previous)]() mutable { previous.reset(); });
}

void AppModel::setSection(Section section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

void AppModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit searchChanged();
}

void AppModel::requestSearchFocus()
{
    ++m_searchFocusToken;
    emit searchFocusRequested();
}

void AppModel::setError(std::optional<QString> message)
{
    if (message == m_error)
        return;
    m_error = std::move(message);
    emit errorChanged();
}

std::optional<QString> AppModel::toast() const
{
    if (!m_toast)
        return std::nullopt;
    return L::text(*m_toast, m_language);
}

void AppModel::setToast(std::optional<QString> key)
{
    if (key == m_toast)
        return;
    m_toast = std::move(key);
    emit toastChanged();
}

void AppModel::setEditor(std::optional<Invoice> draft)
{
    // Announced on every assignment: the window tells a new document from
    // the one already open by its identifier.
    m_editor = std::move(draft);
    emit editorChanged();
}

void AppModel::setShowSetup(bool show)
{
    if (show == m_showSetup)
        return;
    m_showSetup = show;
    emit showSetupChanged();
}

void AppModel::setLanguage(Language language)
{
    userSettings().setValue(languageKey, language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en"));
    if (language == m_language)
        return;
    m_language = language;
    emit languageChanged();
}

bool AppModel::report(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (...) {
        setError(L::text(failureText(std::current_exception()), m_language));
        return false;
    }
}

Store &AppModel::requireStore() const
{
    if (!m_store)
        throw TavError::storage(QStringLiteral("Database is unavailable."));
    return *m_store;
}

void AppModel::reload()
{
    setData(requireStore().load());
}

void AppModel::reportFailure(std::exception_ptr failure)
{
    setError(L::text(failureText(failure), m_language));
}

void AppModel::reportStoreUnavailable()
{
    reportFailure(std::make_exception_ptr(TavError::storage(QStringLiteral("Database is unavailable."))));
}

bool AppModel::changeRunning(const ChangeKey &key) const
{
    return std::any_of(m_changes.begin(), m_changes.end(),
                       [&](const std::unique_ptr<ChangeJob> &job) { return job->key == key; });
}

bool AppModel::runInOrder(const std::optional<ChangeKey> &key, std::function<void()> work, std::function<void()> apply)
{
    if (key && changeRunning(*key)) {
        notify(QString::fromLatin1(alreadyRunning));
        return false;
    }
    auto job = std::make_unique<ChangeJob>();
    job->key = key;
    job->apply = std::move(apply);
    job->future = QtConcurrent::run(&m_worker, std::move(work));
    auto *watcher = new QFutureWatcher<void>(this);
    ChangeJob *raw = job.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, raw] {
        watcher->deleteLater();
        raw->finished = true;
        changeFinished();
    });
    watcher->setFuture(job->future);
    m_changes.push_back(std::move(job));
    emit changesRunningChanged();
    return true;
}

void AppModel::changeFinished()
{
    // Outcomes are applied strictly in the order the changes were started.
    while (!m_changes.empty() && m_changes.front()->finished) {
        std::unique_ptr<ChangeJob> job = std::move(m_changes.front());
        m_changes.pop_front();
        job->apply();
        emit changesRunningChanged();
    }
}

void AppModel::waitForChanges()
{
    m_worker.waitForDone();
}

void AppModel::notify(const QString &message)
{
    setToast(message);
    // Each message schedules its own clearing, whatever is shown by then.
    QTimer::singleShot(toastMilliseconds, this, [this] { setToast(std::nullopt); });
}

Client AppModel::newClientTemplate() const
{
    Client client;
    client.country = m_data->business.country;
    client.currency = m_data->business.currency;
    client.paymentDays = m_data->business.paymentDays;
    client.language = m_data->business.invoiceLanguage;
    return client;
}

void AppModel::newInvoice(const std::optional<Client> &client, bool proforma)
{
    if (!m_store) {
        setError(text(QStringLiteral("Database is unavailable.")));
        return;
    }
    const Business &business = m_data->business;
    if (!business.setupComplete) {
        setShowSetup(true);
        return;
    }

    Invoice draft;
    draft.kind = proforma ? InvoiceKind::proforma : InvoiceKind::invoice;
    draft.issuer = business;
    draft.businessID = business.id;
    draft.currency = client ? client->currency : business.currency;
    draft.language = client ? client->language : business.invoiceLanguage;
    draft.rounding = business.rounding;
    if (client) {
        draft.clientID = client->id;
        draft.customer = *client;
    }
    const qint64 days = client ? client->paymentDays : business.paymentDays;
    draft.dueDate = Calendar::addDays(Clock::now(), int(std::clamp<qint64>(days, std::numeric_limits<int>::min(),
                                                                          std::numeric_limits<int>::max())));

    // The default account of the draft's currency, else its first account.
    const auto inCurrency = [&](const BankAccount &bank) { return bank.currency == draft.currency; };
    const auto &banks = business.banks;
    auto chosen = std::find_if(banks.begin(), banks.end(),
                               [&](const BankAccount &bank) { return inCurrency(bank) && bank.isDefault; });
    if (chosen == banks.end())
        chosen = std::find_if(banks.begin(), banks.end(), inCurrency);
    if (chosen != banks.end())
        draft.bank = *chosen;

    // One new draft at a time: a second press while the first is stored does nothing.
    runChange(ChangeKey{ChangeAction::newDraft}, this, [draft](Store &store) { store.saveDraft(draft); },
              [this, draft](const std::optional<bool> &saved) {
                  if (!saved)
                      return;
                  // The editor is built on the next turn of the event loop,
                  // so the window answers between taking the reloaded data
                  // and building the editor; until then it counts as running.
                  m_draftOpening = true;
                  QTimer::singleShot(0, this, [this, draft] {
                      m_draftOpening = false;
                      setEditor(draft);
                      emit changesRunningChanged();
                  });
              });
}

void AppModel::duplicate(const Invoice &invoice)
{
    // The editor opens before the reload, so a failed reload leaves it open.
    const QUuid id = invoice.id;
    runChange(
        ChangeKey{ChangeAction::duplicate, id}, this,
        [id](Store &store) { return store.duplicate(id); }, {}, QString(),
        [this](const Invoice &draft) { setEditor(draft); });
}

} // namespace tavix
