/*
 * Turns a section, a search or a draft into a new widget, built without a parent here, so the
 * caller has to take it over. Each widget works on the caller's model by reference, which must
 * outlive it.
 */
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

QWidget *section(AppModel &model, Section section)
{
    switch (section) {
    case Section::invoices:
    case Section::proformas:
        // One view serves both sections and gets only the model, so which of the two is selected
        // is not passed on here.
        return new InvoicesView(model);
    case Section::clients: {
        auto *screen = new ClientsScreen(model);
        // The window is looked up when the signal fires: the screen is not yet placed in one at
        // this point.
        QObject::connect(screen, &ClientsScreen::openClient, screen,
                         [screen, &model](const QUuid &id) { presentClientDetail(screen->window(), model, id); });
        return screen;
    }
    case Section::services:
        return new ServicesScreen(model);
    case Section::reports:
        return new DashboardView(model, true);
    case Section::backups:
        return new BackupsView(model);
    case Section::help:
        return new HelpView(model);
    case Section::settings:
        return new BusinessSettingsView(model);
    case Section::dashboard:
        // Leaves the switch for the return below, which also catches a value that matches no case.
        break;
    }
    return new DashboardView(model, false);
}

QWidget *searchResults(AppModel &model)
{
    return new GlobalSearchView(model);
}

QWidget *editor(AppModel &model, const Invoice &draft)
{
    auto *editor = new InvoiceEditor(model, draft);
    // The editor's request only clears the draft in the model; nothing here closes or deletes the
    // widget.
    QObject::connect(editor, &InvoiceEditor::closeRequested, &model, [&model] { model.setEditor(std::nullopt); });
    return editor;
}

QWidget *setup(AppModel &model)
{
    return new SetupView(model);
}

} // namespace tavix::Screens
