#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace tavix {

class AppModel;

// The toast at the bottom centre of the window: the controller's message with
// a check mark on a capsule, fading in and out unless motion is reduced. It
// follows AppModel::toast and keeps itself at the bottom of its parent.
class Toast : public QWidget
{
    Q_OBJECT

public:
    Toast(AppModel &model, QWidget *parent);

    QString message() const;
    bool isShowing() const; // a message is shown (also while it fades in)

    static constexpr int fadeMilliseconds = 180;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void place();

    AppModel &m_model;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
};

} // namespace tavix
