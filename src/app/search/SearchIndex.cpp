#include "SearchIndex.h"

#include "model/AppModel.h"

#include <QtConcurrent/QtConcurrentRun>

namespace tavix {

SearchIndex &SearchIndex::of(AppModel &model)
{
    static const QString name = QStringLiteral("SearchIndex");
    if (auto *kept = model.findChild<SearchIndex *>(name, Qt::FindDirectChildrenOnly))
        return *kept;
    auto *index = new SearchIndex(model);
    index->setObjectName(name);
    return *index;
}

SearchIndex::SearchIndex(AppModel &model) : QObject(&model), m_model(model)
{
    connect(&m_model, &AppModel::dataChanged, this, [this] {
        rebuild();
        emit changed();
    });
    rebuild();
}

void SearchIndex::rebuild()
{
    ++m_generation;
    m_index.reset();
    // Taking the texts of a large folder's records takes longer than the
    // screens need to follow a change, so the worker takes them too, from
    // the data as it is now: the controller may move on to newer data
    // meanwhile, and that state stays until the worker lets it go.
    m_folding = QtConcurrent::run(&m_model.backgroundPool(), [data = m_model.sharedData()]() mutable {
        auto index = std::make_shared<const Search::Index>(Search::texts(*data));
        data.reset(); // data the controller has replaced meanwhile is freed here
        return index;
    });
}

const Search::Index &SearchIndex::index()
{
    if (!m_index)
        m_index = m_folding.result();
    return *m_index;
}

} // namespace tavix
