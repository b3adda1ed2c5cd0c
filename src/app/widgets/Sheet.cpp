#include "Sheet.h"

#include "access/Focus.h"
#include "style/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

// Small enough for any laptop, large enough for a form's header and a few rows.
constexpr QSize usableMinimum{480, 360};

} // namespace

Sheet::Sheet(QWidget *content, bool dismissable, QWidget *parent)
    : QDialog(parent), m_content(content), m_dismissable(dismissable)
{
    setObjectName(QStringLiteral("Sheet"));
    // A dialog of its owner: window managers keep it above the owner and offer
    // neither minimising nor maximising it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dismissable)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);

    setWindowTitle(content->windowTitle());
    content->installEventFilter(this);
    // Made by the control the user worked: the focus goes back there.
    if (parent) {
        m_opener = parent->window()->focusWidget();
        addActions(parent->window()->actions());
    }
}

void Sheet::setPreferredSize(QSize preferred, QSize minimum)
{
    m_preferred = preferred;
    m_minimum = minimum;
}

QSize Sheet::preferredSize() const
{
    if (m_preferred.isValid())
        return m_preferred;
    // The content's own size, within the limits it sets itself (a fixed width).
    return m_content->sizeHint()
        .expandedTo(m_content->minimumSizeHint())
        .expandedTo(m_content->minimumSize())
        .boundedTo(m_content->maximumSize());
}

bool Sheet::eventFilter(QObject *watched, QEvent *event)
{
    // The content names the sheet, also when what it shows changes.
    if (watched == m_content && event->type() == QEvent::WindowTitleChange)
        setWindowTitle(m_content->windowTitle());
    return QDialog::eventFilter(watched, event);
}

void Sheet::showEvent(QShowEvent *event)
{
    const QSize preferred = preferredSize();
    const QSize minimum = m_minimum.isValid() ? m_minimum : preferred.boundedTo(usableMinimum);
    ScreenFit::resize(this, preferred, minimum);
    // Before the dialog picks a default button of its own as it opens.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        const QWidget *focus = focusWidget();
        if (!focus || qobject_cast<const QAbstractButton *>(focus))
            if (QWidget *field = Focus::firstField(this))
                field->setFocus(Qt::OtherFocusReason);
    }
    // Over the middle of the window it belongs to, near its top like a sheet,
    // and never past the edges of the screen's free area.
    if (const QWidget *owner = parentWidget()) {
        const QRect over = owner->window()->frameGeometry();
        const QSize outer = size().grownBy(ScreenFit::frameAllowance(this));
        const QPoint wanted(over.x() + (over.width() - outer.width()) / 2,
                            over.y() + qMax(0, (over.height() - outer.height()) / 3));
        move(ScreenFit::keptInside(wanted, outer, ScreenFit::availableArea(this)));
    }
}

void Sheet::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A field passes Return on; it stops here. A button that did not press
    // itself is pressed here.
    auto *button = qobject_cast<QAbstractButton *>(focusWidget());
    if (button && (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) && button->isEnabled()
        && button->isVisible())
        button->click();
}

QWidget *Sheet::topmost(QWidget *window, const QWidget *closing)
{
    QWidget *owner = window;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (Sheet *sheet : owner->findChildren<Sheet *>(Qt::FindDirectChildrenOnly))
            if (sheet != closing && sheet->isVisible()) {
                owner = sheet;
                deeper = true;
            }
    }
    return owner;
}

void Sheet::dismiss()
{
    m_dismissing = true;
    done(QDialog::Rejected);
}

void Sheet::reject()
{
    if (m_dismissable || m_dismissing)
        QDialog::reject();
}

void Sheet::done(int result)
{
    QDialog::done(result);
    // The window the sheet belonged to would otherwise give the focus to its
    // first control (the sidebar) when the opener is hidden, or to none.
    // Decided once the screens have followed what the sheet changed.
    QTimer::singleShot(0, qApp, [opener = m_opener, instead = m_focusInstead] {
        const auto canTake = [](const QWidget *target) {
            return target && target->isEnabled() && target->isVisibleTo(target->window())
                   && target->window()->isVisible();
        };
        if (canTake(opener))
            Focus::giveTo(opener);
        else if (QWidget *other = instead ? instead() : nullptr; canTake(other))
            Focus::giveTo(other);
    });
}

void Sheet::closeEvent(QCloseEvent *event)
{
    // The user's own close button acts as Cancel; the program closing the
    // sheet asks whether what it holds lets it go.
    if (!event->spontaneous() && !m_dismissing && m_quitCheck && m_quitCheck()) {
        event->ignore();
        return;
    }
    if (m_dismissable || m_dismissing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tavix
