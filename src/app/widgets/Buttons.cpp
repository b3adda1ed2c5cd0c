/*
 * Gives buttons their looks through style sheets, one function for each look. The sheets hold a
 * placeholder for the focus colour, which styled() fills in from the theme when a button is
 * styled. Apart from iconOnly(), which keeps a sheet already present, each function replaces the
 * button's whole sheet, so the last call decides.
 */
#include "Buttons.h"

#include "style/Icons.h"
#include "style/Theme.h"

#include <QPushButton>
#include <QToolButton>

namespace tavix::Buttons {

namespace {

// The focus rule trades padding for its border: 2 + 3 is the usual 5 vertically and 2 + 12 the
// usual 14 horizontally. The button therefore keeps its size when focus comes and goes; change
// these numbers together.
constexpr char prominentStyle[] = R"(
QPushButton { background: #F55205; color: black; border: none; border-radius: 6px;
              padding: 5px 14px; font-weight: 600; }
QPushButton:hover { background: #ff6a1f; }
QPushButton:pressed { background: #d94700; }
QPushButton:focus { outline: none; border: 2px solid @focus; padding: 3px 12px; }
QPushButton:disabled { background: rgba(245,82,5,0.35); color: rgba(0,0,0,0.55); }
)";

constexpr char prominentGreyStyle[] = R"(
QPushButton { background: rgba(255,255,255,0.16); color: white; border: none; border-radius: 6px;
              padding: 5px 14px; font-weight: 600; }
QPushButton:hover { background: rgba(255,255,255,0.22); }
QPushButton:pressed { background: rgba(255,255,255,0.10); }
QPushButton:focus { outline: none; border: 2px solid @focus; padding: 3px 12px; }
QPushButton:disabled { color: rgba(255,255,255,0.35); }
)";

// Same balance as above: a 2px border with padding 0 and 2 takes the room of the normal 2 and 4.
// The QAbstractButton selector lets the sheet apply to push buttons and tool buttons alike.
constexpr char plainStyle[] = R"(
QAbstractButton { background: transparent; border: none; color: #F55205; padding: 2px 4px; }
QAbstractButton:hover { color: #ff7a3a; }
QAbstractButton:focus { outline: none; border: 2px solid @focus; border-radius: 4px; padding: 0px 2px; }
QAbstractButton:disabled { color: rgba(255,255,255,0.3); }
)";

constexpr char destructiveStyle[] = R"(
QAbstractButton { background: transparent; border: none; color: #ff5f57; padding: 2px 4px; }
QAbstractButton:hover { color: #ff8a84; }
QAbstractButton:focus { outline: none; border: 2px solid @focus; border-radius: 4px; padding: 0px 2px; }
QAbstractButton:disabled { color: rgba(255,255,255,0.3); }
)";

// Here the 2px border and 1px padding add up to the normal 3px, so the symbol does not shift on
// focus.
constexpr char iconOnlyStyle[] = R"(
QAbstractButton { background: transparent; border: none; padding: 3px; border-radius: 4px; }
QAbstractButton:hover { background: rgba(255,255,255,0.08); }
QAbstractButton:focus { outline: none; border: 2px solid @focus; padding: 1px; }
)";

// A style sheet above with the focus ring's colour in place of "@focus".
QString styled(const char *sheet)
{
    // QColor::name() gives the #rrggbb form that style sheets read, here #01d7df.
    return QString::fromLatin1(sheet).replace(QLatin1String("@focus"), Theme::focusRing().name());
}

} // namespace

void prominent(QPushButton *button, const QString &symbol)
{
    button->setStyleSheet(styled(prominentStyle));
    button->setCursor(Qt::PointingHandCursor);
    // Without a symbol, an icon the caller has set stays as it is.
    if (!symbol.isEmpty())
        button->setIcon(Icons::symbol(symbol, Qt::black));
}

void prominentGrey(QPushButton *button)
{
    button->setStyleSheet(styled(prominentGreyStyle));
    button->setCursor(Qt::PointingHandCursor);
}

void plain(QAbstractButton *button)
{
    button->setStyleSheet(styled(plainStyle));
    button->setCursor(Qt::PointingHandCursor);
}

void destructive(QAbstractButton *button)
{
    button->setStyleSheet(styled(destructiveStyle));
    button->setCursor(Qt::PointingHandCursor);
}

void destructiveAction(QPushButton *button)
{
    const QColor fill = Theme::destructive();
    // The first arg() call fills %1 to %3 together; each later one takes the lowest number left,
    // so the order must be red, green, blue, then focus colour. The disabled fill becomes
    // rgba(196, 43, 28, 0.35).
    button->setStyleSheet(QStringLiteral(R"(
QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 5px 14px; font-weight: 600; }
QPushButton:hover { background: %2; }
QPushButton:pressed { background: %3; }
QPushButton:focus { outline: none; border: 2px solid %7; padding: 3px 12px; }
QPushButton:disabled { background: rgba(%4, %5, %6, 0.35); color: rgba(255,255,255,0.55); }
)")
                              .arg(fill.name(), fill.lighter(115).name(), fill.darker(115).name())
                              .arg(fill.red())
                              .arg(fill.green())
                              .arg(fill.blue())
                              .arg(Theme::focusRing().name()));
    button->setCursor(Qt::PointingHandCursor);
}

void iconOnly(QAbstractButton *button, const QString &symbol, const QString &name)
{
    // An existing sheet wins, so calling plain() or destructive() first keeps that look on an icon
    // button. It also means a repeated call, say for a new name, does not set the sheet again.
    if (button->styleSheet().isEmpty())
        button->setStyleSheet(styled(iconOnlyStyle));
    button->setIcon(Icons::symbol(symbol));
    button->setText(QString());
    // With the text cleared, this name is what a screen reader has to announce.
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    // Lets the button take focus by click as well as by Tab; a tool button by default takes it by
    // Tab only.
    button->setFocusPolicy(Qt::StrongFocus);
}

} // namespace tavix::Buttons
