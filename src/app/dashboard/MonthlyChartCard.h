#pragma once

#include "widgets/Card.h"
#include "DashboardFigures.h"

class QLabel;

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QValueAxis;
QT_END_NAMESPACE

namespace tavix {

class AppModel;

// "By month": the invoiced amounts and the payments received of each month
// as two bars side by side, accent and cyan, with a legend row below.
class MonthlyChartCard : public Card
{
    Q_OBJECT

public:
    explicit MonthlyChartCard(AppModel &model, QWidget *parent = nullptr);

    // The bars of `chart`, whose amounts are in `currency`.
    void setChart(const DashboardFigures::MonthlyChart &chart, Currency currency);
    void retranslate();

    // The chart's model: the month categories and the two bar sets.
    QChart *chart() const { return m_chart; }
    QBarCategoryAxis *monthAxis() const { return m_months; }
    QBarSet *invoicedSet() const { return m_invoiced; }
    QBarSet *receivedSet() const { return m_received; }

private:
    // What a screen reader reads for the chart: each month with both amounts.
    void describe();

    AppModel &m_model;
    DashboardFigures::MonthlyChart m_shown;
    Currency m_currency = Currency::GBP;
    QLabel *m_title = nullptr;
    QLabel *m_invoicedLegend = nullptr;
    QLabel *m_receivedLegend = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QBarSeries *m_series = nullptr;
    QBarSet *m_invoiced = nullptr;
    QBarSet *m_received = nullptr;
    QBarCategoryAxis *m_months = nullptr;
    QValueAxis *m_values = nullptr;
};

} // namespace tavix
