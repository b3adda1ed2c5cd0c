#pragma once

#include "Business.h"
#include "EditedRecord.h"
#include "widgets/FormKit.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace tavix {

class AppModel;
class BankAccountsTab;
class LogoPreview;
class ContinuousSlider;
class Stepper;

// The screen of the "Settings" section: the business profile in five tabs.
// It works on a copy of the stored profile taken when the window installs the
// screen; every control, bank accounts and logo included, changes only that
// copy, and "Save changes" stores the user's edits. When the stored profile
// changes while the screen is open, the copy follows it except where the user
// has edited. Leaving the screen drops the copy.
// The interface language of the General tab is the one control that acts at
// once: it is no part of the profile.
class BusinessSettingsView : public QWidget
{
    Q_OBJECT

public:
    static const QStringList tabTitles; // "My Business", "Payment Details", "Branding", "General", "About"

    explicit BusinessSettingsView(AppModel &model, QWidget *parent = nullptr);

    // The profile as the screen shows it, and what the user edited in it.
    const Business &business() const { return m_edit.record; }
    const QString &tab() const { return m_tab; }
    // Any title that is not one of the five shows "My Business".
    void setTab(const QString &title);

    // Stores the copy; a refusal goes to the alert and the copy keeps the edits.
    void save();
    // Runs the logo selection of the Branding tab.
    void pickLogo();

    QTabBar *tabBar() const { return m_tabs; }
    QWidget *currentPage() const;
    QPushButton *saveButton() const { return m_save; }
    BankAccountsTab *bankTab() const { return m_bankTab; }
    QLabel *taxIDLabel() const { return m_taxLabel; }
    QLabel *numberPreview() const { return m_preview; }
    Stepper *paymentDays() const { return m_paymentDays; }
    ContinuousSlider *logoWidth() const { return m_logoWidth; }
    LogoPreview *logoPreview() const { return m_logo; }
    QPushButton *logoButton() const { return m_pickLogo; }
    QPushButton *removeLogoButton() const { return m_removeLogo; }
    QComboBox *interfaceLanguage() const { return m_language; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    QPushButton *backupButton() const { return m_backup; }

private:
    QWidget *businessSection();
    QWidget *brandingSection();
    QWidget *generalSection();
    QWidget *aboutSection();

    // Controls bound to a field of the copy: each writes it on a user edit
    // only, and shows it again on `load()`.
    QLineEdit *line(QString Business::*field);
    QPlainTextEdit *multiLine(QString Business::*field, int minimumLines, int maximumLines);
    QCheckBox *toggle(bool Business::*field, const QString &key);
    // One row of a picker: the stored value and its label, translated or
    // shown as written.
    template<class Value>
    struct Choice
    {
        Value value;
        QString text;
        bool translated = true;
    };
    template<class Value>
    QComboBox *picker(Value Business::*field, const std::vector<Choice<Value>> &rows);

    void load();
    void followStore();
    void showLogo();

    AppModel &m_model;
    EditedRecord<Business> m_edit;
    QString m_tab = QStringLiteral("My Business");
    Labels m_labels;
    std::vector<std::function<void()>> m_load;
    bool m_loading = false;

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_save = nullptr;
    BankAccountsTab *m_bankTab = nullptr;
    QLabel *m_taxLabel = nullptr;
    QLineEdit *m_taxID = nullptr;
    QLabel *m_preview = nullptr;
    Stepper *m_paymentDays = nullptr;
    ContinuousSlider *m_logoWidth = nullptr;
    LogoPreview *m_logo = nullptr;
    QPushButton *m_pickLogo = nullptr;
    QPushButton *m_removeLogo = nullptr;
    QComboBox *m_language = nullptr;
    QPushButton *m_openFolder = nullptr;
    QPushButton *m_backup = nullptr;
};

} // namespace tavix
