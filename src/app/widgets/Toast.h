#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace tavix {

// The toast at the bottom centre of the window: a message with a check mark
// on a capsule, fading in and out unless motion is reduced. The window hands
// it the controller's message whenever that changes; it keeps itself at the
// bottom of the window, or of the sheet open over it, so a message is never
// hidden behind a sheet.
class Toast : public QWidget
{
    Q_OBJECT

public:
    explicit Toast(QWidget *parent);

    // Shows `message`, or fades out for none.
    void setMessage(const std::optional<QString> &message);
    // The message shown, in other words (the interface language changed): it
    // changes in place, without fading in again. Nothing shown, nothing changes.
    void relabel(const QString &message);
    QString message() const;
    // Where the toast shows now: the window's content or the topmost sheet.
    QWidget *host() const { return parentWidget(); }
    bool isShowing() const; // a message is shown (also while it fades in)

    static constexpr int fadeMilliseconds = 180;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    // Moves onto the topmost open sheet, or back onto the window; `leaving` is
    // a host that is closing.
    void rehost(const QWidget *leaving = nullptr);

    std::optional<QString> m_message;
    QPointer<QWidget> m_home; // the window's content, where the toast shows without a sheet
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
};

} // namespace tavix
