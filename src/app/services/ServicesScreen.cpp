/*
 * Builds a header above a stack that shows either the list of services or an empty-state page, and
 * keeps both in step with the app model. Changes of data, search text and the checkbox lead to
 * refresh(), which reloads the list model and then picks the page from its row count; a language
 * change leads to retranslate(). The list model is the shared state: the view, the row handler and
 * the CSV export all read its rows, so the export holds what is listed.
 */
#include "services/ServicesScreen.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/EmptyState.h"
#include "desktop/FileExport.h"
#include "widgets/RowChoice.h"
#include "style/Icons.h"
#include "services/ServiceForm.h"
#include "services/ServiceListModel.h"
#include "services/ServiceListing.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavix {

ServicesScreen::ServicesScreen(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ServicesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(8);
    m_showArchived = new QCheckBox;
    m_showArchived->setObjectName(QStringLiteral("showArchived"));
    header->addWidget(m_showArchived);
    header->addStretch(1);
    m_export = new QPushButton;
    m_export->setObjectName(QStringLiteral("exportCSV"));
    header->addWidget(m_export);
    m_new = new QPushButton;
    m_new->setObjectName(QStringLiteral("newService"));
    Buttons::prominent(m_new, QStringLiteral("plus"));
    header->addWidget(m_new);
    layout->addLayout(header);

    m_listModel = new ServiceListModel(m_model, this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("serviceList"));
    m_list->setModel(m_listModel);
    // setItemDelegate() does not take ownership, so the list is passed as the parent that deletes
    // the delegate.
    m_list->setItemDelegate(new ServiceRowDelegate(m_list));
    // Lets the view measure one row and reuse its size, so the delegate has to give every row the
    // same height.
    m_list->setUniformItemSizes(true);
    setUpRowList(m_list);
    whenRowChosen(m_list, [this](const QModelIndex &index) {
        // service() can return null for a row, and then nothing opens.
        if (const Service *service = m_listModel->service(index.row()))
            openService(*service);
    });

    m_empty = new EmptyState(QStringLiteral("square.stack.3d.up"), QStringLiteral("Your expertise, ready to invoice"),
                             QStringLiteral("Save services, descriptions and prices to make your next invoice faster."),
                             QStringLiteral("New service"), [this] { newService(); });
    m_body = new QStackedWidget;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    connect(m_showArchived, &QCheckBox::toggled, this, &ServicesScreen::refresh);
    connect(m_export, &QPushButton::clicked, this, &ServicesScreen::exportCSV);
    connect(m_new, &QPushButton::clicked, this, &ServicesScreen::newService);
    connect(&m_model, &AppModel::dataChanged, this, &ServicesScreen::refresh);
    connect(&m_model, &AppModel::searchChanged, this, &ServicesScreen::refresh);
    connect(&m_model, &AppModel::languageChanged, this, &ServicesScreen::retranslate);

    // The buttons and the checkbox were created without text and the stack still needs its page
    // chosen, so both steps run once by hand before any signal arrives.
    retranslate();
    refresh();
}

std::vector<Service> ServicesScreen::listedServices() const
{
    return m_listModel->services();
}

void ServicesScreen::refresh()
{
    m_listModel->refresh(m_showArchived->isChecked());
    // The row count is read after the reload, so the page fits the new rows. The cast gives both
    // branches one type, as pointers to EmptyState and QListView do not convert to each other.
    m_body->setCurrentWidget(m_listModel->rowCount() == 0 ? static_cast<QWidget *>(m_empty) : m_list);
}

void ServicesScreen::retranslate()
{
    m_showArchived->setText(m_model.text(QStringLiteral("Show archived")));
    m_export->setText(m_model.text(QStringLiteral("Export CSV")));
    m_new->setText(m_model.text(QStringLiteral("New service")));
    m_list->setAccessibleName(m_model.text(QStringLiteral("Services")));
    m_empty->setLanguage(m_model.language());
    // Prices follow the interface language.
    m_list->viewport()->update();
}

void ServicesScreen::newService()
{
    // A new service starts in the business's own currency; the other fields keep the defaults of
    // Service.
    Service service;
    service.currency = m_model.data().business.currency;
    openService(service);
}

void ServicesScreen::openService(const Service &service)
{
    presentServiceForm(window(), m_model, service);
}

void ServicesScreen::exportCSV()
{
    std::vector<QStringList> rows;
    for (const Service &service : listedServices())
        rows.push_back(serviceExportRow(service));
    FileExport::exportCSV(m_model, serviceExportHeaders(), rows, QStringLiteral("Tavix-Services.csv"));
}

} // namespace tavix
