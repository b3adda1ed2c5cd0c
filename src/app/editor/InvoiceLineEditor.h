#pragma once

#include "widgets/Card.h"
#include "Enums.h"
#include "InvoiceLine.h"

#include <QUuid>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavix {

class AppModel;
class DecimalInput;
class DraftDocument;
class GrowingTextEdit;

// The card that edits one line of the draft in place: title, description,
// quantity, unit, unit price, discount, tax treatment and rate. Every
// keystroke writes into the draft's line; the card shows no amount of its own.
class InvoiceLineEditor : public Card
{
    Q_OBJECT

public:
    InvoiceLineEditor(AppModel &model, DraftDocument &draft, const QUuid &lineID, Currency currency,
                      QWidget *parent = nullptr);

    const QUuid &lineID() const { return m_lineID; }
    Currency currency() const { return m_currency; }

    // Shows the line's values without counting as an edit.
    void refresh(const InvoiceLine &line);
    void retranslate();

    QLineEdit *titleField() const { return m_title; }
    GrowingTextEdit *detailsField() const { return m_details; }
    DecimalInput *quantityInput() const { return m_quantity; }
    QLineEdit *unitField() const { return m_unit; }
    DecimalInput *priceInput() const { return m_price; }
    DecimalInput *discountInput() const { return m_discount; }
    QComboBox *taxPicker() const { return m_tax; }
    DecimalInput *taxRateInput() const { return m_taxRate; }
    QPushButton *removeButton() const { return m_remove; }

private:
    void editLine(const std::function<void(InvoiceLine &)> &change);
    // Writes the values the decimal fields hold into the line.
    void keepTypedValues();

    AppModel &m_model;
    DraftDocument &m_draft;
    QUuid m_lineID;
    Currency m_currency;

    QLineEdit *m_title = nullptr;
    QPushButton *m_remove = nullptr;
    GrowingTextEdit *m_details = nullptr;
    QLabel *m_quantityCaption = nullptr;
    QLabel *m_unitCaption = nullptr;
    QLabel *m_priceCaption = nullptr;
    QLabel *m_discountCaption = nullptr;
    DecimalInput *m_quantity = nullptr;
    QLineEdit *m_unit = nullptr;
    DecimalInput *m_price = nullptr;
    DecimalInput *m_discount = nullptr;
    QComboBox *m_tax = nullptr;
    QWidget *m_rateBox = nullptr;
    DecimalInput *m_taxRate = nullptr;
};

} // namespace tavix
