#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavix::QtTranslations {

void follow(Language language)
{
    static std::unique_ptr<QTranslator> installed;
    static Language current = Language::en;
    if (installed && current == language)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    current = language;
    if (language != Language::pl)
        return;
    auto translator = std::make_unique<QTranslator>();
    // "qt_pl" gathers the tables of every Qt module the program uses.
    if (translator->load(QStringLiteral("qt_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

} // namespace tavix::QtTranslations
