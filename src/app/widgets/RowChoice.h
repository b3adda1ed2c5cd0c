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
// A list view's rows also open by their accessibility action (see
// RowListAccessible).
void whenRowChosen(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose);

// Chooses `index` of a view set up by whenRowChosen, as Return does; false
// for a view that has nothing to choose with.
bool chooseRow(QAbstractItemView *view, const QModelIndex &index);

// What every list of rows drawn by a delegate shares: no frame, the screen's
// background showing through, the mouse tracked for the rows' hover state,
// and scrolling by pixel rather than by row.
void setUpRowList(QListView *list);

} // namespace tavix
