/*
 * Lists either invoices or pro formas and offers the actions on each. The controls write into
 * m_filter and m_sort and call refresh, which puts what filtered derives from the model's data
 * into m_rows; the CSV export uses filtered too, so it matches the screen. Rows carry document
 * ids, and stored looks the document up again before use. Changes to the store go through the
 * model's runChange under a key of action and id, and the list follows when the model reports new
 * data. Pickers are refilled with signals blocked, or that would overwrite the filter.
 */
#include "InvoicesView.h"

#include "widgets/Alerts.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "DocumentDetail.h"
#include "DocumentFiles.h"
#include "DocumentListModel.h"
#include "DocumentRowDelegate.h"
#include "widgets/EmptyState.h"
#include "desktop/FileExport.h"
#include "InvoicePDFCanvas.h"
#include "PaymentView.h"
#include "widgets/RowChoice.h"
#include "Store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// Both names decide where the settings are kept, so changing either loses the saved sort order. A
// QSettings cannot be copied; returning the fresh object works because it is built directly in the
// caller's place.
QSettings userSettings()
{
    return QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"));
}

// Fills a picker with keys shown translated (or as they are), keeping the choice.
void fillPicker(QComboBox *picker, const QStringList &keys, const AppModel &model, bool translate)
{
    // The key is read before clear, which drops it. Keys are compared, not texts, so a choice
    // survives a change of language.
    const QString current = picker->currentData().toString();
    // clear and the first addItem would report a new index, and the connected handlers would write
    // it into the filter and list the documents again.
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const QString &key : keys)
        picker->addItem(translate || key == QLatin1String("all") ? model.text(key) : key, key);
    const int index = picker->findData(current);
    picker->setCurrentIndex(index < 0 ? 0 : index);
}

QLabel *headerLabel(QWidget *parent, int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// The menu key (or Shift+F10) opens the current row's menu.
class RowMenuKey : public QObject
{
public:
    // The list is both parent and subject, so the filter goes when the list does, and m_list stays
    // valid for as long as it is used.
    RowMenuKey(QListView *list, std::function<void(const QModelIndex &)> menu)
        : QObject(list), m_list(list), m_menu(std::move(menu))
    {
    }

protected:
    // True stops the event here. That also holds without a current row, so the list does not go on
    // to ask for a menu of its own; a context-menu event from the mouse passes and ends in
    // customContextMenuRequested.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt turns only the menu key into a context-menu event; Shift+F10 is
        // the other key that asks for one.
        const bool shiftF10 = event->type() == QEvent::KeyPress
                              && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10
                              && static_cast<QKeyEvent *>(event)->modifiers() == Qt::ShiftModifier;
        if (shiftF10
            || (event->type() == QEvent::ContextMenu
                && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)) {
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid())
                m_menu(current);
            return true;
        }
        return false;
    }

private:
    QListView *m_list;
    std::function<void(const QModelIndex &)> m_menu;
};

} // namespace

// The order matters: m_filter is set before the filter panel reads its dates, the widgets exist
// before retranslate gives them texts, and setClock comes last because its refresh needs the list
// and its model. The model is held by reference and has to outlive the view.
InvoicesView::InvoicesView(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("InvoicesView"));
    // Read once: the kind of document stays fixed for the life of the view, whatever section the
    // model moves to.
    m_filter.proformas = m_model.section() == Section::proformas;
    const QDate today = QDate::currentDate();
    // The range from the start of the year to today is only a proposal for the two date fields;
    // the date box says whether it is to count.
    m_filter.startDate = QDate(today.year(), 1, 1);
    m_filter.endDate = today;
    m_sort = userSettings().value(QLatin1String(sortSetting), QStringLiteral("newest")).toString();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new QWidget(this);
    // The handlers connected in here refresh the list, which is made further down: until then no
    // control may report a change.
    buildToolbar(toolbar);
    layout->addWidget(toolbar);

    m_panel = new QWidget(this);
    buildFilterPanel(m_panel);
    m_panel->setVisible(false);
    layout->addWidget(m_panel);

    m_stack = new QStackedWidget(this);
    const bool proformas = m_filter.proformas;
    m_empty = new EmptyState(
        QStringLiteral("doc.badge.plus"), QStringLiteral("A fresh page for your business"),
        proformas ? QStringLiteral("Create your first pro forma, or adjust the current filters.")
                  : QStringLiteral("Create your first invoice, or adjust the current filters."),
        proformas ? QStringLiteral("New pro forma") : QStringLiteral("New Invoice"),
        [this, proformas] { m_model.newInvoice(std::nullopt, proformas); });
    m_stack->addWidget(m_empty);

    m_listPage = new QWidget(m_stack);
    auto *pageLayout = new QVBoxLayout(m_listPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *header = new QHBoxLayout;
    m_header = header; // its margins follow the rows (alignHeader)
    // Spacing and widths are the delegate's own constants, so the titles stand over the columns it
    // draws.
    header->setSpacing(DocumentRowDelegate::spacing);
    m_numberHeader = headerLabel(m_listPage, DocumentRowDelegate::numberWidth);
    m_clientHeader = headerLabel(m_listPage, 0);
    m_dueHeader = headerLabel(m_listPage, DocumentRowDelegate::dueWidth);
    m_statusHeader = headerLabel(m_listPage, DocumentRowDelegate::statusWidth);
    m_totalHeader = headerLabel(m_listPage, DocumentRowDelegate::totalWidth, Qt::AlignRight);
    m_numberHeader->setObjectName(QStringLiteral("NumberHeader"));
    m_clientHeader->setObjectName(QStringLiteral("ClientHeader"));
    m_dueHeader->setObjectName(QStringLiteral("DueHeader"));
    m_statusHeader->setObjectName(QStringLiteral("StatusHeader"));
    m_totalHeader->setObjectName(QStringLiteral("TotalHeader"));
    header->addWidget(m_numberHeader);
    header->addWidget(m_clientHeader, 1);
    header->addWidget(m_dueHeader);
    header->addWidget(m_statusHeader);
    header->addWidget(m_totalHeader);
    pageLayout->addLayout(header);

    m_rows = new DocumentListModel(m_model, this);
    m_list = new QListView(m_listPage);
    m_list->setObjectName(QStringLiteral("DocumentList"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new DocumentRowDelegate(m_model, m_list));
    // Every row of one list has the same height (a list holds one kind), so
    // the view never measures rows it does not show.
    m_list->setUniformItemSizes(true);
    setUpRowList(m_list);
    // A bar that came and went would change the viewport's width, and with it the columns, as the
    // list grows or shrinks.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->installEventFilter(this);
    pageLayout->addWidget(m_list, 1);
    m_stack->addWidget(m_listPage);
    layout->addWidget(m_stack, 1);

    const auto openRow = [this](const QModelIndex &index) {
        // The id is looked up anew; a document gone from the data opens nothing.
        if (const Invoice *invoice = stored(m_rows->row(index.row()).id))
            open(*invoice);
    };
    whenRowChosen(m_list, openRow);
    const auto rowMenu = [this](const QModelIndex &index) {
        // The current row may be scrolled out of sight; its rectangle would then lie outside the
        // viewport, and the menu with it.
        m_list->scrollTo(index);
        showMenu(m_rows->row(index.row()).id, m_list->viewport()->mapToGlobal(m_list->visualRect(index).center()));
    };
    m_list->installEventFilter(new RowMenuKey(m_list, rowMenu));
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // A click below the last row hits no index and brings no menu. The position is already in
        // viewport coordinates.
        if (const QModelIndex index = m_list->indexAt(position); index.isValid())
            showMenu(m_rows->row(index.row()).id, m_list->viewport()->mapToGlobal(position));
    });

    connect(&m_model, &AppModel::dataChanged, this, [this] {
        // Clients first: a chosen client that is gone clears the filter, and refresh then lists
        // without it.
        refreshClients();
        refresh();
    });
    connect(&m_model, &AppModel::languageChanged, this, &InvoicesView::retranslate);
    retranslate();
    refreshClients();
    alignHeader();
    setClock(Clock::now); // watches the day and lists the documents
}

void InvoicesView::setClock(DayWatch::Now now)
{
    // m_now also dates the list in filtered, so the day watch and the statuses go by the same
    // clock. The old watch has to go, or both would call refresh.
    m_now = std::move(now);
    delete m_dayWatch;
    // Statuses depend on today: a list left open past midnight turns its
    // invoices overdue then, not at the next change of the data.
    m_dayWatch = new DayWatch(m_now, this);
    connect(m_dayWatch, &DayWatch::dayChanged, this, &InvoicesView::refresh);
    refresh();
}

// Passes the events on; it only uses the viewport's new place or size to line up the header.
bool InvoicesView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        alignHeader();
    return QWidget::eventFilter(watched, event);
}

void InvoicesView::alignHeader()
{
    // The rows are drawn in the list's viewport, which the always-shown
    // scroll bar narrows; the header's columns keep to the same edges.
    const QWidget *viewport = m_list->viewport();
    const int left = viewport->mapTo(m_listPage, QPoint(0, 0)).x();
    // What remains to the right of the viewport. In a page 800 wide with a viewport from 0 to 785,
    // 15 remain and the right margin becomes 15 + 30 = 45: the total's title ends at 755, as do
    // the totals in the rows. Before the layout has settled the difference can be negative, so it
    // is held at 0 below.
    const int right = m_listPage->width() - left - viewport->width();
    m_header->setContentsMargins(left + DocumentRowDelegate::sidePadding, 0,
                                 std::max(0, right) + DocumentRowDelegate::sidePadding, 10);
}

void InvoicesView::buildToolbar(QWidget *toolbar)
{
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(22, 22, 22, 22);

    m_statusLabel = new QLabel(toolbar);
    m_status = new QComboBox(toolbar);
    m_status->setObjectName(QStringLiteral("StatusFilter"));
    m_statusLabel->setBuddy(m_status);
    m_status->setFixedWidth(220 - 60);
    m_currencyLabel = new QLabel(toolbar);
    m_currency = new QComboBox(toolbar);
    m_currency->setObjectName(QStringLiteral("CurrencyFilter"));
    m_currencyLabel->setBuddy(m_currency);
    m_currency->setFixedWidth(170 - 70);
    m_filtersButton = new QPushButton(toolbar);
    m_filtersButton->setObjectName(QStringLiteral("FiltersButton"));
    m_filtersButton->setCheckable(true);
    m_sortLabel = new QLabel(toolbar);
    m_sortPicker = new QComboBox(toolbar);
    m_sortPicker->setObjectName(QStringLiteral("SortPicker"));
    m_sortLabel->setBuddy(m_sortPicker);
    m_sortPicker->setFixedWidth(200 - 40);
    m_export = new QToolButton(toolbar);
    m_export->setObjectName(QStringLiteral("ExportButton"));

    row->addWidget(m_statusLabel);
    row->addWidget(m_status);
    row->addSpacing(8);
    row->addWidget(m_currencyLabel);
    row->addWidget(m_currency);
    row->addStretch(1);
    row->addWidget(m_filtersButton);
    row->addSpacing(8);
    row->addWidget(m_sortLabel);
    row->addWidget(m_sortPicker);
    row->addWidget(m_export);

    connect(m_status, &QComboBox::currentIndexChanged, this, [this] {
        m_filter.status = m_status->currentData().toString();
        refresh();
    });
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] {
        m_filter.currency = m_currency->currentData().toString();
        refresh();
    });
    // Closing the panel hides it and no more: filters set in it stay in force.
    connect(m_filtersButton, &QPushButton::toggled, this, [this](bool on) { m_panel->setVisible(on); });
    connect(m_sortPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_sort = m_sortPicker->currentData().toString();
        // Stored with each choice by the user. retranslate fills the picker with signals blocked,
        // so it does not write here.
        userSettings().setValue(QLatin1String(sortSetting), m_sort);
        refresh();
    });
    connect(m_export, &QToolButton::clicked, this, &InvoicesView::exportList);
}

// Reads the start and end date from m_filter, so those have to be set first. The client entries
// come later, from refreshClients.
void InvoicesView::buildFilterPanel(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 0, 24, 16);
    layout->setSpacing(12);

    auto *first = new QHBoxLayout;
    m_clientLabel = new QLabel(panel);
    m_client = new QComboBox(panel);
    m_client->setObjectName(QStringLiteral("ClientFilter"));
    m_client->setMinimumWidth(200);
    m_clientLabel->setBuddy(m_client);
    m_minimum = new QLineEdit(panel);
    m_minimum->setObjectName(QStringLiteral("MinimumAmount"));
    m_maximum = new QLineEdit(panel);
    m_maximum->setObjectName(QStringLiteral("MaximumAmount"));
    m_minimum->setMinimumWidth(150);
    m_maximum->setMinimumWidth(150);
    m_showArchived = new QCheckBox(panel);
    m_showArchived->setObjectName(QStringLiteral("ShowArchived"));
    first->addWidget(m_clientLabel);
    first->addWidget(m_client);
    first->addSpacing(8);
    first->addWidget(m_minimum);
    first->addWidget(m_maximum);
    first->addSpacing(8);
    first->addWidget(m_showArchived);
    first->addStretch(1);
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    m_byDate = new QCheckBox(panel);
    m_byDate->setObjectName(QStringLiteral("FilterByIssueDate"));
    m_fromLabel = new QLabel(panel);
    m_from = new DateField(m_filter.startDate, panel);
    m_from->setObjectName(QStringLiteral("FromDate"));
    m_fromLabel->setBuddy(m_from);
    m_toLabel = new QLabel(panel);
    m_to = new DateField(m_filter.endDate, panel);
    m_to->setObjectName(QStringLiteral("ToDate"));
    m_toLabel->setBuddy(m_to);
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    second->addWidget(m_byDate);
    second->addSpacing(8);
    second->addWidget(m_fromLabel);
    second->addWidget(m_from);
    second->addWidget(m_toLabel);
    second->addWidget(m_to);
    second->addStretch(1);
    layout->addLayout(second);

    connect(m_client, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant id = m_client->currentData();
        // The first entry, for all clients, carries no data, so its QVariant is invalid and means
        // no client filter.
        m_filter.client = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        refresh();
    });
    connect(m_minimum, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The text goes on as typed; no number is parsed or checked here, so a half-typed amount
        // reaches the filter too.
        m_filter.minimum = text;
        refresh();
    });
    connect(m_maximum, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.maximum = text;
        refresh();
    });
    connect(m_showArchived, &QCheckBox::toggled, this, [this](bool on) {
        m_filter.showArchived = on;
        refresh();
    });
    connect(m_byDate, &QCheckBox::toggled, this, [this](bool on) {
        m_filter.byIssueDate = on;
        m_from->setEnabled(on);
        m_to->setEnabled(on);
        refresh();
    });
    connect(m_from, &QDateEdit::dateChanged, this, [this](QDate date) {
        m_filter.startDate = date;
        refresh();
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this](QDate date) {
        m_filter.endDate = date;
        refresh();
    });
}

// Runs once from the constructor and again on each language change. It renews texts only: the
// pickers keep their keys and the filter stays as it was, so the documents are not derived again.
void InvoicesView::retranslate()
{
    const auto text = [this](const char *key) { return m_model.text(QString::fromUtf8(key)); };
    m_statusLabel->setText(text("Status"));
    m_empty->setLanguage(m_model.language());
    fillPicker(m_status, DocumentList::statusKeys(m_filter.proformas), m_model, true);
    m_currencyLabel->setText(text("Currency"));
    fillPicker(m_currency, DocumentList::currencyChoices(), m_model, false);
    m_filtersButton->setText(text("Filters"));
    m_sortLabel->setText(text("Sort"));
    {
        // With signals blocked, a stored value not found among the keys stays in m_sort and in the
        // settings until the user picks another.
        const QSignalBlocker blocker(m_sortPicker);
        m_sortPicker->clear();
        for (const QString &key : DocumentList::sortKeys())
            m_sortPicker->addItem(m_model.text(key), key);
        // A stored value this version does not know sorts as "newest".
        const int index = m_sortPicker->findData(m_sort);
        m_sortPicker->setCurrentIndex(index < 0 ? 0 : index);
    }
    Buttons::iconOnly(m_export, QStringLiteral("square.and.arrow.up"), text("Export CSV"));

    m_clientLabel->setText(text("Client"));
    // Client names are data and stay; only the first entry is translated. On the first run the
    // picker is still empty and refreshClients fills it afterwards.
    if (m_client->count() > 0)
        m_client->setItemText(0, text("all"));
    m_minimum->setPlaceholderText(text("Minimum amount"));
    m_minimum->setAccessibleName(text("Minimum amount"));
    m_maximum->setPlaceholderText(text("Maximum amount"));
    m_maximum->setAccessibleName(text("Maximum amount"));
    m_showArchived->setText(text("Show archived"));
    m_byDate->setText(text("Filter by issue date"));
    m_fromLabel->setText(text("From"));
    m_toLabel->setText(text("To"));
    for (DateField *edit : {m_from, m_to})
        edit->setLanguage(m_model.language());

    m_numberHeader->setText(text(m_filter.proformas ? "Pro forma" : "Invoice"));
    m_clientHeader->setText(text("Client"));
    m_dueHeader->setText(text("Due date"));
    m_statusHeader->setText(text("Status"));
    m_totalHeader->setText(text("Total"));
    m_list->setAccessibleName(text(m_filter.proformas ? "Pro formas" : "Invoices"));
}

void InvoicesView::refreshClients()
{
    const QVariant current = m_client->currentData();
    const QSignalBlocker blocker(m_client);
    m_client->clear();
    m_client->addItem(m_model.text(QStringLiteral("all")));
    for (const Client &client : m_model.data().clients)
        m_client->addItem(client.name, client.id);
    // Three cases: the entry for all clients gives 0, an id that is still there gives its index,
    // and an id that is gone gives -1, which ends at entry 0 below.
    const int index = current.isValid() ? m_client->findData(current) : 0;
    if (index < 0 && m_filter.client) { // the chosen client is gone: no client filter
        // Signals are blocked, so the picker's own handler will not do this.
        m_filter.client.reset();
    }
    m_client->setCurrentIndex(index < 0 ? 0 : index);
}

std::vector<ListedDocument> InvoicesView::filtered() const
{
    return DocumentList::derive(m_model.data(), m_filter, m_sort, m_now());
}

void InvoicesView::refresh()
{
    // Noted as an id before setDocuments, because the row number may belong to another document
    // afterwards.
    const QUuid current = m_list->currentIndex().isValid() ? m_rows->row(m_list->currentIndex().row()).id : QUuid();
    // A reload or a filter keeps the current row.
    m_rows->setDocuments(filtered());
    m_stack->setCurrentWidget(m_rows->rowCount() == 0 ? static_cast<QWidget *>(m_empty) : m_listPage);
    // NoUpdate moves the current row without touching the selection. A document the filter has
    // dropped has no row and is not made current.
    if (const int row = m_rows->indexOf(current); row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_rows->index(row), QItemSelectionModel::NoUpdate);
}

// A plain search by id. The pointer leads into the model's data, so use it at once and copy what
// has to last, as fillMenu does.
const Invoice *InvoicesView::stored(const QUuid &id) const
{
    for (const Invoice &invoice : m_model.data().invoices)
        if (invoice.id == id)
            return &invoice;
    return nullptr;
}

// Drafts can still be edited and go to the editor; all others open in the detail sheet.
void InvoicesView::open(const Invoice &invoice)
{
    if (invoice.state == DocumentState::draft)
        m_model.setEditor(invoice);
    else
        presentDocumentDetail(window(), m_model, invoice.id);
}

void InvoicesView::exportList()
{
    const std::vector<ListedDocument> listed = filtered();
    FileExport::exportCSV(m_model, DocumentList::csvHeaders(), DocumentList::csvRows(listed, m_model.data().payments),
                      DocumentList::csvName(m_filter.proformas));
}

QMenu *InvoicesView::showMenu(const QUuid &id, const QPoint &globalPosition)
{
    const Invoice *invoice = stored(id);
    if (!invoice)
        return nullptr;
    // One menu at a time: the former one goes before the next is made. popup returns at once, so
    // the menu has to live on after this method, as a child of the view.
    delete m_menu;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DocumentMenu"));
    m_menu = menu;
    fillMenu(*menu, *invoice);
    menu->popup(globalPosition);
    return menu;
}

// Builds the entries the document's state allows. A draft gets Open, Duplicate, Save PDF, Archive
// and Delete draft; an issued invoice that is no credit note gets Mark as sent, Record payment and
// Create credit note in place of Delete draft.
void InvoicesView::fillMenu(QMenu &menu, const Invoice &invoice)
{
    // Each entry acts on the document as listed: a copy, whose id the store checks.
    const Invoice document = invoice;
    const QUuid id = invoice.id;
    // An entry that starts a change names it: while that change runs on
    // this document, the entry is offered again only once it is through.
    const auto add = [this, &menu, id](const char *key, std::optional<ChangeAction> change, auto action) {
        QAction *entry = menu.addAction(m_model.text(QString::fromUtf8(key)));
        entry->setObjectName(QString::fromUtf8(key));
        // Entries without a change are enabled; the others ask the model once, as the menu is
        // built.
        entry->setEnabled(!change || !m_model.changeRunning(ChangeKey{*change, id}));
        connect(entry, &QAction::triggered, this, action);
        return entry;
    };
    add("Open", std::nullopt, [this, document] { open(document); });
    add("Duplicate", ChangeAction::duplicate, [this, document] { m_model.duplicate(document); });
    add("Save PDF", std::nullopt, [this, document] { DocumentFiles::exportPDF(m_model, document); });
    // Both directions end in the same archiveInvoice; the action gives each its own key, and the
    // flag its own text.
    const ChangeAction archive = invoice.archived ? ChangeAction::unarchive : ChangeAction::archive;
    add(invoice.archived ? "Unarchive" : "Archive", archive, [this, id, archive] {
        storeStep(archive, id, [](Store &store, const QUuid &invoiceID) { store.archiveInvoice(invoiceID); });
    });
    if (invoice.state == DocumentState::issued)
        add("Mark as sent", ChangeAction::markSent, [this, id] {
            storeStep(ChangeAction::markSent, id,
                      [](Store &store, const QUuid &invoiceID) { store.markSent(invoiceID); });
        });
    // Shares its key with the side panel's conversion button, so while one runs the other is held
    // back.
    if (invoice.isProforma() && invoice.isIssuedOrSent())
        add("Create or open linked invoice", ChangeAction::createOrOpenLinkedInvoice, [this, id] { convert(id); });
    if (!invoice.isProforma() && invoice.isIssuedOrSent() && !invoice.isCredit) {
        add("Record payment", ChangeAction::recordPayment,
            [this, document] { presentPayment(window(), m_model, document); });
        add("Create credit note", ChangeAction::createCreditNote, [this, id] { askForCredit(id); });
    }
    if (invoice.state == DocumentState::draft) {
        add("Delete draft", ChangeAction::deleteDraft, [this, id] {
            storeStep(ChangeAction::deleteDraft, id,
                      [](Store &store, const QUuid &invoiceID) { store.deleteDraft(invoiceID); });
        });
    }
}

// operation is a plain function pointer, so the lambdas passed in cannot capture; the id reaches
// them as an argument. Both are copied into the change, which may run after this method has
// returned.
void InvoicesView::storeStep(ChangeAction action, const QUuid &id, void (*operation)(Store &, const QUuid &))
{
    m_model.runChange(ChangeKey{action, id}, this, [operation, id](Store &store) { operation(store, id); });
}

// Runs the same conversion as the side panel; here open tells a draft from an issued invoice.
void InvoicesView::convert(const QUuid &id)
{
    // The linked document opens before the reload, as soon as the store has it.
    m_model.runChange(
        ChangeKey{ChangeAction::createOrOpenLinkedInvoice, id}, this,
        [id](Store &store) { return store.convertProforma(id); }, {}, QString(),
        [this](const Invoice &linked) { open(linked); });
}

// The change starts only from the create button; Cancel starts nothing. A question still there
// from before is removed first.
void InvoicesView::askForCredit(const QUuid &id)
{
    delete m_creditConfirmation;
    // The credit note keeps the invoice and reverses it with a document of its
    // own: a plain action beside Cancel, not a destructive one.
    // clang-format off
    QMessageBox *dialog = Alerts::confirmation(
        window(), m_model.text(QStringLiteral("Create a full credit note?")),
        m_model.text(QStringLiteral("The original invoice will be retained. A linked credit document will reverse its value. This action cannot be undone.")),
        m_model.text(QStringLiteral("Create credit note")), m_model.text(QStringLiteral("Cancel")), false);
    // clang-format on
    m_creditConfirmation = dialog;
    dialog->setObjectName(QStringLiteral("CreditConfirmation"));
    QPushButton *create = Alerts::actionButton(dialog);
    create->setObjectName(QStringLiteral("CreateCreditButton"));
    connect(create, &QPushButton::clicked, this, [this, id] {
        m_model.runChange(
            ChangeKey{ChangeAction::createCreditNote, id}, this,
            [id](Store &store) {
                // createCredit is handed the way to draw the credit document, so the PDF is made
                // from the credit note it passes in, not from the original invoice.
                store.createCredit(id, [](const Invoice &credit) { return InvoicePDFCanvas(credit).make(); });
            },
            {}, QStringLiteral("Credit note created"));
    });
    // open returns at once, so the answer comes through the click handler, which carries its own
    // copy of the id.
    dialog->open();
}

} // namespace tavix
