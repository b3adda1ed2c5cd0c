#include "GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>

#include <algorithm>

namespace tavix {

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget *parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &GrowingTextEdit::fitHeight);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextEdit::fitHeight);
    fitHeight();
}

void GrowingTextEdit::showText(const QString &text)
{
    if (toPlainText() != text)
        setPlainText(text);
}

int GrowingTextEdit::visibleLines() const
{
    // Wrapped lines count: the layout's height is in lines for a plain text edit.
    const int lines = int(document()->documentLayout()->documentSize().height());
    return std::clamp(lines, m_minimumLines, m_maximumLines);
}

QSize GrowingTextEdit::sizeHint() const
{
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin()) + contentsMargins().top()
                      + contentsMargins().bottom();
    return {QPlainTextEdit::sizeHint().width(), visibleLines() * fontMetrics().lineSpacing() + frame};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {100, sizeHint().height()};
}

void GrowingTextEdit::fitHeight()
{
    const int height = sizeHint().height();
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

} // namespace tavix
