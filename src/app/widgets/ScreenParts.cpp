/*
 * Builds widget pieces for screens out of plain Qt widgets and palette roles, keeping no state
 * between calls. Callers put their blocks into the layout that comes back, and parent ownership
 * frees the rest.
 */
#include "ScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix::ScreenParts {

// `screen` must not have a layout yet, since one is installed on it here.
ScrollColumn scrollColumn(QWidget *screen, int spacing, int padding, int maximumWidth)
{
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *area = new QScrollArea(screen);
    area->setObjectName(QStringLiteral("ScreenScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    // The controls take the keyboard, and the area follows them as they do:
    // a stop on the area itself would show nothing and take the next keys.
    area->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(area);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *column = new QWidget(content);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    // The column's stretch of 1 beats the side stretches of 0 until it reaches its maximum; the
    // remainder is then split evenly. At 1000 wide with a maximum of 800, 100 stays free on each
    // side. The padding counts towards the 800.
    if (maximumWidth > 0) {
        column->setMaximumWidth(maximumWidth);
        row->addStretch(0);
        row->addWidget(column, 1);
        row->addStretch(0);
    } else {
        row->addWidget(column);
    }
    area->setWidget(content);
    return {area, layout};
}

void secondary(QLabel *label)
{
    // A palette role rather than a fixed colour, so the label follows palette changes.
    label->setForegroundRole(QPalette::PlaceholderText);
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.1f));
    line->setPalette(palette);
    return line;
}

} // namespace tavix::ScreenParts
