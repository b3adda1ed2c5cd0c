#pragma once

#include "widgets/Card.h"
#include "Enums.h"
#include "Reports.h"

#include <QString>

#include <vector>

class QLabel;

namespace tavix {

class AppModel;

// A card with the largest rows of a ranking ("By client", "By service
// category"): the first seven labels with their amounts, or a line saying
// the period has none. Labels are shown as stored, except the one label the
// card is told to translate (the category "Uncategorised").
class RankingCard : public Card
{
    Q_OBJECT

public:
    static constexpr int shownRows = 7;

    RankingCard(AppModel &model, const QString &title, const QString &translatedLabel = QString(),
                QWidget *parent = nullptr);

    void setRows(const std::vector<ReportRow> &rows, Currency currency);
    void retranslate();

    // What each shown row reads: label and amount.
    std::vector<std::pair<QString, QString>> shownTexts() const;
    QLabel *emptyLabel() const { return m_empty; }

private:
    struct Row
    {
        QWidget *line = nullptr;
        QLabel *label = nullptr;
        QLabel *amount = nullptr;
    };

    AppModel &m_model;
    QString m_titleKey;
    QString m_translatedLabel;
    QLabel *m_title = nullptr;
    QLabel *m_empty = nullptr;
    std::vector<Row> m_rows;
    std::vector<ReportRow> m_data;
    Currency m_currency = Currency::GBP;
};

} // namespace tavix
