#pragma once

// A slow store for screen tests. Every commit of a database connection opened
// after install() is counted, may be followed by an action of the test, and
// may be held until the test lets it through: the change worker then waits
// inside the store's operation, as it does behind a large data folder, while
// the window goes on answering. The gate sits behind SQLite's write-ahead-log
// hook, which runs on the committing thread once the commit is durable and
// its write lock released.
//
// While a commit is held the store's lock is taken: a test reads what the
// screens show then, and reads the store only after release().

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace tavix::test {

class CommitGate
{
public:
    // Hooks every connection opened from now on; call it before the
    // controller opens its store (in initTestCase).
    static CommitGate &install()
    {
        static CommitGate gate;
        return gate;
    }

    // From now on each commit waits until release().
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_holding = true;
    }

    // Lets the waiting commit and every later one through.
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_changed.notify_all();
    }

    // Commits seen so far.
    int commits()
    {
        const std::lock_guard lock(m_mutex);
        return m_commits;
    }

    // Whether a commit waits at the gate now.
    bool holdsOne()
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

    // Runs `action` once, right after the next commit, on the committing
    // thread, with the path of the database committed to. The action's own
    // connections pass the gate untouched.
    void afterNextCommit(std::function<void(const QString &database)> action)
    {
        const std::lock_guard lock(m_mutex);
        m_afterNext = std::move(action);
    }

private:
    CommitGate()
    {
        // SQLite calls the entry point with (db, error message, API routines).
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach));
    }

    // Opening a connection sets its own write-ahead-log hook (the automatic
    // checkpoint) after the extensions ran: the gate takes that place at
    // each commit instead, before SQLite calls the hook.
    static int attach(sqlite3 *db, char **, const sqlite3_api_routines *)
    {
        sqlite3_commit_hook(db, &committing, db);
        return SQLITE_OK;
    }

    static int committing(void *db)
    {
        sqlite3_wal_hook(static_cast<sqlite3 *>(db), &committed, nullptr);
        return 0; // go on with the commit
    }

    static int committed(void *, sqlite3 *db, const char *, int)
    {
        static thread_local bool inAction = false;
        if (inAction)
            return SQLITE_OK;
        CommitGate &gate = install();
        std::function<void(const QString &)> action;
        {
            const std::lock_guard lock(gate.m_mutex);
            ++gate.m_commits;
            action = std::exchange(gate.m_afterNext, {});
        }
        if (action) {
            inAction = true;
            action(QString::fromUtf8(sqlite3_db_filename(db, "main")));
            inAction = false;
        }
        std::unique_lock lock(gate.m_mutex);
        ++gate.m_waiting;
        // Bounded, so a test that forgets to release fails instead of hanging.
        gate.m_changed.wait_for(lock, std::chrono::seconds(60), [&gate] { return !gate.m_holding; });
        --gate.m_waiting;
        return SQLITE_OK;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_commits = 0;
    int m_waiting = 0;
    std::function<void(const QString &)> m_afterNext;
};

} // namespace tavix::test
