#pragma once

#include <QImage>
#include <QWidget>

namespace tavix {

// The product wordmark at a given width, 942 : 200 in proportion: the image
// from the program's resources, or the text "TAV/IX" when it is missing.
class BrandWordmark : public QWidget
{
    Q_OBJECT

public:
    explicit BrandWordmark(double width, QWidget *parent = nullptr);

    // The wordmark image: "Tavix-wordmark.png" at the top of the resources, or
    // in their "Branding" folder; a null image when neither loads.
    static QImage loadImage();

    bool showsImage() const { return !m_image.isNull(); }
    double displayWidth() const { return m_width; }
    double displayHeight() const { return m_width * 200.0 / 942.0; }
    // The fallback text's size: a fifth of the width.
    double fallbackPointSize() const { return m_width / 5.0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_width;
    QImage m_image;
};

} // namespace tavix
