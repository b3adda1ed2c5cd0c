#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "MainWindow.h"
#include "Backup.h"
#include "style/Theme.h"
#include "backups/BackupsView.h"

#include <QScrollArea>
#include <QSettings>

#include <memory>

using namespace tavix;

// Pictures of the dashboard, report, backups and help screens in both
// languages, for a person to look at: set TAVIX_SCREENSHOT_DIR to keep them,
// and TAVIX_SCREENSHOT_DATA to a data folder to show (else an empty one).
// Without a folder (as under ctest) they are drawn into a temporary one: every
// screen must still draw and be written.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

private slots:
    void screenshots()
    {
        QTemporaryDir scratch;
        const QString kept = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        const QString target = kept.isEmpty() ? scratch.path() : kept;
        Theme::applyDarkAppearance(*qApp);
        QTemporaryDir empty;
        const QString data = qEnvironmentVariable("TAVIX_SCREENSHOT_DATA", empty.path());
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(data));
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        AppModel model;
        model.setShowSetup(false);
        MainWindow window(model);
        window.resize(MainWindow::defaultContentSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDir().mkpath(target);
        const QString kind = qEnvironmentVariableIsSet("TAVIX_SCREENSHOT_DATA") ? QStringLiteral("data")
                                                                                 : QStringLiteral("empty");
        for (const Language language : {Language::en, Language::pl}) {
            model.setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            for (const char *section : {"Dashboard", "Reports", "Backups", "Help"}) {
                model.setSection(test::sectionTitled(QString::fromLatin1(section)));
                QCoreApplication::processEvents(); // the new screen's layout
                const QString name = QStringLiteral("%1/%2-%3-%4").arg(target, QString::fromLatin1(section), kind, suffix);
                QVERIFY(window.grab().save(name + QStringLiteral(".png")));
                // The rest of a long screen, scrolled to its end.
                if (auto *area = window.screen()->findChild<QScrollArea *>()) {
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                    QCoreApplication::processEvents();
                    QVERIFY(window.grab().save(name + QStringLiteral("-end.png")));
                }
            }
            // The backups screen reviewing a backup of the data shown.
            QTemporaryDir backups;
            const QString file = backups.filePath(QStringLiteral("Review.tavixbackup"));
            Backup::create(*model.store(), file);
            const test::DesktopRestorer restorer;
            desktop().chooseOpenFile = [file](const QString &, const QStringList &, const QString &) { return file; };
            model.setSection(Section::backups);
            auto *view = qobject_cast<BackupsView *>(window.screen());
            QVERIFY(view);
            view->inspect();
            QTRY_VERIFY_WITH_TIMEOUT(view->review(), 20000);
            QCoreApplication::processEvents();
            QVERIFY(window.grab().save(QStringLiteral("%1/Backups-review-%2-%3.png").arg(target, kind, suffix)));
        }
    }
};

TAVIX_APP_TEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
