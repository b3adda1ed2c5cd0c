#pragma once

#include "Client.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace tavix {

class AppModel;
class ClientListModel;
class EmptyState;

// The screen of the "Clients" section: the clients sorted by name, archived
// ones on request, import and export of CSV files, and per row the client's
// detail, its form, a new invoice and archiving.
class ClientsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ClientsScreen(AppModel &model, QWidget *parent = nullptr);

    // The clients listed now, in the order shown (what "Export CSV" writes).
    std::vector<Client> listedClients() const;

    QListView *list() const { return m_list; }
    ClientListModel *listModel() const { return m_listModel; }
    QCheckBox *showArchivedBox() const { return m_showArchived; }
    QLabel *countLabel() const { return m_count; }
    EmptyState *emptyState() const { return m_empty; }

    // The row's menu: "Edit", "New Invoice", "Archive" or "Unarchive".
    QMenu *rowMenu(const Client &client);

    // The actions of the screen, as its buttons and menus run them.
    void newClient();
    void editClient(const Client &client);
    void importCSV();
    void exportCSV();
    void toggleArchived(const Client &client);

    // The row menu on show, while it is open.
    QMenu *openMenu() const { return m_openMenu; }

signals:
    // A row was chosen (click, Enter): the client's detail sheet opens on it.
    void openClient(const QUuid &clientID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusRow(const QUuid &id);
    void refresh();
    void retranslate();
    void showRowMenu(const QModelIndex &index);

    AppModel &m_model;
    ClientListModel *m_listModel = nullptr;
    QLabel *m_count = nullptr;
    QCheckBox *m_showArchived = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_new = nullptr;
    QStackedWidget *m_body = nullptr;
    EmptyState *m_empty = nullptr;
    QListView *m_list = nullptr;
    QPointer<QMenu> m_openMenu;
};

} // namespace tavix
