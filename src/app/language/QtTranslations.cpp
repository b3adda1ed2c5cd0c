#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <utility>
#include <vector>

namespace tavix::QtTranslations {

namespace {

// Installs the table when it loads; none when it is missing.
std::unique_ptr<QTranslator> installed(const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator.get()))
        return translator;
    return nullptr;
}

} // namespace

void follow(Language language)
{
    static std::vector<std::unique_ptr<QTranslator>> tables;
    static Language current = Language::en;
    if (!tables.empty() && current == language)
        return;
    for (const auto &table : tables)
        QCoreApplication::removeTranslator(table.get());
    tables.clear();
    current = language;
    if (language != Language::pl)
        return;
    // "qt_pl" gathers the tables of every Qt module the program uses. The
    // program's own table, installed after it and so asked first, holds the
    // texts that one lacks and those where it says other words than the
    // program.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("qt_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QStringLiteral("qt_additions_pl"), QStringLiteral(":/i18n")},
    };
    for (const auto &[name, folder] : names)
        if (auto table = installed(name, folder))
            tables.push_back(std::move(table));
}

} // namespace tavix::QtTranslations
