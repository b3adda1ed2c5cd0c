/*
 * Shows the first rows of a list as lines of label and amount. The constructor creates a fixed
 * number of lines, setRows() copies the rows that fit, and retranslate() fills the lines from that
 * copy and hides the rest. New data and a new language both end in retranslate(), so the texts are
 * written in one place.
 */
#include "RankingCard.h"

#include "model/AppModel.h"
#include "Money.h"
#include "widgets/ScreenParts.h"
#include "style/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

RankingCard::RankingCard(AppModel &model, const QString &title, const QString &translatedLabel, QWidget *parent)
    : Card(0.025, 12, parent), m_model(model), m_titleKey(title), m_translatedLabel(translatedLabel)
{
    setObjectName(QStringLiteral("RankingCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(15);

    m_title = new QLabel(this);
    m_title->setFont(Theme::font(Theme::Size::headline, QFont::DemiBold));
    layout->addWidget(m_title);

    m_empty = new QLabel(this);
    m_empty->setFont(Theme::font(Theme::Size::caption));
    ScreenParts::secondary(m_empty);
    layout->addWidget(m_empty);

    for (int i = 0; i < shownRows; ++i) {
        Row row;
        row.line = new QWidget(this);
        auto *lineLayout = new QVBoxLayout(row.line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(15);
        auto *texts = new QHBoxLayout;
        texts->setSpacing(12);
        row.label = new QLabel(row.line);
        row.label->setFont(Theme::font(Theme::Size::caption));
        row.label->setTextFormat(Qt::PlainText);
        // An ignored width keeps a long label from widening the card; it gets the space the amount
        // leaves.
        row.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.amount = new QLabel(row.line);
        row.amount->setFont(Theme::font(Theme::Size::caption));
        row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        texts->addWidget(row.label, 1);
        texts->addWidget(row.amount);
        lineLayout->addLayout(texts);
        lineLayout->addWidget(ScreenParts::divider(row.line));
        layout->addWidget(row.line);
        m_rows.push_back(row);
    }
    layout->addStretch(1);
    retranslate();
}

void RankingCard::setRows(const std::vector<ReportRow> &rows, Currency currency)
{
    // Nothing is sorted here, so the caller has to pass the largest rows first. Of 12 rows the
    // first 7 are kept, of 3 all 3; m_data therefore never outgrows m_rows.
    m_data.assign(rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(shownRows, std::ptrdiff_t(rows.size())));
    m_currency = currency;
    retranslate();
}

void RankingCard::retranslate()
{
    m_title->setText(m_model.text(m_titleKey));
    m_empty->setText(m_model.text(QStringLiteral("No activity in this period")));
    m_empty->setVisible(m_data.empty());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        row.line->setVisible(i < m_data.size());
        if (i >= m_data.size())
            continue;
        const ReportRow &ranked = m_data[i];
        // Names come from the data; only the default category is ours to translate.
        const bool ours = !m_translatedLabel.isEmpty() && ranked.label == m_translatedLabel;
        row.label->setText(ours ? m_model.text(ranked.label) : ranked.label);
        row.amount->setText(Money::format(ranked.amount, m_currency, m_model.language()));
    }
}

// Counts by m_data rather than m_rows, as the hidden lines may still hold texts of earlier rows.
std::vector<std::pair<QString, QString>> RankingCard::shownTexts() const
{
    std::vector<std::pair<QString, QString>> texts;
    for (std::size_t i = 0; i < m_data.size(); ++i)
        texts.emplace_back(m_rows[i].label->text(), m_rows[i].amount->text());
    return texts;
}

} // namespace tavix
