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
    // The worker gets its own copy of the texts; the controller's data may be
    // replaced while it folds.
    m_folding = QtConcurrent::run(&m_model.backgroundPool(), [texts = Search::texts(m_model.data())]() mutable {
        return std::make_shared<const Search::Index>(std::move(texts));
    });
}

const Search::Index &SearchIndex::index()
{
    if (!m_index)
        m_index = m_folding.result();
    return *m_index;
}

} // namespace tavix
