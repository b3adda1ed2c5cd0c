#pragma once

#include <QDialog>

#include <functional>

namespace tavix {

// A window-modal panel over the main window holding one screen: the invoice
// editor or the first-run setup. A sheet that cannot be dismissed ignores
// Escape and the window's close button; it closes only when its owner says so.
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

    // Closes the sheet whatever it allows the user.
    void dismiss();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content;
    bool m_dismissable;
    bool m_dismissing = false;
    bool m_shown = false;
};

} // namespace tavix
