#pragma once

#include <QLabel>

namespace tavix {

// A one-line label whose text shrinks to fit its width, down to a smallest
// scale of its font, and is elided only below that. The amount of a card.
class FittedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittedLabel(qreal minimumScale, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_minimumScale;
};

} // namespace tavix
