#include "CountingAmount.h"

#include "Money.h"
#include "Motion.h"

#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

#include <algorithm>

namespace tavix {

CountingAmount::CountingAmount(QWidget *parent)
    : QLabel(parent)
{
    m_count = new QVariantAnimation(this);
    m_count->setDuration(countMilliseconds);
    m_count->setEasingCurve(QEasingCurve::InOutQuad);
    m_count->setStartValue(0.0);
    m_count->setEndValue(1.0);
    connect(m_count, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { showStep(progress.toReal()); });
    connect(m_count, &QAbstractAnimation::finished, this, &CountingAmount::stopCounting);
}

void CountingAmount::setAmount(const Decimal &amount, Currency currency, Language language)
{
    const bool sameForm = m_amount && currency == m_currency && language == m_language;
    if (sameForm && *m_amount == amount)
        return; // a reload showing the same total leaves a count running
    const bool counts = sameForm && !amount.isNaN() && !m_amount->isNaN() && isVisible() && !Motion::reduced();
    const Decimal from = isCounting() ? m_shownAmount : m_amount.value_or(Decimal());

    m_count->stop();
    stopCounting();
    m_amount = amount;
    m_currency = currency;
    m_language = language;
    setText(Money::format(amount, currency, language));
    if (!counts)
        return;
    m_from = from;
    const QFontMetrics metrics(font());
    m_extraWidth = std::max(0, metrics.horizontalAdvance(Money::format(from, currency, language))
                                   - metrics.horizontalAdvance(text()));
    updateGeometry();
    showStep(0.0);
    m_count->start();
}

void CountingAmount::showStep(qreal progress)
{
    // The figure on the way, rounded to cents; only the painting uses the
    // binary fraction, never a stored amount.
    const Decimal fraction = Decimal(qRound(progress * 1000)) / Decimal(1000);
    m_shownAmount = (m_from + (*m_amount - m_from) * fraction).rounded(2, RoundingMode::Plain);
    m_shown = Money::format(m_shownAmount, m_currency, m_language);
    update();
}

void CountingAmount::stopCounting()
{
    if (!isCounting())
        return;
    m_shown.clear();
    m_extraWidth = 0;
    updateGeometry();
    update();
}

QSize CountingAmount::sizeHint() const
{
    return QLabel::sizeHint() + QSize(m_extraWidth, 0);
}

QSize CountingAmount::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(m_extraWidth, 0);
}

void CountingAmount::paintEvent(QPaintEvent *event)
{
    if (!isCounting()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), m_shown, foregroundRole());
}

} // namespace tavix
