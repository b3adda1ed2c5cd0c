/*
 * Opens a main window on a real controller and a store in a temporary folder, and checks that the
 * sidebar, header, sheets, alert, toast and Qt's own dialogs follow the controller's state and the
 * interface language. Some tests change the controller and read the widgets; others type, press
 * keys or click and read the controller. Each test first gets an empty data folder and cleared
 * settings, then calls open(), which needs the folder's environment variable already set and
 * builds the controller before the window that refers to it. Work that finishes in the event loop,
 * such as deleting a closed sheet, is waited for with retrying checks.
 */
#include "TestSupport.h"

#include "model/AppModel.h"
#include "language/L.h"
#include "MainWindow.h"
#include "style/Motion.h"
#include "widgets/Sheet.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "documents/InvoicesView.h"
#include "settings/BusinessSettingsView.h"
#include "Store.h"
#include "style/Theme.h"
#include "widgets/EmptyState.h"
#include "widgets/Toast.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace tavix;

namespace {

// In sidebar order. windowFrame() compares the whole list, so a section added, moved or renamed
// must change here, with screenClasses and polishSections kept in the same positions.
// searchRouting() also selects by row: 1 is Invoices, 3 is Clients.
const QStringList englishSections{"Dashboard", "Invoices", "Pro formas", "Clients", "Services",
                                  "Reports", "Backups", "Settings", "Help"};
// The screen class of each section, in sidebar order.
const QStringList screenClasses{"tavix::DashboardView", "tavix::InvoicesView", "tavix::InvoicesView",
                                "tavix::ClientsScreen", "tavix::ServicesScreen", "tavix::DashboardView",
                                "tavix::BackupsView", "tavix::BusinessSettingsView", "tavix::HelpView"};
// Matches englishSections position by position: index 3 is "Clients" there and "Klienci" here. The
// words are spelled out instead of being looked up with L::text, so a wrong entry in the
// translation table shows as a failure.
const QStringList polishSections{"Pulpit", "Faktury", "Proformy", "Klienci", "Usługi",
                                 "Raporty", "Kopie zapasowe", "Ustawienia", "Pomoc"};

// Reads the list items themselves rather than MainWindow::sections, so a comparison covers the
// labels the user sees after a language switch.
QStringList sidebarLabels(const MainWindow &window)
{
    QStringList labels;
    for (int row = 0; row < window.sectionList()->count(); ++row)
        labels.append(window.sectionList()->item(row)->text());
    return labels;
}

// Every label text of the shown screen, in widget order.
QStringList screenTexts(const MainWindow &window)
{
    QStringList texts;
    // findChildren() walks the whole subtree, hidden labels included, and its order stays the same
    // while the widget tree does. That is why two results taken at different times can be compared
    // as lists.
    for (const QLabel *label : window.screen()->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row where a
// function has a _data slot of the same name. So no row sees the window, controller or folder of
// the row before it.
class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<AppModel> model;
    // Built on a reference to the controller, so it is declared after it: members are destroyed in
    // reverse order, which takes the window down first, as cleanup() does.
    std::unique_ptr<MainWindow> window;

    // With setUp true, a business with completed setup is stored first; with false, the controller
    // meets the folder as the test left it. A QVERIFY that fails in here returns from open() only:
    // the calling test is marked as failed but runs on.
    void open(bool setUp)
    {
        if (setUp) {
            // This store lives only inside the braces, so it is gone before the controller is
            // created on the same folder. Saving has to come first, because the window is expected
            // to show the business as soon as it opens.
            Store store(folder->filePath(QStringLiteral("data")));
            Business business;
            business.legalName = QStringLiteral("Example Creative Studio");
            business.tradingName = QStringLiteral("Creative Studio");
            // Decides which sheet the window starts with: when true there is none, as
            // windowFrame() checks, while an empty folder brings up the first-run setup sheet.
            business.setupComplete = true;
            store.saveBusiness(business);
        }
        model = std::make_unique<AppModel>();
        window = std::make_unique<MainWindow>(*model);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Keyboard shortcuts and hasFocus() work only in an active window, so menuShortcuts() and
        // the toast's language test depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

private slots:
    void init()
    {
        // Assigning a new folder deletes the one of the previous test with its contents. By then
        // cleanup() has destroyed the controller that worked in it.
        folder = std::make_unique<QTemporaryDir>();
        // Must happen before open() creates the controller. The path is the same "data" subfolder
        // that open() fills through its own Store, and encodeName() gives the byte form the system
        // uses for file names.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        // Settings live outside the temporary folder and would outlast it; emptying them keeps a
        // value written during one test from reaching the next.
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
    }

    void cleanup()
    {
        // The window goes before the controller it refers to; the other order would leave it with
        // a dangling reference while it is being destroyed.
        window.reset();
        model.reset();
        // Takes back the override set by toastFadesOnlyWithMotion(). It is done here because a
        // failing check returns from the test at once, and the override would otherwise stay on
        // for the tests that follow.
        Motion::forceReduced(std::nullopt);
    }

    // Pins down the state that other tests start from: Dashboard selected, English texts and
    // locale, the trading name in the footer, and neither a setup sheet nor an alert.
    void windowFrame()
    {
        open(true);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tavix"));
        QCOMPARE(window->minimumSize(), QSize(1080, 700));
        QCOMPARE(window->size(), QSize(1360, 870));
        QCOMPARE(sidebarLabels(*window), englishSections);
        for (int row = 0; row < window->sectionList()->count(); ++row)
            QVERIFY(!window->sectionList()->item(row)->icon().isNull());
        QCOMPARE(window->sectionList()->currentItem()->text(), QStringLiteral("Dashboard"));
        QCOMPARE(window->titleLabel()->text(), QStringLiteral("Dashboard"));
        QCOMPARE(window->searchField()->placeholderText(), QStringLiteral("Search clients, invoices and services"));
        QCOMPARE(window->searchField()->accessibleName(), QStringLiteral("Search"));
        QCOMPARE(window->businessLabel()->text(), QStringLiteral("Creative Studio"));
        QCOMPARE(window->screen()->objectName(), QStringLiteral("DashboardView"));
        QVERIFY(!window->setupSheet());
        QVERIFY(!window->alert());
        QCOMPARE(window->locale().name(), QStringLiteral("en_GB"));
    }

    void businessNameInTheFooter_data()
    {
        QTest::addColumn<QString>("trading");
        QTest::addColumn<QString>("legal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trading name") << "Studio" << "Studio Ltd" << "Studio";
        QTest::newRow("no trading name") << "" << "Studio Ltd" << "Studio Ltd";
        // Only an empty trading name gives way to the legal name. Two spaces are not empty, so
        // they are shown unchanged and "Studio Ltd" is not used.
        QTest::newRow("blank trading name") << "  " << "Studio Ltd" << "  ";
        QTest::newRow("neither") << "" << "" << "";
    }

    void businessNameInTheFooter()
    {
        QFETCH(QString, trading);
        QFETCH(QString, legal);
        QFETCH(QString, shown);
        open(true);
        // A copy is changed and handed back whole through setData(), so the footer has to follow a
        // change made while the window is open, not just the name it found at the start.
        AppData data = model->data();
        data.business.tradingName = trading;
        data.business.legalName = legal;
        model->setData(data);
        QCOMPARE(window->businessLabel()->text(), shown);
    }

    void languageSwitchRelabelsTheWindow()
    {
        open(true);
        model->setSection(Section::help);
        // Texts and screen pointer are taken before the switch: the texts must come back unchanged
        // after the return to English, and the pointer shows that the screen was not rebuilt.
        const QStringList englishTexts = screenTexts(*window);
        QWidget *screen = window->screen();

        model->setLanguage(Language::pl);
        QCOMPARE(sidebarLabels(*window), polishSections);
        QCOMPARE(window->titleLabel()->text(), QStringLiteral("Pomoc"));
        QCOMPARE(window->newInvoiceButton()->text(), QStringLiteral("Nowa faktura"));
        QCOMPARE(window->newProformaButton()->text(), QStringLiteral("Nowa proforma"));
        QCOMPARE(window->searchField()->placeholderText(), QStringLiteral("Szukaj klientów, faktur i usług"));
        QCOMPARE(window->fileMenu()->title(), QStringLiteral("Plik"));
        QCOMPARE(window->helpMenu()->title(), QStringLiteral("Pomoc"));
        QCOMPARE(window->newInvoiceAction()->text(), QStringLiteral("Nowa faktura"));
        QCOMPARE(window->newProformaAction()->text(), QStringLiteral("Nowa proforma"));
        QCOMPARE(window->searchAction()->text(), QStringLiteral("Szukaj"));
        QCOMPARE(window->settingsAction()->text(), QStringLiteral("Ustawienia"));
        QCOMPARE(window->quitAction()->text(), QStringLiteral("Zakończ"));
        QCOMPARE(window->helpAction()->text(), QStringLiteral("Pomoc Tavix"));
        QCOMPARE(window->locale().name(), QStringLiteral("pl_PL"));
        // QLocale() without arguments is the default of the whole process, separate from the
        // window's own locale, so a switch has to set both.
        QCOMPARE(QLocale().name(), QStringLiteral("pl_PL"));
        // The screen stays and relabels itself.
        QCOMPARE(window->screen(), screen);
        // One changed label is enough to pass here. The comparison after switching back is the
        // strict one: every label must have its first text again, in the same order, so one left
        // in Polish fails.
        QVERIFY(screenTexts(*window) != englishTexts);
        QCOMPARE(window->sectionList()->currentItem()->text(), QStringLiteral("Pomoc"));

        model->setLanguage(Language::en);
        QCOMPARE(sidebarLabels(*window), englishSections);
        QCOMPARE(window->locale().name(), QStringLiteral("en_GB"));
        QCOMPARE(screenTexts(*window), englishTexts);
    }

    // The empty states of the kit know no controller: each screen hands its
    // own the language, also when it changes while the screen shows.
    void emptyStatesFollowALanguageSwitch_data()
    {
        QTest::addColumn<QString>("section");
        for (const char *section : {"Dashboard", "Invoices", "Pro formas", "Clients", "Services", "Reports"})
            QTest::newRow(section) << QString::fromLatin1(section);
    }

    void emptyStatesFollowALanguageSwitch()
    {
        QFETCH(QString, section);
        open(true);
        model->setSection(test::sectionTitled(section));
        // open(true) stores only a business, so these sections have nothing to list and show their
        // empty state. The pointer is used across both switches, which means the same widget has
        // to change its texts rather than be replaced.
        const auto *empty = window->screen()->findChild<EmptyState *>();
        QVERIFY(empty);
        QVERIFY(empty->button());
        // Reads the widget again at each call, so the three results below are snapshots of the
        // title, detail and button in the language of that moment.
        const auto shown = [empty] {
            return QStringList{empty->titleLabel()->text(), empty->detailLabel()->text(), empty->button()->text()};
        };
        const QStringList english = shown();

        model->setLanguage(Language::pl);
        const QStringList polish = shown();
        for (int i = 0; i < english.size(); ++i) {
            // Equality with L::text would also hold for a text that it hands back unchanged; the
            // check after it rules that out by requiring the Polish to differ from the English.
            QCOMPARE(polish[i], L::text(english[i], Language::pl));
            QVERIFY2(polish[i] != english[i], qPrintable(english[i]));
        }

        model->setLanguage(Language::en);
        QCOMPARE(shown(), english);
    }

    // The file, print and message dialogs are Qt's: their own texts switch too.
    void qtsOwnDialogsFollowTheLanguage()
    {
        open(true);
        // Makes a new button box at each call, so the button gets its text from the translations
        // in force then and not from those of an earlier language.
        const auto cancelText = [] {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Cancel)->text();
        };
        // Kept from before the switch, so no Polish wording of Qt's needs to be written here: the
        // text must differ in Polish and be exactly this one again in English.
        const QString fileName = QCoreApplication::translate("QFileDialog", "File &name:");
        model->setLanguage(Language::pl);
        QCOMPARE(cancelText(), QStringLiteral("Anuluj"));
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != fileName);
        model->setLanguage(Language::en);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), fileName);
    }

    // Texts of Qt's print and save dialogs that the distribution's Polish
    // catalogue lacks come from the program's own table.
    void qtsDialogsHaveNoEnglishLeftInPolish_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("rangeHint");
        QTest::addColumn<QString>("bothSides");
        QTest::addColumn<QString>("folderType");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("saveButton");
        QTest::addColumn<QString>("folderLabel");
        QTest::newRow("English") << Language::en << "Pages" << "Specify pages or ranges separated by commas."
                                 << "Double Sided Printing" << "Folder" << "Save As" << "&Save" << "Directory:";
        // One word for one thing, as the program's own texts say it.
        QTest::newRow("Polish") << Language::pl << "Strony" << "Podaj strony lub zakresy stron oddzielone przecinkami."
                                << "Drukowanie dwustronne" << "Folder" << "Zapisz jako" << "&Zapisz" << "Folder:";
    }

    // Each row opens a new window, switches the language and only then creates the dialogs,
    // because their texts are looked up while they are being built and shown.
    void qtsDialogsHaveNoEnglishLeftInPolish()
    {
        QFETCH(Language, language);
        QFETCH(QString, pages);
        QFETCH(QString, rangeHint);
        QFETCH(QString, bothSides);
        QFETCH(QString, folderType);
        QFETCH(QString, saveTitle);
        QFETCH(QString, saveButton);
        QFETCH(QString, folderLabel);
        open(true);
        model->setLanguage(language);

        QPrinter printer;
        QPrintDialog print(&printer);
        auto *pagesChoice = print.findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
        auto *range = print.findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
        auto *duplex = print.findChild<QGroupBox *>(QStringLiteral("duplex"));
        // These widgets belong to Qt's dialog and are found by their object names. If one is
        // absent its pointer is null, and this check ends the test before it is used.
        QVERIFY(pagesChoice && range && duplex);
        QCOMPARE(pagesChoice->text(), pages);
        // Only the beginning is compared, since the tip may go on after the hint; on failure the
        // whole tip is printed.
        QVERIFY2(range->toolTip().startsWith(rangeHint), qPrintable(range->toolTip()));
        QCOMPARE(duplex->title(), bothSides);

        QTemporaryDir place;
        // The listing needs a folder in it: the type text checked further down, "Folder" in both
        // languages, is read from this entry.
        const QString subfolder = place.filePath(QStringLiteral("Invoices"));
        QVERIFY(QDir().mkdir(subfolder));
        QFileDialog save(nullptr, QString(), place.path());
        // A platform's native file dialog has no child widgets to search, so the lookups for the
        // button box, the model and the label need Qt's own dialog.
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.setViewMode(QFileDialog::Detail);
        save.show();
        QCOMPARE(save.windowTitle(), saveTitle);
        auto *buttons = save.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QCOMPARE(buttons->buttons().constFirst()->text(), saveButton);
        auto *files = save.findChild<QFileSystemModel *>();
        QVERIFY(files);
        // The listing, and each entry's type, arrive from a thread of their own.
        QTRY_COMPARE(files->type(files->index(subfolder)), folderType);

        // A dialog for a folder names what it asks for.
        QFileDialog chooseFolder(nullptr, QString(), place.path());
        chooseFolder.setOption(QFileDialog::DontUseNativeDialog);
        chooseFolder.setFileMode(QFileDialog::Directory);
        chooseFolder.setOption(QFileDialog::ShowDirsOnly);
        chooseFolder.show();
        auto *nameLabel = chooseFolder.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
        QVERIFY(nameLabel);
        QCOMPARE(nameLabel->text(), folderLabel);
    }

    void everySectionHasItsScreenInBothLanguages()
    {
        open(true);
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            // The loop variable must stay a reference. Its address minus the start of the array
            // gives the position in screenClasses: for the fourth entry that is 3, which is
            // "tavix::ClientsScreen". With a copy the subtraction would mean nothing.
            for (const MainWindow::SectionEntry &section : MainWindow::sections) {
                model->setSection(section.section);
                QVERIFY(window->screen());
                QCOMPARE(QString::fromLatin1(window->screen()->metaObject()->className()),
                         screenClasses.at(int(&section - MainWindow::sections.data())));
                // The whole window: the screen, and the sidebar and header around it.
                QVERIFY2(test::unnamedControls(window.get()).isEmpty(),
                         qPrintable(sectionTitle(section.section) + QStringLiteral(": ")
                                    + test::unnamedControls(window.get()).join(u',')));
            }
        }
    }

    void searchRouting()
    {
        open(true);
        model->setSection(Section::invoices);
        QWidget *invoices = window->screen();

        // Typing adds to what the field already holds. The two spaces therefore stay, and the next
        // keys make "  Studio", which the controller is expected to keep untrimmed.
        QTest::keyClicks(window->searchField(), QStringLiteral("  "));
        QCOMPARE(model->search(), QStringLiteral("  "));
        QVERIFY(!window->showsSearchResults()); // blank: the section stays
        QCOMPARE(window->screen(), invoices);

        QTest::keyClicks(window->searchField(), QStringLiteral("Studio"));
        QCOMPARE(model->search(), QStringLiteral("  Studio"));
        QVERIFY(window->showsSearchResults());
        QCOMPARE(window->screen()->objectName(), QStringLiteral("GlobalSearchView"));
        QCOMPARE(window->titleLabel()->text(), QStringLiteral("Invoices")); // the header keeps the section

        // Choosing the selected section again changes nothing.
        window->sectionList()->setCurrentRow(1);
        // Row 1 is Invoices, already the current row while the results are shown, so the list has
        // no change to report and the search stays.
        QCOMPARE(model->search(), QStringLiteral("  Studio"));
        QVERIFY(window->showsSearchResults());

        // Another section clears the search and shows its screen.
        window->sectionList()->setCurrentRow(3);
        QCOMPARE(model->section(), Section::clients);
        QVERIFY(model->search().isEmpty());
        QVERIFY(window->searchField()->text().isEmpty());
        QVERIFY(!window->showsSearchResults());
        QCOMPARE(window->screen()->objectName(), QStringLiteral("ClientsScreen"));

        // A search set from elsewhere shows in the field.
        model->setSearch(QStringLiteral("photo"));
        QCOMPARE(window->searchField()->text(), QStringLiteral("photo"));
        QVERIFY(window->showsSearchResults());
        // A line break alone counts as blank, just as the two spaces did, and takes the results
        // away.
        model->setSearch(QStringLiteral("\n"));
        QVERIFY(!window->showsSearchResults());
    }

    // Dictation or a screen reader sets the search text through the
    // accessibility interface: the search follows it like typed text.
    void searchSetThroughTheAccessibilityInterface()
    {
        open(true);
        test::setTextAccessibly(window->searchField(), QStringLiteral("łódź"));
        QCOMPARE(model->search(), QStringLiteral("łódź"));
        QVERIFY(window->showsSearchResults());
        // An empty text set the same way has to end the search as well, so that the section's own
        // screen returns.
        test::setTextAccessibly(window->searchField(), QString());
        QVERIFY(model->search().isEmpty());
        QVERIFY(!window->showsSearchResults());
    }

    void sectionsAreBuiltAfresh()
    {
        open(true);
        model->setSection(Section::invoices);
        // A QPointer becomes null when its widget is destroyed. The old screen may live on until
        // the event loop deletes it, so the test first checks that another one is shown and then
        // waits for this pointer to clear.
        const QPointer<QWidget> invoices = window->screen();
        model->setSection(Section::proformas);
        QVERIFY(window->screen() != invoices.data());
        QTRY_VERIFY(invoices.isNull());
        auto *proformas = qobject_cast<InvoicesView *>(window->screen());
        // Invoices and Pro formas share the InvoicesView class, so the class name cannot tell them
        // apart; the proformas() flag does.
        QVERIFY(proformas && proformas->proformas());
        QCOMPARE(window->sectionList()->currentItem()->text(), QStringLiteral("Pro formas"));
    }

    // The chosen section is a value of its own; the header and the sidebar
    // show its title in the interface language, and follow a switch.
    void sectionTitlesFollowTheLanguage()
    {
        open(true);
        // Polish comes first so that the loop ends in English. The checks after it count on that,
        // and on Help being the last section chosen: they switch the language once more without
        // choosing a section.
        for (const Language language : {Language::pl, Language::en}) {
            model->setLanguage(language);
            for (const Section section : allSections) {
                model->setSection(section);
                const QString title = L::text(QString::fromLatin1(sectionTitle(section)), language);
                QCOMPARE(window->titleLabel()->text(), title);
                QVERIFY(window->sectionList()->currentItem());
                QCOMPARE(window->sectionList()->currentItem()->text(), title);
                // A list keeps its current item and its selection separately, so a highlight left
                // on the previous section would not show in currentItem().
                QCOMPARE(window->sectionList()->selectedItems().size(), 1);
            }
        }
        QCOMPARE(window->titleLabel()->text(), QStringLiteral("Help"));
        model->setLanguage(Language::pl);
        QCOMPARE(window->titleLabel()->text(), QStringLiteral("Pomoc"));
    }

    void menuShortcuts()
    {
        open(true);
        QCOMPARE(window->newInvoiceAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(window->newProformaAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
        QCOMPARE(window->searchAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(window->settingsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(window->quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(window->helpAction()->shortcut().isEmpty());
        QVERIFY(window->fileMenu()->actions().contains(window->settingsAction()));
        QVERIFY(window->fileMenu()->actions().contains(window->quitAction()));
        QVERIFY(window->helpMenu()->actions().contains(window->helpAction()));

        QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(model->section(), Section::settings);

        // Focus is moved away first; otherwise the search field might already have it and the
        // check after Ctrl+F would prove nothing.
        window->sectionList()->setFocus();
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(model->searchFocusToken(), 1);
        QVERIFY(window->searchField()->hasFocus());

        window->helpAction()->trigger();
        QCOMPARE(model->section(), Section::help);

        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        // While the draft is stored the commands that start one wait.
        QVERIFY(!window->newInvoiceButton()->isEnabled());
        QVERIFY(!window->newProformaAction()->isEnabled());
        // The two checks above hold only until the draft is stored, so they must stay ahead of
        // this wait, and the editor is read after it.
        QVERIFY(test::settle(*model));
        QVERIFY(window->newInvoiceButton()->isEnabled());
        QVERIFY(model->editor());
        // kind is compared as an optional, so a draft without a kind fails here like one of the
        // wrong kind.
        QCOMPARE(model->editor()->kind, std::optional<InvoiceKind>(InvoiceKind::proforma));
        QVERIFY(window->editorSheet());
        QVERIFY(window->editorSheet()->isVisible());
    }

    void newDocumentBeforeSetupOpensTheSetupSheet()
    {
        open(false);
        QVERIFY(model->showSetup());
        // The sheet may be deleted once it closes, so it is watched through a QPointer and tested
        // for null before it is used again.
        const QPointer<Sheet> setup = window->setupSheet();
        QVERIFY(setup);
        QTRY_VERIFY(setup->isVisible());
        QVERIFY(!setup->isDismissable());

        // It cannot be dismissed by the user.
        QTest::keyClick(setup.data(), Qt::Key_Escape);
        setup->close();
        // Neither Escape nor close() may hide the sheet, and the controller must still report
        // setup as open.
        QVERIFY(setup->isVisible());
        QVERIFY(model->showSetup());

        // Only the controller closes it; a new document then opens it again.
        model->setShowSetup(false);
        // Deleted and merely hidden both count as closed. The null test has to come first, because
        // the second half uses the pointer.
        QTRY_VERIFY(setup.isNull() || !setup->isVisible());
        QVERIFY(!window->setupSheet());
        window->newInvoiceButton()->click();
        QVERIFY(model->showSetup());
        QVERIFY(window->setupSheet());
        QVERIFY(!model->editor());
        // The click may do nothing but open the setup sheet: no editor is set and no draft is left
        // among the documents.
        QVERIFY(model->data().invoices.empty());
    }

    // Quit ends the program even while the first-run setup, which the user
    // cannot dismiss, is open; and with a document open in the editor.
    void quitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("setUp");
        QTest::newRow("during the first-run setup") << false;
        QTest::newRow("with the editor open") << true;
    }

    void quitEndsTheProgram()
    {
        QFETCH(bool, setUp);
        open(setUp);
        if (setUp) {
            model->setEditor(Invoice());
            QVERIFY(window->editorSheet());
        } else {
            QVERIFY(window->setupSheet());
        }
        // A refused quit would leave the loop running; the watchdog then ends it with 1.
        QTimer::singleShot(0, window->quitAction(), &QAction::trigger);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        // The quit action is triggered from a timer so that it fires inside the running loop;
        // before exec() there would be no loop to end. The exit code tells which timer ended it: 0
        // for the action, 1 for the watchdog after five seconds.
        QCOMPARE(QApplication::exec(), 0);
    }

    void editorSheetFollowsTheDocument()
    {
        open(true);
        Invoice first;
        model->setEditor(first);
        const QPointer<Sheet> sheet = window->editorSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());

        // A copy keeps the identifier, while each newly constructed Invoice counts as another
        // document. The identifier, not the contents, decides whether the sheet stays or is
        // replaced.
        Invoice same = first;
        same.notes = QStringLiteral("changed");
        model->setEditor(same); // same identifier: the open editor stays
        QCOMPARE(window->editorSheet(), sheet.data());

        model->setEditor(Invoice()); // another document: a new sheet
        QVERIFY(window->editorSheet());
        QVERIFY(window->editorSheet() != sheet.data());
        QTRY_VERIFY(sheet.isNull());
        // Closing the old sheet to make way for the new one must not be taken for the user closing
        // the editor, which clears it, as reject() does next.
        QVERIFY(model->editor());

        // Closing the sheet clears the editor.
        window->editorSheet()->reject();
        QVERIFY(!model->editor());
        QVERIFY(!window->editorSheet());
    }

    void errorAlert()
    {
        open(true);
        model->setError(QStringLiteral("Invoice not found."));
        QMessageBox *alert = window->alert();
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QCOMPARE(alert->text(), QStringLiteral("Something needs attention"));
        QVERIFY(alert->informativeText().contains(QStringLiteral("Invoice not found.")));
        QCOMPARE(alert->buttons().size(), 1);
        QCOMPARE(alert->buttons().front()->text(), QStringLiteral("OK"));

        // A new message replaces the one shown; markup is shown as text.
        model->setError(QStringLiteral("Parsed JSON number <1e999> does not fit"));
        QCOMPARE(window->alert(), alert);
        // The text is read back in the form the box holds. "<1e999>" has to be escaped there, or
        // it would be taken for a tag and not be displayed.
        QVERIFY(alert->informativeText().contains(QStringLiteral("&lt;1e999&gt;")));

        alert->buttons().front()->click();
        // Clicking OK has to reach the controller too: its error is cleared along with the box.
        QVERIFY(!model->error());
        QVERIFY(!window->alert());
    }

    void alertOutlivesTheSheetItOpenedOver()
    {
        open(true);
        model->setEditor(Invoice());
        QVERIFY(window->editorSheet());
        model->setError(QStringLiteral("Invoice not found."));
        QCOMPARE(window->alert()->parentWidget(), static_cast<QWidget *>(window->editorSheet()));
        model->setEditor(std::nullopt); // the sheet closes while the message waits
        // Destroying a sheet destroys its child widgets, the alert among them, so the message has
        // to end up on the main window instead. alert() may be null for a moment meanwhile, hence
        // the null test inside the retried expression.
        QTRY_VERIFY(window->alert() && window->alert()->parentWidget() == window.get());
        QTRY_VERIFY(window->alert()->isVisible());
        QVERIFY(window->alert()->informativeText().contains(QStringLiteral("Invoice not found.")));
    }

    // A sheet opened from another sheet (a document's detail over a client's)
    // holds the alert, so it is never hidden behind it.
    void alertOverTheTopmostSheet()
    {
        open(true);
        Client client;
        client.name = QStringLiteral("Anna");
        model->store()->saveClient(client);
        // The client was written straight to the store, past the controller, so the controller's
        // data has to be read again before the detail sheet is opened for it.
        model->reload();
        presentClientDetail(window.get(), *model, client.id);
        Sheet *detail = window->findChild<Sheet *>(QStringLiteral("ClientDetailSheet"));
        QVERIFY(detail);
        QTRY_VERIFY(detail->isVisible());
        presentClientForm(detail, *model, client);
        // The form was presented over the detail sheet and is looked up among its children. This
        // gives a chain of window, detail and form, in which the alert must belong to the last.
        Sheet *form = detail->findChild<Sheet *>();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());

        model->setError(QStringLiteral("Enter a client name."));
        QCOMPARE(window->alert()->parentWidget(), static_cast<QWidget *>(form));
        window->alert()->buttons().front()->click();
        // The inner sheet is dismissed before the one it is a child of.
        form->dismiss();
        detail->dismiss();
    }

    void toastAtTheBottom()
    {
        open(true);
        model->setLanguage(Language::pl);
        model->notify(QStringLiteral("PDF saved"));
        Toast *toast = window->toast();
        QVERIFY(toast->isShowing());
        QCOMPARE(toast->message(), QStringLiteral("Zapisano PDF"));
        const QRect area = toast->parentWidget()->rect();
        // QRect::bottom() is the last row inside a rectangle, on both sides of the comparison, so
        // the gap is exactly 24 pixels: in a parent 800 high the bottoms are 799 and 775.
        QCOMPARE(toast->geometry().bottom(), area.bottom() - 24);
        // Whole-pixel rounding can cost one pixel. In a parent 1361 wide the centre is 680, while
        // a toast 100 wide placed at 630 ends at 729 and has its centre at 679.
        QVERIFY(qAbs(toast->geometry().center().x() - area.center().x()) <= 1);
        // Shorter than the five seconds a retrying check allows by default: the toast shows for
        // three seconds and must be gone, fade included, within 4.5.
        QTRY_VERIFY_WITH_TIMEOUT(toast->isHidden(), 4500);
    }

    // A toast still showing when the user switches the interface language in
    // the settings reads in the new language, and in the old one again after
    // switching back; it stays where it was, centred at the bottom.
    void toastFollowsALanguageSwitch()
    {
        open(true);
        model->setSection(Section::settings);
        auto *settings = qobject_cast<BusinessSettingsView *>(window->screen());
        QVERIFY(settings);
        settings->setTab(QStringLiteral("General"));
        QComboBox *language = settings->interfaceLanguage();
        language->setFocus();
        // The wait for focus runs the event loop, so it has to be over before the toast appears
        // and its time starts.
        QTRY_VERIFY(language->hasFocus());

        // No event runs from here to the end, so the toast's three seconds
        // cannot run out on a slow machine.
        model->notify(QStringLiteral("Export complete"));
        Toast *toast = window->toast();
        // Reads the label inside the toast. message() is checked separately, since the stored
        // message could change without the visible text following.
        const auto shownText = [toast] { return toast->findChild<QLabel *>(QStringLiteral("ToastText"))->text(); };
        QVERIFY(toast->isShowing());
        QCOMPARE(shownText(), QStringLiteral("Export complete"));

        for (const auto &[key, expected] : {std::pair(Qt::Key_Down, QStringLiteral("Eksport zakończony")),
                                            std::pair(Qt::Key_Up, QStringLiteral("Export complete"))}) {
            // On a closed combo box an arrow key changes the choice at once: Down goes from
            // English to Polish, Up goes back. The key is handled inside this call, so the results
            // can be read without running the event loop.
            QTest::keyClick(language, key);
            QCOMPARE(model->language(), key == Qt::Key_Down ? Language::pl : Language::en);
            QVERIFY(toast->isShowing());
            QCOMPARE(toast->message(), expected);
            QCOMPARE(shownText(), expected);
            QCOMPARE(model->toast(), std::optional<QString>(expected));
            const QRect area = toast->parentWidget()->rect();
            // The two wordings differ in length, so the toast has to take the size of the new text
            // and be centred again; keeping the old geometry would cut or shift it.
            QCOMPARE(toast->size(), toast->sizeHint());
            QCOMPARE(toast->geometry().bottom(), area.bottom() - 24);
            QVERIFY(qAbs(toast->geometry().center().x() - area.center().x()) <= 1);
        }
    }

    // The toast fades in and out only while motion is allowed; with reduced
    // motion it is there and gone at once.
    void toastFadesOnlyWithMotion_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("reduced") << true;
        QTest::newRow("animated") << false;
    }

    void toastFadesOnlyWithMotion()
    {
        QFETCH(bool, reduced);
        open(true);
        // Set before the message is sent, because the choice between fading and switching at once
        // has to be in force when the toast appears.
        Motion::forceReduced(reduced);
        Toast *toast = window->toast();
        const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(toast->graphicsEffect());
        QVERIFY(effect);
        // Shown and opacity just after each change of the message.
        QList<QPair<bool, qreal>> states;
        // Slots on one signal run in the order they were connected, so any connection the window
        // made in open() runs first and the lambda sees the toast as the window left it.
        const auto watch = connect(model.get(), &AppModel::toastChanged, this,
                                   [&] { states.append({!toast->isHidden(), effect->opacity()}); });
        model->notify(QStringLiteral("PDF saved"));
        QTRY_VERIFY_WITH_TIMEOUT(toast->isHidden(), 4500);
        disconnect(watch);
        // One change when the message is set and one when it is cleared.
        QCOMPARE(states.size(), 2);
        // First change, message set: the toast is shown in both cases. With reduced motion its
        // opacity is already 1.0; animated, it is 0.0, the start of the fade in.
        QCOMPARE(states[0], qMakePair(true, reduced ? 1.0 : 0.0));
        // Second change, message cleared: with reduced motion the toast is hidden with opacity
        // 0.0. Animated, it is still shown at 1.0, because the fade out is only starting.
        QCOMPARE(states[1], qMakePair(!reduced, reduced ? 0.0 : 1.0));
    }

    void failedStartUpStillOpensTheWindowWithTheAlert()
    {
        QVERIFY(QDir().mkpath(folder->filePath(QStringLiteral("data"))));
        QFile garbage(folder->filePath(QStringLiteral("data/Tavix.sqlite")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The bytes have to be there: SQLite takes an empty file for a new database, but rejects
        // one whose beginning is not its file header.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        // open(true) would open a Store on the damaged file itself, before there is a controller
        // to turn the failure into an alert.
        open(false);
        QVERIFY(window->isVisible());
        QVERIFY(window->alert());
        QVERIFY(!window->alert()->informativeText().isEmpty());
        // The business could not be read, which must not be mistaken for a first run.
        QVERIFY(!window->setupSheet());
        window->newInvoiceButton()->click();
        QVERIFY(window->alert()->informativeText().contains(QStringLiteral("Database is unavailable.")));
    }

    // Pictures of the window for a person to look at: set TAVIX_SCREENSHOT_DIR.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        // Applied to the application before the window is created, so that the widgets are built
        // with it. It comes after the skip, so ordinary runs keep their appearance.
        Theme::applyDarkAppearance(*qApp);
        open(true);
        QDir().mkpath(target);
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            for (const char *section : {"Dashboard", "Clients"}) {
                model->setSection(test::sectionTitled(QString::fromLatin1(section)));
                QTest::qWait(50);
                QVERIFY(window->grab().save(target + QStringLiteral("/Window-%1-%2.png").arg(section, suffix)));
            }
            model->notify(QStringLiteral("Export complete"));
            // Gives the toast time to fade in; grabbed at once it would still be transparent.
            QTest::qWait(300);
            QVERIFY(window->grab().save(target + QStringLiteral("/Toast-%1.png").arg(suffix)));
            model->setError(model->text(QStringLiteral("Database is unavailable.")));
            QTRY_VERIFY(window->alert() && window->alert()->isVisible());
            QVERIFY(window->alert()->grab().save(target + QStringLiteral("/Alert-%1.png").arg(suffix)));
            // The alert is taken down before the setup sheet is shown, and that sheet is closed at
            // the end of the pass, so the second language starts with a plain window.
            model->setError(std::nullopt);
            model->setShowSetup(true);
            QTRY_VERIFY(window->setupSheet() && window->setupSheet()->isVisible());
            QVERIFY(window->setupSheet()->grab().save(target + QStringLiteral("/Setup-%1.png").arg(suffix)));
            model->setShowSetup(false);
        }
    }
};

// The test class is defined in a source file, so the code moc generates for it has to be included
// here, after the full class definition.
TAVIX_APP_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
