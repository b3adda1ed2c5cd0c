#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace tavix {

// The symbols the screens name ("doc.text", "person.2", …) drawn with icons of
// the Breeze theme, read straight from its folder so they show on every
// platform plugin, the offscreen one included.
namespace Icons {


// The Breeze icon name for a symbol name; empty for a name not in the table.
QString breezeName(const QString &symbol);

// The icon of a symbol; a null icon for an unknown symbol or a missing file.
QIcon symbol(const QString &name);

// The same symbol drawn in one colour (the black glyph on an accent button).
QIcon symbol(const QString &name, const QColor &colour);

} // namespace Icons

} // namespace tavix
