#pragma once

#include "Enums.h"

namespace tavix::QtTranslations {

// Qt's own texts (file and print dialogs, standard buttons, the context menu
// of text fields) follow the interface language. Debian ships them in the
// qt6-translations-l10n package; the program supplies the Polish texts of its
// dialogs that package lacks (the print dialog's page range, the printer
// properties' "Advanced" tab) and, asked first, says "folder" and "Zapisz"
// where that package says "katalog" and "Zachowaj". Where a language's table
// is missing, Qt's English texts stay.
void follow(Language language);

} // namespace tavix::QtTranslations
