#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <array>

#include "model/Section.h"
#include "widgets/Sheet.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tavix {

class AppModel;
class Toast;

// The application's one window: a sidebar with the wordmark, the two
// new-document buttons, the nine sections and the business name; a detail
// column with the section's title, the global search field and the screen of
// the selected section (or the search results while a search is entered).
// Over it: the toast, the editor and first-run setup sheets and the alert
// "Something needs attention". It keeps no business data; everything it
// shows and changes lives in the controller.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // A row of the sidebar: the section and its symbol.
    struct SectionEntry
    {
        Section section;
        const char *symbol;
    };
    static constexpr std::array<SectionEntry, 9> sections{{
        {Section::dashboard, "square.grid.2x2"},
        {Section::invoices, "doc.text"},
        {Section::proformas, "doc.text.magnifyingglass"},
        {Section::clients, "person.2"},
        {Section::services, "square.stack.3d.up"},
        {Section::reports, "chart.bar.xaxis"},
        {Section::backups, "externaldrive"},
        {Section::settings, "slider.horizontal.3"},
        {Section::help, "questionmark.circle"},
    }};

    static constexpr QSize minimumContentSize{1080, 700};
    static constexpr QSize defaultContentSize{1360, 870};

    explicit MainWindow(AppModel &model, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppModel &model() const { return m_model; }

    // How long a change runs before the window shows its progress bar.
    static constexpr int changeProgressDelayMs = 300;

    // Parts a test or a render reads.
    QListWidget *sectionList() const { return m_sectionList; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *businessLabel() const { return m_business; }
    QWidget *screen() const { return m_screen; }
    bool showsSearchResults() const { return m_showingSearch; }
    Toast *toast() const { return m_toast; }
    Sheet *editorSheet() const { return m_editorSheet; }
    Sheet *setupSheet() const { return m_setupSheet; }
    QMessageBox *alert() const { return m_alert; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }
    QAction *newInvoiceAction() const { return m_newInvoice; }
    QAction *newProformaAction() const { return m_newProforma; }
    QAction *searchAction() const { return m_searchCommand; }
    QAction *settingsAction() const { return m_settings; }
    QAction *quitAction() const { return m_quit; }
    QAction *helpAction() const { return m_help; }
    QPushButton *newInvoiceButton() const { return m_newInvoiceButton; }
    QPushButton *newProformaButton() const { return m_newProformaButton; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSidebar();
    QWidget *buildDetail();
    void buildMenus();

    void relabel();
    void followSection();
    void followSearch();
    void followData();
    void followEditor();
    void followSetup();
    void closeSetupSheet();
    void followError();
    void followChanges();
    void route();
    void applyLocale();

    AppModel &m_model;

    QLabel *m_tagline = nullptr;
    QPushButton *m_newInvoiceButton = nullptr;
    QPushButton *m_newProformaButton = nullptr;
    QListWidget *m_sectionList = nullptr;
    QLabel *m_business = nullptr;
    QLabel *m_privacy = nullptr;

    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_screen = nullptr;
    bool m_showingSearch = false;
    Section m_screenSection = Section::dashboard;

    Toast *m_toast = nullptr;
    QProgressBar *m_changeProgress = nullptr;
    QTimer *m_changeProgressDelay = nullptr;
    QPointer<Sheet> m_editorSheet;
    QPointer<Sheet> m_setupSheet;
    QPointer<QMessageBox> m_alert;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_newInvoice = nullptr;
    QAction *m_newProforma = nullptr;
    QAction *m_searchCommand = nullptr;
    QAction *m_settings = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_help = nullptr;
};

} // namespace tavix
