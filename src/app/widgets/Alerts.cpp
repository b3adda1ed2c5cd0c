/*
 * Builds confirmation boxes and sets their width from their texts. confirmation() returns a box
 * that is ready but not yet open; the caller fetches the action button with actionButton(),
 * connects it and opens the box. fitText() runs once the texts are in place, because it measures
 * what the labels hold.
 */
#include "Alerts.h"

#include "widgets/Buttons.h"
#include "style/ScreenFit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace tavix::Alerts {

namespace {

// About 60 characters a line reads comfortably.
constexpr int charactersPerLine = 60;
// What a title bar needs beside the title: its buttons and margins.
constexpr int titleBarExtras = 140;

const char actionName[] = "ConfirmAction";

} // namespace

QMessageBox *confirmation(QWidget *parent, const QString &title, const QString &message, const QString &action,
                          const QString &cancel, bool destructive)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(destructive ? QMessageBox::Warning : QMessageBox::Question);
    // A title containing characters such as < is shown as typed instead of being read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    QPushButton *confirm =
        box->addButton(action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    // The object name is the only link between this button and actionButton(), which returns null
    // for a box without it.
    confirm->setObjectName(QString::fromLatin1(actionName));
    QPushButton *back = box->addButton(cancel, QMessageBox::RejectRole);
    if (destructive)
        Buttons::destructiveAction(confirm);
    box->setDefaultButton(destructive ? back : confirm);
    // Escape and closing the window count as cancelling, whichever button is the default.
    box->setEscapeButton(back);
    fitText(box);
    return box;
}

QPushButton *actionButton(const QMessageBox *box)
{
    return box->findChild<QPushButton *>(QString::fromLatin1(actionName));
}

void fitText(QMessageBox *box)
{
    // These are the object names Qt gives the box's own labels. Without an informative text the
    // first is missing and the title label carries the width instead.
    auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    auto *title = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QLabel *measured = message ? message : title;
    if (!measured)
        return;
    const QFontMetrics metrics(measured->font());
    const int comfortable = metrics.averageCharWidth() * charactersPerLine;
    const int text = metrics.horizontalAdvance(measured->text().section(u'\n', 0, 0));
    QFont bold = box->font();
    bold.setBold(true);
    const int titleBar = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + titleBarExtras;
    const int heading = title ? QFontMetrics(title->font()).horizontalAdvance(title->text()) : 0;
    const int screen = ScreenFit::availableArea(box).width() * 2 / 3;
    // The largest need wins, then the screen caps it. With a message 900 wide, a comfortable 420,
    // a title bar needing 340, a heading of 260 and a screen limit of 910, the result is 420 and
    // the message wraps.
    const int width = std::min({std::max({std::min(text, comfortable), titleBar, heading}), screen});
    measured->setMinimumWidth(width);
}

} // namespace tavix::Alerts
