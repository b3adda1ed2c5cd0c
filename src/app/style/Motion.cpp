#include "Motion.h"

#include "style/DesktopMotion.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpacerItem>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace tavix::Motion {

namespace {

std::optional<bool> forced;

// What the desktop said, as read by followDesktop().
DesktopMotion::GnomeAnswer gnome = DesktopMotion::GnomeAnswer::Unknown;
std::optional<double> kdeFactor;

const QString transitionName = QStringLiteral("MotionTransition");

// A picture of a widget that has gone, lying where the widget was: it fades
// and slides up behind its own top edge as its height shrinks.
class Picture : public QWidget
{
public:
    Picture(const QPixmap &pixmap, const QRect &geometry, QWidget *parent)
        : QWidget(parent), m_pixmap(pixmap), m_fullHeight(geometry.height())
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(geometry);
    }

    void setPresence(qreal presence)
    {
        m_presence = presence;
        resize(width(), qRound(m_fullHeight * presence));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_presence);
        painter.drawPixmap(0, height() - m_fullHeight, m_pixmap);
    }

private:
    QPixmap m_pixmap;
    int m_fullHeight;
    qreal m_presence = 1.0;
};

// Keeps a growing widget's content laid out at the widget's full height, so
// the content is uncovered from the top instead of being squeezed. Releasing
// it lays the content out as usual.
class FullHeightContent : public QObject
{
public:
    FullHeightContent(QWidget *widget, int fullHeight)
        : QObject(widget), m_widget(widget), m_fullHeight(fullHeight)
    {
        m_widget->layout()->setEnabled(false);
        m_widget->installEventFilter(this);
    }

    void release()
    {
        m_widget->removeEventFilter(this);
        m_widget->layout()->setEnabled(true);
        m_widget->layout()->invalidate();
        m_widget->layout()->activate();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Resize)
            m_widget->layout()->setGeometry(QRect(0, 0, m_widget->width(), m_fullHeight));
        return false;
    }

private:
    QWidget *m_widget;
    int m_fullHeight;
};

// The box layout, among the layouts of the widget's parent, that holds it.
QBoxLayout *boxLayoutHolding(QLayout *layout, const QWidget *widget, int &index)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        if (QBoxLayout *found = boxLayoutHolding(item->layout(), widget, index))
            return found;
    }
    return nullptr;
}

// A transition still running on the widget jumps to its end, so a new one
// starts from a settled widget.
void settle(QWidget *widget)
{
    const auto running = widget->findChildren<QVariantAnimation *>(transitionName, Qt::FindDirectChildrenOnly);
    for (QVariantAnimation *animation : running)
        animation->setCurrentTime(animation->totalDuration());
}

// Runs `step` with a progress from 0 to 1 on an animation owned by `widget`,
// then `done`. Closing the widget mid-way takes the animation with it.
void transition(QWidget *widget, int milliseconds, const QEasingCurve &curve, std::function<void(qreal)> step,
                std::function<void()> done)
{
    auto *animation = new QVariantAnimation(widget);
    animation->setObjectName(transitionName);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    step(0.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                     [step](const QVariant &value) { step(value.toReal()); });
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [animation, done] {
        animation->setObjectName(QString()); // no longer running, even before it is deleted
        done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void setOpacity(QWidget *widget, qreal opacity)
{
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect()))
        effect->setOpacity(opacity);
}

} // namespace

bool reduced()
{
    if (forced)
        return *forced;
#ifdef Q_OS_LINUX
    return DesktopMotion::reducedFor(QGuiApplication::platformName(), gnome, kdeFactor);
#else
    return !QApplication::isEffectEnabled(Qt::UI_General);
#endif
}

void followDesktop(const std::function<void(std::function<void(DesktopMotion::GnomeAnswer)> answered)> &askGnome)
{
#ifdef Q_OS_LINUX
    kdeFactor = DesktopMotion::kdeFactorFrom(DesktopMotion::kdeglobalsPath());
    gnome = DesktopMotion::GnomeAnswer::Waiting; // before asking: a missing gsettings may answer at once
    askGnome([](DesktopMotion::GnomeAnswer answer) { gnome = answer; });
#else
    Q_UNUSED(askGnome);
#endif
}

void forceReduced(std::optional<bool> reduced)
{
    forced = reduced;
}

void play(QAbstractAnimation *animation, QAbstractAnimation::DeletionPolicy policy)
{
    animation->start(policy);
    if (reduced())
        animation->setCurrentTime(animation->totalDuration());
}

void appear(QWidget *widget, int milliseconds, const QEasingCurve &curve)
{
    const QWidget *parent = widget->parentWidget();
    if (reduced() || !parent || !parent->isVisible())
        return;
    settle(widget);
    widget->ensurePolished(); // its style decides its height
    const int height = widget->sizeHint().height();
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    auto *content = widget->layout() ? new FullHeightContent(widget, height) : nullptr;
    transition(
        widget, milliseconds, curve,
        [widget, height](qreal progress) {
            setOpacity(widget, progress);
            widget->setMaximumHeight(qRound(height * progress));
        },
        [widget, content] {
            widget->setGraphicsEffect(nullptr);
            widget->setMaximumHeight(QWIDGETSIZE_MAX);
            if (content)
                content->release();
        });
}

void disappear(QWidget *widget, int milliseconds, const QEasingCurve &curve)
{
    int index = -1;
    QWidget *parent = widget->parentWidget();
    QBoxLayout *layout = parent ? boxLayoutHolding(parent->layout(), widget, index) : nullptr;
    if (reduced() || !widget->isVisible() || !layout)
        return;
    settle(widget);
    // The room the widget took, with the spacing after it, shrinks as a
    // spacer (a layout puts no spacing around one), so what follows moves up
    // smoothly to the end; the picture lies over that room.
    const int room = widget->height() + std::max(0, layout->spacing());
    auto *spacer = new QSpacerItem(0, room, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->insertItem(index, spacer);
    auto *picture = new Picture(widget->grab(), widget->geometry(), parent);
    picture->lower(); // under anything that grows into its place
    picture->show();
    const QPointer<QBoxLayout> holder = layout; // goes first when the parent closes
    transition(
        picture, milliseconds, curve,
        [picture, spacer, holder, room](qreal progress) {
            picture->setPresence(1.0 - progress);
            if (!holder)
                return;
            spacer->changeSize(0, qRound(room * (1.0 - progress)), QSizePolicy::Minimum, QSizePolicy::Fixed);
            holder->invalidate();
        },
        [picture, spacer, holder] {
            if (holder) {
                holder->removeItem(spacer);
                delete spacer;
            }
            picture->deleteLater();
        });
}

void fadeIn(QWidget *widget, int milliseconds, const QEasingCurve &curve)
{
    if (reduced() || !widget->isVisible())
        return;
    settle(widget);
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    transition(
        widget, milliseconds, curve, [widget](qreal progress) { setOpacity(widget, progress); },
        [widget] { widget->setGraphicsEffect(nullptr); });
}

bool moving(const QWidget *root)
{
    const auto animations = root->findChildren<QVariantAnimation *>(transitionName);
    return std::any_of(animations.begin(), animations.end(),
                       [](const QVariantAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

} // namespace tavix::Motion
