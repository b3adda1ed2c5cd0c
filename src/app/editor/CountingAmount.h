#pragma once

#include "Decimal.h"
#include "Enums.h"

#include "widgets/AmountLabel.h"

#include <optional>

class QVariantAnimation;

namespace tavix {

// A formatted amount whose figure counts from the amount it showed before to
// the new one. Its text is always the final amount at once: that is what a
// screen reader and a test read; only the painted figure counts. A new
// currency or language, reduced motion or a hidden label show the amount
// without counting. Its digits are tabular, so the figure keeps its width
// while it counts.
class CountingAmount : public AmountLabel
{
    Q_OBJECT

public:
    static constexpr int countMilliseconds = 350;

    explicit CountingAmount(QWidget *parent = nullptr);

    void setAmount(const Decimal &amount, Currency currency, Language language);

    bool isCounting() const { return !m_shown.isEmpty(); }
    // What the label paints now: a figure on the way while counting, else its text.
    QString shownText() const { return isCounting() ? m_shown : text(); }

protected:
    QString paintedText() const override { return shownText(); }
    int paintedWidth() const override;

private:
    void showStep(qreal progress);
    void stopCounting();

    std::optional<Decimal> m_amount;
    Currency m_currency = Currency::GBP;
    Language m_language = Language::en;
    Decimal m_from;           // where the count started
    Decimal m_shownAmount;    // the figure painted now
    QString m_shown;          // its text while counting
    int m_startWidth = 0;     // the width of the figure the count starts from
    QVariantAnimation *m_count = nullptr;
};

} // namespace tavix
