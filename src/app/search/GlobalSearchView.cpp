/*
 * Shows the search hits as a list and turns a chosen row into the screen for its record. A change
 * of the search text, the index or the language ends in refresh(), which has the results model
 * search again and then shows either the list or the no-results label. A chosen row goes through
 * open(), which reads its kind and id from the results model and looks documents and services up
 * in the current data.
 */
#include "GlobalSearchView.h"

#include "model/AppModel.h"
#include "widgets/RowChoice.h"
#include "SearchIndex.h"
#include "SearchResultDelegate.h"
#include "SearchResultsModel.h"
#include "clients/ClientDetailView.h"
#include "documents/DocumentDetail.h"
#include "services/ServiceForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

GlobalSearchView::GlobalSearchView(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("GlobalSearchView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 0);
    layout->setSpacing(24);

    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.55);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    header->addWidget(m_title);
    header->addStretch(1);
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("ClearSearch"));
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.setSearch(QString()); });
    header->addWidget(m_clear);
    layout->addLayout(header);

    m_noResults = new QLabel(this);
    m_noResults->setForegroundRole(QPalette::PlaceholderText);
    m_noResults->setContentsMargins(0, 30, 0, 30);
    layout->addWidget(m_noResults);

    m_results = new SearchResultsModel(m_model, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("SearchResultsList"));
    m_list->setModel(m_results);
    // The view does not take ownership of a delegate, so the list is made its parent to delete it.
    m_list->setItemDelegate(new SearchResultDelegate(m_list));
    setUpRowList(m_list);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setResizeMode(QListView::Adjust); // row heights follow the width
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    whenRowChosen(m_list, [this](const QModelIndex &index) { open(index); });
    layout->addWidget(m_list, 1);

    connect(&m_model, &AppModel::searchChanged, this, &GlobalSearchView::refresh);
    // Data changes are followed through the index, not through dataChanged: the index emits this
    // after it has started its rebuild, so the search cannot run on the keys of the old data.
    connect(&SearchIndex::of(m_model), &SearchIndex::changed, this, &GlobalSearchView::refresh);
    connect(&m_model, &AppModel::languageChanged, this, &GlobalSearchView::retranslate);
    // Comes last, since it uses the labels, the button, the list and the results model made above,
    // and runs the first search.
    retranslate();
}

void GlobalSearchView::retranslate()
{
    m_title->setText(m_model.text(QStringLiteral("Search results")));
    m_clear->setText(m_model.text(QStringLiteral("Clear search")));
    m_noResults->setText(m_model.text(QStringLiteral("No results found")));
    m_list->setAccessibleName(m_model.text(QStringLiteral("Search results")));
    refresh(); // group titles and document types are translated texts
}

// Exactly one of the label and the list is shown. isEmpty() looks at all entries found, not just
// the rows made so far; a blank query has no entries either and shows the label.
void GlobalSearchView::refresh()
{
    m_results->refresh();
    m_noResults->setVisible(m_results->isEmpty());
    m_list->setVisible(!m_results->isEmpty());
}

void GlobalSearchView::open(const QModelIndex &index)
{
    // rowCount() covers only the rows made so far; row() would throw for a position past them.
    if (!index.isValid() || index.row() >= m_results->rowCount())
        return;
    // A copy, so that row.id stays intact if the model replaces its rows while the record is being
    // opened.
    const SearchRow row = m_results->row(index.row());
    const AppData &appData = m_model.data();
    switch (row.kind) {
    case SearchRow::Kind::Group:
        return;
    case SearchRow::Kind::Client:
        presentClientDetail(window(), m_model, row.id);
        return;
    case SearchRow::Kind::Document: {
        // The row keeps an id, not a position, so the document is looked up anew; if it is gone,
        // nothing opens.
        const auto found = std::find_if(appData.invoices.begin(), appData.invoices.end(),
                                        [&](const Invoice &invoice) { return invoice.id == row.id; });
        if (found == appData.invoices.end())
            return;
        // The state alone decides: a draft pro forma opens in the editor too.
        if (found->state == DocumentState::draft)
            m_model.setEditor(*found);
        else
            presentDocumentDetail(window(), m_model, row.id);
        return;
    }
    case SearchRow::Kind::Service: {
        const auto found = std::find_if(appData.services.begin(), appData.services.end(),
                                        [&](const Service &service) { return service.id == row.id; });
        if (found != appData.services.end())
            presentServiceForm(window(), m_model, *found);
        return;
    }
    }
}

} // namespace tavix
