/*
 * Drives the real main window, its sheets and its confirmation boxes over a fixture's store, on an
 * offscreen screen of 1366 x 768, and measures the result. Each test row gets a new fixture and
 * window; open() turns a row's name into a sheet and its English title, and the tests compare
 * geometry, window flags, parentage and translated titles. Some sheets open because the model's
 * state changes, others through a present function, so tests that open several in a row must
 * dismiss each one and put that state back. main() must describe the screen before the application
 * object exists.
 */
#include "TestSupport.h"

#include "widgets/Alerts.h"
#include "MainWindow.h"
#include "style/Theme.h"
#include "widgets/Toast.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentsFixture.h"
#include "documents/PaymentView.h"
#include "services/ServiceForm.h"
#include "settings/BankAccountsTab.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <memory>

// Makes Language a metatype, which the column of confirmationsFitTheirText_data and its QFETCH
// look up. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tavix::Language)

using namespace tavix;
using namespace tavix::test;

// The main window and every sheet on a laptop's 1366 x 768 screen: each
// opens inside the screen, can still be made smaller, scrolls what does not
// fit, and belongs to the window as a titled, window-modal dialog.
class WindowFitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentsFixture> fixture;
    // Declared after the fixture so that it is destroyed before it: the window is built over the
    // fixture's model.
    std::unique_ptr<MainWindow> window;

    // Usable only between init() and cleanup(); outside them the fixture is null, also while a
    // _data function runs.
    AppModel &model() { return *fixture->model; }

    // The offscreen screen has no panels, so the free area is the whole screen, as
    // theScreenIsALaptops checks.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Opens a sheet the way the screens do; returns its window title in English.
    Sheet *open(const QString &which, QString &title)
    {
        if (which == QLatin1String("editor")) {
            // The editor is opened through the model's state, not by a call on the window, which
            // is then asked for the sheet. Dismissing it is therefore followed by
            // setEditor(std::nullopt) where a test goes on to open more.
            model().setEditor(fixture->draft());
            title = QStringLiteral("New Invoice");
            return window->editorSheet();
        }
        if (which == QLatin1String("pro forma editor")) {
            model().setEditor(fixture->draft("100", true));
            title = QStringLiteral("New pro forma");
            return window->editorSheet();
        }
        if (which == QLatin1String("setup")) {
            model().setShowSetup(true);
            title = QStringLiteral("Set up Tavix");
            return window->setupSheet();
        }
        if (which == QLatin1String("document detail")) {
            const Invoice invoice = fixture->issued("250");
            presentDocumentDetail(window.get(), model(), invoice.id);
            // A document number is not a phrase to translate. sheetsBelongToTheWindow still passes
            // it through model().text(), so that comparison relies on text() giving back unchanged
            // what it has no translation for; the client's name below relies on the same.
            title = invoice.number;
            return openSheet("DocumentDetailSheet");
        }
        if (which == QLatin1String("payment")) {
            title = QStringLiteral("Record payment");
            return presentPayment(window.get(), model(), fixture->issued("250"));
        }
        if (which == QLatin1String("client form")) {
            presentClientForm(window.get(), model(), fixture->client, {});
            title = QStringLiteral("Client details");
            return openSheet("ClientFormSheet");
        }
        if (which == QLatin1String("client detail")) {
            presentClientDetail(window.get(), model(), fixture->client.id);
            title = fixture->client.name;
            return openSheet("ClientDetailSheet");
        }
        if (which == QLatin1String("service form")) {
            presentServiceForm(window.get(), model(), Service());
            title = QStringLiteral("Service details");
            return openSheet("ServiceFormSheet");
        }
        if (which == QLatin1String("bank account")) {
            // The accounts tab is looked up inside the settings screen, so that section has to be
            // current first. The section stays on settings afterwards; a caller that needs another
            // one sets it back.
            model().setSection(Section::settings);
            auto *tab = window->screen()->findChild<BankAccountsTab *>();
            if (!tab)
                return nullptr;
            tab->edit(BankAccount());
            title = QStringLiteral("Bank account");
            return openSheet("BankSheet");
        }
        // An unknown name gives null, which the callers' checks turn into a failure. A name added
        // to a list of rows therefore needs a branch here.
        return nullptr;
    }

    // Shared by two data functions and kept out of the private slots, so QTest doesn't run it as a
    // test. The row's name and its value are the same string, the one open() compares;
    // screenshots() keeps its own list of these names.
    static void sheetRows()
    {
        QTest::addColumn<QString>("which");
        for (const char *which : {"editor", "pro forma editor", "setup", "document detail", "payment", "client form",
                                  "client detail", "service form", "bank account"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }

private slots:
    // QTest calls this before every test function and again for every data row, so no sheet,
    // language or section carries over from one row to the next.
    void init()
    {
        fixture = std::make_unique<DocumentsFixture>();
        // Done before the window is built, so that it doesn't start with the setup sheet over it.
        model().setShowSetup(false); // the business is set up
        window = std::make_unique<MainWindow>(model());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // The window goes first, while the model it was built over still exists.
        window.reset();
        fixture.reset();
    }

    // The premise of the other size checks: if the screen's configuration did not take effect,
    // this fails and shows why the rest can't be relied on.
    void theScreenIsALaptops() { QCOMPARE(screenArea(), QRect(0, 0, 1366, 768)); }

    void mainWindowFitsTheScreen()
    {
        QVERIFY2(screenArea().contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(screenArea().width())
                                .arg(screenArea().height())));
        // Nearly as wide as it likes to be, as high as the screen allows, and
        // it can still be made smaller.
        QVERIFY(window->width() <= MainWindow::defaultContentSize.width());
        // Up to 19 pixels may go to the window's frame or margins; a window squeezed further than
        // that fails.
        QVERIFY(window->width() > MainWindow::defaultContentSize.width() - 20);
        QVERIFY(window->height() < MainWindow::defaultContentSize.height());
        // On a height of 768 the window must be taller than 708, so it uses the room there is
        // instead of shrinking well below it.
        QVERIFY(window->height() > screenArea().height() - 60);
        QVERIFY(window->minimumHeight() < window->height());
    }

    void sheetsFitTheScreen_data() { sheetRows(); }
    void sheetsFitTheScreen()
    {
        QFETCH(QString, which);
        QString title;
        Sheet *sheet = open(which, title);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        const QRect frame = sheet->frameGeometry();
        QVERIFY2(screenArea().contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                              .arg(frame.x())
                                                              .arg(frame.y())
                                                              .arg(frame.width())
                                                              .arg(frame.height())));
        // The preferred size where there is room for it, else the room there is.
        const QSize preferred = sheet->preferredSize();
        // The frame's own width is taken off the screen's first. With a frame 4 pixels wider than
        // the sheet the room is 1366 - 4 = 1362: a preferred width of 900 stays 900, one of 1400
        // becomes 1362.
        QCOMPARE(sheet->width(), qMin(preferred.width(), screenArea().width() - (frame.width() - sheet->width())));
        QCOMPARE(sheet->height(), qMin(preferred.height(), screenArea().height() - (frame.height() - sheet->height())));
        // At that size the whole content shows, without scrolling the sheet.
        auto *scroll = sheet->findChild<QScrollArea *>(QStringLiteral("SheetScroll"));
        QVERIFY(scroll);
        QWidget *content = sheet->content();
        // Waits, because the layout may still settle after the sheet becomes visible; a scroll
        // bar's maximum of 0 means there is nothing to scroll.
        QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);

        // The user can make it smaller, and what no longer fits scrolls.
        QVERIFY(sheet->minimumWidth() < sheet->maximumWidth());
        QVERIFY(sheet->minimumHeight() < sheet->maximumHeight());
        // Shrinks the sheet as far as it allows, the case in which content is most likely not to
        // fit.
        sheet->resize(sheet->minimumSize());
        QTRY_COMPARE(sheet->size(), sheet->minimumSize());
        const QSize needed = content->minimumSizeHint();
        // Conditional, because a small sheet can still fit at its minimum size; only content that
        // needs more than the viewport has to give the bar a range.
        if (needed.height() > scroll->viewport()->height())
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        if (needed.width() > scroll->viewport()->width())
            QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    }

    void sheetsBelongToTheWindow_data()
    {
        sheetRows();
    }
    void sheetsBelongToTheWindow()
    {
        QFETCH(QString, which);
        for (const Language language : {Language::en, Language::pl}) {
            model().setLanguage(language);
            QString title;
            // The sheet may be deleted once it closes. The guarded pointer then turns null, so the
            // wait below accepts either a hidden sheet or a deleted one.
            QPointer<Sheet> sheet = open(which, title);
            QVERIFY(sheet);
            QTRY_VERIFY(sheet->isVisible());
            QCOMPARE(sheet->windowModality(), Qt::WindowModal);
            QCOMPARE(sheet->windowType(), Qt::Dialog);
            QVERIFY(!(sheet->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // The close button is there exactly when the sheet may be dismissed: a missing button
            // on a dismissable sheet fails as much as an extra one on a sheet that is not.
            QCOMPARE(bool(sheet->windowFlags() & Qt::WindowCloseButtonHint), sheet->isDismissable());
            QVERIFY(sheet->windowHandle());
            // The transient parent is what ties the dialog to the main window for the window
            // system. Both handles exist only once the native windows do, hence the check above.
            QCOMPARE(sheet->windowHandle()->transientParent(), window->windowHandle());
            // Named after what it shows, in the interface language; document
            // and client names as stored.
            QCOMPARE(sheet->windowTitle(), model().text(title));
            QVERIFY(sheet->windowTitle() != QLatin1String("Tavix"));
            sheet->dismiss();
            QTRY_VERIFY(!sheet || !sheet->isVisible());
            // Clears the state that asks for the setup and the editor, so the second language
            // starts with neither of them open.
            model().setShowSetup(false);
            model().setEditor(std::nullopt);
            QTest::qWait(0);
        }
    }

    void toastShowsOverAnOpenSheet()
    {
        // The same toast object is followed through the whole test as it moves between windows; it
        // must not be destroyed together with a sheet it was shown on.
        Toast *toast = window->toast();
        QString title;
        QPointer<Sheet> form = open(QStringLiteral("client form"), title);
        QTRY_VERIFY(form && form->isVisible());

        model().notify(QStringLiteral("Payment recorded"));
        QTRY_VERIFY(toast->isShowing());
        QCOMPARE(toast->window(), form.data());
        QVERIFY(form->rect().contains(QRect(toast->pos(), toast->size())));

        // The sheet closes: the message stays, on the window.
        form->dismiss();
        QTRY_VERIFY(!form || !form->isVisible());
        // Compared without waiting: by the time the sheet is hidden or gone, the toast must
        // already have moved back.
        QCOMPARE(toast->window(), window.get());
        QVERIFY(toast->isShowing());

        // A sheet that opens while a message shows takes it along.
        Sheet *detail = open(QStringLiteral("client detail"), title);
        QTRY_VERIFY(detail && detail->isVisible());
        model().notify(QStringLiteral("Draft saved"));
        QTRY_COMPARE(toast->window(), detail);
    }

    // The confirmations open wide enough for their title and keep their
    // message to a few lines, in both languages.
    void confirmationsFitTheirText_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("destructive");
        // QTest runs this before init(), when there is no model yet, so the rows hold the English
        // phrases and the test translates them. The suffix keeps the row names distinct, as in
        // "issue invoice en" and "issue invoice pl".
        for (const Language language : {Language::en, Language::pl}) {
            const char *suffix = language == Language::pl ? " pl" : " en";
            QTest::newRow(qPrintable(QStringLiteral("issue invoice") + QLatin1String(suffix)))
                << language << QStringLiteral("Issue this invoice?")
                << QStringLiteral("Check the client, tax treatment and payment details. Issuing assigns a permanent "
                                  "number and locks the invoice and its PDF.")
                << QStringLiteral("Issue invoice") << false;
            QTest::newRow(qPrintable(QStringLiteral("restore") + QLatin1String(suffix)))
                << language << QStringLiteral("Replace current data?")
                << QStringLiteral("A safety backup will preserve the current database before restoration.")
                << QStringLiteral("Restore this backup") << true;
        }
    }
    void confirmationsFitTheirText()
    {
        QFETCH(Language, language);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        QFETCH(bool, destructive);
        model().setLanguage(language);
        QPointer<QMessageBox> box =
            Alerts::confirmation(window.get(), model().text(title), model().text(message), model().text(action),
                                 model().text(QStringLiteral("Cancel")), destructive);
        // open() returns at once, where exec() would block the test until someone answered the
        // box.
        box->open();
        QTRY_VERIFY(box->isVisible());

        // The title and the title bar's buttons fit across the box.
        QFont bold = box->font();
        bold.setBold(true);
        // The title is measured in bold, with 100 pixels left for the title bar's buttons: a title
        // 150 pixels wide needs a box wider than 250.
        QVERIFY(box->width() > QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100);
        // This is the name Qt itself gives the label of the informative text, so the check depends
        // on Qt's internals and fails if the label can't be found.
        auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(text);
        // Whole-number division drops a remainder smaller than a line: with a line spacing of 16,
        // a height of 50 counts as 3 lines and passes, while 64 counts as 4 and fails.
        const int lines = text->height() / text->fontMetrics().lineSpacing();
        QVERIFY2(lines <= 3, qPrintable(QString::number(lines)));
        QVERIFY(screenArea().contains(box->frameGeometry()));

        // A destructive action is marked and is not what Return presses.
        QPushButton *confirm = Alerts::actionButton(box);
        QVERIFY(confirm);
        QCOMPARE(box->buttonRole(confirm), destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
        // Checks both directions: a harmless action must be the default button, a destructive one
        // must not be.
        QCOMPARE(box->defaultButton() == confirm, !destructive);
        QCOMPARE(confirm->styleSheet().contains(Theme::destructive().name(), Qt::CaseInsensitive), destructive);
        box->reject();
        // Waits for the box to be deleted, not just hidden: a confirmation has to clean up after
        // itself once answered.
        QTRY_VERIFY(!box);
    }

    // Pictures of the window and every sheet on the laptop screen in both
    // languages, for a person to look at: set TAVIX_SCREENSHOT_DIR.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        QDir().mkpath(target);
        for (const Language language : {Language::en, Language::pl}) {
            model().setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            // Every picture of a language starts from the invoices section, and the short wait
            // gives the window time to repaint in the new language.
            model().setSection(Section::invoices);
            QTest::qWait(100);
            QVERIFY(window->grab().save(QStringLiteral("%1/laptop-window-%2.png").arg(target, suffix)));
            for (const char *which : {"editor", "pro forma editor", "setup", "document detail", "payment",
                                      "client form", "client detail", "service form", "bank account"}) {
                QString title;
                QPointer<Sheet> sheet = open(QString::fromLatin1(which), title);
                QVERIFY(sheet);
                QTRY_VERIFY(sheet->isVisible());
                QTest::qWait(150);
                // Spaces become hyphens for the file name: "pro forma editor" in Polish is saved
                // as laptop-pro-forma-editor-pl.png.
                const QString name = QString::fromLatin1(which).replace(u' ', u'-');
                QVERIFY(sheet->grab().save(QStringLiteral("%1/laptop-%2-%3.png").arg(target, name, suffix)));
                sheet->dismiss();
                QTRY_VERIFY(!sheet || !sheet->isVisible());
                // What closing stored lands before the next scene seeds the
                // store directly: a reload of the older state would otherwise
                // tell the next editor its draft is gone.
                QTRY_VERIFY(!model().changesRunning());
                model().setShowSetup(false);
                model().setEditor(std::nullopt);
                // The bank account scene leaves the window on the settings section, so the section
                // is put back for what follows.
                model().setSection(Section::invoices);
            }
            // The two confirmations, over the window.
            const std::pair<const char *, const char *> questions[]{
                {"Issue this invoice?", "Check the client, tax treatment and payment details. Issuing assigns a "
                                        "permanent number and locks the invoice and its PDF."},
                {"Replace current data?", "A safety backup will preserve the current database before restoration."}};
            for (const auto &[title, message] : questions) {
                // The title's first word decides the role, the action's text and the file name
                // together, so rewording the title means changing this test too.
                const bool destructive = QByteArray(title).startsWith("Replace");
                QPointer<QMessageBox> box = Alerts::confirmation(
                    window.get(), model().text(QString::fromLatin1(title)), model().text(QString::fromLatin1(message)),
                    model().text(QString::fromLatin1(destructive ? "Restore this backup" : "Issue invoice")),
                    model().text(QStringLiteral("Cancel")), destructive);
                box->open();
                QTRY_VERIFY(box->isVisible());
                QTest::qWait(100);
                QVERIFY(box->grab().save(QStringLiteral("%1/laptop-confirm-%2-%3.png")
                                             .arg(target, destructive ? QStringLiteral("restore")
                                                                      : QStringLiteral("issue"),
                                                  suffix)));
                box->reject();
                QTRY_VERIFY(!box);
            }
        }
    }
};

// Written out instead of using TAVIX_APP_TEST_MAIN, which sets up a 1920 x 1080 screen and lets
// the run choose another platform; the checks here hold only for the laptop's size.
int main(int argc, char *argv[])
{
    // A laptop's screen, whatever the run asked for.
    tavix::test::useOffscreenScreen(QSize(1366, 768));
    // Comes after the screen set-up because Qt reads QT_QPA_PLATFORM while constructing the
    // application. That set-up also calls isolatedHome(), so the private folders are in place by
    // now.
    QApplication application(argc, argv);
    // Qt derives settings and data paths from these two names, so they are set before a test
    // creates a model.
    QCoreApplication::setOrganizationName(QStringLiteral("Halvaren"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavix"));
    // Applied before any window exists, so sizes, styles and pictures are all taken under the dark
    // look.
    Theme::applyDarkAppearance(application);
    WindowFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowFitTest.moc"
