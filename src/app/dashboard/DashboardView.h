#pragma once

#include "DashboardFigures.h"
#include "widgets/DateField.h"

#include "Enums.h"
#include "Reports.h"
#include "Timestamp.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tavix {

class AppModel;
class EmptyState;
class MonthlyChartCard;
class RankingCard;
class RecentDocuments;

// The "Dashboard" and "Reports" sections: the figures of one period and one
// currency from the loaded business state: four amount cards, two counts, the
// monthly bar chart, a ranking by client and one by category. The dashboard
// adds the five most recently changed documents and a way to the invoice
// list; the report view exports the figures as CSV instead. Nothing is kept
// but the period and the currency: every change of them or of the data
// computes the figures again.
class DashboardView : public QWidget
{
    Q_OBJECT

public:
    DashboardView(AppModel &model, bool report, QWidget *parent = nullptr);

    Currency currency() const { return m_currency; }
    DashboardFigures::ReportPeriod period() const { return m_period; }
    Timestamp start() const { return m_start; }
    Timestamp end() const { return m_end; }

    // The figures as shown now.
    ReportSummary summary() const;

    // Parts a test or a render reads.
    QComboBox *periodPicker() const { return m_periodPicker; }
    QComboBox *currencyPicker() const { return m_currencyPicker; }
    QWidget *customRange() const { return m_customRange; }
    DateField *fromEdit() const { return m_from; }
    DateField *toEdit() const { return m_to; }
    // Invoiced, payments received, outstanding, overdue.
    QLabel *amountLabel(int index) const { return m_amounts.at(std::size_t(index)).value; }
    QLabel *unpaidLabel() const { return m_unpaid; }
    QLabel *activeClientsLabel() const { return m_active; }
    QPushButton *modeButton() const { return m_modeButton; }
    MonthlyChartCard *chartCard() const { return m_chart; }
    EmptyState *emptyState() const { return m_empty; }
    RankingCard *clientRanking() const { return m_clients; }
    RankingCard *categoryRanking() const { return m_categories; }
    RecentDocuments *recentDocuments() const { return m_recent; } // null in report mode

private:
    void choosePeriod(int index);
    void chooseCurrency(int index);
    void refresh();
    void retranslate();
    void exportReport();

    struct Amount
    {
        const char *title;
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
    };

    AppModel &m_model;
    const bool m_report;
    Currency m_currency = Currency::GBP;
    bool m_currencyChosen = false; // by the user, in this screen
    DashboardFigures::ReportPeriod m_period;
    Timestamp m_start = 0;
    Timestamp m_end = 0;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_periodLabel = nullptr;
    QComboBox *m_periodPicker = nullptr;
    QComboBox *m_currencyPicker = nullptr;
    QWidget *m_customRange = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    DateField *m_from = nullptr;
    DateField *m_to = nullptr;
    std::array<Amount, 4> m_amounts{{{"Invoiced"}, {"Payments received"}, {"Outstanding"}, {"Overdue"}}};
    QLabel *m_unpaid = nullptr;
    QLabel *m_active = nullptr;
    QPushButton *m_modeButton = nullptr;
    QLabel *m_footnote = nullptr;
    MonthlyChartCard *m_chart = nullptr;
    EmptyState *m_empty = nullptr;
    RankingCard *m_clients = nullptr;
    RankingCard *m_categories = nullptr;
    RecentDocuments *m_recent = nullptr;
};

} // namespace tavix
