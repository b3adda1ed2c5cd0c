#include "Screens.h"

#include "AppModel.h"
#include "EmptyState.h"
#include "clients/ClientsScreen.h"
#include "documents/InvoicesView.h"
#include "editor/InvoiceEditor.h"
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
    {"Reports", "chart.bar.xaxis",
     "Figures of a chosen period with charts and a CSV export. This screen is not part of this build yet."},
    {"Backups", "externaldrive",
     "Full backups, restore and the automatic backup schedule. This screen is not part of this build yet."},
    {"Settings", "slider.horizontal.3",
     "Business details, payment details, branding and general settings. This screen is not part of this build yet."},
    {"Help", "questionmark.circle",
     "Help topics on invoices, clients, backups and KSeF. This screen is not part of this build yet."},
};

QWidget *dashboard(AppModel &model)
{
    return new EmptyState(model, QStringLiteral("square.grid.2x2"), QStringLiteral("Dashboard"),
                          QStringLiteral("Period figures, monthly charts and rankings. This screen is not part of this "
                                         "build yet."));
}

} // namespace

QWidget *section(AppModel &model, const QString &title)
{
    if (title == QLatin1String("Invoices") || title == QLatin1String("Pro formas"))
        return new InvoicesView(model);
    if (title == QLatin1String("Clients"))
        return new ClientsScreen(model);
    if (title == QLatin1String("Services"))
        return new ServicesScreen(model);
    for (const Placeholder &entry : placeholders)
        if (title == QLatin1String(entry.section))
            return new EmptyState(model, QString::fromLatin1(entry.symbol), title, QString::fromLatin1(entry.detail));
    return dashboard(model);
}

QWidget *searchResults(AppModel &model)
{
    return new EmptyState(model, QStringLiteral("magnifyingglass"), QStringLiteral("Search results"),
                          QStringLiteral("Clients, invoices and services that match the search. This screen is not "
                                         "part of this build yet."));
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
