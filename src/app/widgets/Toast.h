#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace tavix {

class AppModel;

// The toast at the bottom centre of the window: the controller's message with
// a check mark on a capsule, fading in and out unless motion is reduced. It
// follows AppModel::toast and keeps itself at the bottom of the window, or of
// the sheet open over it, so a message is never hidden behind a sheet.
class Toast : public QWidget
{
    Q_OBJECT

public:
    Toast(AppModel &model, QWidget *parent);

    QString message() const;
    // Where the toast shows now: the window's content or the topmost sheet.
    QWidget *host() const { return parentWidget(); }
    bool isShowing() const; // a message is shown (also while it fades in)

    static constexpr int fadeMilliseconds = 180;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void place();
    // Moves onto the topmost open sheet, or back onto the window; `leaving` is
    // a host that is closing.
    void rehost(const QWidget *leaving = nullptr);

    AppModel &m_model;
    QPointer<QWidget> m_home; // the window's content, where the toast shows without a sheet
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
};

} // namespace tavix
