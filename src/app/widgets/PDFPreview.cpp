#include "PDFPreview.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPdfDocument>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// One page, rendered the first time it is painted, that is, once it is visible.
class PageView : public QWidget
{
public:
    PageView(QPdfDocument *document, int index, QSizeF pointSize, QWidget *parent)
        : QWidget(parent), m_document(document), m_index(index), m_pointSize(pointSize)
    {
        setAccessibleName(QStringLiteral("PDF %1").arg(index + 1));
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 51));
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        setGraphicsEffect(shadow);
    }

    // Shown at `width`, its height following the page's proportions.
    void setDisplayWidth(int width)
    {
        const double ratio = m_pointSize.height() / m_pointSize.width();
        setFixedSize(width, qMax(1, qRound(width * ratio)));
    }

    bool isRendered() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull()) {
            const QSize size = m_pointSize.scaled(QSizeF(PDFPreview::renderWidth, PDFPreview::renderHeight),
                                                  Qt::KeepAspectRatio).toSize();
            m_image = m_document->render(m_index, size);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_image.isNull())
            painter.fillRect(rect(), Qt::white);
        else
            painter.drawImage(rect(), m_image);
    }

private:
    QPdfDocument *m_document;
    int m_index;
    QSizeF m_pointSize;
    QImage m_image;
};

} // namespace

PDFPreview::PDFPreview(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PDFPreview"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // A picture of the document, not a control: the keyboard goes from
    // control to control, and a stop here would show nothing.
    setFocusPolicy(Qt::NoFocus);

    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    setPalette(ground);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    viewport()->setPalette(ground);
    viewport()->setAutoFillBackground(true);

    m_column = new QWidget;
    m_column->setPalette(ground);
    m_column->setAutoFillBackground(true);
    m_pages = new QVBoxLayout(m_column);
    m_pages->setContentsMargins(14, 14, 14, 14);
    m_pages->setSpacing(14);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_column);
}

PDFPreview::~PDFPreview() = default;

void PDFPreview::setData(const std::optional<QByteArray> &data)
{
    if (data == m_data && (m_document || !m_data))
        return;
    m_data = data;
    rebuild();
}

int PDFPreview::pageCount() const
{
    return m_pages->count();
}

int PDFPreview::pageWidth() const
{
    return std::max(viewport()->width() - 28, 100);
}

void PDFPreview::rebuild()
{
    while (QLayoutItem *item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    delete m_document;
    m_document = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
    if (!m_data || m_data->isEmpty())
        return;

    m_buffer = new QBuffer(this);
    m_buffer->setData(*m_data);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = new QPdfDocument(this);
    // Loading from memory normally finishes at once; should it not, the pages
    // appear when it does.
    connect(m_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (status == QPdfDocument::Status::Ready && m_pages->count() == 0)
            layoutPages();
    });
    m_document->load(m_buffer);
    if (m_document->status() == QPdfDocument::Status::Ready && m_pages->count() == 0)
        layoutPages();
}

void PDFPreview::layoutPages()
{
    const int width = pageWidth();
    for (int index = 0; index < m_document->pageCount(); ++index) {
        const QSizeF size = m_document->pagePointSize(index);
        if (!size.isValid() || size.isEmpty())
            continue; // a page the document cannot give is left out
        auto *page = new PageView(m_document, index, size, m_column);
        page->setDisplayWidth(width);
        m_pages->addWidget(page, 0, Qt::AlignHCenter);
    }
}

void PDFPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = pageWidth();
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto *page = dynamic_cast<PageView *>(m_pages->itemAt(i)->widget()))
            page->setDisplayWidth(width);
}

} // namespace tavix
