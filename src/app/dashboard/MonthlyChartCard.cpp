/*
 * Plots two amounts per month as paired bars and puts the same figures into words for assistive
 * technology. The constructor builds the chart, axes and legend once; setChart() then replaces
 * only the data in them and keeps a copy with its currency. From that copy retranslate() can
 * rebuild the description in another language without being handed the figures again.
 */
#include "MonthlyChartCard.h"

#include "model/AppModel.h"
#include "Money.h"
#include "widgets/ScreenParts.h"
#include "style/Theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

// A 7 by 7 circle in the colour: one key of the legend row.
QLabel *legendDot(const QColor &colour, QWidget *parent)
{
    // The pixmap is sized in device pixels to stay sharp on a scaled display: at a ratio of 2 it
    // is 14 by 14, while the ratio set on it lets the painter still work in a 7 by 7 square.
    QPixmap dot(QSize(7, 7) * parent->devicePixelRatioF());
    dot.setDevicePixelRatio(parent->devicePixelRatioF());
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    painter.end();
    auto *label = new QLabel(parent);
    label->setPixmap(dot);
    return label;
}

QLabel *caption(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(Theme::font(Theme::Size::caption));
    ScreenParts::secondary(label);
    return label;
}

} // namespace

MonthlyChartCard::MonthlyChartCard(AppModel &model, QWidget *parent)
    : Card(0.035, 12, parent), m_model(model)
{
    setObjectName(QStringLiteral("MonthlyChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(18);

    m_title = new QLabel(this);
    m_title->setFont(Theme::font(Theme::Size::headline, QFont::DemiBold));
    layout->addWidget(m_title);

    // The chart objects get no parent here because each is taken over by the next: the sets by the
    // series, the series and axes by the chart, the chart by the view. They are deleted with the
    // card.
    m_invoiced = new QBarSet(QString());
    m_invoiced->setColor(Theme::accent());
    m_invoiced->setBorderColor(Theme::accent());
    m_received = new QBarSet(QString());
    m_received->setColor(Theme::cyan());
    m_received->setBorderColor(Theme::cyan());
    m_series = new QBarSeries;
    m_series->append(m_invoiced);
    m_series->append(m_received);

    m_chart = new QChart;
    // The theme goes on before the series, axes and backgrounds, since applying one overwrites
    // colours and fonts customised earlier.
    m_chart->setTheme(QChart::ChartThemeDark);
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->legend()->hide(); // the legend row below names the two colours
    m_chart->addSeries(m_series);
    m_months = new QBarCategoryAxis;
    m_values = new QValueAxis;
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_months, Qt::AlignBottom);
    m_chart->addAxis(m_values, Qt::AlignLeft);
    // A series can be attached only to an axis of its own chart, so this has to follow both
    // addSeries() and addAxis().
    m_series->attachAxis(m_months);
    m_series->attachAxis(m_values);
    const QColor grid = QColor::fromRgbF(1, 1, 1, 0.08);
    m_values->setGridLineColor(grid);
    m_months->setGridLineVisible(false);
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(m_months), static_cast<QAbstractAxis *>(m_values)}) {
        axis->setLabelsFont(Theme::font(Theme::Size::caption2));
        axis->setLinePenColor(grid);
    }

    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("MonthlyChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFixedHeight(210);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus); // nothing to do with the keyboard
    layout->addWidget(m_view);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(6);
    legend->addWidget(legendDot(Theme::accent(), this));
    m_invoicedLegend = caption(this);
    legend->addWidget(m_invoicedLegend);
    legend->addSpacing(12);
    legend->addWidget(legendDot(Theme::cyan(), this));
    m_receivedLegend = caption(this);
    legend->addWidget(m_receivedLegend);
    legend->addStretch(1);
    layout->addLayout(legend);

    retranslate();
}

// Entry i of the months, of both plotted series and of both lists of formatted amounts must belong
// to the same month, as all are read by a shared index.
void MonthlyChartCard::setChart(const DashboardFigures::MonthlyChart &chart, Currency currency)
{
    // Stored before describe() runs, because that reads the copy and not the argument.
    m_shown = chart;
    m_currency = currency;
    describe();
    m_months->clear();
    m_months->append(chart.months);
    // The loop below appends, so without this the new bars would follow those of the previous
    // period.
    m_invoiced->remove(0, m_invoiced->count());
    m_received->remove(0, m_received->count());
    // Starting both at zero keeps the zero line on the scale: amounts from 40 to 90 give 0 to 90,
    // and a month at -20 makes it -20 to 90.
    double highest = 0;
    double lowest = 0;
    for (std::size_t i = 0; i < chart.invoiced.size(); ++i) {
        m_invoiced->append(chart.invoiced[i]);
        m_received->append(chart.received[i]);
        highest = std::max({highest, chart.invoiced[i], chart.received[i]});
        lowest = std::min({lowest, chart.invoiced[i], chart.received[i]});
    }
    // A month of credit notes alone goes below zero; an empty scale still shows.
    m_values->setRange(lowest, highest > lowest ? highest : lowest + 1);
    // Needs the range set first: it rounds that range outwards and picks the tick count to suit.
    // When every amount is zero it starts from 0 to 1.
    m_values->applyNiceNumbers();
}

void MonthlyChartCard::retranslate()
{
    m_title->setText(m_model.text(QStringLiteral("By month")));
    const QString invoiced = m_model.text(QStringLiteral("Invoiced"));
    const QString received = m_model.text(QStringLiteral("Payments received"));
    m_invoiced->setLabel(invoiced);
    m_received->setLabel(received);
    m_invoicedLegend->setText(invoiced);
    m_receivedLegend->setText(received);
    m_view->setAccessibleName(m_model.text(QStringLiteral("By month")));
    describe();
}

// Builds one entry per month from m_shown, in the pattern "Jan: Invoiced 120, Payments received
// 90; Feb: ...", with the amounts as Money::format() writes them. Before the first setChart()
// there are no months and the description is empty.
void MonthlyChartCard::describe()
{
    const QString invoiced = m_model.text(QStringLiteral("Invoiced"));
    const QString received = m_model.text(QStringLiteral("Payments received"));
    QStringList months;
    for (qsizetype i = 0; i < m_shown.months.size(); ++i)
        months.append(m_shown.months[i] + QStringLiteral(": ") + invoiced + u' '
                      + Money::format(m_shown.invoicedAmounts.at(std::size_t(i)), m_currency, m_model.language())
                      + QStringLiteral(", ") + received + u' '
                      + Money::format(m_shown.receivedAmounts.at(std::size_t(i)), m_currency, m_model.language()));
    m_view->setAccessibleDescription(months.join(QStringLiteral("; ")));
}

} // namespace tavix
