/*
 * Decodes the logo bytes, scales the image to the given bounds and shows it on a panel that hides
 * itself when there is nothing to draw.
 */
#include "LogoPreview.h"

#include "Logo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace tavix {

LogoPreview::LogoPreview(QSize bounds, int inset, QWidget *parent)
    : QFrame(parent), m_bounds(bounds), m_image(new QLabel)
{
    setObjectName(QStringLiteral("LogoPreview"));
    // White level 0.14, opaque.
    setStyleSheet(QStringLiteral("#LogoPreview { background: rgb(36, 36, 36); border-radius: 8px; }"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    m_image->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_image);
    hide();
}

void LogoPreview::setLogo(const std::optional<QByteArray> &bytes)
{
    const QImage image = bytes ? Logo::image(*bytes) : QImage();
    if (image.isNull()) {
        m_image->clear();
        hide();
        return;
    }
    // `fitted` is the size on screen, while the pixmap holds more pixels on a dense display: a
    // 1000x500 image in 540x100 bounds shows at 200x100, drawn from 400x200 pixels at ratio 2.
    // Smaller images are enlarged.
    const qreal ratio = devicePixelRatioF();
    const QSize fitted = image.size().scaled(m_bounds, Qt::KeepAspectRatio);
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(fitted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    m_image->setPixmap(pixmap);
    m_image->setFixedSize(fitted);
    show();
}

} // namespace tavix
