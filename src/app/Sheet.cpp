#include "Sheet.h"

#include "Focus.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavix {

Sheet::Sheet(QWidget *content, bool dismissable, QWidget *parent)
    : QDialog(parent), m_content(content), m_dismissable(dismissable)
{
    setObjectName(QStringLiteral("Sheet"));
    setWindowModality(Qt::WindowModal);
    if (!dismissable)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    layout->addWidget(content);
}

void Sheet::showEvent(QShowEvent *event)
{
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
    // Over the middle of the window it belongs to, near its top like a sheet.
    if (const QWidget *owner = parentWidget()) {
        const QRect frame = owner->window()->geometry();
        move(frame.x() + (frame.width() - width()) / 2, frame.y() + qMax(0, (frame.height() - height()) / 3));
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

void Sheet::closeEvent(QCloseEvent *event)
{
    if (m_dismissable || m_dismissing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tavix
