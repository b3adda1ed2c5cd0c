#pragma once

#include "BankAccount.h"
#include "widgets/FormKit.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavix {

class AppModel;

// The bank account form, the content of its sheet: edits a copy of one
// account and hands it to `onSave` on "Save"; "Cancel" hands back nothing.
// Either closes the sheet through `finished`.
class BankForm : public QWidget
{
    Q_OBJECT

public:
    // The size of the sheet where the screen has room for it.
    static constexpr QSize sheetSize{580, 660};

    BankForm(AppModel &model, const BankAccount &bank, std::function<void(const BankAccount &)> onSave,
             QWidget *parent = nullptr);

    const BankAccount &bank() const { return m_bank; }

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *nameField() const { return m_name; }
    QComboBox *currencyPicker() const { return m_currency; }
    QCheckBox *defaultToggle() const { return m_default; }

signals:
    void finished();

private:
    QLineEdit *line(QString BankAccount::*field);
    void updateSave();

    Labels m_labels;
    BankAccount m_bank;
    std::function<void(const BankAccount &)> m_onSave;

    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_currency = nullptr;
    QCheckBox *m_default = nullptr;
    QPlainTextEdit *m_instructions = nullptr;
};

} // namespace tavix
