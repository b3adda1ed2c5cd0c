#pragma once

#include "BankAccount.h"
#include "Business.h"
#include "EditedRecord.h"
#include "widgets/FormKit.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace tavix {

class AppModel;
class LogoPreview;

// The first-run setup, the content of the sheet the window shows while the
// business is not set up: five steps from a welcome page to a summary, on a
// copy of the stored profile and one new bank account. Nothing is stored
// until "Start using Tavix", which stores what the user entered onto the
// profile as stored then; "Restore from Backup" leaves for the backups
// screen and stores nothing. While the setup is open the copy follows the
// stored profile in every field the user has not edited.
class SetupView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stepCount = 5;
    // The size of the sheet where the screen has room for it.
    static constexpr QSize sheetSize{650, 650};

    explicit SetupView(AppModel &model, QWidget *parent = nullptr);

    const Business &business() const { return m_business.record; }
    const BankAccount &bank() const { return m_bank; }
    int step() const { return m_step; }

    // The main button: the next step, or on the last one the final save.
    void proceed();
    void back();
    void restoreFromBackup();
    void pickLogo();

    QPushButton *mainButton() const { return m_main; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *restoreButton() const { return m_restore; }
    QLabel *counter() const { return m_counter; }
    QProgressBar *progress() const { return m_progress; }
    QWidget *currentPage() const;
    QTabBar *languagePicker() const { return m_language; }
    LogoPreview *logoPreview() const { return m_logo; }
    QPushButton *logoButton() const { return m_pickLogo; }
    // The summary's value lines, in order: name, address, country and
    // currency, tax identifier, bank name, account.
    const std::array<QLabel *, 6> &summaryLines() const { return m_summary; }

private:
    QWidget *welcomeStep();
    QWidget *businessStep();
    QWidget *defaultsStep();
    QWidget *bankStep();
    QWidget *summaryStep();

    // A field of the profile copy: typing edits it, a reload of the stored
    // profile shows it again.
    QLineEdit *line(QString Business::*field);
    // A field of the new bank account, which no stored data ever changes.
    QLineEdit *line(QString BankAccount::*field);
    QLabel *title(const QString &key);
    void setStep(int step);
    void update();
    void finish();
    void followStore();

    AppModel &m_model;
    EditedRecord<Business> m_business;
    std::vector<std::function<void()>> m_show; // shows each control of the profile again
    BankAccount m_bank;
    int m_step = 0;
    Labels m_labels;

    QLabel *m_counter = nullptr;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_main = nullptr;
    QTabBar *m_language = nullptr;
    LogoPreview *m_logo = nullptr;
    QPushButton *m_pickLogo = nullptr;
    std::array<QLabel *, 6> m_summary{};
};

} // namespace tavix
