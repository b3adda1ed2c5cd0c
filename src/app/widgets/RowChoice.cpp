#include "RowChoice.h"

#include "access/InputGuard.h"
#include "access/RowListAccessible.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

namespace tavix {

namespace {

// Chooses the current row on Return, and remembers where and when the last
// click on the rows ended.
class ReturnKeyFilter : public QObject
{
public:
    ReturnKeyFilter(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose)
        : QObject(view), m_view(view), m_choose(std::move(choose))
    {
        setObjectName(QString::fromLatin1(objectNameText));
    }

    static constexpr const char *objectNameText = "RowChooser";

    void choose(const QModelIndex &index) { m_choose(index); }

    QPointF releasedAt;
    quint64 releaseTime = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: while the view is being destroyed it still filters
        // events, and it is no scroll area any more to ask for its viewport.
        if (event->type() == QEvent::MouseButtonRelease && watched == m_view->viewport()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            releasedAt = mouse->globalPosition();
            releaseTime = mouse->timestamp();
        }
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
    auto *filter = new ReturnKeyFilter(view, choose);
    view->installEventFilter(filter);
    view->viewport()->installEventFilter(filter);
    QObject::connect(view, &QAbstractItemView::clicked, view, [choose, filter](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // What the row opens may now lie under the pointer: the second click
        // of a double-click must not land in it.
        if (filter->releaseTime != 0)
            InputGuard::swallowRestOfClick(filter->releasedAt, filter->releaseTime);
        choose(index);
    });
    if (auto *list = qobject_cast<QListView *>(view))
        RowListAccessible::install(list, [list](const QModelIndex &index) { return chooseRow(list, index); });
}

bool chooseRow(QAbstractItemView *view, const QModelIndex &index)
{
    auto *chooser = view->findChild<QObject *>(QString::fromLatin1(ReturnKeyFilter::objectNameText),
                                               Qt::FindDirectChildrenOnly);
    if (!chooser || !index.isValid())
        return false;
    static_cast<ReturnKeyFilter *>(chooser)->choose(index);
    return true;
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
