#include "Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include <array>
#include <utility>

namespace tavix::Icons {

namespace {

// The folder the icons are read from: the dark variant, for the dark window.
const QString themeFolder = QStringLiteral("/usr/share/icons/breeze-dark");

// Every symbol name the screens use, with the Breeze icon drawn for it.
constexpr std::array<std::pair<const char *, const char *>, 36> table{{
    {"square.grid.2x2", "view-grid"},
    {"doc.text", "view-list-text"},
    {"doc.text.magnifyingglass", "document-preview"},
    {"person.2", "system-users"},
    {"square.stack.3d.up", "view-catalog"},
    {"chart.bar.xaxis", "office-chart-bar"},
    {"externaldrive", "drive-harddisk"},
    {"slider.horizontal.3", "configure"},
    {"questionmark.circle", "help-contents"},
    {"plus", "list-add"},
    {"doc.badge.plus", "document-new"},
    {"magnifyingglass", "edit-find"},
    {"checkmark.circle.fill", "dialog-ok-apply"},
    {"checkmark.circle", "dialog-ok"},
    {"minus.circle", "list-remove"},
    {"checkmark.seal", "approved"}, // an outline seal, so it can take the colour of a label
    {"checkmark.shield", "security-high"},
    {"trash", "edit-delete"},
    {"sparkles", "tools-wizard"},
    {"person.badge.plus", "list-add-user"},
    {"person", "user-identity"},
    {"globe", "globe"},
    {"doc.richtext", "viewpdf"},
    {"doc.text.image", "insert-image"},
    {"doc.badge.clock", "document-open-recent"},
    {"building.2", "view-bank"},
    {"arrow.uturn.backward", "edit-undo"},
    {"square.and.arrow.up", "document-share"},
    {"plus.square", "list-add"},
    {"externaldrive.badge.checkmark", "backup"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"chevron.right", "go-next"},
    {"chart.xyaxis.line", "office-chart-line"},
    {"arrow.up.right", "go-next"},
    {"envelope", "mail-message-new"},
    {"folder", "folder-open"},
}};

// Sub-folders of the theme in the order they are searched; every size found
// is added so the icon stays sharp at any size it is drawn.
constexpr std::array<const char *, 8> contexts{
    "actions", "places", "status", "devices", "mimetypes", "emblems", "apps", "categories"};
constexpr std::array<int, 6> sizes{16, 22, 24, 32, 48, 64};

QIcon load(const QString &breeze)
{
    QIcon icon;
    const QDir root(themeFolder);
    for (const char *context : contexts) {
        for (const int size : sizes) {
            const QString path = root.filePath(
                QStringLiteral("%1/%2/%3.svg").arg(QLatin1String(context)).arg(size).arg(breeze));
            if (QFileInfo::exists(path))
                icon.addFile(path, QSize(size, size));
        }
        if (!icon.isNull())
            break;
    }
    return icon;
}

} // namespace

QString breezeName(const QString &symbol)
{
    for (const auto &[name, breeze] : table)
        if (symbol == QLatin1String(name))
            return QString::fromLatin1(breeze);
    return {};
}

QIcon symbol(const QString &name)
{
    static QHash<QString, QIcon> cache; // main thread only, like every widget
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    const QString breeze = breezeName(name);
    const QIcon icon = breeze.isEmpty() ? QIcon() : load(breeze);
    cache.insert(name, icon);
    return icon;
}

QIcon symbol(const QString &name, const QColor &colour)
{
    const QIcon plain = symbol(name);
    if (plain.isNull())
        return plain;
    QIcon tinted;
    for (const int size : sizes) {
        QPixmap pixmap = plain.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

} // namespace tavix::Icons
