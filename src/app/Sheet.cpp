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
