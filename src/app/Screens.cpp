#include "Screens.h"

#include "model/AppModel.h"
#include "backups/BackupsView.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientsScreen.h"
#include "dashboard/DashboardView.h"
#include "documents/InvoicesView.h"
#include "editor/InvoiceEditor.h"
#include "help/HelpView.h"
#include "search/GlobalSearchView.h"
#include "services/ServicesScreen.h"
#include "settings/BusinessSettingsView.h"
#include "settings/SetupView.h"

namespace tavix::Screens {

QWidget *section(AppModel &model, const QString &title)
{
    if (title == QLatin1String("Invoices") || title == QLatin1String("Pro formas"))
        return new InvoicesView(model);
    if (title == QLatin1String("Clients")) {
        auto *screen = new ClientsScreen(model);
        QObject::connect(screen, &ClientsScreen::openClient, screen,
                         [screen, &model](const QUuid &id) { presentClientDetail(screen->window(), model, id); });
        return screen;
    }
    if (title == QLatin1String("Services"))
        return new ServicesScreen(model);
    if (title == QLatin1String("Reports"))
        return new DashboardView(model, true);
    if (title == QLatin1String("Backups"))
        return new BackupsView(model);
    if (title == QLatin1String("Help"))
        return new HelpView(model);
    if (title == QLatin1String("Settings"))
        return new BusinessSettingsView(model);
    // "Dashboard" and any title without a screen of its own.
    return new DashboardView(model, false);
}

QWidget *searchResults(AppModel &model)
{
    return new GlobalSearchView(model);
}

QWidget *editor(AppModel &model, const Invoice &draft)
{
    auto *editor = new InvoiceEditor(model, draft);
    QObject::connect(editor, &InvoiceEditor::closeRequested, &model, [&model] { model.setEditor(std::nullopt); });
    return editor;
}

QWidget *setup(AppModel &model)
{
    return new SetupView(model);
}

} // namespace tavix::Screens
