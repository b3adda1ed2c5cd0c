#pragma once

#include <functional>

class QListView;
class QModelIndex;

namespace tavix {

// What a screen reader or switch access sees of a list of rows that open:
// the list and one item per row, read by the row's accessible text. Each
// row's first action, "Press" (what AT-SPI's DoAction(0) and a switch's
// "activate" invoke), opens it as Return does; "Toggle" only selects it, as
// Space does. Qt's own items of a list offer "Toggle" alone, so assistive
// technology could select a row but never open it.
namespace RowListAccessible {

// Gives `list` this interface; a row's "Press" calls `open` with the row,
// as Return would. whenRowChosen installs it with chooseRow. An interface
// Qt made for the list before is dropped.
void install(QListView *list, std::function<bool(const QModelIndex &)> open);

} // namespace RowListAccessible

} // namespace tavix
