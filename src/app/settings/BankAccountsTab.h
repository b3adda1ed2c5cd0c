#pragma once

#include "Business.h"
#include "EditedRecord.h"
#include "widgets/FormKit.h"
#include "widgets/Sheet.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tavix {

class AppModel;
class BankForm;


// The "Payment Details" tab of the business settings: the accounts of the
// settings screen's working copy, with the form to add and edit them. Every
// change goes into that copy only, as the user's edit of the accounts it
// adds, changes or removes; the screen stores it on "Save changes".
class BankAccountsTab : public QWidget
{
    Q_OBJECT

public:
    BankAccountsTab(AppModel &model, EditedRecord<Business> &business, QWidget *parent = nullptr);
    ~BankAccountsTab() override;

    // Shows the accounts of the copy again.
    void refresh();

    // Opens the form on a copy of `account` (a new one for "Add bank account").
    void edit(const BankAccount &account);

    QPushButton *addButton() const { return m_add; }
    // The open form, while there is one.
    BankForm *form() const;
    Sheet *sheet() const { return m_sheet; }
    // One row per account, in list order.
    QList<QWidget *> rows() const;

private:
    QWidget *row(const BankAccount &account);

    AppModel &m_model;
    EditedRecord<Business> &m_business;
    Labels m_labels;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_add = nullptr;
    QPointer<Sheet> m_sheet;
};

} // namespace tavix
