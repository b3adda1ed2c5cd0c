#pragma once

#include <QModelIndex>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;

namespace tavix {

class AppModel;
class SearchResultsModel;

// The results of the header's search, shown in place of the section's screen
// while the search text is not blank: the matching clients, documents and
// services in three groups. A click (or Return) opens what the row names: a
// client's detail sheet, a draft in the editor, any other document's detail
// sheet, a service's form. It follows every change of the search text and
// of the data.
class GlobalSearchView : public QWidget
{
    Q_OBJECT

public:
    explicit GlobalSearchView(AppModel &model, QWidget *parent = nullptr);

    SearchResultsModel *results() const { return m_results; }
    QListView *list() const { return m_list; }
    QPushButton *clearButton() const { return m_clear; }
    QLabel *noResultsLabel() const { return m_noResults; }

    // Opens the record of a row; a group title opens nothing.
    void open(const QModelIndex &index);

private:
    void refresh();
    void retranslate();

    AppModel &m_model;
    SearchResultsModel *m_results = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_noResults = nullptr;
    QListView *m_list = nullptr;
};

} // namespace tavix
