#pragma once

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavix {

// Pieces the dashboard, backups and help screens share.
namespace ScreenParts {

// Fills `screen` with a vertical scroll area holding one column, `padding`
// from every edge and `spacing` between its children; with a maximum width
// the column stays that wide and centred in a wider screen. The area is
// transparent over the window's content background. The caller adds the
// screen's blocks to `column` and names `area` (it takes the keyboard focus
// to scroll).
struct ScrollColumn
{
    QScrollArea *area = nullptr;
    QVBoxLayout *column = nullptr;
};
ScrollColumn scrollColumn(QWidget *screen, int spacing, int padding, int maximumWidth = 0);

// Shows the label in the secondary text colour.
void secondary(QLabel *label);

// A one-pixel line between the rows of a list card, white at 10 %.
QFrame *divider(QWidget *parent);

} // namespace ScreenParts

} // namespace tavix
