#pragma once

#include "widgets/GrowingTextEdit.h"

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tavix {

namespace EditorWidgets {

// A small caption in the secondary colour, the label above a field.
QLabel *caption(QWidget *buddy, QWidget *parent = nullptr);

// Sets a caption's text, which is also the accessible name of its field.
void captionText(QLabel *caption, const QString &text);

// `caption` above `field`, as one column.
QWidget *column(QLabel *caption, QWidget *field, QWidget *parent = nullptr);

// Sets the text of a field only when it differs (no caret jump).
void showText(QLineEdit *field, const QString &text);

// Placeholder and accessible name of a text field, from one translated label.
void name(QWidget *field, const QString &label);

// The secondary text colour.
void secondary(QLabel *label);

// A font `factor` times the default, with a weight.
void scaleFont(QWidget *widget, qreal factor, int weight = -1);

} // namespace EditorWidgets

} // namespace tavix
