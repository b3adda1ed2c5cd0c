/*
 * Small helpers that create and style labels and fields; they keep no state, and the buddy link
 * set by caption() is how captionText() later finds the field to name.
 */
#include "EditorWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tavix {

namespace EditorWidgets {

QLabel *caption(QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    scaleFont(label, 0.85);
    secondary(label);
    label->setBuddy(buddy);
    return label;
}

void captionText(QLabel *caption, const QString &text)
{
    caption->setText(text);
    if (QWidget *field = caption->buddy())
        field->setAccessibleName(text);
}

QWidget *column(QLabel *caption, QWidget *field, QWidget *parent)
{
    // The layout reparents both widgets to the box, which then owns and deletes them.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption);
    layout->addWidget(field);
    return box;
}

void showText(QLineEdit *field, const QString &text)
{
    // Even for equal text, setText() would also clear the selection and undo history.
    if (field->text() != text)
        field->setText(text);
}

void name(QWidget *field, const QString &label)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setPlaceholderText(label);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setPlaceholderText(label);
    field->setAccessibleName(label);
}

void secondary(QLabel *label)
{
    // A palette role, not a fixed colour, so the label follows palette changes.
    label->setForegroundRole(QPalette::PlaceholderText);
}

void scaleFont(QWidget *widget, qreal factor, int weight)
{
    QFont font = widget->font();
    // Scales the current size, so repeated calls compound: 10 pt at 0.85 gives 8.5, then 7.225.
    font.setPointSizeF(font.pointSizeF() * factor);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    widget->setFont(font);
}

} // namespace EditorWidgets

} // namespace tavix
