#pragma once

#include "model/ChangeKey.h"
#include "widgets/DateField.h"
#include "DayWatch.h"
#include "DocumentList.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
#include <QMenu>
#include <QMessageBox>
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tavix {

class AppModel;
class DocumentListModel;
class EmptyState;
class Store;
struct Invoice;

// The screen of the sections "Invoices" and "Pro formas": a toolbar of
// filters and the sort, an optional filter panel, and the matching documents
// as rows (or an empty state). A click opens a document: a draft in the
// editor, anything else in the detail sheet. Each row has a context menu of
// the actions its state allows. The sort order is a user setting shared by
// both sections; every other filter starts afresh with the screen.
class InvoicesView : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicesView(AppModel &model, QWidget *parent = nullptr);

    bool proformas() const { return m_filter.proformas; }
    const DocumentFilter &filter() const { return m_filter; }
    const QString &sort() const { return m_sort; }

    // The listed documents, derived afresh against the current moment.
    std::vector<ListedDocument> filtered() const;

    // The clock the statuses are derived from and the day is watched on;
    // the system clock unless a test sets its own.
    void setClock(DayWatch::Now now);

    // Opens a listed document: a draft in the editor, else the detail sheet.
    void open(const Invoice &invoice);
    // Exports the listed documents as CSV.
    void exportList();
    // Shows the context menu of a listed document at a global position.
    QMenu *showMenu(const QUuid &id, const QPoint &globalPosition);

    QListView *list() const { return m_list; }
    DocumentListModel *rows() const { return m_rows; }
    // The open credit-note confirmation, while it is shown.
    QMessageBox *creditConfirmation() const { return m_creditConfirmation; }

    static constexpr const char *sortSetting = "invoiceSort";

private:
    void buildToolbar(QWidget *toolbar);
    void buildFilterPanel(QWidget *panel);
    void refresh();
    void refreshClients();
    void retranslate();
    void fillMenu(QMenu &menu, const Invoice &invoice);
    // A change of one document, run as the controller's change `action`.
    void storeStep(ChangeAction action, const QUuid &id, void (*operation)(Store &, const QUuid &));
    void convert(const QUuid &id);
    void askForCredit(const QUuid &id);
    const Invoice *stored(const QUuid &id) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void alignHeader();

    AppModel &m_model;
    DocumentFilter m_filter;
    QString m_sort;
    DayWatch::Now m_now = Clock::now;
    DayWatch *m_dayWatch = nullptr;

    QLabel *m_statusLabel = nullptr;
    QComboBox *m_status = nullptr;
    QLabel *m_currencyLabel = nullptr;
    QComboBox *m_currency = nullptr;
    QPushButton *m_filtersButton = nullptr;
    QLabel *m_sortLabel = nullptr;
    QComboBox *m_sortPicker = nullptr;
    QToolButton *m_export = nullptr;

    QWidget *m_panel = nullptr;
    QLabel *m_clientLabel = nullptr;
    QComboBox *m_client = nullptr;
    QLineEdit *m_minimum = nullptr;
    QLineEdit *m_maximum = nullptr;
    QCheckBox *m_showArchived = nullptr;
    QCheckBox *m_byDate = nullptr;
    QLabel *m_fromLabel = nullptr;
    DateField *m_from = nullptr;
    QLabel *m_toLabel = nullptr;
    DateField *m_to = nullptr;

    QStackedWidget *m_stack = nullptr;
    EmptyState *m_empty = nullptr;
    QWidget *m_listPage = nullptr;
    QLabel *m_numberHeader = nullptr;
    QLabel *m_clientHeader = nullptr;
    QLabel *m_dueHeader = nullptr;
    QLabel *m_statusHeader = nullptr;
    QLabel *m_totalHeader = nullptr;
    QHBoxLayout *m_header = nullptr;
    QListView *m_list = nullptr;
    DocumentListModel *m_rows = nullptr;

    QPointer<QMenu> m_menu;
    QPointer<QMessageBox> m_creditConfirmation;
};

} // namespace tavix
