#pragma once

#include <QByteArray>
#include <QFrame>
#include <QSize>

#include <optional>

class QLabel;

namespace tavix {

// The logo on a dark grey rounded panel, scaled to fit `bounds` with its
// proportions kept. Hidden while there is no logo or it does not decode.
class LogoPreview : public QFrame
{
    Q_OBJECT

public:
    LogoPreview(QSize bounds, int inset, QWidget *parent = nullptr);

    void setLogo(const std::optional<QByteArray> &bytes);
    bool showsLogo() const { return !isHidden(); }
    QLabel *imageLabel() const { return m_image; }

private:
    QSize m_bounds;
    QLabel *m_image;
};

} // namespace tavix
