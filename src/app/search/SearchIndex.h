#pragma once

#include "SearchResults.h"

#include <QFuture>
#include <QObject>

#include <memory>

namespace tavix {

class AppModel;

// The folded search texts of the controller's data, kept from one change of
// the data to the next, so that no keystroke folds thousands of records.
// After each change the texts are taken and folded on a worker thread; a
// search started before that has finished waits for it.
class SearchIndex : public QObject
{
    Q_OBJECT

public:
    // The index kept for this controller, made on first use. The main window
    // asks for it at once, so the folding is done long before the first key.
    static SearchIndex &of(AppModel &model);

    // The index of the controller's current data.
    const Search::Index &index();

    // Counts the changes of the data: results found with one index are
    // narrowed only by the same index.
    int generation() const { return m_generation; }

signals:
    // The data changed and the index follows it: searches are due again.
    void changed();

private:
    explicit SearchIndex(AppModel &model);
    void rebuild();

    AppModel &m_model;
    int m_generation = 0;
    QFuture<std::shared_ptr<const Search::Index>> m_folding;
    std::shared_ptr<const Search::Index> m_index;
};

} // namespace tavix
