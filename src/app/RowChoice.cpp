#include "RowChoice.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>

namespace tavix {

namespace {

class ReturnKeyFilter : public QObject
{
public:
    ReturnKeyFilter(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose)
        : QObject(view), m_view(view), m_choose(std::move(choose))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
                m_choose(m_view->currentIndex());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    std::function<void(const QModelIndex &)> m_choose;
};

} // namespace

void whenRowChosen(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose)
{
    view->installEventFilter(new ReturnKeyFilter(view, choose));
    QObject::connect(view, &QAbstractItemView::clicked, view, [choose](const QModelIndex &index) {
        if (index.isValid())
            choose(index);
    });
    // A screen reader's or switch access's action on a row selects it and
    // leaves the current row where it is, where a click or a key moves the
    // current row along (by the time the event loop turns again): such a
    // row is chosen as Return would choose it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [view, choose](const QItemSelection &selected) {
                         const QModelIndexList indexes = selected.indexes();
                         if (indexes.size() != 1)
                             return;
                         const QPersistentModelIndex row(indexes.first());
                         QTimer::singleShot(0, view, [view, row, choose] {
                             if (row.isValid() && view->selectionModel()->isSelected(row)
                                 && view->currentIndex() != row)
                                 choose(row);
                         });
                     });
}

void setUpRowList(QListView *list)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setAutoFillBackground(false);
    list->viewport()->setAutoFillBackground(false);
    list->setMouseTracking(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace tavix
