#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;

namespace tavix {

// Calls `choose` when a row of the view is chosen: clicked once, as a row is
// tapped, or, from the keyboard, the current row on Return or Enter. Unlike
// QAbstractItemView::activated this does not depend on the style's idea of
// single or double clicks, so a row never opens twice.
void whenRowChosen(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose);

} // namespace tavix
