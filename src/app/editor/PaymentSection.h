#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tavix {

class AppModel;
class DraftDocument;
class GrowingTextEdit;
class SectionHeading;

// "Payment & notes": the bank account printed on the document, payment
// terms, notes, the tax explanation and, for Polish invoices, what the user
// recorded of the external KSeF process.
class PaymentSection : public QWidget
{
    Q_OBJECT

public:
    PaymentSection(AppModel &model, DraftDocument &draft, QWidget *parent = nullptr);

    void refresh();
    void retranslate();

    QComboBox *bankPicker() const { return m_bank; }
    QLineEdit *termsField() const { return m_terms; }
    GrowingTextEdit *notesField() const { return m_notes; }
    QWidget *ksefBlock() const { return m_ksef; }
    QCheckBox *reviewedToggle() const { return m_reviewed; }
    QCheckBox *requiredToggle() const { return m_required; }
    QLineEdit *reasonField() const { return m_reason; }
    QLineEdit *referenceField() const { return m_reference; }
    QLineEdit *verificationField() const { return m_verification; }

private:
    AppModel &m_model;
    DraftDocument &m_draft;
    SectionHeading *m_heading = nullptr;
    QLabel *m_bankCaption = nullptr;
    QComboBox *m_bank = nullptr;
    QLineEdit *m_terms = nullptr;
    GrowingTextEdit *m_notes = nullptr;
    GrowingTextEdit *m_taxReason = nullptr;
    QWidget *m_ksef = nullptr;
    QLabel *m_ksefNotice = nullptr;
    QCheckBox *m_reviewed = nullptr;
    QCheckBox *m_required = nullptr;
    QLineEdit *m_reason = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_verification = nullptr;
};

} // namespace tavix
