#include "Focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>

namespace tavix {

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Controls made of other widgets: their pieces follow them in the Tab order.
bool isCompound(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || (qobject_cast<const QAbstractScrollArea *>(widget) && !qobject_cast<const QScrollArea *>(widget));
}

// A piece of a compound control (a spin box's or combo box's own text field,
// a scroll bar), which gets the focus through its owner.
bool isPiece(const QWidget *widget)
{
    if (widget->focusProxy() || qobject_cast<const QScrollBar *>(widget))
        return true;
    for (const QWidget *owner = widget->parentWidget(); owner && !owner->isWindow(); owner = owner->parentWidget())
        if (isCompound(owner))
            return true;
    return false;
}

bool isField(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// The widgets a layout holds, in its own order, nested layouts included.
void laidOut(const QLayout *layout, QList<QWidget *> &widgets)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (const QLayout *inner = item->layout())
            laidOut(inner, widgets);
    }
}

// The controls under `widget` in the order its layouts show them.
void controlsInLayoutOrder(QWidget *widget, QList<QWidget *> &controls, QSet<QWidget *> &seen)
{
    if (seen.contains(widget))
        return;
    seen.insert(widget);
    if (takesTab(widget) && !isPiece(widget))
        controls.append(widget);
    if (isCompound(widget))
        return;
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (scroll->widget())
            controlsInLayoutOrder(scroll->widget(), controls, seen);
        return;
    }
    QList<QWidget *> children;
    if (const QLayout *layout = widget->layout())
        laidOut(layout, children);
    // Children placed by hand come after the laid-out ones.
    for (QObject *object : widget->children())
        if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow() && !children.contains(child))
            children.append(child);
    for (QWidget *child : std::as_const(children))
        if (!child->isWindow())
            controlsInLayoutOrder(child, controls, seen);
}

// Remembers, on a disabled control, where its focus went.
class FocusReturn : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> movedTo;
};

// Scrolls the control that a Tab or Shift+Tab reached into view.
class TabStopsInView : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        // The innermost area first, so that the outer ones show it there.
        for (QWidget *owner = control->parentWidget(); owner && !owner->isWindow(); owner = owner->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(owner); area && area->widget()
                && area->widget()->isAncestorOf(control))
                area->ensureWidgetVisible(control);
        return false;
    }
};

} // namespace

void Focus::keepTabStopsInView()
{
    static TabStopsInView *installed = nullptr;
    if (installed)
        return;
    installed = new TabStopsInView(qApp);
    qApp->installEventFilter(installed);
}

QWidget *Focus::firstField(QWidget *root)
{
    for (QWidget *widget = root->nextInFocusChain(); widget != root; widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && takesTab(widget) && isField(widget) && !isPiece(widget)
            && widget->isEnabled() && widget->isVisibleTo(root))
            return widget;
    }
    return nullptr;
}

void Focus::setEnabled(QWidget *control, bool enabled)
{
    QWidget *window = control->window();
    if (!enabled) {
        const bool focused = control->isEnabled() && window->focusWidget() == control;
        control->setEnabled(false);
        if (focused) {
            auto *memo = control->findChild<FocusReturn *>(QString(), Qt::FindDirectChildrenOnly);
            if (!memo)
                memo = new FocusReturn(control);
            memo->movedTo = window->focusWidget();
        }
        return;
    }
    control->setEnabled(true);
    if (auto *memo = control->findChild<FocusReturn *>(QString(), Qt::FindDirectChildrenOnly)) {
        QWidget *now = window->focusWidget();
        if ((!now || now == memo->movedTo) && control->isVisibleTo(window))
            control->setFocus(Qt::OtherFocusReason);
        delete memo;
    }
}

void Focus::giveTo(QWidget *control)
{
    // For a window that is not active, this names the control its focus
    // returns to when it is activated again.
    control->setFocus(Qt::OtherFocusReason);
}

Focus::Keeper::Keeper() : m_control(QApplication::focusWidget()) {}

Focus::Keeper::~Keeper()
{
    if (m_control && m_control->isEnabled() && m_control->isVisibleTo(m_control->window()))
        giveTo(m_control);
}

void Focus::followLayout(QWidget *root)
{
    QList<QWidget *> controls;
    QSet<QWidget *> seen;
    controlsInLayoutOrder(root, controls, seen);
    if (controls.isEmpty())
        return;
    // The last control before `root`: its Tab stop stays where it is.
    QWidget *previous = nullptr;
    for (QWidget *widget = root->previousInFocusChain(); widget != root && !widget->isWindow();
         widget = widget->previousInFocusChain()) {
        if (!root->isAncestorOf(widget) && takesTab(widget) && !isPiece(widget)) {
            previous = widget;
            break;
        }
    }
    for (QWidget *control : std::as_const(controls)) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace tavix
