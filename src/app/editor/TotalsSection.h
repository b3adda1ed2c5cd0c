#pragma once

#include "widgets/Card.h"
#include "CountingAmount.h"

class QLabel;

namespace tavix {

class AppModel;
class DraftDocument;

// The totals stored on the draft, formatted in the document's currency for
// the interface language. It computes nothing: the editor's saves do.
class TotalsSection : public Card
{
    Q_OBJECT

public:
    TotalsSection(AppModel &model, DraftDocument &draft, QWidget *parent = nullptr);

    void refresh();
    void retranslate();

    QLabel *subtotalAmount() const { return m_subtotal; }
    QLabel *discountAmount() const { return m_discount; }
    // Its text is the final total at once; on screen the figure counts to it.
    CountingAmount *totalAmount() const { return m_total; }
    QWidget *discountRow() const { return m_discountRow; }

private:
    AppModel &m_model;
    DraftDocument &m_draft;
    QLabel *m_subtotalLabel = nullptr;
    QLabel *m_discountLabel = nullptr;
    QLabel *m_taxLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_subtotal = nullptr;
    QLabel *m_discount = nullptr;
    QLabel *m_tax = nullptr;
    CountingAmount *m_total = nullptr;
    QWidget *m_discountRow = nullptr;
};

} // namespace tavix
