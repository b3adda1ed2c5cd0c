#include "InputGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyleHints>
#include <QWheelEvent>

namespace tavix {

namespace {

// The controls whose value the wheel steps.
bool steppedByWheel(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
           || qobject_cast<const QSlider *>(object);
}

// The control a widget belongs to: itself, or the picker or spin box whose
// own text field it is.
QWidget *steppedControl(QObject *object)
{
    for (auto *widget = qobject_cast<QWidget *>(object); widget && !widget->isWindow(); widget = widget->parentWidget())
        if (steppedByWheel(widget))
            return widget;
    return nullptr;
}

bool holdsFocus(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// Set on a control the user has put the focus in or worked with: only then
// does the wheel step it. Focus that a sheet or a step gives a control as it
// opens does not count, so the first scroll over a form never changes it.
const char wheelArmed[] = "tavixWheelArmed";

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // The application hands the focus to a wheel-focus control under
            // the pointer before any filter sees the wheel, so such controls
            // take the focus by click and Tab only.
            if (auto *widget = qobject_cast<QWidget *>(watched);
                widget && steppedByWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::FocusIn:
            // A dialog also announces its focus widget as it opens, with a
            // Tab reason, before that widget has the focus: not the user's.
            if (QWidget *control = steppedControl(watched); control && holdsFocus(control)) {
                switch (static_cast<QFocusEvent *>(event)->reason()) {
                case Qt::MouseFocusReason:
                case Qt::TabFocusReason:
                case Qt::BacktabFocusReason:
                case Qt::ShortcutFocusReason:
                    control->setProperty(wheelArmed, true);
                    break;
                case Qt::ActiveWindowFocusReason:
                case Qt::PopupFocusReason:
                    break; // the same focus coming back
                default:
                    control->setProperty(wheelArmed, false);
                    break;
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (QWidget *control = steppedControl(watched))
                control->setProperty(wheelArmed, true);
            break;
        case QEvent::Wheel:
            // Ignored and handled: the application passes the wheel on to the
            // parents, up to the scroll area that moves the form.
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && steppedByWheel(widget)
                                                                 && !(holdsFocus(widget) && widget->property(wheelArmed).toBool())) {
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

class ClickRemainder : public QObject
{
public:
    ClickRemainder(const QPointF &at, quint64 until) : QObject(qApp), m_at(at), m_until(until)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const QPointF offset = mouse->globalPosition() - m_at;
        const qreal reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        const bool sameGesture = mouse->timestamp() <= m_until && offset.manhattanLength() <= 2 * reach;
        // A release ends the gesture; anything else than its rest ends the watch.
        if (!sameGesture || type == QEvent::MouseButtonRelease)
            finish();
        return sameGesture;
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointF m_at;
    quint64 m_until;
};

} // namespace

void InputGuard::install()
{
    static QPointer<WheelGuard> guard;
    if (guard)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}

void InputGuard::swallowRestOfClick(const QPointF &globalPosition, quint64 timestamp)
{
    new ClickRemainder(globalPosition, timestamp + quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

} // namespace tavix
