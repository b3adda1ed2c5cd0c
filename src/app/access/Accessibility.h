#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tavix {

// What screen readers are told beyond a control's own text.
namespace Accessibility {

// Names a control that shows no label of its own. Besides the accessible
// name, a hidden label names it through the "labelled by" relation: on
// Linux a combo box reports its current value as its name, and screen
// readers find what it is for only through that relation. Call it again to
// change the name; the label follows the control when it changes parent.
void label(QWidget *control, const QString &name);

// The parts of a list row as a screen reader reads them, one after the
// other; parts that are empty or blank are left out rather than read as a
// pause ("Acme, , PLN").
QString rowText(const QStringList &parts);

// Names the clear button of a field whose clear button is enabled.
void nameClearButton(QLineEdit *field, const QString &name);

// Has screen readers read out at once what a status line now shows,
// wherever the focus is in its window (a label's text changing alone is
// read only when the user moves onto it). Qt 6.4's AT-SPI bridge drops
// alert events and knows no live regions or announcements; what it passes
// on, and screen readers present for an ancestor of the focus, is a change
// of accessible description: the text becomes the window's description.
// The same text again is not read twice.
void announce(QLabel *status);

} // namespace Accessibility

} // namespace tavix
