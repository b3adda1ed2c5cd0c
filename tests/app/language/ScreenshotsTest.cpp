/*
 * Draws windows and dialogs in a chosen interface language or system locale, saves each as a PNG,
 * and checks some of the texts on the way. The output folder and the dark appearance are settled
 * first, and each test then builds its own fixture or dialogs and writes into that folder. Two
 * settings reach beyond a single test, the LC_ALL variable and the Qt translations installed for
 * the process, so the tests that change them set them back at their end. A picture that cannot be
 * written fails its test.
 */
#include "TestSupport.h"

#include "clients/ScreenFixture.h"

#include "backups/BackupsView.h"
#include "clients/ClientForm.h"
#include "editor/InvoiceEditor.h"
#include "editor/InvoiceLineEditor.h"
#include "editor/ItemsSection.h"
#include "language/QtTranslations.h"
#include "style/Theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

using namespace tavix;

// Pictures of the places where a language or a locale other than the
// interface's shows, for a person to look at: the backups screen under a
// German system locale in both interface languages, and in Polish the client
// form, the editor's tax treatment picker, and Qt's own print, save and
// folder dialogs and the printer's properties. Set TAVIX_SCREENSHOT_DIR to
// the folder to keep them in; without one (as under ctest) they are drawn
// into a temporary folder.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

    QString target;
    // The folder is deleted together with this object, so pictures drawn into it last no longer
    // than the run.
    QTemporaryDir scratch;

    // What the screen shows inside the widget's window, pop-ups included.
    bool saveScreen(QWidget *window, const QString &name)
    {
        // Window 0 stands for the whole screen. That brings in a combo box's pop-up, which is a
        // window of its own and would be left out by QWidget::grab(), but also anything else lying
        // over this area.
        const QRect frame = window->geometry();
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        return shot.save(target + u'/' + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        // A variable that is unset and one that is empty both read as an empty string here, and
        // both lead to the temporary folder.
        const QString kept = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        target = kept.isEmpty() ? scratch.path() : kept;
        // QPixmap::save() creates no folders, so the target has to exist first. An existing one is
        // fine for mkpath().
        QDir().mkpath(target);
        Theme::applyDarkAppearance(*qApp);
    }

    void backupsUnderAGermanLocale()
    {
        const QByteArray previous = qgetenv("LC_ALL");
        // Set before the fixture starts, so that whatever it and the views read of the system
        // locale is already German.
        qputenv("LC_ALL", "de_DE.UTF-8");
        test::ScreenFixture fixture;
        fixture.start();
        AppModel &model = *fixture.model;
        const QDateTime evening(QDate(2026, 12, 17), QTime(22, 13, 48));
        model.store()->recordAutomaticBackup(Calendar::fromDateTime(evening));
        // The backup was recorded in the store directly, behind the model's back, so the model has
        // to read it again.
        model.reload();
        // Written as UTC, so that the text means the same moment in whatever time zone the test
        // runs.
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix"))
            .setValue(QStringLiteral("lastBackup"), evening.toUTC().toString(Qt::ISODate));
        // The view is made anew after each change of language, so its texts are built in that
        // language from the start.
        for (const Language language : {Language::en, Language::pl}) {
            model.setLanguage(language);
            BackupsView view(model);
            view.resize(1000, 1300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // Just the end of the label is compared. The words before the colon change with the
            // interface language, while the date keeps its German form in both; the 48 seconds are
            // not shown.
            QVERIFY(view.lastBackupLabel()->text().endsWith(QStringLiteral(": 17. Dez. 2026, 22:13")));
            QVERIFY(view.grab().save(target + QStringLiteral("/Backups-de_DE-%1.png")
                                                  .arg(language == Language::pl ? "pl" : "en")));
        }
        qputenv("LC_ALL", previous);
    }

    // A German client under the Polish interface gives the form its foreign case. The client is
    // handed to the form without being stored first.
    void polishClientForm()
    {
        test::ScreenFixture fixture;
        fixture.start();
        AppModel &model = *fixture.model;
        model.setLanguage(Language::pl);
        Client client = model.newClientTemplate();
        client.name = QStringLiteral("Acme Studio GmbH");
        client.country = QStringLiteral("DE");
        client.taxID = QStringLiteral("DE123456789");
        ClientForm form(model, client);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(target + QStringLiteral("/ClientForm-foreign-pl.png")));
    }

    void polishTreatmentPicker()
    {
        test::ScreenFixture fixture;
        fixture.start();
        AppModel &model = *fixture.model;
        model.setLanguage(Language::pl);
        Invoice draft;
        draft.language = Language::pl;
        draft.currency = Currency::PLN;
        // The draft needs at least one line: the picker is taken from the first card below, and
        // constFirst() may not be called on an empty list.
        InvoiceLine line;
        line.title = QStringLiteral("Projekt logo");
        line.unitPrice = *Decimal::parse("2500");
        line.tax = TaxTreatment::standard;
        line.taxRate = 23;
        draft.lines = {line};
        InvoiceEditor editor(model, draft);
        editor.resize(1100, 800);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QComboBox *picker = editor.itemsSection()->cards().constFirst()->taxPicker();
        picker->showPopup();
        // The picture is taken from the screen, so the pop-up has to be visible and its pending
        // paint events handled before saveScreen() runs.
        QTRY_VERIFY(picker->view()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(saveScreen(&editor, QStringLiteral("Editor-treatment-picker-pl")));
        picker->hidePopup();
    }

    void polishPrintAndSaveDialogs()
    {
        // The dialogs take their texts while they are being built, so Qt's Polish tables have to
        // be installed before the first one is made.
        QtTranslations::follow(Language::pl);
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        QVERIFY(QTest::qWaitForWindowExposed(&print));
        // The options are folded away until asked for.
        for (QPushButton *button : print.findChildren<QPushButton *>())
            if (button->text().startsWith(QStringLiteral("&Opcje")))
                button->click();
        QCoreApplication::processEvents();
        QVERIFY(print.grab().save(target + QStringLiteral("/PrintDialog-pl.png")));

        // A folder with exactly one subfolder makes the listing predictable: one row means that it
        // is complete.
        QTemporaryDir folder;
        QDir(folder.path()).mkdir(QStringLiteral("Faktury"));
        QFileDialog save(nullptr, QString(), folder.path());
        // A native dialog would be no Qt widget to grab and would have no QFileSystemModel to wait
        // for.
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.setViewMode(QFileDialog::Detail);
        save.resize(800, 500);
        save.show();
        QVERIFY(QTest::qWaitForWindowExposed(&save));
        // The folder's listing arrives from a thread of its own.
        auto *files = save.findChild<QFileSystemModel *>();
        QVERIFY(files);
        const QString subfolder = folder.filePath(QStringLiteral("Faktury"));
        QTRY_VERIFY(files->index(subfolder).isValid() && files->rowCount(files->index(folder.path())) == 1);
        QVERIFY(save.grab().save(target + QStringLiteral("/SaveDialog-pl.png")));

        // The folder dialog of the automatic backups.
        QFileDialog chooseFolder(nullptr, QStringLiteral("Wybierz folder kopii automatycznych"), folder.path());
        chooseFolder.setOption(QFileDialog::DontUseNativeDialog);
        chooseFolder.setFileMode(QFileDialog::Directory);
        // ShowDirsOnly has an effect just in the Directory file mode, so it goes with the line
        // above.
        chooseFolder.setOption(QFileDialog::ShowDirsOnly);
        chooseFolder.resize(800, 500);
        chooseFolder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooseFolder));
        auto *folders = chooseFolder.findChild<QFileSystemModel *>();
        QVERIFY(folders);
        QTRY_VERIFY(folders->index(subfolder).isValid() && folders->rowCount(folders->index(folder.path())) == 1);
        QVERIFY(chooseFolder.grab().save(target + QStringLiteral("/FolderDialog-pl.png")));
        QtTranslations::follow(Language::en);
    }

    // The printer's properties, each tab, in Polish: its tabs and the job's
    // hold times say no English.
    void polishPrinterProperties()
    {
        QtTranslations::follow(Language::pl);
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        QVERIFY(QTest::qWaitForWindowExposed(&print));
        // Found by its object name, which stays the same in every language, unlike its text.
        auto *properties = print.findChild<QPushButton *>(QStringLiteral("properties"));
        QVERIFY(properties);
        // Clicking a disabled button does nothing, and the test would then fail later, on empty
        // lists, with less to go by.
        QVERIFY(properties->isEnabled());
        QStringList tabs;
        QStringList holds;
        // The click below opens a modal dialog and does not return until that is closed. This code
        // therefore has to be queued before the click and runs inside the dialog's own event loop,
        // while the captured lists are still alive.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget() != &print);
            QWidget *dialog = QApplication::activeModalWidget();
            auto *pages = dialog->findChild<QTabWidget *>();
            QVERIFY(pages);
            for (int i = 0; i < pages->count(); ++i) {
                tabs.append(pages->tabText(i));
                pages->setCurrentIndex(i);
                // Lets the page just chosen be laid out and painted before it is grabbed.
                QCoreApplication::processEvents();
                QVERIFY(dialog->grab().save(target + QStringLiteral("/PrinterProperties-%1-pl.png").arg(i + 1)));
            }
            // The hold times are recognised by the colon of their clock times, as in "06:00", so
            // the combo box need not be known by name.
            for (QComboBox *box : dialog->findChildren<QComboBox *>())
                for (int i = 0; i < box->count(); ++i)
                    if (box->itemText(i).contains(u':'))
                        holds.append(box->itemText(i));
            // Closing the dialog ends its event loop and lets click() return. It is known here
            // just as a QWidget, so the slot is called by name.
            QMetaObject::invokeMethod(dialog, "reject");
        });
        properties->click();
        // English is back before the checks, as a failing one leaves the function at once.
        QtTranslations::follow(Language::en);
        QVERIFY2(tabs.contains(QStringLiteral("Zaawansowane")), qPrintable(tabs.join(u',')));
        QVERIFY2(!tabs.contains(QStringLiteral("Advanced")), qPrintable(tabs.join(u',')));
        // This also proves that the list is not empty; the loop below would pass without having
        // looked at anything.
        QVERIFY2(holds.contains(QStringLiteral("Dzień (od 06:00 do 17:59)")), qPrintable(holds.join(u',')));
        // The English texts read "06:00 to 17:59", so a remaining " to " gives away an
        // untranslated one.
        for (const QString &hold : holds)
            QVERIFY2(!hold.contains(QStringLiteral(" to ")), qPrintable(hold));
    }
};

TAVIX_APP_TEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
