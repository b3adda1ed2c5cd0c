/*
 * Shows one client in a sheet: contact details, a card of totals per currency and a searchable
 * history of documents. The view keeps the client's id and looks the record up in the model
 * whenever it needs it, so edits made elsewhere appear on the next refresh. A language change runs
 * retranslate, which ends in refresh, which ends in refreshHistory; a data change enters at
 * refresh, and a new search, status or sort enters at refreshHistory. Leaving goes through
 * dismissRequested, which presentClientDetail ties to closing the sheet.
 */
#include "ClientDetailView.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "ClientForm.h"
#include "ClientHistory.h"
#include "Money.h"
#include "widgets/RowChoice.h"
#include "widgets/Sheet.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentListModel.h"
#include "documents/DocumentRowDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// Works from the font's point size, so a 10 point font with factor 1.3 becomes 13 points. The
// weight is set as well: a caller that passes none gets Normal, even if the given font was bold.
QFont scaled(QFont font, qreal factor, QFont::Weight weight = QFont::Normal)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// Plain text format keeps stored client data from being read as rich text, so a name containing
// angle brackets appears exactly as typed.
QLabel *textLabel(QWidget *parent, bool secondary = false)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

ClientDetailView::ClientDetailView(AppModel &model, const QUuid &clientID, QWidget *parent)
    : QWidget(parent), m_model(model), m_clientID(clientID)
{
    setObjectName(QStringLiteral("ClientDetailView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(20);

    // 1. Name, e-mail and the three actions.
    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(7);
    m_name = textLabel(this);
    m_name->setFont(scaled(font(), 2.0, QFont::DemiBold));
    m_email = textLabel(this, true);
    names->addWidget(m_name);
    names->addWidget(m_email);
    header->addLayout(names);
    header->addStretch(1);
    m_edit = new QPushButton(this);
    m_createInvoice = new QPushButton(this);
    Buttons::prominent(m_createInvoice);
    m_close = new QPushButton(this);
    for (QPushButton *button : {m_edit, m_createInvoice, m_close})
        header->addWidget(button);
    layout->addLayout(header);

    // 2. Contact details as stored, two columns.
    auto *contact = new QHBoxLayout;
    contact->setContentsMargins(0, 10, 0, 10);
    // Labels are appended column by column, so indices 0 to 2 are the left column and 3 to 5 the
    // right. refresh fills them by index. The third line of a column is drawn in the secondary
    // colour, which falls on the tax ID (2) and the notes (5).
    for (int column = 0; column < 2; ++column) {
        auto *lines = new QVBoxLayout;
        lines->setSpacing(6);
        for (int line = 0; line < 3; ++line) {
            QLabel *label = textLabel(this, line == 2);
            m_contact.append(label);
            lines->addWidget(label);
        }
        lines->addStretch(1);
        contact->addLayout(lines);
        if (column == 0)
            contact->addStretch(1);
    }
    layout->addLayout(contact);

    // 3. One card per currency.
    m_cards = new QHBoxLayout;
    m_cards->setSpacing(12);
    // This stretch must stay the last item of the row: refresh inserts cards before it and counts
    // on it when clearing them.
    m_cards->addStretch(1);
    layout->addLayout(m_cards);

    // 4. Search, status and sort of the history.
    auto *toolbar = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    toolbar->addWidget(m_search, 1);
    m_statusLabel = new QLabel(this);
    m_status = new QComboBox(this);
    m_status->setFixedWidth(200);
    m_statusLabel->setBuddy(m_status);
    m_sortLabel = new QLabel(this);
    m_sort = new QComboBox(this);
    m_sort->setFixedWidth(180);
    m_sortLabel->setBuddy(m_sort);
    // Each entry stores its untranslated key as item data and starts with empty text, which
    // retranslate fills in. The pickers are filled before their signals are connected, because
    // adding the first entry changes the current index and would run refreshHistory before m_rows
    // exists.
    for (const QString &entry : ClientHistory::statusFilters())
        m_status->addItem(QString(), entry);
    for (const QString &entry : ClientHistory::sortOrders())
        m_sort->addItem(QString(), entry);
    toolbar->addWidget(m_statusLabel);
    toolbar->addWidget(m_status);
    toolbar->addWidget(m_sortLabel);
    toolbar->addWidget(m_sort);
    layout->addLayout(toolbar);

    // 5. The history, one row per document, drawn only while in view.
    m_rows = new DocumentListModel(m_model, this);
    m_history = new QListView(this);
    m_history->setObjectName(QStringLiteral("ClientHistory"));
    m_history->setModel(m_rows);
    m_history->setItemDelegate(new DocumentRowDelegate(m_model, m_history));
    setUpRowList(m_history);
    // Set after setUpRowList so that this value is the one that stands. The list then asks the
    // delegate for the height of each row instead of applying the first row's height to the rest.
    m_history->setUniformItemSizes(false);
    m_history->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    layout->addWidget(m_history, 1);

    connect(m_edit, &QPushButton::clicked, this, [this] { presentClientForm(window(), m_model, client()); });
    connect(m_createInvoice, &QPushButton::clicked, this, [this] {
        // The client is copied before the sheet is asked to close, so the new invoice starts from
        // the record as it was at the click.
        const Client current = client();
        emit dismissRequested();
        m_model.newInvoice(current, false);
    });
    connect(m_close, &QPushButton::clicked, this, &ClientDetailView::dismissRequested);
    connect(m_search, &QLineEdit::textChanged, this, &ClientDetailView::refreshHistory);
    connect(m_status, &QComboBox::currentIndexChanged, this, &ClientDetailView::refreshHistory);
    connect(m_sort, &QComboBox::currentIndexChanged, this, &ClientDetailView::refreshHistory);
    whenRowChosen(m_history, [this](const QModelIndex &index) {
        openDocument(index.data(DocumentListModel::DocumentIDRole).toUuid());
    });
    connect(&m_model, &AppModel::dataChanged, this, &ClientDetailView::refresh);
    connect(&m_model, &AppModel::languageChanged, this, &ClientDetailView::retranslate);

    // Runs last because it writes to the widgets built above and, through refresh, fills the cards
    // and the history for the first time.
    retranslate();
}

// Returns a copy, so callers may keep it across model changes. If the id matches no client, for
// example after a deletion, a default Client is returned and callers need no separate check.
Client ClientDetailView::client() const
{
    const std::vector<Client> &clients = m_model.data().clients;
    const auto found = std::find_if(clients.begin(), clients.end(), [&](const Client &c) { return c.id == m_clientID; });
    return found != clients.end() ? *found : Client();
}

void ClientDetailView::retranslate()
{
    m_edit->setText(m_model.text(QStringLiteral("Edit")));
    m_createInvoice->setText(m_model.text(QStringLiteral("Create invoice for this client")));
    m_close->setText(m_model.text(QStringLiteral("Close")));
    m_search->setPlaceholderText(m_model.text(QStringLiteral("Search invoice history")));
    m_search->setAccessibleName(m_search->placeholderText());
    Accessibility::nameClearButton(m_search, m_model.text(QStringLiteral("Clear search")));
    m_statusLabel->setText(m_model.text(QStringLiteral("Status")));
    m_sortLabel->setText(m_model.text(QStringLiteral("Sort")));
    // Replacing item texts leaves the current index alone, so the chosen filter and sort survive a
    // language change.
    for (QComboBox *picker : {m_status, m_sort})
        for (int i = 0; i < picker->count(); ++i)
            picker->setItemText(i, m_model.text(picker->itemData(i).toString()));
    m_history->setAccessibleName(m_model.text(QStringLiteral("Invoice history")));
    refresh();
}

void ClientDetailView::refresh()
{
    const Client shown = client();
    m_name->setText(shown.name);
    setWindowTitle(shown.name.trimmed().isEmpty() ? m_model.text(QStringLiteral("Client details")) : shown.name);
    m_email->setText(shown.email);
    // The order must match the labels made in the constructor, two columns of three. A seventh
    // entry here would index past the end of m_contact.
    const QStringList contact{shown.address, shown.country, shown.taxID, shown.phone, shown.contact, shown.notes};
    // An empty line keeps its place but is not selectable, so a click cannot
    // put the focus on an unnamed, empty label.
    for (qsizetype i = 0; i < contact.size(); ++i) {
        m_contact[i]->setText(contact[i]);
        m_contact[i]->setTextInteractionFlags(contact[i].isEmpty() ? Qt::NoTextInteraction
                                                                   : Qt::TextSelectableByMouse);
    }

    // The cards are a handful of widgets at most, rebuilt on every change.
    while (m_cards->count() > 1) {
        // takeAt hands over the layout item, and deleting that item does not delete its widget, so
        // both are deleted here. With three cards the count is 4, and three passes leave just the
        // stretch.
        QLayoutItem *item = m_cards->takeAt(0);
        delete item->widget();
        delete item;
    }
    const AppData &appData = m_model.data();
    const std::vector<const Invoice *> documents = ClientHistory::documents(appData, m_clientID);
    // Counting up from 0 keeps the cards in the order of the summaries and ahead of the stretch.
    int position = 0;
    for (const ClientHistory::CurrencySummary &summary : ClientHistory::summaries(documents, appData.payments)) {
        auto *card = new Card(0.05, 10, this);
        card->setObjectName(QStringLiteral("CurrencyCard"));
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(16, 16, 16, 16);
        lines->setSpacing(6);
        QLabel *code = textLabel(card, true);
        code->setFont(scaled(font(), 0.85));
        code->setText(rawValue(summary.currency));
        QLabel *invoiced = textLabel(card);
        invoiced->setFont(scaled(font(), 1.3));
        // The amounts read the same in either interface language.
        invoiced->setText(Money::format(summary.invoiced, summary.currency, Language::en));
        QLabel *outstanding = textLabel(card);
        outstanding->setFont(scaled(font(), 0.85));
        outstanding->setText(m_model.text(QStringLiteral("Outstanding")) + QStringLiteral(": ")
                             + Money::format(summary.outstanding, summary.currency, Language::en));
        lines->addWidget(code);
        lines->addWidget(invoiced);
        lines->addWidget(outstanding);
        m_cards->insertWidget(position++, card);
    }
    refreshHistory();
}

void ClientDetailView::refreshHistory()
{
    const AppData &appData = m_model.data();
    // One moment serves both the filter and the status shown in the rows, so a row cannot pass the
    // filter under one status and display another because time moved on between the two.
    const Timestamp at = Clock::now();
    // The pickers pass their keys, not the displayed words, so filtering works alike in either
    // interface language.
    const std::vector<const Invoice *> listed = ClientHistory::history(
        ClientHistory::documents(appData, m_clientID), appData.payments, m_search->text(),
        m_status->currentData().toString(), m_sort->currentData().toString(), at);
    std::vector<DocumentRow> rows;
    rows.reserve(listed.size());
    for (const Invoice *invoice : listed)
        rows.push_back(DocumentRow::from(*invoice, Money::status(*invoice, appData.payments, at)));
    m_rows->setRows(std::move(rows));
}

// Reads the texts back from the live widgets, finding cards by the object name refresh gives them.
// Labels come in creation order: currency code, invoiced amount, outstanding amount.
QList<QStringList> ClientDetailView::cardTexts() const
{
    QList<QStringList> cards;
    for (const Card *card : findChildren<Card *>(QStringLiteral("CurrencyCard"))) {
        QStringList texts;
        for (const QLabel *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        cards.append(texts);
    }
    return cards;
}

// A draft replaces this sheet with the editor, while other documents open their detail from this
// window and leave the sheet in place. An id that is no longer stored does nothing.
void ClientDetailView::openDocument(const QUuid &id)
{
    const std::vector<Invoice> &invoices = m_model.data().invoices;
    const auto found = std::find_if(invoices.begin(), invoices.end(), [&](const Invoice &i) { return i.id == id; });
    if (found == invoices.end())
        return;
    if (found->state == DocumentState::draft) {
        // Copied because found points into the model's invoice list, which may change once the
        // sheet closes and the editor takes over.
        const Invoice draft = *found;
        emit dismissRequested();
        m_model.setEditor(draft);
    } else {
        presentDocumentDetail(window(), m_model, id);
    }
}

// The sheet is not deleted here: WA_DeleteOnClose makes it delete itself when closed. The view has
// no parent of its own when created and is handed to the sheet.
void presentClientDetail(QWidget *window, AppModel &model, const QUuid &clientID)
{
    auto *view = new ClientDetailView(model, clientID);
    auto *sheet = new Sheet(view, true, window);
    sheet->setObjectName(QStringLiteral("ClientDetailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setPreferredSize(ClientDetailView::sheetSize, QSize(760, 520));
    QObject::connect(view, &ClientDetailView::dismissRequested, sheet, &Sheet::dismiss);
    sheet->open();
}

} // namespace tavix
