#include "MainWindow.h"

#include "widgets/Alerts.h"
#include "model/AppModel.h"
#include "widgets/BrandWordmark.h"
#include "widgets/FieldInput.h"
#include "access/Focus.h"
#include "style/Icons.h"
#include "access/InputGuard.h"
#include "language/QtTranslations.h"
#include "widgets/RowChoice.h"
#include "style/ScreenFit.h"
#include "Screens.h"
#include "search/SearchIndex.h"
#include "widgets/Sheet.h"
#include "TextRules.h"
#include "style/Theme.h"
#include "widgets/Toast.h"
#include "editor/InvoiceEditor.h"
#include "settings/SetupView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace tavix {

namespace {

// Wraps a widget so that it keeps the given margins inside a layout.
QWidget *padded(QWidget *widget, int left, int top, int right, int bottom)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    layout->addWidget(widget);
    return box;
}

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Opens `dialog` as the one held in `slot`. When the user closes it,
// `closed` tells the controller; one the window replaced or closed itself
// is only deleted.
template<class Dialog, class Closed>
void present(QObject *window, Dialog *dialog, QPointer<Dialog> &slot, Closed closed)
{
    QObject::connect(dialog, &QDialog::finished, window, [dialog, &slot, closed] {
        if (slot == dialog) {
            slot = nullptr;
            closed();
        }
        dialog->deleteLater();
    });
    slot = dialog;
    dialog->open();
}

const char *const sidebarStyle = R"(
#Sidebar { background: #1d1e21; }
#Tagline { color: #8d9098; }
#NewInvoiceButton { background: #F55205; color: black; border: none; border-radius: 6px;
                    padding: 6px 10px; font-weight: 600; }
#NewInvoiceButton:hover { background: #ff6a1f; }
#NewInvoiceButton:pressed { background: #d94700; }
#NewProformaButton { background: rgba(255,255,255,0.07); border: 1px solid rgba(255,255,255,0.13);
                     border-radius: 6px; padding: 6px 10px; }
#NewProformaButton:hover { background: rgba(255,255,255,0.12); }
#NewInvoiceButton:focus { border: 2px solid @focus; padding: 4px 8px; }
#NewProformaButton:focus { border: 2px solid @focus; padding: 5px 9px; }
#SectionList { background: transparent; border: none; outline: 0; }
#SectionList::item { padding: 7px 8px; border-radius: 6px; margin: 0 8px; }
#SectionList::item:selected { background: rgba(255,255,255,0.11); color: white; }
#SectionList::item:hover:!selected { background: rgba(255,255,255,0.05); }
#SectionList::item:focus { border: 2px solid @focus; padding: 5px 6px; }
#Privacy { color: #8d9098; }
#SearchField { background: transparent; border: 2px solid transparent; border-radius: 6px; padding: 2px 4px; }
#SearchField:focus { border-color: @focus; }
#Divider { background: rgba(255,255,255,0.09); }
)";

} // namespace

MainWindow::MainWindow(AppModel &model, QWidget *parent)
    : QMainWindow(parent), m_model(model)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tavix"));
    // Every form of the window and its sheets: the wheel scrolls, never steps an unfocused field.
    InputGuard::install();
    // A control reached by Tab is always in sight, in the window and its sheets.
    Focus::keepTabStopsInView();
    // The preferred size where the screen has room for it; on a smaller screen
    // as large as its free area allows, in the middle of it.
    ScreenFit::resize(this, defaultContentSize, minimumContentSize);
    const QRect available = ScreenFit::availableArea(this);
    const QSize outer = size().grownBy(ScreenFit::frameAllowance(this));
    move(ScreenFit::keptInside(available.center() - QPoint(outer.width() / 2, outer.height() / 2), outer, available));

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Split"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(buildSidebar());
    splitter->addWidget(buildDetail());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({225, defaultContentSize.width() - 225});
    // The row and the buttons with the keyboard focus wear the focus ring.
    splitter->setStyleSheet(
        QString::fromLatin1(sidebarStyle).replace(QLatin1String("@focus"), Theme::focusRing().name()));

    // The toast floats over the whole window, outside any layout.
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("Root"));
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    // A thin running bar along the top while the store is busy with a change
    // for more than a moment; the window keeps answering meanwhile.
    m_changeProgress = new QProgressBar;
    m_changeProgress->setObjectName(QStringLiteral("ChangeProgress"));
    m_changeProgress->setRange(0, 0);
    m_changeProgress->setTextVisible(false);
    m_changeProgress->setFixedHeight(3);
    m_changeProgress->hide();
    rootLayout->addWidget(m_changeProgress);
    rootLayout->addWidget(splitter);
    m_changeProgressDelay = new QTimer(this);
    m_changeProgressDelay->setSingleShot(true);
    m_changeProgressDelay->setInterval(changeProgressDelayMs);
    connect(m_changeProgressDelay, &QTimer::timeout, this,
            [this] { m_changeProgress->setVisible(m_model.changesRunning()); });
    setCentralWidget(root);

    m_toast = new Toast(root);
    connect(&m_model, &AppModel::toastChanged, m_toast, [this] { m_toast->setMessage(m_model.toast()); });
    m_toast->setMessage(m_model.toast());
    buildMenus();

    connect(&m_model, &AppModel::sectionChanged, this, &MainWindow::followSection);
    connect(&m_model, &AppModel::searchChanged, this, &MainWindow::followSearch);
    connect(&m_model, &AppModel::searchFocusRequested, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(&m_model, &AppModel::dataChanged, this, &MainWindow::followData);
    SearchIndex::of(m_model); // folds the records for the header's search in the background
    connect(&m_model, &AppModel::editorChanged, this, &MainWindow::followEditor);
    connect(&m_model, &AppModel::showSetupChanged, this, &MainWindow::followSetup);
    connect(&m_model, &AppModel::errorChanged, this, &MainWindow::followError);
    connect(&m_model, &AppModel::changesRunningChanged, this, &MainWindow::followChanges);
    connect(&m_model, &AppModel::languageChanged, this, [this] {
        applyLocale();
        relabel();
    });

    // The window starts with whatever the controller holds.
    applyLocale();
    relabel();
    followData();
    FieldInput::show(m_search, m_model.search());
    route();
    followEditor();
    followSetup();
    followError();
    followChanges();
}

MainWindow::~MainWindow()
{
    // The sheets closing below may still start a change (the editor saves as
    // it goes): nothing of this window may follow it any more.
    disconnect(&m_model, nullptr, this, nullptr);
}

QWidget *MainWindow::buildSidebar()
{
    auto *sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("Sidebar"));
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setMinimumWidth(210);
    sidebar->setMaximumWidth(260);

    auto *layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(22);

    auto *wordmark = new BrandWordmark(170);
    auto *wordmarkBox = padded(wordmark, 18, 22, 18, 0);
    wordmarkBox->layout()->setAlignment(wordmark, Qt::AlignLeft);
    layout->addWidget(wordmarkBox);

    m_tagline = new QLabel;
    m_tagline->setObjectName(QStringLiteral("Tagline"));
    QFont tagline = sized(font(), 9, QFont::Medium);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_tagline->setFont(tagline);
    layout->addWidget(padded(m_tagline, 18, 0, 18, 0));

    auto *buttons = new QWidget;
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(12, 0, 12, 0);
    buttonLayout->setSpacing(10);
    m_newInvoiceButton = new QPushButton;
    m_newInvoiceButton->setObjectName(QStringLiteral("NewInvoiceButton"));
    m_newInvoiceButton->setIcon(Icons::symbol(QStringLiteral("plus"), Qt::black));
    m_newInvoiceButton->setCursor(Qt::PointingHandCursor);
    connect(m_newInvoiceButton, &QPushButton::clicked, this, [this] { m_model.newInvoice(std::nullopt, false); });
    buttonLayout->addWidget(m_newInvoiceButton);
    m_newProformaButton = new QPushButton;
    m_newProformaButton->setObjectName(QStringLiteral("NewProformaButton"));
    m_newProformaButton->setIcon(Icons::symbol(QStringLiteral("doc.badge.plus")));
    m_newProformaButton->setCursor(Qt::PointingHandCursor);
    connect(m_newProformaButton, &QPushButton::clicked, this, [this] { m_model.newInvoice(std::nullopt, true); });
    buttonLayout->addWidget(m_newProformaButton);
    layout->addWidget(buttons);

    m_sectionList = new QListWidget;
    m_sectionList->setObjectName(QStringLiteral("SectionList"));
    m_sectionList->setIconSize(QSize(18, 18));
    m_sectionList->setFrameShape(QFrame::NoFrame);
    m_sectionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sectionList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const SectionEntry &entry : sections) {
        auto *item = new QListWidgetItem(Icons::symbol(QString::fromLatin1(entry.symbol)), QString());
        item->setData(Qt::UserRole, int(entry.section));
        m_sectionList->addItem(item);
    }
    connect(m_sectionList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            m_model.setSection(Section(item->data(Qt::UserRole).toInt()));
    });
    // A section opens as its row becomes current; choosing the row, as the
    // accessibility action does too, makes it current.
    whenRowChosen(m_sectionList, [this](const QModelIndex &index) { m_sectionList->setCurrentRow(index.row()); });
    layout->addWidget(m_sectionList, 1);

    auto *footer = new QWidget;
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(18, 18, 18, 18);
    footerLayout->setSpacing(5);
    m_business = new QLabel;
    m_business->setObjectName(QStringLiteral("BusinessName"));
    m_business->setFont(sized(font(), 12));
    m_business->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_business->setTextFormat(Qt::PlainText);
    footerLayout->addWidget(m_business);
    m_privacy = new QLabel;
    m_privacy->setObjectName(QStringLiteral("Privacy"));
    m_privacy->setFont(sized(font(), 11));
    footerLayout->addWidget(m_privacy);
    layout->addWidget(footer);

    return sidebar;
}

QWidget *MainWindow::buildDetail()
{
    auto *detail = new QWidget;
    auto *layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(26, 26, 26, 26);
    headerLayout->setSpacing(8);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("SectionTitle"));
    m_title->setFont(sized(font(), 26, QFont::DemiBold));
    m_title->setTextFormat(Qt::PlainText);
    headerLayout->addWidget(m_title);
    headerLayout->addStretch(1);
    auto *magnifier = new QLabel;
    magnifier->setPixmap(Icons::symbol(QStringLiteral("magnifyingglass")).pixmap(16, 16, QIcon::Disabled));
    headerLayout->addWidget(magnifier);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setFrame(false);
    m_search->setFixedWidth(290);
    FieldInput::onText(m_search, this, [this](const QString &text) { m_model.setSearch(text); });
    headerLayout->addWidget(m_search);
    layout->addWidget(header);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("Divider"));
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(divider);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ContentArea"));
    QPalette ground = content->palette();
    ground.setColor(QPalette::Window, Theme::contentBackground());
    content->setPalette(ground);
    content->setAutoFillBackground(true);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    layout->addWidget(content, 1);

    return detail;
}

void MainWindow::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QString());
    m_newInvoice = m_fileMenu->addAction(Icons::symbol(QStringLiteral("plus")), QString());
    m_newInvoice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newInvoice, &QAction::triggered, this, [this] { m_model.newInvoice(std::nullopt, false); });
    m_newProforma = m_fileMenu->addAction(Icons::symbol(QStringLiteral("doc.badge.plus")), QString());
    m_newProforma->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(m_newProforma, &QAction::triggered, this, [this] { m_model.newInvoice(std::nullopt, true); });
    m_fileMenu->addSeparator();
    m_searchCommand = m_fileMenu->addAction(Icons::symbol(QStringLiteral("magnifyingglass")), QString());
    m_searchCommand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(m_searchCommand, &QAction::triggered, this, [this] { m_model.requestSearchFocus(); });
    m_fileMenu->addSeparator();
    // No application menu on Linux: settings live in the File menu.
    m_settings = m_fileMenu->addAction(Icons::symbol(QStringLiteral("slider.horizontal.3")), QString());
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settings->setMenuRole(QAction::NoRole);
    connect(m_settings, &QAction::triggered, this, [this] { m_model.setSection(Section::settings); });
    m_fileMenu->addSeparator();
    m_quit = m_fileMenu->addAction(QString());
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::NoRole);
    // One of the window's own actions: every sheet over it takes it along.
    addAction(m_quit);
    // The user cannot dismiss the first-run setup, and a window that refuses
    // to close cancels quitting, so the setup is closed first.
    connect(m_quit, &QAction::triggered, this, [this] {
        closeSetupSheet();
        QCoreApplication::quit();
    }, Qt::QueuedConnection);

    m_helpMenu = menuBar()->addMenu(QString());
    m_help = m_helpMenu->addAction(Icons::symbol(QStringLiteral("questionmark.circle")), QString());
    connect(m_help, &QAction::triggered, this, [this] { m_model.setSection(Section::help); });
}

void MainWindow::relabel()
{
    const auto text = [this](const char *key) { return m_model.text(QString::fromLatin1(key)); };

    m_tagline->setText(text("YOUR BUSINESS, IN BALANCE"));
    m_newInvoiceButton->setText(text("New Invoice"));
    m_newProformaButton->setText(text("New pro forma"));
    m_changeProgress->setAccessibleName(m_model.text(QStringLiteral("Saving…")));
    m_sectionList->setAccessibleName(text("Sections"));
    for (int row = 0; row < m_sectionList->count(); ++row) {
        QListWidgetItem *item = m_sectionList->item(row);
        item->setText(text(sectionTitle(Section(item->data(Qt::UserRole).toInt()))));
    }
    m_privacy->setText(text("Private. Local. Yours."));
    m_title->setText(text(sectionTitle(m_model.section())));
    m_search->setPlaceholderText(text("Search clients, invoices and services"));
    m_search->setAccessibleName(text("Search"));
    if (const std::optional<QString> toast = m_model.toast())
        m_toast->relabel(*toast);

    m_fileMenu->setTitle(text("File"));
    m_newInvoice->setText(text("New Invoice"));
    m_newProforma->setText(text("New pro forma"));
    m_searchCommand->setText(text("Search"));
    m_settings->setText(text("Settings"));
    m_quit->setText(text("Quit"));
    m_helpMenu->setTitle(text("Help"));
    m_help->setText(text("Tavix Help"));

    if (m_alert) {
        m_alert->setWindowTitle(text("Something needs attention"));
        m_alert->setText(text("Something needs attention"));
        if (QAbstractButton *ok = m_alert->buttons().value(0))
            ok->setText(text("OK"));
        Alerts::fitText(m_alert);
    }

    // Select the current section without announcing it back to the controller.
    const QSignalBlocker blocker(m_sectionList);
    m_sectionList->setCurrentItem(nullptr);
    m_sectionList->clearSelection();
    for (int row = 0; row < m_sectionList->count(); ++row)
        if (Section(m_sectionList->item(row)->data(Qt::UserRole).toInt()) == m_model.section())
            m_sectionList->setCurrentRow(row);
}

void MainWindow::applyLocale()
{
    const QLocale locale(m_model.language() == Language::pl ? QStringLiteral("pl_PL") : QStringLiteral("en_GB"));
    QLocale::setDefault(locale);
    setLocale(locale);
    QtTranslations::follow(m_model.language());
}

void MainWindow::followSection()
{
    relabel();
    // A new section always starts without a search, so its screen is what shows.
    m_model.setSearch(QString());
    route();
}

void MainWindow::followSearch()
{
    if (m_search->text() != m_model.search())
        FieldInput::show(m_search, m_model.search());
    route();
}

void MainWindow::followData()
{
    const Business &business = m_model.data().business;
    m_business->setText(!business.tradingName.isEmpty() ? business.tradingName : business.legalName);
}

void MainWindow::route()
{
    const bool search = !Text::isBlank(m_model.search());
    if (m_screen && search == m_showingSearch && (search || m_screenSection == m_model.section()))
        return;

    if (m_screen) {
        m_content->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_showingSearch = search;
    m_screenSection = m_model.section();
    m_screen = search ? Screens::searchResults(m_model) : Screens::section(m_model, m_model.section());
    m_content->addWidget(m_screen);
    m_toast->raise();
}

void MainWindow::followEditor()
{
    const std::optional<Invoice> &draft = m_model.editor();
    if (m_editorSheet && draft && m_editorSheet->property("documentID").toUuid() == draft->id)
        return; // the same document keeps its open editor

    if (Sheet *previous = m_editorSheet) {
        m_editorSheet = nullptr; // so closing it does not clear the new document
        previous->dismiss();
    }
    if (!draft)
        return;

    auto *sheet = new Sheet(Screens::editor(m_model, *draft), true, this);
    sheet->setObjectName(QStringLiteral("EditorSheet"));
    sheet->setProperty("documentID", draft->id);
    sheet->setPreferredSize(InvoiceEditor::sheetSize, InvoiceEditor::minimumSheetSize);
    present(this, sheet, m_editorSheet, [this] { m_model.setEditor(std::nullopt); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program. Its open sheets are closed first,
    // the topmost first, as quitting closes them: one holding what it cannot
    // save (a date the editor cannot read, a form's unsaved typing) refuses
    // and says why, and the window stays open with it. The first-run setup,
    // which the user cannot dismiss, is closed as quitting closes it.
    closeSetupSheet();
    for (QWidget *sheet = Sheet::topmost(this); sheet != this; sheet = Sheet::topmost(this))
        if (!sheet->close()) {
            event->ignore();
            return;
        }
    QMainWindow::closeEvent(event);
}

void MainWindow::followSetup()
{
    if (!m_model.showSetup()) {
        closeSetupSheet();
        return;
    }
    if (m_setupSheet)
        return;
    auto *sheet = new Sheet(Screens::setup(m_model), false, this);
    sheet->setObjectName(QStringLiteral("SetupSheet"));
    sheet->setPreferredSize(SetupView::sheetSize);
    present(this, sheet, m_setupSheet, [this] { m_model.setShowSetup(false); });
}

void MainWindow::closeSetupSheet()
{
    if (Sheet *sheet = m_setupSheet) {
        m_setupSheet = nullptr;
        sheet->dismiss();
    }
}

void MainWindow::followChanges()
{
    // A new draft is being stored: the commands that start one wait for it.
    const bool drafting = m_model.newInvoiceRunning();
    Focus::setEnabled(m_newInvoiceButton, !drafting);
    Focus::setEnabled(m_newProformaButton, !drafting);
    m_newInvoice->setEnabled(!drafting);
    m_newProforma->setEnabled(!drafting);
    if (!m_model.changesRunning()) {
        m_changeProgressDelay->stop();
        m_changeProgress->hide();
    } else if (m_changeProgress->isHidden() && !m_changeProgressDelay->isActive()) {
        m_changeProgressDelay->start();
    }
}

void MainWindow::followError()
{
    const std::optional<QString> &error = m_model.error();
    if (!error) {
        if (QMessageBox *alert = m_alert) {
            m_alert = nullptr;
            alert->done(0);
        }
        return;
    }
    // The message is text, never markup, whatever characters it holds.
    const QString message = QStringLiteral("<p>%1</p>").arg(error->toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    if (m_alert) {
        m_alert->setInformativeText(message); // a new message replaces the one shown
        Alerts::fitText(m_alert);
        return;
    }

    // Over the topmost open sheet (a sheet opened from a sheet is its child),
    // so the message is never hidden behind it.
    auto *alert = new QMessageBox(Sheet::topmost(this));
    // A sheet that closes takes its alert along; a message still waiting
    // then comes back over the window.
    connect(alert, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_alert && m_model.error())
                followError();
        });
    });
    alert->setObjectName(QStringLiteral("ErrorAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(m_model.text(QStringLiteral("Something needs attention")));
    alert->setText(m_model.text(QStringLiteral("Something needs attention")));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(message);
    alert->addButton(m_model.text(QStringLiteral("OK")), QMessageBox::AcceptRole);
    Alerts::fitText(alert);
    present(this, alert, m_alert, [this] { m_model.setError(std::nullopt); });
}

} // namespace tavix
