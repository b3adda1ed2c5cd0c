#include "TestSupport.h"

#include "FocusRingPixels.h"

#include "MainWindow.h"
#include "backups/BackupsView.h"
#include "model/AppModel.h"
#include "style/Theme.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>

using namespace tavix;

// Pictures of the keyboard focus on a grey button, a sidebar row and a text
// field, in both languages, for a person to look at: set TAVIX_SCREENSHOT_DIR
// to the folder to keep them in. Without one (as under ctest) they are drawn
// into a temporary folder. Each picture must show the focus ring around the
// control that has the focus.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

private slots:
    void focusRings()
    {
        QTemporaryDir scratch;
        const QString kept = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        const QString target = kept.isEmpty() ? scratch.path() : kept;
        QDir().mkpath(target);
        Theme::applyDarkAppearance(*qApp);
        QTemporaryDir data;
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(data.path()));
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        AppModel model;
        model.setShowSetup(false);
        MainWindow window(model);
        window.resize(MainWindow::defaultContentSize);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        for (const Language language : {Language::en, Language::pl}) {
            model.setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");
            model.setSection(Section::backups);
            QCoreApplication::processEvents();
            auto *backups = qobject_cast<BackupsView *>(window.screen());
            QVERIFY(backups);

            // Each picture: the control and a margin around it.
            const auto picture = [&](QWidget *control, const QRect &inControl, const QString &name) {
                control->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(control->hasFocus());
                const QRect area(control->mapTo(&window, inControl.topLeft()), inControl.size());
                const QImage image = window.grab().toImage();
                QVERIFY(image.copy(area.adjusted(-24, -24, 24, 24))
                            .save(target + QStringLiteral("/Focus-%1-%2.png").arg(name, suffix)));
                QVERIFY2(test::showsFocusRing(image, area),
                         qPrintable(QStringLiteral("%1: %2 ring pixels around %3x%4")
                                        .arg(name)
                                        .arg(test::focusRingPixels(image, area.adjusted(-2, -2, 2, 2)))
                                        .arg(area.width())
                                        .arg(area.height())));
            };
            picture(backups->inspectButton(), backups->inspectButton()->rect(), QStringLiteral("grey-button"));
            picture(backups->passwordField(), backups->passwordField()->rect(), QStringLiteral("text-field"));
            QListWidget *sections = window.sectionList();
            const QRect row = sections->visualItemRect(sections->currentItem());
            picture(sections, QRect(sections->viewport()->mapTo(sections, row.topLeft()), row.size()),
                    QStringLiteral("sidebar-row"));
        }
    }
};

TAVIX_APP_TEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
