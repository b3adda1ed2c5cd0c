#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QListView;

namespace tavix {

// Calls `choose` when a row of the view is chosen: clicked once, as a row is
// tapped, or, from the keyboard, the current row on Return or Enter. Unlike
// QAbstractItemView::activated this does not depend on the style's idea of
// single or double clicks, so a row never opens twice.
void whenRowChosen(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose);

// What every list of rows drawn by a delegate shares: no frame, the screen's
// background showing through, the mouse tracked for the rows' hover state,
// and scrolling by pixel rather than by row.
void setUpRowList(QListView *list);

} // namespace tavix
