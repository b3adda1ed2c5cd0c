#include "Sheet.h"

#include <QCloseEvent>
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
    setWindowTitle(content->windowTitle());
    connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

void Sheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over the middle of the window it belongs to, near its top like a sheet.
    if (const QWidget *owner = parentWidget()) {
        const QRect frame = owner->window()->geometry();
        move(frame.x() + (frame.width() - width()) / 2, frame.y() + qMax(0, (frame.height() - height()) / 3));
    }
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
