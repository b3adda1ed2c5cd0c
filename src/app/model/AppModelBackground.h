#pragma once

// The definition of AppModel::runInBackground, for the source files that run
// work through it: work on a background thread, its outcome handed to
// `finish` on the main thread. Quitting waits for it.

#include "model/AppModel.h"
#include "model/Outcome.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace tavix {

template<class Result, class Work, class Finish>
void AppModel::runInBackground(Work work, Finish finish)
{
    auto *watcher = new QFutureWatcher<Outcome<Result>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, finish = std::move(finish)]() mutable {
        const Outcome<Result> outcome = watcher->result();
        watcher->deleteLater();
        finish(outcome);
    });
    watcher->setFuture(
        QtConcurrent::run(&m_background, [work = std::move(work)]() mutable { return attempt(work); }));
}

} // namespace tavix
