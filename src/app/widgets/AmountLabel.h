#pragma once

#include <QLabel>

class QFontMetrics;
class QPainter;

namespace tavix {

// Digits of one width, so the figures of amounts stand in columns and a
// changing amount does not jiggle. Qt 6.4 cannot ask a font for its tabular
// figures, so each digit is drawn centred in a cell as wide as the font's
// widest digit; other characters keep their own width.
namespace TabularDigits {

int width(const QFontMetrics &metrics, const QString &text);

// Draws `text` in the painter's font and pen, aligned in `rect`.
void draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text);

} // namespace TabularDigits

// A label showing an amount with tabular digits. While the user selects part
// of it, it is drawn as a plain label, so the selection shows.
class AmountLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AmountLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // What is painted: the text, unless a subclass shows something on the way.
    virtual QString paintedText() const { return text(); }
    // The width of the widest text the label paints until its text changes.
    virtual int paintedWidth() const;

    void paintEvent(QPaintEvent *event) override;
};

} // namespace tavix
