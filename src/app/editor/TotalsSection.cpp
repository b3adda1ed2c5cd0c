/*
 * Shows the totals of one draft as a card: subtotal, discount and tax in rows, then a divider and
 * the larger total. The constructor builds the labels once and finishes with retranslate(), which
 * sets the captions and goes on to refresh(). refresh() reads the draft's stored totals anew on
 * each call and formats them in its currency, so it has to be called again after the draft
 * changes.
 */
#include "TotalsSection.h"

#include "widgets/AmountLabel.h"
#include "model/AppModel.h"
#include "DraftDocument.h"
#include "EditorWidgets.h"
#include "Money.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavix {

using namespace EditorWidgets;

namespace {

// One row: the label in the secondary colour, the amount at the trailing edge.
QWidget *totalRow(QLabel *&label, QLabel *&amount, QWidget *parent)
{
    // The new row owns both labels; the reference parameters hand their pointers back so the
    // caller can set the texts later.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(row);
    secondary(label);
    amount = new AmountLabel(row);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(amount);
    return row;
}

} // namespace

TotalsSection::TotalsSection(AppModel &model, DraftDocument &draft, QWidget *parent)
    : Card(0.04, 12, parent), m_model(model), m_draft(draft)
{
    setObjectName(QStringLiteral("TotalsSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(totalRow(m_subtotalLabel, m_subtotal, this));
    // Kept as a member so refresh() can hide the label and the amount together.
    m_discountRow = totalRow(m_discountLabel, m_discount, this);
    layout->addWidget(m_discountRow);
    layout->addWidget(totalRow(m_taxLabel, m_tax, this));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);

    // Built by hand, since totalRow() makes an AmountLabel and hands back a QLabel pointer, while
    // the total needs a CountingAmount.
    auto *totalRowLayout = new QHBoxLayout;
    m_totalLabel = new QLabel(this);
    scaleFont(m_totalLabel, 1.3, QFont::DemiBold);
    m_total = new CountingAmount(this);
    scaleFont(m_total, 1.55, QFont::DemiBold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    totalRowLayout->addWidget(m_totalLabel);
    totalRowLayout->addStretch(1);
    totalRowLayout->addWidget(m_total);
    layout->addLayout(totalRowLayout);

    // Reads the draft too, through refresh(), so all the labels must exist by now.
    retranslate();
}

void TotalsSection::refresh()
{
    const Invoice &invoice = m_draft.invoice();
    const Totals &totals = invoice.totals;
    const auto format = [&](const Decimal &amount) { return Money::format(amount, invoice.currency, m_model.language()); };
    m_subtotal->setText(format(totals.subtotal));
    // A discount of 0 or less hides the row; 0.01 shows it. The text is set either way.
    m_discountRow->setVisible(totals.discount > Decimal(0));
    m_discount->setText(format(totals.discount));
    m_tax->setText(format(totals.tax));
    m_total->setAmount(totals.total, invoice.currency, m_model.language());
}

void TotalsSection::retranslate()
{
    m_subtotalLabel->setText(m_model.text(QStringLiteral("Subtotal")));
    m_discountLabel->setText(m_model.text(QStringLiteral("Discount")));
    m_taxLabel->setText(m_model.text(QStringLiteral("Tax")));
    m_totalLabel->setText(m_model.text(QStringLiteral("Total")));
    refresh(); // amounts are formatted for the interface language
}

} // namespace tavix
