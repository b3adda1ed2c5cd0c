/*
 * Supplies the fixed colours and the font helper that widgets ask for while styling themselves,
 * and sets up the application-wide look. applyDarkAppearance() installs the style, then the font,
 * then a complete palette. The font helper derives from the application font, so fonts made before
 * that call do not pick up the family it sets.
 */
#include "Theme.h"

#include "style/ControlStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace tavix::Theme {

QColor accent()
{
    static const QColor colour = QColor::fromRgb(245, 82, 5);
    return colour;
}

QColor cyan()
{
    static const QColor colour = QColor::fromRgb(1, 215, 223);
    return colour;
}

QColor contentBackground()
{
    // As 8-bit channels this is about 19, 20, 23.
    return QColor::fromRgbF(0.075f, 0.08f, 0.09f);
}

QColor destructive()
{
    return QColor::fromRgb(0xc4, 0x2b, 0x1c);
}

QColor warning()
{
    return QColor::fromRgb(255, 159, 10);
}

QColor controlEdge()
{
    return QColor::fromRgb(0x85, 0x88, 0x90);
}

QColor focusRing()
{
    return cyan();
}

QFont font(int pixels, QFont::Weight weight)
{
    // Starts from a copy of the application font, so family and other traits carry over; setting a
    // pixel size replaces the point size.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

void applyDarkAppearance(QApplication &application)
{
    // The application takes ownership of the style.
    application.setStyle(new ControlStyle);
    // Inter, which the invoices use too, when the desktop has it.
    if (QFontDatabase::hasFamily(QStringLiteral("Inter"))) {
        QFont font(QStringLiteral("Inter"));
        // A font built from a family name alone has a default size, so the size in force is read
        // before setFont() replaces it.
        font.setPointSizeF(QApplication::font().pointSizeF());
        application.setFont(font);
    }

    const QColor window = QColor::fromRgb(0x24, 0x25, 0x28);
    const QColor base = QColor::fromRgb(0x1b, 0x1c, 0x1f);
    const QColor text = QColor::fromRgb(0xec, 0xec, 0xee);
    const QColor secondary = QColor::fromRgb(0x9a, 0x9c, 0xa3);

    QPalette palette;
    // setColor() without a group writes the active, inactive and disabled groups alike.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor::fromRgb(0x33, 0x34, 0x38));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor::fromRgb(0x44, 0x45, 0x4a));
    palette.setColor(QPalette::Midlight, QColor::fromRgb(0x3a, 0x3b, 0x40));
    palette.setColor(QPalette::Mid, QColor::fromRgb(0x2c, 0x2d, 0x31));
    palette.setColor(QPalette::Dark, QColor::fromRgb(0x16, 0x17, 0x19));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor::fromRgb(0x3d, 0x4a, 0x5c));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, cyan());
    palette.setColor(QPalette::LinkVisited, cyan().darker(130));
    // Must follow the general assignments above, which would otherwise overwrite the disabled
    // group again. darker(130) divides the brightness by 1.3, so the secondary grey's 163 becomes
    // about 125.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, secondary.darker(130));
    application.setPalette(palette);
}

} // namespace tavix::Theme
