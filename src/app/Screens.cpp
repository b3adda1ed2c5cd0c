#include "Screens.h"

#include "AppModel.h"
#include "EmptyState.h"
#include "backups/BackupsView.h"
#include "dashboard/DashboardView.h"
#include "help/HelpView.h"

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
    {"Invoices", "doc.text",
     "Your invoices and credit notes, with filters, payments and PDF actions. This screen is not part of this build yet."},
    {"Pro formas", "doc.text.magnifyingglass",
     "Your pro forma invoices and the invoices created from them. This screen is not part of this build yet."},
    {"Clients", "person.2",
     "Your clients with their billing details and invoice history. This screen is not part of this build yet."},
    {"Services", "square.stack.3d.up",
     "Your catalogue of services with their prices and client-specific prices. This screen is not part of this build yet."},
    {"Settings", "slider.horizontal.3",
     "Business details, payment details, branding and general settings. This screen is not part of this build yet."},
};

} // namespace

QWidget *section(AppModel &model, const QString &title)
{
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
    return new EmptyState(model, QStringLiteral("magnifyingglass"), QStringLiteral("Search results"),
                          QStringLiteral("Clients, invoices and services that match the search. This screen is not "
                                         "part of this build yet."));
}

QWidget *editor(AppModel &model, const Invoice &)
{
    return new EmptyState(model, QStringLiteral("doc.text"), QStringLiteral("Invoice editor"),
                          QStringLiteral("The draft is saved. Editing it is not part of this build yet."),
                          QStringLiteral("Close"), [&model] { model.setEditor(std::nullopt); });
}

QWidget *setup(AppModel &model)
{
    return new EmptyState(model, QStringLiteral("sparkles"), QStringLiteral("First-run setup"),
                          QStringLiteral("Business details, tax registration and a bank account are entered here. "
                                         "This screen is not part of this build yet."));
}

} // namespace tavix::Screens
