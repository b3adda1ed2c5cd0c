/*
 * Fills a fixed number of lines with documents read straight from the model. The constructor
 * creates the lines, fills them through refresh() and connects that to a change of language; a
 * change of the data is not connected here, so refresh() has to be called after one. Between calls
 * only the texts and the count of filled lines remain.
 */
#include "RecentDocuments.h"

#include "model/AppModel.h"
#include "DashboardFigures.h"
#include "Money.h"
#include "widgets/ScreenParts.h"
#include "style/Theme.h"
#include "widgets/StatusBadge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavix {

RecentDocuments::RecentDocuments(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("RecentDocuments"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_heading = new QLabel(this);
    m_heading->setFont(Theme::font(Theme::Size::headline, QFont::DemiBold));
    layout->addWidget(m_heading);

    for (int i = 0; i < shownRows; ++i) {
        Row row;
        row.line = new QWidget(this);
        auto *lineLayout = new QVBoxLayout(row.line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(12);
        auto *texts = new QHBoxLayout;
        texts->setContentsMargins(0, 10, 0, 10);
        texts->setSpacing(12);
        row.number = new QLabel(row.line);
        // Each line has its own layout, so the fixed widths of number and total are what align
        // those columns from line to line; the customer takes the remaining space.
        row.number->setFixedWidth(135);
        row.number->setTextFormat(Qt::PlainText);
        row.customer = new QLabel(row.line);
        row.customer->setTextFormat(Qt::PlainText);
        row.customer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.status = new StatusBadge(QString(), row.line);
        row.total = new QLabel(row.line);
        row.total->setFixedWidth(150);
        row.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        texts->addWidget(row.number);
        texts->addWidget(row.customer, 1);
        texts->addWidget(row.status);
        texts->addWidget(row.total);
        lineLayout->addLayout(texts);
        lineLayout->addWidget(ScreenParts::divider(row.line));
        layout->addWidget(row.line);
        m_rows.push_back(row);
    }
    refresh();
    connect(&m_model, &AppModel::languageChanged, this, &RecentDocuments::refresh);
}

void RecentDocuments::refresh()
{
    m_heading->setText(m_model.text(QStringLiteral("Recent invoices")));
    const AppData &appData = m_model.data();
    // These pointers are used only within this call, so none is left behind when the data changes.
    const std::vector<const Invoice *> documents = DashboardFigures::recentDocuments(appData, shownRows);
    // Read once, so that all lines are judged at the same moment.
    const Timestamp now = Clock::now();
    // shownTexts() indexes m_rows up to this count and relies on the limit of shownRows passed
    // above.
    m_shown = int(documents.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        row.status->setLanguage(m_model.language());
        row.line->setVisible(i < documents.size());
        if (i >= documents.size())
            continue;
        const Invoice &document = *documents[i];
        row.number->setText(document.number.isEmpty() ? m_model.text(QStringLiteral("Draft")) : document.number);
        row.customer->setText(document.customer.name);
        // Worked out from the payments and the time, so it is only as current as the last
        // refresh().
        row.status->setStatus(Money::status(document, appData.payments, now));
        row.total->setText(Money::format(document.totals.total, document.currency, m_model.language()));
    }
}

// Stops at m_shown, since hidden lines may still hold texts of an earlier refresh().
std::vector<QStringList> RecentDocuments::shownTexts() const
{
    std::vector<QStringList> texts;
    for (int i = 0; i < m_shown; ++i) {
        const Row &row = m_rows[std::size_t(i)];
        texts.push_back({row.number->text(), row.customer->text(), row.status->text(), row.total->text()});
    }
    return texts;
}

} // namespace tavix
