#include "Screens.h"

#include "AppModel.h"
#include "EmptyState.h"
#include "backups/BackupsView.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientsScreen.h"
#include "dashboard/DashboardView.h"
#include "documents/InvoicesView.h"
#include "editor/InvoiceEditor.h"
#include "help/HelpView.h"
#include "search/GlobalSearchView.h"
#include "services/ServicesScreen.h"

namespace tavix::Screens {

namespace {

struct Placeholder
{
    const char *section;
    const char *symbol;
    const char *detail;
};

// What each section holds, said plainly until its screen is part of the build.
constexpr Placeholder placeholders[] = {
    {"Settings", "slider.horizontal.3",
     "Business details, payment details, branding and general settings. This screen is not part of this build yet."},
};

} // namespace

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
    for (const Placeholder &entry : placeholders)
        if (title == QLatin1String(entry.section))
            return new EmptyState(model, QString::fromLatin1(entry.symbol), title, QString::fromLatin1(entry.detail));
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
    return new EmptyState(model, QStringLiteral("sparkles"), QStringLiteral("First-run setup"),
                          QStringLiteral("Business details, tax registration and a bank account are entered here. "
                                         "This screen is not part of this build yet."));
}

} // namespace tavix::Screens
