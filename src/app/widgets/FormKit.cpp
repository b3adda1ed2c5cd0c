/*
 * Builds the pieces of a form page and keeps their wording apart from their construction. A key
 * given to Labels is stored in a closure and reaches its widget only when apply runs, so a page
 * needs one apply after it is built and another at each language change. The group and row helpers
 * register with the Labels they are given, while note sets its text directly and stays outside
 * that cycle. The closures hold plain pointers, so the widgets must still exist whenever apply
 * runs.
 */
#include "FormKit.h"

#include "Card.h"

#include "language/L.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix {

// With translated false the key itself is shown in every language. Label and accessible name are
// set together, so they cannot drift apart.
void Labels::field(QLabel *label, QWidget *field, const QString &key, bool translated)
{
    label->setBuddy(field);
    m_apply.push_back([label, field, key, translated](Language language) {
        const QString text = translated ? L::text(key, language) : key;
        label->setText(text);
        field->setAccessibleName(text);
    });
}

void Labels::text(QLabel *label, const QString &key)
{
    m_apply.push_back([label, key](Language language) { label->setText(L::text(key, language)); });
}

void Labels::text(QAbstractButton *button, const QString &key)
{
    m_apply.push_back([button, key](Language language) { button->setText(L::text(key, language)); });
}

void Labels::name(QWidget *widget, const QString &key, bool tooltip)
{
    m_apply.push_back([widget, key, tooltip](Language language) {
        widget->setAccessibleName(L::text(key, language));
        if (tooltip)
            widget->setToolTip(L::text(key, language));
    });
}

// The step runs in its registered place among the others and is not told the language.
void Labels::add(std::function<void()> step)
{
    m_apply.push_back([run = std::move(step)](Language) { run(); });
}

void Labels::apply(Language language) const
{
    for (const auto &apply : m_apply)
        apply(language);
}

namespace FormKit {

// The caller fills the returned form, which belongs to the card. An empty title adds the card
// alone.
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
    // Angle brackets in the text appear literally instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The argument is an output: it is overwritten with the layout to fill, which the returned area
// owns through its inner widget.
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
