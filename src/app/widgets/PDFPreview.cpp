#include "PDFPreview.h"

#include "style/FocusRing.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QResizeEvent>
#include <QScrollBar>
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
    // A frame as wide as the focus ring, which it shows while the preview
    // has the keyboard (see event()): the pages and the scroll bar cover
    // everything inside it.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(int(FocusRing::width));
    setWidgetResizable(true);
    // A Tab stop, and a click in it too, so that the keys scroll the pages.
    setFocusPolicy(Qt::StrongFocus);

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

bool PDFPreview::event(QEvent *event)
{
    // The frame: the ground, or the focus ring around it, in place of the
    // line a plain box draws in the text colour.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        if (hasFocus() && isEnabled())
            FocusRing::draw(&painter, rect(), 3);
        return true;
    }
    return QScrollArea::event(event);
}

void PDFPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = pageWidth();
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto *page = dynamic_cast<PageView *>(m_pages->itemAt(i)->widget()))
            page->setDisplayWidth(width);
}

void PDFPreview::keyPressEvent(QKeyEvent *event)
{
    // The scroll area itself knows the arrows and Page Up and Down; the
    // other keys of a document reader go with them.
    QScrollBar *bar = verticalScrollBar();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plainOrControl = modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    if (event->key() == Qt::Key_Home && plainOrControl)
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->key() == Qt::Key_End && plainOrControl)
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    else if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (event->key() == Qt::Key_Space && modifiers == Qt::ShiftModifier)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    else
        QScrollArea::keyPressEvent(event);
}

// The ring comes and goes with the focus.
void PDFPreview::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    update();
}

void PDFPreview::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    update();
}

} // namespace tavix
