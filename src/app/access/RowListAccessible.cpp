/*
 * Gives a list view rows that assistive technology can open as well as select. install() hangs the
 * open function on the list as a child object and registers one factory with Qt; when an interface
 * is needed, the factory makes a ListInterface just for lists that carry that child. ListInterface
 * makes a RowInterface for a row when it is first asked for and keeps its id until the model's
 * rows change. RowInterface reads its text and state from the model and the view, and its actions
 * work on the view's selection or call the open function.
 */
#include "RowListAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>
#include <utility>

namespace tavix {

namespace RowListAccessible {

namespace {

// What opens a row of one list, kept as a child of the list so it lives as
// long as the list and the interface made for it can find it.
class RowOpener : public QObject
{
public:
    RowOpener(QListView *list, std::function<bool(const QModelIndex &)> openRow)
        : QObject(list), open(std::move(openRow))
    {
        // The name is how of() finds this object again, so it has to stay the same as the one
        // searched for there.
        setObjectName(QString::fromLatin1(objectNameText));
    }

    static constexpr const char *objectNameText = "RowOpener";

    static RowOpener *of(const QObject *list)
    {
        // The class has no Q_OBJECT macro, so the search goes by object name and the result is
        // cast without a check. This relies on no other direct child of the list bearing the same
        // name.
        return static_cast<RowOpener *>(
            list->findChild<QObject *>(QString::fromLatin1(objectNameText), Qt::FindDirectChildrenOnly));
    }

    std::function<bool(const QModelIndex &)> open;
};

// One row: read by its accessible text, opened or selected.
class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(QListView *view, const QModelIndex &index, std::function<bool(const QModelIndex &)> open)
        : m_view(view), m_index(index), m_open(std::move(open))
    {
    }

    // False once the view is destroyed or the row has left the model. The other methods check this
    // first, because an interface can still be held after its row is gone.
    bool isValid() const override { return m_view && m_index.isValid(); }
    // A row has no QObject of its own, so Qt cannot find or drop this interface through one;
    // ListInterface tracks it by id instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        if (kind == QAccessible::Name) {
            // Rows without a spoken text fall back to what is painted, so a plain row still has a
            // name.
            const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
        }
        if (kind == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect() is relative to the viewport, while accessibility wants screen coordinates.
        // With the viewport's corner at (300, 100) on the screen, a row at (0, 40) is reported at
        // (300, 140), its size unchanged.
        return m_view->visualRect(m_index).translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (!(m_index.flags() & Qt::ItemIsEnabled))
            state.disabled = true;
        if (choosable()) {
            state.selectable = true;
            state.focusable = true;
        }
        state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        // A row scrolled out of view still exists as a child; it is marked off-screen, not
        // invalid, so it can still be read and pressed.
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            state.invisible = state.offscreen = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Press first: it is the action assistive technology invokes by default.
    QStringList actionNames() const override
    {
        if (!isValid() || !choosable())
            return {};
        return {pressAction(), toggleAction()};
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return")};
        if (name == toggleAction())
            return {QStringLiteral("Space")};
        return {};
    }

    void doAction(const QString &name) override
    {
        // An empty or unknown name, a removed row and a disabled or unselectable row all stop
        // here, since actionNames() lists nothing for such rows. Past this point the view is known
        // to exist.
        if (!actionNames().contains(name))
            return;
        QListView *view = m_view;
        const QModelIndex index = m_index;
        const std::function<bool(const QModelIndex &)> open = m_open;
        if (name == toggleAction()) {
            // As Space does: the selection changes, nothing opens.
            QItemSelectionModel *selection = view->selectionModel();
            if (selection->isSelected(index)) {
                selection->select(index, QItemSelectionModel::Deselect);
            } else if (view->selectionMode() != QAbstractItemView::NoSelection) {
                // select() on the selection model does not apply the view's selection mode, so the
                // old row is cleared by hand; without this, a single-selection list could end with
                // two rows selected.
                if (view->selectionMode() == QAbstractItemView::SingleSelection)
                    view->clearSelection();
                selection->select(index, QItemSelectionModel::Select);
            }
            return;
        }
        // The row becomes the current one, as for Return. Opening it may
        // reload the list, which deletes this interface: only copies are
        // used from here on.
        view->setCurrentIndex(index);
        // Scrolling comes before open(), which may reload the list and leave the index pointing at
        // nothing valid.
        view->scrollTo(index);
        if (open)
            open(index);
    }

    const QListView *view() const { return m_view; }
    int row() const { return m_index.row(); }

private:
    bool choosable() const
    {
        const Qt::ItemFlags flags = m_index.flags();
        return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
    }

    QPointer<QListView> m_view;
    // Persistent, so the model keeps it on the same row when others are inserted or removed above
    // it, and makes it invalid when its row goes.
    QPersistentModelIndex m_index;
    std::function<bool(const QModelIndex &)> m_open;
};

// The list: its rows are its children. The row interfaces are made as
// asked for and forgotten whenever rows come, go or move, so a row's
// interface never stands for another row.
class ListInterface : public QAccessibleWidget
{
public:
    ListInterface(QListView *view, const RowOpener *opener)
        : QAccessibleWidget(view, QAccessible::List), m_opener(opener)
    {
    }
    // The rows are registered with Qt under their own ids and do not go with the list's interface
    // by themselves.
    ~ListInterface() override { forgetRows(); }

    int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface *child(int row) const override
    {
        QAbstractItemModel *model = view()->model();
        if (!model || row < 0 || row >= model->rowCount(view()->rootIndex()))
            return nullptr;
        watch(model);
        // The cache holds ids, not pointers: if Qt has already deleted the interface, the lookup
        // gives null and a new one is made below, replacing the stale id.
        if (const auto known = m_rows.constFind(row); known != m_rows.cend())
            if (QAccessibleInterface *found = QAccessible::accessibleInterface(*known))
                return found;
        // The row gets its own copy of the open function as it stands now. If the opener is gone,
        // it gets an empty one, and Press then just makes the row current.
        auto *made = new RowInterface(view(), model->index(row, view()->modelColumn(), view()->rootIndex()),
                                      m_opener ? m_opener->open : nullptr);
        m_rows.insert(row, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Gives -1 for an interface of another kind, for a row of another list and for a row no
        // longer in its model.
        const auto *row = dynamic_cast<const RowInterface *>(child);
        return row && row->isValid() && row->view() == view() ? row->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }

private:
    QListView *view() const { return static_cast<QListView *>(widget()); }

    // Called before the cache is used, as a view can be given another model at any time. Rows of
    // the old model are dropped first, because the same row number now means another item;
    // replacing the watcher then cuts the old model's connections.
    void watch(QAbstractItemModel *model) const
    {
        if (m_model == model)
            return;
        forgetRows();
        m_model = model;
        m_watcher = std::make_unique<QObject>();
        const auto forget = [this] { forgetRows(); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, m_watcher.get(), forget);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, m_watcher.get(), forget);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, m_watcher.get(), forget);
        QObject::connect(model, &QAbstractItemModel::modelReset, m_watcher.get(), forget);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, m_watcher.get(), forget);
    }

    void forgetRows() const
    {
        // The cache is emptied before anything is deleted, so a call coming back in during the
        // loop finds no id that is about to die.
        const QHash<int, QAccessible::Id> rows = std::exchange(m_rows, {});
        for (const QAccessible::Id id : rows)
            QAccessible::deleteAccessibleInterface(id);
    }

    QPointer<const RowOpener> m_opener;
    mutable QHash<int, QAccessible::Id> m_rows;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable std::unique_ptr<QObject> m_watcher; // ends the model's connections with the interface
};

// Qt calls this for objects of every kind. Returning null passes the object on, so lists without
// an opener keep Qt's own interface.
QAccessibleInterface *listInterface(const QString &, QObject *object)
{
    if (auto *list = qobject_cast<QListView *>(object))
        if (const RowOpener *opener = RowOpener::of(list))
            return new ListInterface(list, opener);
    return nullptr;
}

} // namespace

void install(QListView *list, std::function<bool(const QModelIndex &)> open)
{
    // A function-local static runs its initializer once, so the factory is registered a single
    // time however many lists are installed.
    static const bool installed = [] {
        QAccessible::installFactory(listInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // The opener has to be in place before the query below, because the factory recognises the
    // list by it. A second install on the same list replaces the function and adds no second
    // child.
    if (RowOpener *opener = RowOpener::of(list))
        opener->open = std::move(open);
    else
        new RowOpener(list, std::move(open));
    // An interface Qt made for the list before goes, so the next one is ours.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(list);
    // Qt keeps one interface per object, so an older one would go on being returned. If none
    // existed, the query has just made a ListInterface through the factory and there is nothing to
    // delete.
    if (existing && !dynamic_cast<ListInterface *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

} // namespace RowListAccessible

} // namespace tavix
