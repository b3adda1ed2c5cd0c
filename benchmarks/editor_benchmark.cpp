// What one autosave of the invoice editor costs on data folders of 100, 1,000
// and 5,000 issued documents, and how long the window stops answering while
// someone types into the editor.
//
// Part 1 times the three steps of an autosave (saveDraft, load, preview
// rendering) as they would hold the window if they ran on the main thread.
// Part 2 opens the real editor on the same folder and types into a line's
// title from another thread, as keys arrive from the window system: bursts
// with pauses that start autosaves, the next burst arriving while the save
// runs. It records the longest gap between ticks of a 2 ms timer on the main
// thread (the longest time the window did not answer, as wall time and as the
// main thread's own CPU time in that gap; on a busy machine the wall time
// also counts waiting for a processor) and how long each key waited in the
// queue before the field took it, also for the keys typed during a save,
// and how long after "Close" on the saved draft the worker is free again.
//
// Usage: editor_benchmark [sizes...]   (default: 100 1000 5000)

#include "model/AppModel.h"
#include "BenchmarkData.h"
#include "ScreenBenchmark.h"
#include "DraftWork.h"
#include "ItemsSection.h"
#include "Money.h"
#include "ProcessMemory.h"
#include "Store.h"
#include "editor/InvoiceEditor.h"
#include "editor/InvoiceLineEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QInputDevice>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <ctime>
#include <random>
#include <stdexcept>

using namespace tavix;
using namespace tavix::BenchmarkData;

namespace {

Invoice benchmarkDraft(const AppData &state)
{
    Invoice draft;
    const Client &client = state.clients.front();
    draft.clientID = client.id;
    draft.customer = client;
    draft.issuer = state.business;
    draft.businessID = state.business.id;
    draft.bank = state.business.banks.front();
    draft.lines = {benchmarkLine(0), benchmarkLine(1), benchmarkLine(2)};
    draft.totals = Money::calculate(draft.lines, draft.currency, draft.rounding);
    return draft;
}

// CPU time the calling thread has used.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct Typing
{
    double longestStallMs = 0;     // wall time between two ticks of the probe
    double longestBusyMs = 0;      // CPU time the main thread spent between two ticks
    double longestKeyMs = 0;       // a key's wait from arriving to being handled
    double longestKeyInSaveMs = 0; // the same for keys that came while a save ran
    int keys = 0;
    int keysInSave = 0;
    int saves = 0;
    double seconds = 0;
};

// A key press as the window system delivers it: posted to the event queue,
// stamped with the moment it arrived.
class ArrivingKey : public QKeyEvent
{
public:
    ArrivingKey() : QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))
    {
        arrived.start();
    }
    QElapsedTimer arrived;
};

// Types from its own thread, as a person does, whatever the main thread is
// doing: bursts of ten keys 60 ms apart, each burst followed by a pause long
// enough to start an autosave, so the next burst arrives while it runs.
class Typist : public QThread
{
public:
    Typist(QWidget *field, int bursts) : m_field(field), m_bursts(bursts) {}

protected:
    void run() override
    {
        for (int burst = 0; burst < m_bursts; ++burst) {
            for (int key = 0; key < 10; ++key) {
                QCoreApplication::postEvent(m_field, new ArrivingKey);
                QCoreApplication::postEvent(m_field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                                                   QStringLiteral("a")));
                msleep(60);
            }
            msleep(InvoiceEditor::autosaveDelayMs + 150);
        }
    }

private:
    QWidget *m_field;
    int m_bursts;
};

// Measures each key's wait when the field handles it.
class KeyProbe : public QObject
{
public:
    KeyProbe(InvoiceEditor &editor, Typing &result) : m_editor(editor), m_result(result) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (auto *key = dynamic_cast<ArrivingKey *>(event)) {
            const double waited = double(key->arrived.nsecsElapsed()) / 1e6;
            ++m_result.keys;
            m_result.longestKeyMs = std::max(m_result.longestKeyMs, waited);
            if (m_editor.busy()) {
                ++m_result.keysInSave;
                m_result.longestKeyInSaveMs = std::max(m_result.longestKeyInSaveMs, waited);
            }
        }
        return false;
    }

private:
    InvoiceEditor &m_editor;
    Typing &m_result;
};

// Types `bursts` bursts into the first line's title while autosaves run, then
// waits for the last save.
Typing typeInto(InvoiceEditor &editor, int bursts)
{
    Typing result;
    QElapsedTimer clock;
    qint64 last = 0;
    double lastCpu = threadCpuMs();
    QTimer ticker;
    ticker.setInterval(2);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestStallMs = std::max(result.longestStallMs, double(now - last) / 1e6);
        const double cpu = threadCpuMs();
        result.longestBusyMs = std::max(result.longestBusyMs, cpu - lastCpu);
        lastCpu = cpu;
        last = now;
    });
    QObject::connect(&editor, &InvoiceEditor::saveFinished, [&] { ++result.saves; });

    QLineEdit *title = editor.itemsSection()->cards().at(0)->titleField();
    title->setFocus();
    KeyProbe probe(editor, result);
    title->installEventFilter(&probe);
    // A key event names its device, which Qt creates on first use as a child
    // of the application: create it here, on the main thread, not in the typist.
    QInputDevice::primaryKeyboard();
    Typist typist(title, bursts);
    QEventLoop loop;
    QObject::connect(&typist, &QThread::finished, &loop, &QEventLoop::quit);
    clock.start();
    lastCpu = threadCpuMs();
    ticker.start();
    typist.start();
    loop.exec();
    QTest::qWait(InvoiceEditor::autosaveDelayMs + 50);
    while (editor.busy() || editor.autosaveTimer()->isActive())
        QTest::qWait(5);
    ticker.stop();
    title->removeEventFilter(&probe);
    result.seconds = double(clock.elapsed()) / 1000.0;
    return result;
}

void run(int count, std::mt19937 &random)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString dataFolder = folder.path() + QStringLiteral("/data");
    const AppData state = buildState(count, random);
    Invoice draft = benchmarkDraft(state);
    {
        Store store(dataFolder);
        store.replaceWithValidatedData(state);
        store.saveDraft(draft);
    }

    const int runs = count >= 5000 ? 3 : 5;
    double saveMs = 0, loadMs = 0, renderMs = 0;
    {
        Store store(dataFolder);
        saveMs = medianMs(runs, [&] { store.saveDraft(draft); }, [&] { draft.project += u'x'; });
        loadMs = medianMs(runs, [&] { (void)store.load(); });
        renderMs = medianMs(runs, [&] { (void)DraftWork::renderPDF(draft); });
    }

    qputenv("TAVIX_DATA_DIR", QFile::encodeName(dataFolder));
    AppModel model;
    if (model.error())
        throw std::runtime_error(model.error()->toStdString());
    Typing typing;
    double closeMs = 0;
    double closeWorkerMs = 0; // from "Close" until the worker is idle
    {
        auto editor = std::make_unique<InvoiceEditor>(model, draft);
        editor->resize(1220, 800);
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            throw std::runtime_error("the editor did not show");
        while (!editor->preview())
            QTest::qWait(5);
        typing = typeInto(*editor, count >= 5000 ? 6 : 8);
        // Closing: "Close", then the sheet hides and is deleted. The last
        // save stored the draft as it is, so neither writes it again and the
        // worker is free for the next change at once.
        QElapsedTimer closing;
        closing.start();
        closeMs = millisecondsOf([&] {
            editor->closeEditor();
            editor->hide();
            editor.reset();
        });
        while (model.changesRunning())
            QTest::qWait(1);
        closeWorkerMs = double(closing.nsecsElapsed()) / 1e6;
    }

    std::printf("\n%d issued documents, medians of %d runs (ms)\n", count, runs);
    std::printf("  saveDraft %.0f + load %.0f + preview %.0f = %.0f ms on the main thread per autosave\n", saveMs,
                loadMs, renderMs, saveMs + loadMs + renderMs);
    std::printf("  typing with the worker: %d keys (%d of them while a save ran), %d saves in %.1f s\n", typing.keys,
                typing.keysInSave, typing.saves, typing.seconds);
    std::printf("  the window's longest stall %.1f ms wall, %.1f ms of main-thread work; longest wait of a key "
                "%.1f ms (%.1f ms during a save)\n",
                typing.longestStallMs, typing.longestBusyMs, typing.longestKeyMs, typing.longestKeyInSaveMs);
    std::printf("  closing the editor holds the window %.0f ms; the worker is idle again %.0f ms after \"Close\"\n",
                closeMs, closeWorkerMs);
}

} // namespace

int main(int argc, char **argv)
{
    const BenchmarkData::ScreenBenchmark screens(argc, argv);
    ProcessMemory::configure();
    const std::vector<int> sizes = BenchmarkData::sizesFrom(argc, argv, {100, 1000, 5000});

    std::mt19937 random(20260313);
    try {
        for (int count : sizes)
            run(count, random);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "editor_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
