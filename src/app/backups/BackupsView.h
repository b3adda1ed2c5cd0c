#pragma once

#include "BackupSchedule.h"
#include "EditedRecord.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

class QPushButton;
class QScrollArea;

namespace tavix {

class AppModel;
class Card;
class SectionHeading;
class Stepper;

// The "Backups" section: a full backup to a chosen file, optionally encrypted;
// choosing a backup, reviewing what it holds and restoring it after a
// confirmation; the schedule of the automatic backups; and the exports of
// every stored PDF and of the payments, with a way to the data folder.
//
// Backups, inspections and restores run in the background through the
// controller, which reports their outcome even after the screen is gone. The
// screen keeps only what the user is doing here: the password (in its field
// alone), the backup under review, whether a run it started is going on, and
// the schedule being edited.
class BackupsView : public QWidget
{
    Q_OBJECT

public:
    explicit BackupsView(AppModel &model, QWidget *parent = nullptr);

    // What the review card shows of the backup chosen with "Restore from Backup".
    struct Review
    {
        QString path;
        QString legalName;
        qsizetype clients = 0;
        qsizetype invoices = 0;
        qsizetype payments = 0;
    };
    const std::optional<Review> &review() const { return m_review; }
    bool isBusy() const { return m_busy; }
    const BackupSchedule &schedule() const { return m_schedule.record; }
    // Where backups are kept, for the restore dialog to start in: the
    // automatic backups' folder, else the folder a backup was last saved in,
    // else the one chosen for backups; empty when none of them is there.
    QString backupsFolder() const;

    // The operations of the buttons.
    void create();
    void chooseFolder();
    void inspect();
    void confirmRestore();
    void restore();
    void chooseAutomaticFolder();
    void saveSchedule();
    void exportPDFs();
    void exportPayments();
    void openDataFolder();

    // Parts a test or a render reads.
    QCheckBox *encryptToggle() const { return m_encrypt; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *locationButton() const { return m_location; }
    QPushButton *inspectButton() const { return m_inspect; }
    QLabel *folderLabel() const { return m_folder; }
    QLabel *lastBackupLabel() const { return m_lastBackup; }
    QWidget *workingRow() const { return m_working; }
    Card *reviewCard() const { return m_reviewCard; }
    QLabel *reviewNameLabel() const { return m_reviewName; }
    QLabel *reviewCountsLabel() const { return m_reviewCounts; }
    QPushButton *reviewCancelButton() const { return m_reviewCancel; }
    QPushButton *reviewRestoreButton() const { return m_reviewRestore; }
    QMessageBox *restoreConfirmation() const { return m_confirmation; }
    QCheckBox *automaticToggle() const { return m_automatic; }
    Stepper *intervalStepper() const { return m_interval; }
    Stepper *retentionStepper() const { return m_retention; }
    QPushButton *automaticFolderButton() const { return m_automaticFolder; }
    QPushButton *saveScheduleButton() const { return m_saveSchedule; }
    QLabel *automaticFolderLabel() const { return m_automaticFolderPath; }
    QLabel *lastAutomaticLabel() const { return m_lastAutomatic; }
    QPushButton *exportPDFsButton() const { return m_exportPDFs; }
    QPushButton *exportPaymentsButton() const { return m_exportPayments; }
    QPushButton *openDataFolderButton() const { return m_openData; }

private:
    QWidget *buildFullBackupCard();
    QWidget *buildReviewCard();
    QWidget *buildAutomaticCard();
    QWidget *buildExportRow();

    void setBusy(bool busy);
    void showReview(std::optional<Review> review);
    void showSchedule();
    void followStoredSchedule();
    void showAutomaticFolder();
    void updateButtons();
    void showSettings();
    void showLastAutomatic();
    void retranslate();
    std::optional<QString> typedPassword() const;

    AppModel &m_model;
    std::optional<Review> m_review;
    bool m_busy = false;
    EditedRecord<BackupSchedule> m_schedule;

    QScrollArea *m_scroll = nullptr;
    SectionHeading *m_heading = nullptr;
    QLabel *m_fullTitle = nullptr;
    QCheckBox *m_encrypt = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordCaption = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_location = nullptr;
    QPushButton *m_inspect = nullptr;
    QLabel *m_folder = nullptr;
    QLabel *m_lastBackup = nullptr;
    QWidget *m_working = nullptr;
    QLabel *m_workingLabel = nullptr;

    Card *m_reviewCard = nullptr;
    QLabel *m_reviewTitle = nullptr;
    QLabel *m_reviewName = nullptr;
    QLabel *m_reviewCounts = nullptr;
    QLabel *m_reviewNote = nullptr;
    QPushButton *m_reviewCancel = nullptr;
    QPushButton *m_reviewRestore = nullptr;
    QPointer<QMessageBox> m_confirmation;

    SectionHeading *m_automaticHeading = nullptr;
    QCheckBox *m_automatic = nullptr;
    QLabel *m_automaticCaption = nullptr;
    Stepper *m_interval = nullptr;
    Stepper *m_retention = nullptr;
    QPushButton *m_automaticFolder = nullptr;
    QPushButton *m_saveSchedule = nullptr;
    QLabel *m_automaticFolderPath = nullptr;
    QLabel *m_lastAutomatic = nullptr;

    SectionHeading *m_exportHeading = nullptr;
    QPushButton *m_exportPDFs = nullptr;
    QPushButton *m_exportPayments = nullptr;
    QPushButton *m_openData = nullptr;
    QLabel *m_moveCaption = nullptr;
};

} // namespace tavix
