#pragma once

#include "Invoice.h"
#include "model/Section.h"

#include <QString>

class QWidget;

namespace tavix {

class AppModel;

// Where the main window gets the screens it shows. Each call builds a new
// screen; the window discards it when the user leaves it.
namespace Screens {

// The screen of a sidebar section.
QWidget *section(AppModel &model, Section section);

// The global search results, shown while the search text is not blank.
QWidget *searchResults(AppModel &model);

// The content of the editor sheet for a draft.
QWidget *editor(AppModel &model, const Invoice &draft);

// The content of the first-run setup sheet.
QWidget *setup(AppModel &model);

} // namespace Screens

} // namespace tavix
