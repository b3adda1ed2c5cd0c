#pragma once

#include <QColor>

class QApplication;

namespace tavix {

// The interface colours and the window's always-dark appearance.
namespace Theme {

// 245/82/5 (F55205), also the default accent of the printed invoice.
QColor accent();
// 1/215/223 (01D7DF), the second brand colour.
QColor cyan();

// Behind every section screen.
QColor contentBackground();

// Fusion with a dark palette, whatever the desktop's own setting.
void applyDarkAppearance(QApplication &application);

} // namespace Theme

} // namespace tavix
