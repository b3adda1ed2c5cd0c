/*
 * Stacks two wrapping labels, the upper larger and bolder, and routes the constructor's texts
 * through the same setters that later changes use.
 */
#include "SectionHeading.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavix {

SectionHeading::SectionHeading(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    m_title = new QLabel(this);
    QFont font = m_title->font();
    // Scaled from the label's inherited font: 10 points become 15.5.
    font.setPointSizeF(font.pointSizeF() * 1.55);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_subtitle);

    // Both labels must exist by now, as the setters dereference them.
    setTitle(title);
    setSubtitle(subtitle);
}

void SectionHeading::setTitle(const QString &title)
{
    m_title->setText(title);
}

void SectionHeading::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // A hidden label drops out of the layout along with the spacing above it.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

} // namespace tavix
