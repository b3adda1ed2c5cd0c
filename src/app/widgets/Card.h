#pragma once

#include <QFrame>

namespace tavix {

// A rounded panel filled with white at a low opacity over the dark window:
// the cards of the dashboard, the backups screen and the detail side panels.
// Give it a layout like any widget.
class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(qreal whiteOpacity = 0.045, int radius = 12, QWidget *parent = nullptr);

    qreal whiteOpacity() const { return m_whiteOpacity; }
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_whiteOpacity;
    int m_radius;
};

} // namespace tavix
