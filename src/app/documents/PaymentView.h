#pragma once

#include "widgets/DateField.h"

#include "Decimal.h"
#include "Invoice.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavix {

class AppModel;
class DecimalInput;
class SectionHeading;
class Sheet;

// The sheet in which one payment received against an issued invoice is
// recorded: the amount (the outstanding balance to start with), the day and
// the bank's reference. Every payment made here is a bank transfer. The
// sheet checks nothing itself; the store refuses what it must, and the sheet
// then stays open with what the user typed.
class PaymentView : public QWidget
{
    Q_OBJECT

public:
    PaymentView(AppModel &model, const Invoice &invoice, QWidget *parent = nullptr);

    const Decimal &amount() const;
    DecimalInput *amountField() const { return m_amount; }
    DateField *dateField() const { return m_date; }
    QLineEdit *referenceField() const { return m_reference; }
    QPushButton *recordButton() const { return m_record; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *outstandingLabel() const { return m_outstanding; }
    SectionHeading *heading() const { return m_heading; }

    // Starts storing the payment; the sheet closes once it is recorded, and
    // stays open with the entries after a refusal. False when a payment of
    // this invoice is already on its way.
    bool record();

signals:
    // The sheet should close: cancelled, or the payment is recorded.
    void dismissRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void updateButtons();
    Decimal balance() const;

    AppModel &m_model;
    Invoice m_invoice;
    Timestamp m_openedAt = Clock::now();
    SectionHeading *m_heading = nullptr;
    QLabel *m_outstanding = nullptr;
    QLabel *m_amountLabel = nullptr;
    DecimalInput *m_amount = nullptr;
    QLabel *m_dateLabel = nullptr;
    DateField *m_date = nullptr;
    QLabel *m_referenceLabel = nullptr;
    QLineEdit *m_reference = nullptr;
    QLabel *m_method = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_record = nullptr;
};

// Presents the payment sheet for `invoice` over `window`; it deletes itself
// when it closes.
Sheet *presentPayment(QWidget *window, AppModel &model, const Invoice &invoice);

} // namespace tavix
