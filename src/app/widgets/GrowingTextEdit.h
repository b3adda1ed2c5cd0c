#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace tavix {

// A multi-line text field that grows with its text between a least and a
// greatest number of visible lines (wrapped lines count), then scrolls. Tab
// moves the focus on, as in every other field of a form.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget *parent = nullptr);

    // Rewrites the text only when it differs, so the caret of a user who
    // typed it stays where it is.
    void showText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int visibleLines() const;
    void fitHeight();

    int m_minimumLines;
    int m_maximumLines;
};

} // namespace tavix
