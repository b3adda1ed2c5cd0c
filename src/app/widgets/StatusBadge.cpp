/*
 * Draws a status key as translated text in a tinted capsule, as a widget or straight onto a
 * caller's painter. The static functions work from their arguments alone, and the widget's own
 * size and painting go through them, so both uses look alike. A changed key or language leads to
 * relabel, which renews what depends on the text. The text itself is looked up at each use and not
 * stored.
 */
#include "StatusBadge.h"

#include "language/L.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace tavix {

namespace {

constexpr int horizontalPadding = 9;
constexpr int verticalPadding = 5;

// The badge is text to read, not a container to pass by: screen readers
// skip a widget with the default role, however it is named.
QAccessibleInterface *badgeInterface(const QString &className, QObject *object)
{
    // The class name comes from the meta object, so it includes the namespace. The widget check
    // must precede the cast below.
    if (className == QLatin1String(StatusBadge::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
    // Null leaves the object to the other factories.
    return nullptr;
}

} // namespace

StatusBadge::StatusBadge(const QString &status, QWidget *parent)
    : QWidget(parent), m_status(status)
{
    setObjectName(QStringLiteral("StatusBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The initialiser of a local static runs once, so only the first badge built installs the
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(badgeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    relabel();
}

void StatusBadge::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    relabel();
}

void StatusBadge::setLanguage(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    relabel();
}

QString StatusBadge::text() const
{
    return L::text(m_status, m_language);
}

void StatusBadge::relabel()
{
    // A badge is read, not operated: screen readers get its text as its name.
    setAccessibleName(text());
    // The size policy is fixed, so the layout must ask for sizeHint again when the text gets
    // longer or shorter. The repaint is requested separately because a new key can change the
    // colour at the same size.
    updateGeometry();
    update();
}

QColor StatusBadge::colour(const QString &status)
{
    if (status == QLatin1String("overdue"))
        return QColor::fromRgb(255, 159, 10);
    if (status == QLatin1String("paid"))
        return QColor::fromRgb(48, 209, 88);
    if (status == QLatin1String("draft"))
        return QColor::fromRgb(152, 152, 157);
    return Qt::white;
}

QFont StatusBadge::font(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QSize StatusBadge::size(const QFont &base, const QString &text)
{
    const QFontMetrics metrics(font(base));
    // The padding counts on both sides: a text 40 wide and 14 high gives a capsule of 58 by 24.
    return {metrics.horizontalAdvance(text) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

QRect StatusBadge::paint(QPainter &painter, const QPoint &topLeft, const QString &status, const QString &text)
{
    const QFont badgeFont = font(painter.font());
    // size derives the badge font itself, so it takes the painter's font, read before setFont
    // below changes it.
    const QRect rect(topLeft, size(painter.font(), text));
    const QColor colour = StatusBadge::colour(status);

    // A delegate goes on drawing with this painter, so its pen, font and render hints must come
    // back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(0.13f);
    QPainterPath capsule;
    // A radius of half the height makes the ends semicircles: 12 for a height of 24.
    capsule.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(capsule, fill);
    painter.setFont(badgeFont);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
    return rect;
}

QSize StatusBadge::sizeHint() const
{
    // The static font(const QFont &) hides the inherited getter, hence the qualified call.
    return size(QWidget::font(), text());
}

void StatusBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(QWidget::font());
    const QSize badge = size(QWidget::font(), text());
    // Centred vertically if a layout gives more height: 30 for a badge of 24 puts it 3 pixels
    // down.
    paint(painter, QPoint(0, (height() - badge.height()) / 2), m_status, text());
}

} // namespace tavix
