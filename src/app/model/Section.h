#pragma once

#include <array>

namespace tavix {

// The sections of the window's sidebar, each with a screen of its own.
enum class Section { dashboard, invoices, proformas, clients, services, reports, backups, settings, help };

// Every section, in the sidebar's order.
inline constexpr std::array<Section, 9> allSections{Section::dashboard, Section::invoices, Section::proformas,
                                                     Section::clients,   Section::services, Section::reports,
                                                     Section::backups,   Section::settings, Section::help};

// A section's title in English: the key its shown title is looked up by in
// the interface-text tables.
constexpr const char *sectionTitle(Section section)
{
    switch (section) {
    case Section::dashboard:
        return "Dashboard";
    case Section::invoices:
        return "Invoices";
    case Section::proformas:
        return "Pro formas";
    case Section::clients:
        return "Clients";
    case Section::services:
        return "Services";
    case Section::reports:
        return "Reports";
    case Section::backups:
        return "Backups";
    case Section::settings:
        return "Settings";
    case Section::help:
        return "Help";
    }
    return "Dashboard";
}

} // namespace tavix
