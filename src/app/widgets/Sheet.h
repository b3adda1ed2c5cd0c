#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <functional>

class QScrollArea;

namespace tavix {

// A window-modal panel over the window it belongs to, holding one screen
// (the invoice editor, a form, a document): a dialog kept above its owner,
// without buttons to minimise or maximise it, titled after what it shows
// (the content's window title). It opens at its preferred size where the
// screen has room, else as large as the screen's free area allows, and its
// content scrolls when the sheet is made smaller than the content needs.
// A sheet that cannot be dismissed ignores Escape and has no close button;
// it closes only when its owner says so.
//
// The commands the window offers everywhere (its own actions: Quit) work
// in its sheets too, which otherwise block the window's shortcuts.
//
// A sheet has no default button: Return presses the focused button and
// nothing else, so Return in a field never cancels the sheet or opens
// another one. It opens with the focus on its first field.
class Sheet : public QDialog
{
    Q_OBJECT

public:
    Sheet(QWidget *content, bool dismissable, QWidget *parent);

    QWidget *content() const { return m_content; }
    bool isDismissable() const { return m_dismissable; }

    // The size the sheet opens at where the screen has room for it, and the
    // smallest the user can make it (by default the smaller of the preferred
    // size and a size any laptop has room for). Without a call the content's
    // own size is preferred.
    void setPreferredSize(QSize preferred, QSize minimum = QSize());
    QSize preferredSize() const;

    // Closes the sheet whatever it allows the user.
    void dismiss();

    // When the sheet closes, the keyboard focus goes back to the control
    // that had it when the sheet was made (the one that opened it). When the
    // sheet's work hid that control, it goes to what `instead` names then
    // (the row the work changed), when there is one.
    void setFocusAfterClosing(std::function<QWidget *()> instead) { m_focusInstead = std::move(instead); }
    // The sheet's work names the control the keyboard goes to when the sheet
    // closes, in place of the opener (the row of the record it added).
    void returnFocusTo(QWidget *control) { m_opener = control; }

    // Asked when the program closes the sheet (quitting, or the main window
    // closing): true keeps the sheet open, and so the program; the check has
    // told the user why. Closing the sheet itself is not asked.
    void setQuitCheck(std::function<bool()> keepsOpen) { m_quitCheck = std::move(keepsOpen); }

    // The sheet over `window` that is open on top of any other (a sheet
    // opened from a sheet belongs to it), or `window` when none is open;
    // `closing` counts as closed already.
    static QWidget *topmost(QWidget *window, const QWidget *closing = nullptr);

public slots:
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_opener;
    std::function<QWidget *()> m_focusInstead;
    std::function<bool()> m_quitCheck;
    QWidget *m_content;
    QScrollArea *m_scroll;
    bool m_dismissable;
    bool m_dismissing = false;
    bool m_shown = false;
    QSize m_preferred;
    QSize m_minimum;
};

} // namespace tavix
