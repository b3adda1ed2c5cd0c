#include "clients/ClientsScreen.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "CSV.h"
#include "desktop/Desktop.h"
#include "EditedRecord.h"
#include "widgets/EmptyState.h"
#include "desktop/FileExport.h"
#include "access/Focus.h"
#include "widgets/RowChoice.h"
#include "style/Icons.h"
#include "Store.h"
#include "TavError.h"
#include "style/Theme.h"
#include "clients/ClientForm.h"
#include "clients/ClientListModel.h"
#include "widgets/Sheet.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace tavix {

namespace {

// The whole file as text. Bytes that are not UTF-8 refuse the file: a lenient
// decoding would store replacement characters in the clients' names.
QString readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TavError::storage(QStringLiteral("The file could not be read."));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TavError::storage(QStringLiteral("The file could not be read."));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw TavError::invalid(QStringLiteral("The file is not UTF-8 text. Save it as UTF-8 and import it again."));
    return text;
}

const ChangeKey importKey{ChangeAction::importClients};

// "Archive" or "Unarchive" on the client's row.
ChangeKey archiveKey(const Client &client)
{
    return ChangeKey{client.archived ? ChangeAction::unarchive : ChangeAction::archive, client.id};
}

} // namespace

ClientsScreen::ClientsScreen(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ClientsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(8);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("clientCount"));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_count);
    header->addSpacing(8);
    m_showArchived = new QCheckBox;
    m_showArchived->setObjectName(QStringLiteral("showArchived"));
    header->addWidget(m_showArchived);
    header->addStretch(1);
    m_import = new QPushButton;
    m_import->setObjectName(QStringLiteral("importCSV"));
    header->addWidget(m_import);
    m_export = new QPushButton;
    m_export->setObjectName(QStringLiteral("exportCSV"));
    header->addWidget(m_export);
    m_new = new QPushButton;
    m_new->setObjectName(QStringLiteral("newClient"));
    Buttons::prominent(m_new, QStringLiteral("plus"));
    header->addWidget(m_new);
    layout->addLayout(header);

    m_listModel = new ClientListModel(m_model, this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("clientList"));
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new ClientRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    setUpRowList(m_list);
    // The menu opens for the row under the mouse, or from the keyboard (the
    // Menu key, Shift+F10) for the current row.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    whenRowChosen(m_list, [this](const QModelIndex &index) {
        if (const Client *client = m_listModel->client(index.row()))
            emit openClient(client->id);
    });

    m_empty = new EmptyState(QStringLiteral("person.2"), QStringLiteral("Good work starts with people"),
                             QStringLiteral("Save your client details once and use them on every invoice."),
                             QStringLiteral("New client"), [this] { newClient(); });
    m_body = new QStackedWidget;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    connect(m_showArchived, &QCheckBox::toggled, this, &ClientsScreen::refresh);
    connect(m_import, &QPushButton::clicked, this, &ClientsScreen::importCSV);
    connect(m_export, &QPushButton::clicked, this, &ClientsScreen::exportCSV);
    connect(m_new, &QPushButton::clicked, this, &ClientsScreen::newClient);
    connect(&m_model, &AppModel::dataChanged, this, &ClientsScreen::refresh);
    connect(&m_model, &AppModel::searchChanged, this, &ClientsScreen::refresh);
    connect(&m_model, &AppModel::languageChanged, this, &ClientsScreen::retranslate);
    const auto followImport = [this] { Focus::setEnabled(m_import, !m_model.changeRunning(importKey)); };
    connect(&m_model, &AppModel::changesRunningChanged, this, followImport);
    followImport();

    retranslate();
    refresh();
}

std::vector<Client> ClientsScreen::listedClients() const
{
    return m_listModel->clients();
}

void ClientsScreen::refresh()
{
    // Keep the row with the keyboard focus where it was, when it is still listed.
    const Client *current = m_listModel->client(m_list->currentIndex().row());
    const QUuid currentID = current ? current->id : QUuid();
    m_listModel->refresh(m_showArchived->isChecked());
    const int count = m_listModel->rowCount();
    m_body->setCurrentWidget(count == 0 ? static_cast<QWidget *>(m_empty) : m_list);
    if (!currentID.isNull())
        for (int row = 0; row < count; ++row)
            if (m_listModel->client(row)->id == currentID) {
                m_list->setCurrentIndex(m_listModel->index(row));
                break;
            }
    m_count->setText(QString::number(count) + u' ' + m_model.text(QStringLiteral("clients")));
}

void ClientsScreen::retranslate()
{
    m_showArchived->setText(m_model.text(QStringLiteral("Show archived")));
    m_import->setText(m_model.text(QStringLiteral("Import clients CSV")));
    m_export->setText(m_model.text(QStringLiteral("Export CSV")));
    m_new->setText(m_model.text(QStringLiteral("New client")));
    m_list->setAccessibleName(m_model.text(QStringLiteral("Clients")));
    m_empty->setLanguage(m_model.language());
    m_count->setText(QString::number(m_listModel->rowCount()) + u' ' + m_model.text(QStringLiteral("clients")));
}

QMenu *ClientsScreen::rowMenu(const Client &client)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("clientMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = client.id;
    // Each entry finds the client again when chosen: the data may have been
    // reloaded while the menu was open.
    auto find = [this, id]() -> std::optional<Client> {
        for (const Client &c : m_model.data().clients)
            if (c.id == id)
                return c;
        return std::nullopt;
    };
    menu->addAction(m_model.text(QStringLiteral("Edit")), this, [this, find] {
        if (const auto c = find())
            editClient(*c);
    });
    menu->addAction(m_model.text(QStringLiteral("New Invoice")), this, [this, find] {
        if (const auto c = find())
            m_model.newInvoice(*c, false);
    });
    menu->addAction(m_model.text(client.archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive")), this,
                    [this, find] {
                        if (const auto c = find())
                            toggleArchived(*c);
                    });
    return menu;
}

bool ClientsScreen::eventFilter(QObject *watched, QEvent *event)
{
    const bool onList = watched == m_list || watched == m_list->viewport();
    if (onList && event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (menuEvent->reason() == QContextMenuEvent::Mouse && watched == m_list->viewport())
            showRowMenu(m_list->indexAt(menuEvent->pos()));
        else
            showRowMenu(m_list->currentIndex());
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            showRowMenu(m_list->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClientsScreen::showRowMenu(const QModelIndex &index)
{
    const Client *client = m_listModel->client(index.row());
    if (!index.isValid() || !client)
        return;
    m_list->setCurrentIndex(index);
    QMenu *menu = rowMenu(*client);
    menu->popup(m_list->viewport()->mapToGlobal(m_list->visualRect(index).center()));
    m_openMenu = menu;
}

void ClientsScreen::newClient()
{
    editClient(m_model.newClientTemplate());
}

void ClientsScreen::editClient(const Client &client)
{
    // Saved, the client's row takes the keyboard focus: the button that
    // opened the form may be gone with the empty list it stood on.
    const QPointer<ClientsScreen> screen(this);
    presentClientForm(window(), m_model, client, [screen](const Client &saved) {
        if (screen)
            screen->focusRow(saved.id);
    });
}

void ClientsScreen::focusRow(const QUuid &id)
{
    for (int row = 0; row < m_listModel->rowCount(); ++row)
        if (const Client *listed = m_listModel->client(row); listed && listed->id == id) {
            m_list->setCurrentIndex(m_listModel->index(row));
            Focus::giveTo(m_list);
            // The form's sheet, closing next, would give the keyboard back
            // to the button that opened it.
            if (auto *sheet = qobject_cast<Sheet *>(Sheet::topmost(window())))
                sheet->returnFocusTo(m_list);
            return;
        }
}

void ClientsScreen::importCSV()
{
    const std::optional<QString> path = desktop().chooseOpenFile(
        m_model.text(QStringLiteral("Import clients CSV")), {QStringLiteral("*.csv *.CSV *.txt *.TXT")}, QString());
    if (!path)
        return;
    // Reading and checking the file belong to the change, off the main thread.
    m_model.runChange(
        importKey, this,
        [file = *path](Store &store) {
            const std::vector<Client> clients = CSV::importClients(readUtf8File(file));
            store.importClients(clients);
        },
        {}, QStringLiteral("Clients imported"));
}

void ClientsScreen::exportCSV()
{
    FileExport::exportText(m_model, CSV::clients(listedClients()), QStringLiteral("Tavix-Clients.csv"));
}

void ClientsScreen::toggleArchived(const Client &client)
{
    // The flag is the only edit: it goes onto the client as stored when the
    // change runs, so a change of that client queued before it (a restore, a
    // form's save) keeps everything else.
    EditedRecord<Client> edited(client);
    Records::edit(edited, &Client::archived, !client.archived);
    // A key of its own, not the form's: chosen while a save of the client is
    // still on its way, it runs after that save instead of being refused.
    const ChangeKey key = archiveKey(client);
    if (m_model.changeRunning(key))
        return; // the same change is on its way: chosen again, it has nothing more to do
    m_model.runChange(key, this, [edited](Store &store) {
        const std::vector<Client> clients = store.load().clients;
        const Client *stored = Records::find(clients, edited.record.id);
        if (!stored)
            throw TavError::invalid(QStringLiteral("This client is no longer stored, so nothing was changed."));
        store.saveClient(Records::rebased(*stored, edited));
    });
}

} // namespace tavix
