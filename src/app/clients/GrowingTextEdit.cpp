/*
 * Fits a plain text field's height to its content: text changes and layout changes both lead to
 * fitToText, which counts visual lines, clamps the count and fixes the height.
 */
#include "GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

namespace tavix {

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget *parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitToText);
    // Rewrapping at a new width changes the line count without changing the text, so textChanged
    // alone would miss it.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextEdit::fitToText);
    fitToText();
}

void GrowingTextEdit::fitToText()
{
    // Visual lines, wrapped lines included, once the field has been laid out.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    // With limits of 3 and 8, one line gives 3 and twelve lines give 8.
    m_shownLines = qBound(m_minimumLines, lines, m_maximumLines);
    const int lineHeight = fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    const int height = m_shownLines * lineHeight + int(2 * document()->documentMargin()) + margins.top()
        + margins.bottom() + 2;
    if (height != this->height())
        setFixedHeight(height);
}

} // namespace tavix
