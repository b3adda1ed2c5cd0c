#pragma once

#include "widgets/DateField.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tavix {

class AppModel;
class DraftDocument;

// The draft's currency, dates, optional service end date, project and
// purchase order reference.
class DetailsSection : public QWidget
{
    Q_OBJECT

public:
    DetailsSection(AppModel &model, DraftDocument &draft, QWidget *parent = nullptr);

    void refresh();
    void retranslate();

    // The first date field on show whose text is not the date the draft
    // holds (refused, or not finished), or null. With `mark`, for an action
    // the user started, that field is marked as refused.
    DateField *unsavedDate(bool mark) const;
    // The first date field on show that is marked as refusing its text, or null.
    DateField *refusedDate() const;

    QComboBox *currencyPicker() const { return m_currency; }
    DateField *issueDate() const { return m_issueDate; }
    DateField *serviceDate() const { return m_serviceDate; }
    DateField *dueDate() const { return m_dueDate; }
    QCheckBox *rangeToggle() const { return m_range; }
    DateField *serviceEndDate() const { return m_endDate; }
    QLineEdit *projectField() const { return m_project; }
    QLineEdit *purchaseOrderField() const { return m_purchaseOrder; }

signals:
    // A date field began or stopped refusing its text, or the user finished
    // editing one.
    void dateFieldsChanged();

private:
    AppModel &m_model;
    DraftDocument &m_draft;
    bool m_includeEndDate = false;

    QComboBox *m_currency = nullptr;
    DateField *m_issueDate = nullptr;
    DateField *m_serviceDate = nullptr;
    DateField *m_dueDate = nullptr;
    QCheckBox *m_range = nullptr;
    QWidget *m_endColumn = nullptr;
    DateField *m_endDate = nullptr;
    QLineEdit *m_project = nullptr;
    QLineEdit *m_purchaseOrder = nullptr;
    QLabel *m_currencyCaption = nullptr;
    QLabel *m_issueCaption = nullptr;
    QLabel *m_serviceCaption = nullptr;
    QLabel *m_dueCaption = nullptr;
    QLabel *m_endCaption = nullptr;
};

} // namespace tavix
