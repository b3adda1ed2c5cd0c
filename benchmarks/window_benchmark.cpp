// How long the real window stops answering while the user changes stored
// data on folders of 1,000 and 5,000 issued documents. Every change rewrites
// the whole business state, which takes seconds on a large folder; the window
// hands that work to the controller's change worker and must keep answering.
//
// For each action (record a payment, mark as sent, save a client, "New
// Invoice", closing the editor, save the settings, and a CSV export made while
// a change runs, timed until its file is written) the program drives the
// window as a user would, types a key every 25 ms while the change runs, and
// records until the change has been applied; the last measure types a word
// into the global search field, a key every 25 ms, with no change running:
//   - the longest gap between ticks of a 5 ms timer on the main thread: the
//     longest time the window did not answer;
//   - the longest wait of a typed key before the window handled it;
//   - how long the change took until its outcome showed (the user's wait).
//
// Usage: window_benchmark [--load N] [--previous BUILD] [runs] [sizes...]
//        (default: 3 runs of 1000 5000)
//   --load N        N busy loops keep processors busy during the runs, as
//                   other programs do on a busy machine.
//   --previous BUILD  compares with another build (a build folder of an
//                   earlier version): each run of this version and one of
//                   that build's window_benchmark take turns, both as
//                   programs of their own, and each round also times the
//                   start-up of both real programs on the same folder (until
//                   the window shows). The report puts them side by side.

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "BenchmarkData.h"
#include "widgets/DecimalInput.h"
#include "MainWindow.h"
#include "ProcessMemory.h"
#include "ProgramRuns.h"
#include "ScreenBenchmark.h"
#include "widgets/Sheet.h"
#include "Store.h"
#include "clients/ClientForm.h"
#include "documents/InvoicesView.h"
#include "documents/PaymentView.h"
#include "editor/InvoiceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

using namespace tavix;
using namespace tavix::BenchmarkData;

namespace {

struct Figures
{
    double longestGapMs = 0; // between two ticks of the probe
    double longestKeyMs = 0; // from a key's arrival to its handling
    double doneMs = 0;       // from the action to its applied outcome
    int keys = 0;
};

// Measures the event loop from the start of `act` until `done` holds: a 5 ms
// probe and a key posted to `typeInto()` every 25 ms, as a user typing.
class Probe : public QObject
{
public:
    // The keys are `key`, or the letters of `word` one after another.
    Figures measure(const std::function<void()> &act, const std::function<bool()> &done,
                    const std::function<QWidget *()> &typeInto, int key, const QString &word = QString())
    {
        int typed = 0;
        m_figures = {};
        QTimer probe;
        probe.setInterval(5);
        qint64 lastTick = 0;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = m_clock.nsecsElapsed();
            m_figures.longestGapMs = std::max(m_figures.longestGapMs, double(now - lastTick) / 1e6);
            lastTick = now;
        });
        QTimer typist;
        typist.setInterval(25);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            QWidget *target = typeInto();
            if (!target)
                return;
            if (target != m_target) {
                if (m_target)
                    m_target->removeEventFilter(this);
                m_target = target;
                m_target->installEventFilter(this);
            }
            int code = key;
            QString text = key == Qt::Key_A ? QStringLiteral("a") : QString();
            if (!word.isEmpty()) {
                if (typed >= word.size())
                    return;
                const QChar letter = word.at(typed++);
                text = letter;
                code = letter.isDigit() ? Qt::Key_0 + letter.digitValue()
                     : letter == u' '   ? Qt::Key_Space
                                        : Qt::Key_A + (letter.toLower().unicode() - u'a');
            }
            m_posted.push_back(m_clock.nsecsElapsed());
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
        });

        m_clock.start();
        probe.start();
        typist.start();
        act();
        while (!done())
            QTest::qWait(1);
        m_figures.doneMs = double(m_clock.nsecsElapsed()) / 1e6;
        // The screens redraw from the applied data: that belongs to the change.
        QTest::qWait(150);
        typist.stop();
        probe.stop();
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = nullptr;
        m_posted.clear();
        return m_figures;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && event->type() == QEvent::KeyPress && !m_posted.empty()) {
            const double waited = double(m_clock.nsecsElapsed() - m_posted.front()) / 1e6;
            m_posted.erase(m_posted.begin());
            m_figures.longestKeyMs = std::max(m_figures.longestKeyMs, waited);
            ++m_figures.keys;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    Figures m_figures;
    QPointer<QWidget> m_target;
    std::vector<qint64> m_posted;
};

template<class T>
T *find(QWidget *root, const QString &name = QString())
{
    T *found = root->findChild<T *>(name);
    if (!found)
        throw std::runtime_error("missing " + name.toStdString());
    return found;
}

Sheet *openSheet(MainWindow &window, const char *name)
{
    for (Sheet *sheet : window.findChildren<Sheet *>(QString::fromLatin1(name)))
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

void triggerMenuEntry(InvoicesView &view, const QUuid &id, const char *entry)
{
    QMenu *menu = view.showMenu(id, view.mapToGlobal(QPoint(50, 50)));
    if (!menu)
        throw std::runtime_error("no menu");
    QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
    for (QAction *candidate : menu->actions())
        if (candidate->objectName() == QLatin1String(entry))
            action = candidate;
    if (!action)
        throw std::runtime_error(std::string("no menu entry ") + entry);
    menu->hide();
    action->trigger();
}

using Results = std::map<std::string, std::vector<Figures>>;

void runOnce(int count, std::mt19937 &random, Results &results)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");
    const AppData state = buildState(count, random);
    {
        Store store(dataFolder);
        store.replaceWithValidatedData(state);
    }
    qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder));

    AppModel model;
    if (model.error())
        throw std::runtime_error(model.error()->toStdString());
    MainWindow window(model);
    window.resize(1280, 860);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window did not show");
    Probe probe;
    const auto settled = [&] { return !model.changesRunning(); };

    model.setSection(Section::invoices);
    QTest::qWait(200);
    auto *invoices = find<InvoicesView>(&window);
    QListView *list = invoices->list();
    list->setFocus();
    const auto listKeys = [list]() -> QWidget * { return list->viewport() ? static_cast<QWidget *>(list) : nullptr; };

    // Record a payment against an unpaid invoice (every second one is).
    const Invoice unpaid = state.invoices.at(1);
    triggerMenuEntry(*invoices, unpaid.id, "Record payment");
    Sheet *payment = openSheet(window, "PaymentSheet");
    if (!payment)
        throw std::runtime_error("no payment sheet");
    auto *paymentView = qobject_cast<PaymentView *>(payment->content());
    paymentView->amountField()->setText(QStringLiteral("100.00"));
    QPointer<Sheet> paymentSheet = payment;
    results["record a payment"].push_back(probe.measure(
        [&] { QTest::mouseClick(find<QPushButton>(payment, QStringLiteral("RecordPaymentButton")), Qt::LeftButton); },
        [&] { return settled() && !paymentSheet; },
        [&]() -> QWidget * { return paymentSheet ? static_cast<QWidget *>(paymentView->referenceField()) : list; },
        Qt::Key_A));

    // Mark as sent, from the list's menu; the keys move through the list.
    results["mark as sent"].push_back(probe.measure(
        [&] { triggerMenuEntry(*invoices, state.invoices.at(3).id, "Mark as sent"); }, settled, listKeys,
        Qt::Key_Down));

    // Export the invoice list as CSV while a change runs: the file is written
    // from the data the window shows, without waiting for the change.
    desktop().chooseSaveLocation = [&](Desktop::FileKind, const QString &name) {
        return std::optional<QString>(folder.filePath(name));
    };
    bool exported = false;
    const QMetaObject::Connection exportToast = QObject::connect(&model, &AppModel::toastChanged, [&] {
        exported = exported || model.toast() == QStringLiteral("Export complete");
    });
    results["export CSV in a change"].push_back(probe.measure(
        [&] {
            triggerMenuEntry(*invoices, state.invoices.at(5).id, "Mark as sent");
            QTest::mouseClick(find<QToolButton>(invoices, QStringLiteral("ExportButton")), Qt::LeftButton);
        },
        [&] { return exported; }, listKeys, Qt::Key_Down));
    QObject::disconnect(exportToast);
    desktop() = systemDesktop(); // the fake captures this function's locals
    while (model.changesRunning())
        QTest::qWait(5);

    // "New Invoice": the empty draft is stored, then the editor opens.
    results["\"New Invoice\""].push_back(probe.measure(
        [&] { QTest::mouseClick(window.newInvoiceButton(), Qt::LeftButton); },
        [&] { return settled() && window.editorSheet(); }, listKeys, Qt::Key_Down));

    // Closing the editor: "Close" on the new draft, which the store holds as
    // it is, writes nothing; the sheet closes.
    QTest::qWait(300);
    while (model.changesRunning())
        QTest::qWait(5);
    auto *editor = qobject_cast<InvoiceEditor *>(window.editorSheet()->content());
    results["closing the editor"].push_back(probe.measure(
        [&] { QTest::mouseClick(editor->closeButton(), Qt::LeftButton); },
        [&] { return settled() && !window.editorSheet(); }, listKeys, Qt::Key_Down));

    // Save a client from the client form; the keys go into its tags until it closes.
    model.setSection(Section::clients);
    QTest::qWait(200);
    Client client = model.data().clients.front();
    presentClientForm(&window, model, client);
    Sheet *clientSheet = openSheet(window, "ClientFormSheet");
    if (!clientSheet)
        throw std::runtime_error("no client form");
    auto *form = qobject_cast<ClientForm *>(clientSheet->content());
    QLineEdit *contact = find<QLineEdit>(form, QStringLiteral("contact"));
    QTest::keyClicks(contact, QStringLiteral(" (accounts)"));
    QPointer<Sheet> openClientSheet = clientSheet;
    QLineEdit *tags = find<QLineEdit>(form, QStringLiteral("tags"));
    results["save a client"].push_back(probe.measure(
        [&] { QTest::mouseClick(form->saveButton(), Qt::LeftButton); },
        [&] { return settled() && !openClientSheet; },
        [&]() -> QWidget * { return openClientSheet ? static_cast<QWidget *>(tags) : window.searchField(); },
        Qt::Key_Shift));

    // Save the settings; the keys go into one of the settings' fields.
    model.setSection(Section::settings);
    QTest::qWait(200);
    QWidget *settings = window.screen();
    QLineEdit *field = find<QLineEdit>(settings);
    results["settings save"].push_back(probe.measure(
        [&] { QTest::mouseClick(find<QPushButton>(settings, QStringLiteral("SaveChangesButton")), Qt::LeftButton); },
        settled, [&]() -> QWidget * { return field; }, Qt::Key_Shift));

    // The global search, a key at a time: each key looks the text up and
    // lays out the result rows the user sees. The field starts empty, so the
    // first key also builds the results screen.
    QLineEdit *search = window.searchField();
    search->setFocus();
    const QString word = QStringLiteral("client 12");
    results["search per keystroke"].push_back(probe.measure(
        [] {}, [&] { return search->text() == word; }, [&]() -> QWidget * { return search; }, 0, word));
    search->clear();

    if (model.error())
        throw std::runtime_error("an action failed: " + model.error()->toStdString());
}

void report(int count, int runs, const Results &results)
{
    std::printf("\n%d issued documents, %d runs: longest stall of the window / longest wait of a typed key / "
                "time until the change showed (ms), each as median (min-max) over the runs\n",
                count, runs);
    for (const char *name : {"record a payment", "mark as sent", "export CSV in a change", "save a client",
                             "\"New Invoice\"",
                             "closing the editor", "settings save", "search per keystroke"}) {
        const std::vector<Figures> &figures = results.at(name);
        const auto spread = [&](double Figures::*field) {
            std::vector<double> values;
            for (const Figures &f : figures)
                values.push_back(f.*field);
            std::sort(values.begin(), values.end());
            const std::size_t middle = values.size() / 2;
            const double median =
                values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
            return std::tuple(median, values.front(), values.back());
        };
        const auto [gap, gapLow, gapHigh] = spread(&Figures::longestGapMs);
        const auto [key, keyLow, keyHigh] = spread(&Figures::longestKeyMs);
        const auto [done, doneLow, doneHigh] = spread(&Figures::doneMs);
        int keys = 0;
        for (const Figures &f : figures)
            keys += f.keys;
        std::printf("  %-20s stall %4.0f (%3.0f-%-4.0f)  key %4.0f (%3.0f-%-4.0f)  done %5.0f (%5.0f-%-5.0f)  (%d keys)\n",
                    name, gap, gapLow, gapHigh, key, keyLow, keyHigh, done, doneLow, doneHigh, keys);
    }
    std::fflush(stdout);
}

// The figures of one size that a report printed: action -> (stall, done).
using Printed = std::map<std::string, std::pair<double, double>>;

Printed printedFigures(const QString &report)
{
    static const QRegularExpression row(
        QStringLiteral("^  (.+?)\\s+stall\\s+(\\d+) .*done\\s+(\\d+) "), QRegularExpression::MultilineOption);
    Printed figures;
    for (auto match = row.globalMatch(report); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        figures[found.captured(1).toStdString()] = {found.captured(2).toDouble(), found.captured(3).toDouble()};
    }
    if (figures.empty())
        throw std::runtime_error("no figures in a report");
    return figures;
}

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return QStringLiteral("%1 (%2-%3)").arg(median, 0, 'f', 0).arg(values.front(), 0, 'f', 0).arg(values.back(), 0, 'f', 0);
}

// This version against the build in `previous`, run after run, as programs of
// their own; the start-up of each real program on the same folder as well.
void compareWithPrevious(const QString &previous, int runs, const std::vector<int> &sizes)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString previousBenchmark = previous + QStringLiteral("/benchmarks/window_benchmark");
    const QString previousProgram = previous + QStringLiteral("/src/app/tavix");
    const QString startUp = QStringLiteral("start-up (real program, until shown)");
    std::mt19937 random(20261218);
    for (int count : sizes) {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        const QString dataFolder = folder.path() + QStringLiteral("/data");
        const QString settings = folder.path() + QStringLiteral("/settings");
        Store(dataFolder).replaceWithValidatedData(buildState(count, random));
        // Warms the file cache for both.
        startupMs(QStringLiteral(TAVIX_PROGRAM), dataFolder, settings);
        startupMs(previousProgram, dataFolder, settings);

        const QString loadBefore = loadAverage();
        std::map<std::string, std::vector<double>> stalls[2], dones[2]; // [0] this version, [1] previous
        std::vector<double> startups[2];
        for (int run = 0; run < runs; ++run) {
            for (int turn = 0; turn < 2; ++turn) {
                const int which = (run + turn) % 2; // who goes first changes every run
                const QString benchmark = which == 0 ? self : previousBenchmark;
                for (const auto &[action, figures] :
                     printedFigures(outputOf(benchmark, {QStringLiteral("1"), QString::number(count)}))) {
                    stalls[which][action].push_back(figures.first);
                    dones[which][action].push_back(figures.second);
                }
                startups[which].push_back(
                    startupMs(which == 0 ? QStringLiteral(TAVIX_PROGRAM) : previousProgram, dataFolder, settings));
            }
        }
        std::printf("\n%d issued documents, %d runs each, taking turns with %s (load average %s before, %s after)\n"
                    "longest stall of the window / time until the change showed (ms), median (min-max) over the runs\n",
                    count, runs, qPrintable(previous), qPrintable(loadBefore), qPrintable(loadAverage()));
        std::printf("  %-38s %-18s %-18s %-18s %s\n", "action", "stall", "previous stall", "done", "previous done");
        for (const auto &[action, values] : stalls[0]) {
            if (!stalls[1].count(action))
                continue;
            std::printf("  %-38s %-18s %-18s %-18s %s\n", action.c_str(), qPrintable(spread(values)),
                        qPrintable(spread(stalls[1][action])), qPrintable(spread(dones[0][action])),
                        qPrintable(spread(dones[1][action])));
        }
        std::printf("  %-38s %-18s %-18s\n", qPrintable(startUp), qPrintable(spread(startups[0])),
                    qPrintable(spread(startups[1])));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const BenchmarkData::ScreenBenchmark screens(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvaren"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavix"));
    ProcessMemory::configure();

    int load = 0;
    QString previous;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == "--load" && i + 1 < argc)
            load = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--previous" && i + 1 < argc)
            previous = QFile::decodeName(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int runs = 3;
    std::vector<int> sizes = {1000, 5000};
    if (rest.size() > 1) {
        runs = std::max(1, std::atoi(rest[1]));
        if (rest.size() > 2)
            sizes = BenchmarkData::sizesFrom(int(rest.size()) - 1, rest.data() + 1, sizes);
    }

    std::mt19937 random(20261217);
    try {
        const BenchmarkData::BusyLoops loops(load);
        if (load > 0)
            std::printf("%d busy loops running beside the benchmark\n", load);
        if (!previous.isEmpty()) {
            compareWithPrevious(previous, runs, sizes);
            return 0;
        }
        for (int count : sizes) {
            Results results;
            for (int run = 0; run < runs; ++run)
                runOnce(count, random, results);
            report(count, runs, results);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "window_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
