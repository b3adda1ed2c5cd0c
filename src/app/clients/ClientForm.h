#pragma once

#include "Client.h"
#include "model/ChangeKey.h"
#include "widgets/FormKit.h"
#include "widgets/SheetForm.h"
#include "EditedRecord.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavix {

class AppModel;
class GrowingTextEdit;
class Stepper;

// The sheet content in which one client is created or changed. It edits a
// private copy and stores nothing until "Save", which stores the user's edits,
// reloads the data, calls `onSave` with the saved client and asks its host to
// close. The form itself only refuses a blank name; it warns, without
// blocking, while another client has the same name or e-mail. A refused save
// leaves the form open with every edit.
// The copy follows the store while the form is open: each field the user has
// not edited shows, and is saved with, the stored value. A client removed
// from the store meanwhile (a restore) keeps its form, which says so; "Save"
// then adds it again.
class ClientForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 620;
    static constexpr int sheetHeight = 750;

    ClientForm(AppModel &model, const Client &client, std::function<void(const Client &saved)> onSave = {},
               QWidget *parent = nullptr);

    // The working copy as edited so far.
    const Client &client() const { return m_edit.record; }

    // Whether another client (archived ones included) has the working copy's
    // name, or its non-empty e-mail, in any letter case.
    bool duplicate() const;

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *warningLabel() const { return m_warning; }
    // The line under the header saying the client was removed meanwhile.
    QLabel *noticeLabel() const { return m_notice; }
    Stepper *paymentDaysStepper() const { return m_paymentDays; }

    // Starts storing the working copy; "Save" is busy until the store has
    // answered. A refusal goes to the alert and keeps the form open. False
    // when a save of this client is already on its way.
    bool save();

    // Asked when the program quits with the form open: true, and the alert
    // says why, while it holds typing that no save has taken (none was
    // started, or the user typed on after it started).
    bool keepsOpenOnQuit();

signals:
    // Cancel, or a successful save of everything typed: the host closes its sheet.
    void closeRequested();

private:
    void retranslate();
    void refresh();
    void followStore();
    void showRecord();
    ChangeKey changeKey() const;
    // A change of this client is queued or running: its save, or the list's
    // archive of it.
    bool clientChangeRunning() const;

    AppModel &m_model;
    EditedRecord<Client> m_edit;
    bool m_stored = false;  // whether the store held the client as the form last looked
    bool m_removed = false; // it did, and no longer does
    PendingSave<Client> m_pendingSave;
    mutable std::vector<std::pair<QString, QString>> m_folded; // other clients' names and e-mails
    std::function<void(const Client &)> m_onSave;

    QLabel *m_title = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QList<QLabel *> m_sectionHeaders;
    Labels m_labels; // the rows' labels
    QLineEdit *m_name = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_website = nullptr;
    GrowingTextEdit *m_address = nullptr;
    QLineEdit *m_country = nullptr;
    QLineEdit *m_taxID = nullptr;
    QComboBox *m_currency = nullptr;
    Stepper *m_paymentDays = nullptr;
    QComboBox *m_language = nullptr;
    QLineEdit *m_tags = nullptr;
    GrowingTextEdit *m_notes = nullptr;
    QCheckBox *m_archived = nullptr;
    QWidget *m_warningRow = nullptr;
    QLabel *m_warning = nullptr;
};

// Shows a client form for `client` in a dismissable sheet over `window`; the
// sheet closes on Cancel and after a successful save, and is deleted then.
void presentClientForm(QWidget *window, AppModel &model, const Client &client,
                       std::function<void(const Client &)> onSave = {});

} // namespace tavix
