#pragma once

#include "model/ChangeKey.h"

#include <QUuid>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavix {

class AppModel;
class SectionHeading;
struct Invoice;

// The right-hand column of the document detail sheet: the customer, for a pro
// forma its notice and the conversion, what is outstanding, the payment
// commands, the payment history, internal notes and the activity, newest
// first. Everything is read from the controller's data on each refresh; the
// note being typed survives refreshes and is cleared only once stored.
class DocumentSidePanel : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentSidePanel(AppModel &model, QWidget *parent = nullptr);

    // Shows a document; null shows nothing.
    void setDocument(const Invoice *invoice);

    QPushButton *conversionButton() const { return m_convert; }
    QPushButton *paymentButton() const { return m_pay; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *saveNoteButton() const { return m_saveNote; }
    QPlainTextEdit *noteField() const { return m_note; }
    QLabel *amountLabel() const { return m_amount; }
    QLabel *amountCaption() const { return m_amountCaption; }
    QLabel *linkedLabel() const { return m_linked; }
    QLabel *basedOnLabel() const { return m_basedOn; }
    // The texts of the payment and activity rows, top to bottom.
    QStringList paymentTexts() const;
    // The row of the payment recorded last, read out as one item; null when
    // there is none.
    QWidget *newestPaymentRow() const;
    QStringList activityTexts() const;

    void convert();
    void copyReference();
    void saveNote();
    void updateButtons();
    ChangeKey noteKey() const;
    ChangeKey convertKey() const;

signals:
    void paymentRequested();
    // The conversion returned an issued invoice: show it instead.
    void showDocumentRequested(const QUuid &id);

private:
    void retranslate();
    void rebuildLists(const Invoice &invoice);

    AppModel &m_model;
    QUuid m_id;
    QString m_number;

    SectionHeading *m_heading = nullptr;
    QWidget *m_proforma = nullptr;
    QLabel *m_proformaTitle = nullptr;
    QLabel *m_proformaNotice = nullptr;
    QLabel *m_linked = nullptr;
    QPushButton *m_convert = nullptr;
    QLabel *m_proformaPayments = nullptr;
    QLabel *m_basedOn = nullptr;
    QLabel *m_amountCaption = nullptr;
    QLabel *m_amount = nullptr;
    QPushButton *m_pay = nullptr;
    QPushButton *m_copy = nullptr;
    QWidget *m_historyDivider = nullptr;
    QLabel *m_historyTitle = nullptr;
    QWidget *m_payments = nullptr;
    QVBoxLayout *m_paymentRows = nullptr;
    QLabel *m_notesTitle = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_saveNote = nullptr;
    QLabel *m_activityTitle = nullptr;
    QWidget *m_activity = nullptr;
    QVBoxLayout *m_activityRows = nullptr;
};

} // namespace tavix
