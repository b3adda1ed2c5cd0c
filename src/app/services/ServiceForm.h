#pragma once

#include "Decimal.h"
#include "model/ChangeKey.h"
#include "widgets/FormKit.h"
#include "widgets/SheetForm.h"
#include "EditedRecord.h"
#include "Service.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavix {

class AppModel;
class DecimalInput;
class GrowingTextEdit;

// The sheet content in which one catalogue service is edited, with the unit
// prices agreed with particular clients. It edits a private copy, client
// prices included, and stores nothing until "Save", which stores the user's
// edits. The copy follows the store while the form is open: each field and
// client price the user has not edited shows, and is saved with, the stored
// value. A service removed from the store meanwhile (a restore) keeps its
// form, which says so; "Save" then adds it again.
class ServiceForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 610;
    static constexpr int sheetHeight = 700;

    ServiceForm(AppModel &model, const Service &service, QWidget *parent = nullptr);

    const Service &service() const { return m_edit.record; }

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The line under the header saying the service was removed meanwhile.
    QLabel *noticeLabel() const { return m_notice; }
    QPushButton *saveClientPriceButton() const { return m_saveClientPrice; }
    QComboBox *clientPicker() const { return m_client; }
    // The client-price rows, in the order shown: their labels.
    QStringList clientPriceLabels() const;
    QStringList clientPriceAmounts() const;
    // The remove button of a client-price row.
    QPushButton *removeButton(int row) const;
    bool taxRateShown() const;

    // Starts storing the working copy; a refusal goes to the alert and keeps
    // the form open. False when a save of this service is already on its way.
    bool save();

    // Asked when the program quits with the form open: true, and the alert
    // says why, while it holds typing that no save has taken (none was
    // started, or the user typed on after it started).
    bool keepsOpenOnQuit();
    void saveClientPrice();

signals:
    // Cancel, or a successful write of everything typed: the host closes its sheet.
    void closeRequested();

private:
    void retranslate();
    void refresh();
    void followStore();
    void showRecord();
    ChangeKey changeKey() const;
    void fillClientPicker();
    void rebuildPriceList();

    AppModel &m_model;
    EditedRecord<Service> m_edit;
    bool m_stored = false;  // whether the store held the service as the form last looked
    bool m_removed = false; // it did, and no longer does
    PendingSave<Service> m_pendingSave;
    std::optional<QUuid> m_priceClient;
    Decimal m_specialPrice;

    QLabel *m_title = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QList<QLabel *> m_sectionHeaders;
    Labels m_labels; // the rows' labels
    QLineEdit *m_name = nullptr;
    GrowingTextEdit *m_details = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_unit = nullptr;
    DecimalInput *m_price = nullptr;
    QComboBox *m_currency = nullptr;
    QComboBox *m_tax = nullptr;
    DecimalInput *m_taxRate = nullptr;
    QCheckBox *m_archived = nullptr;
    QComboBox *m_client = nullptr;
    DecimalInput *m_clientPrice = nullptr;
    QPushButton *m_saveClientPrice = nullptr;
    QWidget *m_priceList = nullptr;
    QVBoxLayout *m_priceRows = nullptr;
};

// Shows a service form for `service` in a dismissable sheet over `window`;
// the sheet closes on Cancel and after a successful save, and is deleted then.
void presentServiceForm(QWidget *window, AppModel &model, const Service &service);

} // namespace tavix
