/*
 * Builds and updates one scrolling screen that serves as the dashboard or as the report, depending
 * on the constructor's flag. Its state is the period, the start and end dates and the currency.
 * The pickers and date fields change that state and call refresh, which computes a new summary and
 * hands it to the amount cards, counts, chart and rankings. Changed data also leads to refresh,
 * and a language change goes through retranslate, which ends there too. Exporting computes its
 * figures from the same state.
 */
#include "DashboardView.h"

#include "access/Accessibility.h"
#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/Card.h"
#include "DashboardFigures.h"
#include "widgets/EmptyState.h"
#include "desktop/FileExport.h"
#include "FittedLabel.h"
#include "style/Icons.h"
#include "Money.h"
#include "MonthlyChartCard.h"
#include "RankingCard.h"
#include "RecentDocuments.h"
#include "widgets/ScreenParts.h"
#include "style/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavix {

namespace {

QLabel *captionLabel(QWidget *parent, int size = Theme::Size::caption)
{
    auto *label = new QLabel(parent);
    label->setFont(Theme::font(size));
    ScreenParts::secondary(label);
    return label;
}

// The pixmap is rendered once, for the parent's pixel ratio at this moment, so that the symbol is
// sharp on a high-density display.
QLabel *symbolLabel(const QString &symbol, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Icons::symbol(symbol).pixmap(QSize(14, 14), parent->devicePixelRatioF()));
    return label;
}

} // namespace

// Creates the widgets without most of their texts, connects the signals once everything they touch
// exists, and leaves the first texts and figures to retranslate at the end.
DashboardView::DashboardView(AppModel &model, bool report, QWidget *parent)
    : QWidget(parent), m_model(model), m_report(report), m_currency(model.data().business.currency),
      m_period(DashboardFigures::ReportPeriod::thisYear)
{
    setObjectName(report ? QStringLiteral("ReportView") : QStringLiteral("DashboardView"));
    const DashboardFigures::Period initial = DashboardFigures::initialPeriod(Clock::now());
    m_start = initial.start;
    m_end = initial.end;

    const ScreenParts::ScrollColumn scroll = ScreenParts::scrollColumn(this, 28, 28);
    m_scroll = scroll.area;
    QVBoxLayout *column = scroll.column;
    QWidget *host = column->parentWidget();

    // Header: title and subtitle, the period and the currency.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_title = new QLabel(host);
    m_title->setFont(Theme::font(Theme::Size::title2, QFont::Medium));
    m_subtitle = new QLabel(host);
    ScreenParts::secondary(m_subtitle);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles);
    header->addStretch(1);

    m_periodLabel = new QLabel(host);
    m_periodPicker = new QComboBox(host);
    m_periodPicker->setObjectName(QStringLiteral("PeriodPicker"));
    m_periodPicker->setFixedWidth(190);
    for (const DashboardFigures::ReportPeriod period : DashboardFigures::reportPeriods) {
        // The text stays empty until retranslate fills it in. The item's data holds the period, so
        // reading the choice does not depend on the language.
        m_periodPicker->addItem(QString(), int(period));
        if (period == m_period)
            m_periodPicker->setCurrentIndex(m_periodPicker->count() - 1);
    }
    m_periodLabel->setBuddy(m_periodPicker);
    header->addWidget(m_periodLabel);
    header->addWidget(m_periodPicker);

    m_currencyPicker = new QComboBox(host);
    m_currencyPicker->setObjectName(QStringLiteral("CurrencyPicker"));
    m_currencyPicker->setFixedWidth(85);
    for (const Currency currency : allCases<Currency>())
        m_currencyPicker->addItem(rawValue(currency), QVariant::fromValue(int(currency)));
    // Uses the currency's numeric value as the position, which needs allCases to list the
    // currencies in the order of their values, starting at 0.
    m_currencyPicker->setCurrentIndex(int(m_currency));
    header->addWidget(m_currencyPicker);
    column->addLayout(header);

    // The custom range, shown only for "Custom".
    m_customRange = new QWidget(host);
    m_customRange->setObjectName(QStringLiteral("CustomRange"));
    m_customRange->setMaximumWidth(500);
    auto *range = new QHBoxLayout(m_customRange);
    range->setContentsMargins(0, 0, 0, 0);
    range->setSpacing(10);
    m_fromLabel = new QLabel(m_customRange);
    m_from = new DateField(m_customRange);
    m_from->setObjectName(QStringLiteral("FromDate"));
    m_toLabel = new QLabel(m_customRange);
    m_to = new DateField(m_customRange);
    m_to->setObjectName(QStringLiteral("ToDate"));
    for (DateField *edit : {m_from, m_to}) {
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setMaximumDate(QDate(9999, 12, 31));
    }
    m_fromLabel->setBuddy(m_from);
    m_toLabel->setBuddy(m_to);
    range->addWidget(m_fromLabel);
    range->addWidget(m_from, 1);
    range->addSpacing(10);
    range->addWidget(m_toLabel);
    range->addWidget(m_to, 1);
    m_customRange->hide();
    column->addWidget(m_customRange);

    // The four amounts.
    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(15);
    // A card's position decides its figure: refresh pairs the same positions with invoiced,
    // received, outstanding and overdue, in that order. Changing the order here means changing it
    // there.
    for (Amount &amount : m_amounts) {
        auto *card = new Card(0.045, 12, host);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(14);
        amount.caption = captionLabel(card);
        auto *value = new FittedLabel(0.65, card);
        value->setFont(Theme::font(23, QFont::Medium));
        amount.value = value;
        layout->addWidget(amount.caption);
        layout->addWidget(amount.value);
        amounts->addWidget(card, 1);
    }
    column->addLayout(amounts);

    // The counts and the mode's button.
    auto *counts = new QHBoxLayout;
    counts->setSpacing(6);
    counts->addWidget(symbolLabel(QStringLiteral("doc.badge.clock"), host));
    m_unpaid = captionLabel(host);
    counts->addWidget(m_unpaid);
    QLabel *dot = captionLabel(host);
    dot->setText(QStringLiteral("·"));
    dot->setContentsMargins(6, 0, 6, 0);
    counts->addWidget(dot);
    counts->addWidget(symbolLabel(QStringLiteral("person.2"), host));
    m_active = captionLabel(host);
    counts->addWidget(m_active);
    counts->addStretch(1);
    m_modeButton = new QPushButton(host);
    m_modeButton->setObjectName(report ? QStringLiteral("ExportReport") : QStringLiteral("ViewInvoices"));
    connect(m_modeButton, &QPushButton::clicked, this, [this] {
        if (m_report)
            exportReport();
        else
            m_model.setSection(Section::invoices);
    });
    counts->addWidget(m_modeButton);
    column->addLayout(counts);

    m_footnote = captionLabel(host, Theme::Size::caption2);
    m_footnote->setWordWrap(true);
    column->addWidget(m_footnote);

    // The chart, or the empty state when the period has no figures.
    m_chart = new MonthlyChartCard(model, host);
    column->addWidget(m_chart);
    // The button's action holds the model by reference, so the model must outlive this view, as it
    // must for m_model.
    m_empty = new EmptyState(QStringLiteral("chart.xyaxis.line"), QStringLiteral("Your business story starts here"),
                             QStringLiteral("Issue an invoice or record a payment to see your figures take shape."),
                             QStringLiteral("New Invoice"), [&model] { model.newInvoice(std::nullopt, false); }, host);
    m_empty->setFixedHeight(260);
    column->addWidget(m_empty);

    // The rankings.
    auto *rankings = new QHBoxLayout;
    rankings->setSpacing(24);
    m_clients = new RankingCard(model, QStringLiteral("By client"), QString(), host);
    m_categories = new RankingCard(model, QStringLiteral("By service category"), QStringLiteral("Uncategorised"), host);
    // Aligned to the top, the shorter ranking keeps its own height instead of being stretched to
    // that of the longer one.
    rankings->addWidget(m_clients, 1, Qt::AlignTop);
    rankings->addWidget(m_categories, 1, Qt::AlignTop);
    column->addLayout(rankings);

    // The report has no such list, which is why refresh tests m_recent before using it.
    if (!m_report) {
        m_recent = new RecentDocuments(model, host);
        column->addWidget(m_recent);
    }
    column->addStretch(1);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex. The
    // dataChanged handler below can therefore move the currency picker without that counting as
    // the user's own choice.
    connect(m_periodPicker, &QComboBox::activated, this, &DashboardView::choosePeriod);
    connect(m_currencyPicker, &QComboBox::activated, this, &DashboardView::chooseCurrency);
    // Only the day counts: the report takes whole days.
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        m_start = Calendar::startOfDay(day);
        refresh();
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        m_end = Calendar::startOfDay(day);
        refresh();
    });
    connect(&m_model, &AppModel::dataChanged, this, [this] {
        // Until the user picks a currency here, the screen shows the business's
        // default one, also when it changes while the screen is open (the
        // first-run setup over it, settings saved, a restore).
        const Currency stored = m_model.data().business.currency;
        if (!m_currencyChosen && stored != m_currency) {
            m_currency = stored;
            m_currencyPicker->setCurrentIndex(m_currencyPicker->findData(int(m_currency)));
        }
        refresh();
    });
    connect(&m_model, &AppModel::languageChanged, this, &DashboardView::retranslate);
    // Also runs the first refresh, so no separate call is needed here.
    retranslate();
}

// Nothing is cached: each call calculates from the current data and the current time. Both refresh
// and exportReport use it, so the screen and the CSV follow the same currency and dates.
ReportSummary DashboardView::summary() const
{
    return Reports::summary(m_model.data(), m_currency, m_start, m_end, Clock::now());
}

// A fixed period replaces both dates at the moment it is chosen; a later refresh does not move
// them. "Custom" yields no dates, so the fields open on the previous range: after "This month"
// chosen on 15 May they show 1 May and 15 May.
void DashboardView::choosePeriod(int index)
{
    m_period = DashboardFigures::ReportPeriod(m_periodPicker->itemData(index).toInt());
    if (const std::optional<DashboardFigures::Period> dates = DashboardFigures::periodDates(m_period, Clock::now())) {
        m_start = dates->start;
        m_end = dates->end;
    }
    refresh();
}

void DashboardView::chooseCurrency(int index)
{
    m_currency = Currency(m_currencyPicker->itemData(index).toInt());
    // From now on a change of the business's default currency no longer moves this screen. Picking
    // the currency already shown counts as a choice too.
    m_currencyChosen = true;
    refresh();
}

// Brings every widget that depends on the figures in line with the current state. Whatever changes
// the period, the dates or the currency must call this afterwards.
void DashboardView::refresh()
{
    const bool custom = m_period == DashboardFigures::ReportPeriod::custom;
    m_customRange->setVisible(custom);
    {
        // Without the blockers, setDate would emit dateChanged, and the handlers would run refresh
        // again from within itself. They would also replace an end of "now" with 00:00 of that
        // day.
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        m_from->setDate(Calendar::localDate(m_start));
        m_to->setDate(Calendar::localDate(m_end));
    }

    const ReportSummary figures = summary();
    const Language language = m_model.language();
    // The pointers refer into figures, which lives until the end of the method.
    const std::array<const Decimal *, 4> values{&figures.invoiced, &figures.received, &figures.outstanding,
                                                &figures.overdue};
    for (std::size_t i = 0; i < m_amounts.size(); ++i) {
        Amount &amount = m_amounts[i];
        amount.value->setText(Money::format(*values[i], m_currency, language));
        // Read as one: the caption alone would say "Invoiced" twice and never the amount.
        amount.value->setAccessibleName(amount.caption->text() + QStringLiteral(": ") + amount.value->text());
    }
    // Plain digits and no singular: "1 unpaid invoices".
    m_unpaid->setText(QString::number(figures.unpaidCount) + u' ' + m_model.text(QStringLiteral("unpaid invoices")));
    m_active->setText(QString::number(figures.activeClients) + u' ' + m_model.text(QStringLiteral("active clients")));

    // Decided from the summary's rows, not from the finished chart: monthlyChart adds months
    // without figures, so a period with no activity would show a row of zero bars instead of the
    // empty state.
    const bool hasMonths = !figures.monthlyInvoices.empty() || !figures.monthlyPayments.empty();
    m_chart->setVisible(hasMonths);
    m_empty->setVisible(!hasMonths);
    if (hasMonths)
        m_chart->setChart(DashboardFigures::monthlyChart(figures, m_start, m_end), m_currency);

    m_clients->setRows(figures.clients, m_currency);
    m_categories->setRows(figures.categories, m_currency);
    if (m_recent)
        m_recent->refresh();
}

// The refresh comes last because it depends on what is set before it: the accessible names of the
// amounts are built from the translated captions, and the amounts and counts are formatted in the
// new language.
void DashboardView::retranslate()
{
    m_scroll->setAccessibleName(m_model.text(m_report ? QStringLiteral("Reports") : QStringLiteral("Dashboard")));
    m_title->setText(m_model.text(m_report ? QStringLiteral("A clear view of your business")
                                           : QStringLiteral("Everything in perspective")));
    m_subtitle->setText(m_model.text(QStringLiteral("Invoiced amounts and money received, shown separately.")));
    m_periodLabel->setText(m_model.text(QStringLiteral("Period")));
    for (DateField *edit : {m_from, m_to})
        edit->setLanguage(m_model.language());
    // Only the item texts change. The positions and their data stay, and with them the period
    // selected.
    for (int i = 0; i < m_periodPicker->count(); ++i)
        m_periodPicker->setItemText(
            i, m_model.text(DashboardFigures::periodName(DashboardFigures::ReportPeriod(m_periodPicker->itemData(i).toInt()))));
    Accessibility::label(m_currencyPicker, m_model.text(QStringLiteral("Currency")));
    m_fromLabel->setText(m_model.text(QStringLiteral("From")));
    m_toLabel->setText(m_model.text(QStringLiteral("To")));
    for (Amount &amount : m_amounts)
        amount.caption->setText(m_model.text(QString::fromLatin1(amount.title)));
    m_modeButton->setText(m_model.text(m_report ? QStringLiteral("Export report CSV") : QStringLiteral("View invoices")));
    m_footnote->setText(m_model.text(QStringLiteral("Outstanding and overdue show current balances of invoices issued in the selected period. Totals include tax; currencies are never combined.")));
    m_empty->setLanguage(m_model.language());
    m_chart->retranslate();
    m_clients->retranslate();
    m_categories->retranslate();
    refresh();
}

// Calculates the figures again instead of reading them off the widgets, so the rows carry exact
// amounts and not the formatted, translated text. The same m_currency goes into the summary and
// the rows, which keeps the code in the file true to the amounts.
void DashboardView::exportReport()
{
    const ReportSummary figures = summary();
    FileExport::exportCSV(m_model, DashboardFigures::reportHeaders(), DashboardFigures::reportRows(figures, m_currency),
                      QStringLiteral("Tavix-Report.csv"));
}

} // namespace tavix
