#pragma once

#include <QPlainTextEdit>

namespace tavix {

// A multi-line text field that grows with its text from a minimum to a
// maximum number of lines and scrolls beyond that. Tab moves the focus on,
// as in every other field of a form.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget *parent = nullptr);

    // The number of lines the field is sized for now.
    int shownLines() const { return m_shownLines; }

private:
    void fitToText();

    int m_minimumLines;
    int m_maximumLines;
    int m_shownLines = 0;
};

} // namespace tavix
