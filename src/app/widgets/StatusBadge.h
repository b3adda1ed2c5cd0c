#pragma once

#include "Enums.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace tavix {

// A document's status key ("paid", "overdue", …) as a small tinted capsule:
// orange for "overdue", green for "paid", grey for "draft", white for any
// other text. The key is shown translated into the language the badge is
// given (English until then); its owner gives it every change.
class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBadge(const QString &status = QString(), QWidget *parent = nullptr);

    const QString &status() const { return m_status; }
    void setStatus(const QString &status);
    // Shows the key in `language`.
    void setLanguage(Language language);

    // The translated text shown.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The colour of a key.
    static QColor colour(const QString &status);
    // The badge's font: 11 pixels, medium weight, from `base`.
    static QFont font(const QFont &base);
    // The capsule's size around a text.
    static QSize size(const QFont &base, const QString &text);
    // Draws the capsule at `topLeft`; for delegates, which draw rows rather
    // than holding a widget per row. Returns the capsule's rectangle.
    static QRect paint(QPainter &painter, const QPoint &topLeft, const QString &status, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relabel();

    Language m_language = Language::en;
    QString m_status;
};

} // namespace tavix
