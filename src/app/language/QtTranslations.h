#pragma once

#include "Enums.h"

namespace tavix::QtTranslations {

// Qt's own texts (file and print dialogs, standard buttons, the context menu
// of text fields) follow the interface language. Debian ships them in the
// qt6-translations-l10n package; where a language's table is missing, Qt's
// English texts stay.
void follow(Language language);

} // namespace tavix::QtTranslations
