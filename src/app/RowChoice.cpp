/*
 * Two routes lead to one choice, and each holds its own copy of the callback: an event filter for
 * the keys and a signal connection for the mouse. The filter is a child of the view and the
 * connection has the view as its context, so both end with it and callers release nothing.
 * Whatever the callback captures must stay valid as long as the view does.
 */
#include "RowChoice.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>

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
                // Consumed here, so the view does not handle the key as well. With no valid
                // current index the key goes on to the view.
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
}

void setUpRowList(QListView *list)
{
    list->setFrameShape(QFrame::NoFrame);
    list->setAutoFillBackground(false);
    // The viewport is a widget of its own, so it needs the setting too.
    list->viewport()->setAutoFillBackground(false);
    list->setMouseTracking(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace tavix
