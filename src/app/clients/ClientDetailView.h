#pragma once

#include <QUuid>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace tavix {

class AppModel;
class DocumentListModel;
struct Client;

// The sheet of one client: name and contact details, one card per currency
// with what was invoiced and what is owed, and the client's document history
// with a search, a status filter and a sort. It holds only the client's
// identity and its view settings; everything shown is derived from the
// controller's data on every change, so it follows every reload.
class ClientDetailView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize sheetSize{1050, 760};

    ClientDetailView(AppModel &model, const QUuid &clientID, QWidget *parent = nullptr);

    // The stored client, or a new default client when there is none any more.
    Client client() const;

    QLineEdit *searchField() const { return m_search; }
    QComboBox *statusPicker() const { return m_status; }
    QListView *historyList() const { return m_history; }
    DocumentListModel *historyModel() const { return m_rows; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *createInvoiceButton() const { return m_createInvoice; }
    QPushButton *closeButton() const { return m_close; }
    // The currency cards, for tests: code, invoiced amount, outstanding line.
    QList<QStringList> cardTexts() const;

    // Opens a history row: a draft in the editor (closing this sheet), any
    // other document in its detail sheet over this one.
    void openDocument(const QUuid &id);

signals:
    void dismissRequested();

private:
    void refresh();
    void refreshHistory();
    void retranslate();

    AppModel &m_model;
    QUuid m_clientID;

    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_createInvoice = nullptr;
    QPushButton *m_close = nullptr;
    QList<QLabel *> m_contact; // address, country, tax id; phone, contact, notes
    QHBoxLayout *m_cards = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_statusLabel = nullptr;
    QComboBox *m_status = nullptr;
    QLabel *m_sortLabel = nullptr;
    QComboBox *m_sort = nullptr;
    DocumentListModel *m_rows = nullptr;
    QListView *m_history = nullptr;
};

// Shows the detail sheet of a client over `window`.
void presentClientDetail(QWidget *window, AppModel &model, const QUuid &clientID);

} // namespace tavix
