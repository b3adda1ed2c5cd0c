#pragma once

#include "Service.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QListView;
class QPushButton;
class QStackedWidget;

namespace tavix {

class AppModel;
class EmptyState;
class ServiceListModel;

// The screen of the "Services" section: the catalogue sorted by name,
// archived services on request, a CSV export, and the service form for a new
// service or a chosen row.
class ServicesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ServicesScreen(AppModel &model, QWidget *parent = nullptr);

    // The services listed now, in the order shown (what "Export CSV" writes).
    std::vector<Service> listedServices() const;

    QListView *list() const { return m_list; }
    ServiceListModel *listModel() const { return m_listModel; }
    QCheckBox *showArchivedBox() const { return m_showArchived; }
    EmptyState *emptyState() const { return m_empty; }

    void newService();
    void openService(const Service &service);
    void exportCSV();

private:
    void refresh();
    void retranslate();

    AppModel &m_model;
    ServiceListModel *m_listModel = nullptr;
    QCheckBox *m_showArchived = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_new = nullptr;
    QStackedWidget *m_body = nullptr;
    EmptyState *m_empty = nullptr;
    QListView *m_list = nullptr;
};

} // namespace tavix
