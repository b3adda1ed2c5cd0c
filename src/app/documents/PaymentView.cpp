/*
 * Collects the amount, day and reference of one payment and hands them to the model as a change
 * keyed by the invoice. The constructor creates the widgets without visible captions;
 * retranslate() fills these in and runs again when the data or the language changes. The view
 * keeps its own copy of the invoice but reads the payments from the model, so the balance follows
 * payments stored meanwhile. record() only starts the change; its callback later asks for
 * dismissal, which presentPayment() connects to the sheet around the view.
 */
#include "PaymentView.h"

#include "model/AppModel.h"
#include "widgets/Buttons.h"
#include "widgets/DecimalInput.h"
#include "access/Focus.h"
#include "Money.h"
#include "widgets/SectionHeading.h"
#include "widgets/Sheet.h"
#include "Store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavix {

PaymentView::PaymentView(AppModel &model, const Invoice &invoice, QWidget *parent)
    : QWidget(parent), m_model(model), m_invoice(invoice)
{
    setObjectName(QStringLiteral("PaymentView"));
    // The form gets 470 pixels and the margins set below take 30 on each side, 530 in all; change
    // the two together.
    setFixedWidth(470 + 2 * 30);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(22);

    // Number and customer name are data, not translated text, so they are set once here, while the
    // title stays empty until retranslate().
    m_heading = new SectionHeading(QString(), invoice.number + QStringLiteral(" · ") + invoice.customer.name, this);
    layout->addWidget(m_heading);

    m_outstanding = new QLabel(this);
    m_outstanding->setObjectName(QStringLiteral("Outstanding"));
    QFont title3 = m_outstanding->font();
    title3.setPixelSize(17);
    m_outstanding->setFont(title3);
    layout->addWidget(m_outstanding);

    auto *form = new QFormLayout;
    form->setSpacing(10);
    m_amountLabel = new QLabel(this);
    m_amount = new DecimalInput(QString(), Decimal(), this);
    m_amount->setObjectName(QStringLiteral("PaymentAmount"));
    m_amountLabel->setBuddy(m_amount);
    form->addRow(m_amountLabel, m_amount);
    m_dateLabel = new QLabel(this);
    m_date = new DateField(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("PaymentDate"));
    m_dateLabel->setBuddy(m_date);
    form->addRow(m_dateLabel, m_date);
    m_referenceLabel = new QLabel(this);
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("PaymentReference"));
    m_referenceLabel->setBuddy(m_reference);
    form->addRow(m_referenceLabel, m_reference);
    m_method = new QLabel(this);
    m_method->setForegroundRole(QPalette::PlaceholderText);
    form->addRow(m_method);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("RecordPaymentButton"));
    Buttons::prominent(m_record);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_record);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &PaymentView::dismissRequested);
    connect(m_record, &QPushButton::clicked, this, &PaymentView::record);
    connect(&m_model, &AppModel::dataChanged, this, &PaymentView::retranslate);
    connect(&m_model, &AppModel::languageChanged, this, &PaymentView::retranslate);
    connect(&m_model, &AppModel::changesRunningChanged, this, &PaymentView::updateButtons);
    retranslate();
    m_amount->setValue(balance());
}

const Decimal &PaymentView::amount() const
{
    return m_amount->value();
}

// Worked out afresh on each call and never cached, so the label and the proposed amount reflect
// the payments the model holds at that moment.
Decimal PaymentView::balance() const
{
    return Money::balance(m_invoice, m_model.data().payments);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored; it must not overwrite an amount already typed.
void PaymentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing proposes what is outstanding at that moment.
    if (!event->spontaneous())
        m_amount->setValue(balance());
}

// Also runs on dataChanged, as the outstanding figure depends on the payments. It leaves the
// amount's value alone: if 40 is typed against 100 and a payment of 30 arrives, the label shows 70
// and the field keeps 40.
void PaymentView::retranslate()
{
    m_heading->setTitle(m_model.text(QStringLiteral("Record payment")));
    // Reads the title back from the heading, so the heading must be set first.
    setWindowTitle(m_heading->titleLabel()->text());
    // Always in English conventions, whatever the interface language.
    m_outstanding->setText(m_model.text(QStringLiteral("Outstanding")) + QStringLiteral(": ")
                           + Money::format(balance(), m_invoice.currency, Language::en));
    m_amountLabel->setText(m_model.text(QStringLiteral("Amount")));
    m_amount->setPlaceholderText(m_model.text(QStringLiteral("Amount")));
    m_date->setLanguage(m_model.language());
    m_amount->setAccessibleName(m_model.text(QStringLiteral("Amount")));
    m_dateLabel->setText(m_model.text(QStringLiteral("Payment date")));
    m_referenceLabel->setText(m_model.text(QStringLiteral("Payment reference")));
    m_method->setText(m_model.text(QStringLiteral("Payment method: Bank transfer")));
    m_cancel->setText(m_model.text(QStringLiteral("Cancel")));
    m_record->setText(m_model.text(QStringLiteral("Record payment")));
}

// True means only that the change was started, not that the payment is stored. A refused date also
// gives false, before anything is sent.
bool PaymentView::record()
{
    if (!m_date->holdsItsDate()) {
        m_model.setError(m_model.text(DateField::refusedMessage));
        return false;
    }
    // The change captures this payment by value, so edits made in the open sheet afterwards do not
    // reach it.
    Payment payment;
    payment.invoiceID = m_invoice.id;
    payment.amount = m_amount->value();
    // The chosen day at the time of day the sheet was opened.
    const QDateTime opened = Calendar::toLocalDateTime(m_openedAt);
    // Opened at 14:30 on 3 May with 1 May chosen, the payment is dated 1 May, 14:30 local time.
    payment.date = Calendar::fromDateTime(QDateTime(m_date->date(), opened.time()));
    payment.reference = m_reference->text();
    // Stored as fixed text, whatever the interface language; only the label is translated.
    payment.method = QStringLiteral("Bank Transfer");

    // The sheet stays open, "Record payment" busy, until the store has
    // answered: a refusal keeps what the user entered. The toast shows even
    // when the sheet was cancelled meanwhile; the payment is stored then.
    AppModel *model = &m_model;
    // Becomes null once the view is deleted, so the callback reaches the model through its own
    // pointer and not through the view.
    const QPointer<PaymentView> self(this);
    const bool started = m_model.runChange(
        ChangeKey{ChangeAction::recordPayment, m_invoice.id}, nullptr,
        [payment](Store &store) { store.recordPayment(payment); }, {}, QString(),
        [model, self](bool) {
            model->notify(QStringLiteral("Payment recorded"));
            if (self)
                emit self->dismissRequested();
        });
    updateButtons();
    return started;
}

// The key holds the invoice's id, so a payment running for another invoice leaves this button
// enabled.
void PaymentView::updateButtons()
{
    // The detail sheet's "Record payment" and the list's menu entry wait for it too.
    Focus::setEnabled(m_record, !m_model.changeRunning(ChangeKey{ChangeAction::recordPayment, m_invoice.id}));
}

// The returned pointer dangles once the sheet has closed, so a caller that keeps it needs a
// QPointer.
Sheet *presentPayment(QWidget *window, AppModel &model, const Invoice &invoice)
{
    auto *view = new PaymentView(model, invoice);
    auto *sheet = new Sheet(view, true, window);
    sheet->setObjectName(QStringLiteral("PaymentSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(view, &PaymentView::dismissRequested, sheet, &Sheet::dismiss);
    sheet->open();
    return sheet;
}

} // namespace tavix
