#include "FormKit.h"

#include "model/AppModel.h"
#include "widgets/Card.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix {

void Labels::field(QLabel *label, QWidget *field, const QString &key, bool translated)
{
    label->setBuddy(field);
    m_apply.push_back([this, label, field, key, translated] {
        const QString text = translated ? m_model.text(key) : key;
        label->setText(text);
        field->setAccessibleName(text);
    });
}

void Labels::text(QLabel *label, const QString &key)
{
    m_apply.push_back([this, label, key] { label->setText(m_model.text(key)); });
}

void Labels::text(QAbstractButton *button, const QString &key)
{
    m_apply.push_back([this, button, key] { button->setText(m_model.text(key)); });
}

void Labels::name(QWidget *widget, const QString &key, bool tooltip)
{
    m_apply.push_back([this, widget, key, tooltip] {
        widget->setAccessibleName(m_model.text(key));
        if (tooltip)
            widget->setToolTip(m_model.text(key));
    });
}

void Labels::add(std::function<void()> apply)
{
    m_apply.push_back(std::move(apply));
}

void Labels::apply() const
{
    for (const auto &apply : m_apply)
        apply();
}

namespace FormKit {

QFormLayout *group(QVBoxLayout *page, Labels &labels, const QString &title)
{
    if (!title.isEmpty()) {
        auto *heading = new QLabel;
        heading->setObjectName(QStringLiteral("GroupTitle"));
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        heading->setContentsMargins(4, 6, 0, 0);
        labels.text(heading, title);
        page->addWidget(heading);
    }
    auto *card = new Card(0.05, 10);
    auto *form = new QFormLayout(card);
    form->setContentsMargins(16, 14, 16, 14);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    page->addWidget(card);
    return form;
}

void row(QFormLayout *form, Labels &labels, const QString &key, QWidget *field, bool translated)
{
    auto *label = new QLabel;
    // One width for the labels of every group, so the fields line up.
    label->setMinimumWidth(190);
    labels.field(label, field, key, translated);
    form->addRow(label, field);
}

QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *scrollingPage(QVBoxLayout *&content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields take the keyboard; the area follows them as they do.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    content = new QVBoxLayout(inner);
    content->setContentsMargins(24, 0, 24, 24);
    content->setSpacing(8);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace FormKit

} // namespace tavix
