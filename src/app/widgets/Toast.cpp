/*
 * Shows one message at a time on a capsule and fades it through an opacity effect. m_message tells
 * what is wanted, and it is emptied as soon as a fade-out starts, while the widget stays up until
 * the fade ends. An event filter on the current parent follows its resizing and hiding. rehost
 * moves both the toast and that filter when another host is on top.
 */
#include "Toast.h"

#include "style/Icons.h"
#include "style/Motion.h"
#include "widgets/Sheet.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QWindow>

namespace tavix {

Toast::Toast(QWidget *parent)
    : QWidget(parent), m_home(parent)
{
    setObjectName(QStringLiteral("Toast"));
    // Clicks go through to whatever lies under the toast.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 13, 20, 13);
    layout->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setPixmap(Icons::symbol(QStringLiteral("checkmark.circle.fill")).pixmap(16, 16));
    layout->addWidget(m_icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ToastText"));
    layout->addWidget(m_text);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(fadeMilliseconds);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // Both fades end here; only the one without a message may hide the toast.
        if (!m_message)
            hide();
    });

    parent->installEventFilter(this);
    // A sheet that opens while a message shows takes the message along.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // An idle toast can stay where it is, since setMessage looks for the host before it shows
        // anything.
        if (isShowing())
            rehost();
    });
    // Hidden explicitly, so that showing the parent later does not bring up an empty toast.
    hide();
}

QString Toast::message() const
{
    return m_message.value_or(QString());
}

bool Toast::isShowing() const
{
    // isHidden tells the toast's own state, even if its window is not on screen. During a fade-out
    // the message is already gone, so this is false.
    return m_message.has_value() && !isHidden();
}

void Toast::setMessage(const std::optional<QString> &message)
{
    if (message == m_message)
        return;
    m_message = message;
    // Stopping early does not emit finished, so a fade-out cut short by a new message cannot hide
    // it.
    m_fade->stop();
    if (m_message) {
        // The host comes first, because place measures against the parent.
        rehost();
        m_text->setText(*m_message);
        adjustSize();
        place();
        show();
        raise();
        // A message that arrives during a fade-out at 0.4 goes on from 0.4 without a jump. At full
        // opacity the fade starts from 0.
        m_fade->setStartValue(m_opacity->opacity() < 1.0 ? m_opacity->opacity() : 0.0);
        m_fade->setEndValue(1.0);
        Motion::play(m_fade);
    } else if (!isHidden()) {
        m_fade->setStartValue(m_opacity->opacity());
        m_fade->setEndValue(0.0);
        Motion::play(m_fade); // hides the toast when it ends
    }
}

void Toast::relabel(const QString &message)
{
    if (!m_message || *m_message == message)
        return;
    m_message = message;
    m_text->setText(message);
    adjustSize();
    place();
}

void Toast::place()
{
    const QWidget *host = parentWidget();
    const QSize size = sizeHint();
    // In a host of 1000 by 700, a toast of 240 by 42 goes to x 380 and y 634, which leaves 24
    // pixels below it.
    move((host->width() - size.width()) / 2, host->height() - size.height() - 24);
    resize(size);
}

void Toast::rehost(const QWidget *leaving)
{
    if (!m_home)
        return; // the window is going: the toast goes with whatever holds it
    QWidget *host = Sheet::topmost(m_home->window(), leaving);
    // Without a sheet the toast belongs on the content widget, not on the window itself.
    if (host == m_home->window())
        host = m_home;
    if (host == parentWidget())
        return;
    // Read before setParent, which hides the widget; a visible toast must be placed and shown
    // again on its new host.
    const bool showing = !isHidden();
    parentWidget()->removeEventFilter(this);
    setParent(host);
    host->installEventFilter(this);
    if (showing) {
        place();
        show();
        raise();
    }
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::Hide && watched != m_home)
            rehost(parentWidget()); // a closing sheet must not take the toast along
    }
    // The event is only observed; the host still handles it.
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // The outline is centred on its path, so half a pixel of inset keeps its full width inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, QColor(58, 60, 66, 235));
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.drawPath(capsule);
}

} // namespace tavix
