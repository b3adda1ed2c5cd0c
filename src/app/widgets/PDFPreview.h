#pragma once

#include <QByteArray>
#include <QScrollArea>

#include <optional>

class QBuffer;
class QPdfDocument;
class QVBoxLayout;

namespace tavix {

// A scrolling column of the pages of a PDF held in memory, on a dark grey
// ground. Pages are drawn only once they scroll into view. Missing or
// unreadable data shows the ground alone. It takes the keyboard like any
// control, wearing the focus ring meanwhile: the arrows, Page Up and Page
// Down, Home and End, Space and Shift+Space scroll it.
class PDFPreview : public QScrollArea
{
    Q_OBJECT

public:
    explicit PDFPreview(QWidget *parent = nullptr);
    ~PDFPreview() override;

    // Rebuilds the pages when the bytes differ from those shown.
    void setData(const std::optional<QByteArray> &data);
    const std::optional<QByteArray> &data() const { return m_data; }

    // Pages currently laid out, and the width each is shown at: the visible
    // width less the margins, at least 100.
    int pageCount() const;
    int pageWidth() const;

    // The size pages are rendered at before scaling: within 1100 × 1556.
    static constexpr int renderWidth = 1100;
    static constexpr int renderHeight = 1556;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void rebuild();
    void layoutPages();

    std::optional<QByteArray> m_data;
    QBuffer *m_buffer = nullptr;
    QPdfDocument *m_document = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_pages = nullptr;
};

} // namespace tavix
