#include "GrowingTextEdit.h"

#include "style/FocusRing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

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

void GrowingTextEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // A field shown without a frame (a description on a card) has no edge
    // for the style to ring: the ring goes just inside its text area.
    if (frameShape() == QFrame::NoFrame && hasFocus() && isEnabled() && !isReadOnly()) {
        QPainter painter(viewport());
        FocusRing::draw(&painter, viewport()->rect(), 3);
    }
}

// The ring comes and goes with the focus all around, not only where the
// caret blinks.
void GrowingTextEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void GrowingTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

} // namespace tavix
