#pragma once

#include <QColor>
#include <QFont>

class QApplication;

namespace tavix {

// The interface colours and type, and the window's always-dark appearance.
namespace Theme {

// 245/82/5 (F55205), also the default accent of the printed invoice.
QColor accent();
// 1/215/223 (01D7DF), the second brand colour.
QColor cyan();

// Behind every section screen.
QColor contentBackground();

// The fill of a button whose action destroys or replaces data; a white label
// on it keeps a contrast above 4.5:1.
QColor destructive();

// A warning in a form (a duplicate, a record removed meanwhile): orange.
QColor warning();

// The edge of a field, a picker and an unticked check box: at least 3:1
// against every background the screens put them on.
QColor controlEdge();

// The ring around the control that has the keyboard focus: the cyan, which
// stands out from the dark panels, the grey buttons and the orange ones.
QColor focusRing();

// The application font at a pixel size and weight ("title-2" is 20 pixels,
// a headline 14 semibold, a caption 12).
QFont font(int pixels, QFont::Weight weight = QFont::Normal);

namespace Size {
inline constexpr int title2 = 20;
inline constexpr int title3 = 17;
inline constexpr int headline = 14;
inline constexpr int caption = 12;
inline constexpr int caption2 = 11;
} // namespace Size

// Fusion with a dark palette, whatever the desktop's own setting, and
// visible edges on fields and check boxes (ControlStyle).
void applyDarkAppearance(QApplication &application);

} // namespace Theme

} // namespace tavix
