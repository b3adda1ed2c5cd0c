#include "CountingAmount.h"

#include "Money.h"
#include "style/Motion.h"

#include <QVariantAnimation>

#include <algorithm>

namespace tavix {

CountingAmount::CountingAmount(QWidget *parent)
    : AmountLabel(parent)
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
    m_startWidth = TabularDigits::width(QFontMetrics(font()), Money::format(from, currency, language));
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
    m_startWidth = 0;
    updateGeometry();
    update();
}

int CountingAmount::paintedWidth() const
{
    // The widest figure on the way is the start or the end one.
    return std::max(AmountLabel::paintedWidth(), m_startWidth);
}

} // namespace tavix
