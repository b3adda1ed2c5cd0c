/*
 * Checks how the program decides between motion and final states at once, from the bare rule to a
 * running gsettings. The table-driven tests take each layer alone: the decision, the reading of a
 * finished gsettings run, the factor in a kdeglobals file and the path of that file. The last two
 * follow the asynchronous question, first through a script found on PATH, then through a replaced
 * readProgram. Some tests change state that belongs to the whole process (environment variables,
 * the desktop's functions), so the order of change, call and restore matters there.
 */
#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "desktop/GnomeAnimations.h"
#include "style/DesktopMotion.h"

#include <QFile>
#include <QTimer>

using namespace tavix;
using DesktopMotion::GnomeAnswer;

namespace {

// Writes `content` to `path`, as a test's own file.
void write(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // Closed before anyone uses it: the content is flushed, and Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    // Empty permissions leave the file as it was created; the gsettings script passes its own
    // because it has to be executable.
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

} // namespace

// The temporary folder lives as long as the test object and holds the kdeglobals files of the
// kdeFactor rows.
class DesktopMotionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void decision_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<GnomeAnswer>("gnome");
        // An empty optional means that no factor was read, which is a different thing from a
        // factor of 0.
        QTest::addColumn<std::optional<double>>("kdeFactor");
        QTest::addColumn<bool>("reduced");

        const std::optional<double> none;
        // Drawing off screen: always final states at once.
        QTest::newRow("offscreen") << "offscreen" << GnomeAnswer::Animations << std::optional(1.0) << true;
        // Nothing was read from a desktop here, yet the result is reduced: the platform alone
        // settles it.
        QTest::newRow("minimal") << "minimal" << GnomeAnswer::Unknown << none << true;
        // A desktop that said nothing: motion.
        QTest::newRow("xcb, nothing read") << "xcb" << GnomeAnswer::Unknown << none << false;
        QTest::newRow("wayland, nothing read") << "wayland" << GnomeAnswer::Unknown << none << false;
        // GNOME and the GTK-based desktops.
        QTest::newRow("gnome animations") << "wayland" << GnomeAnswer::Animations << none << false;
        QTest::newRow("gnome no animations") << "wayland" << GnomeAnswer::NoAnimations << none << true;
        // Waiting is not Unknown. The same platform with Unknown gives motion above, while a
        // pending answer holds motion back until it arrives.
        QTest::newRow("gnome not answered yet") << "xcb" << GnomeAnswer::Waiting << none << true;
        // KDE Plasma: only a factor of 0 turns animations off.
        QTest::newRow("kde factor 0") << "xcb" << GnomeAnswer::Unknown << std::optional(0.0) << true;
        // Shortened animations are still animations, so 0.25 must not be taken for 0.
        QTest::newRow("kde factor 0.25") << "xcb" << GnomeAnswer::Unknown << std::optional(0.25) << false;
        QTest::newRow("kde factor 1") << "wayland" << GnomeAnswer::Unknown << std::optional(1.0) << false;
        QTest::newRow("kde factor 4") << "wayland" << GnomeAnswer::Unknown << std::optional(4.0) << false;
        // Either desktop asking for none is enough.
        QTest::newRow("kde 0, gnome animations") << "xcb" << GnomeAnswer::Animations << std::optional(0.0) << true;
        // A factor of 1 does not outvote the other desktop's refusal; with the row above, this
        // covers the disagreement both ways round.
        QTest::newRow("kde 1, gnome none") << "xcb" << GnomeAnswer::NoAnimations << std::optional(1.0) << true;
    }

    void decision()
    {
        QFETCH(QString, platform);
        QFETCH(GnomeAnswer, gnome);
        QFETCH(std::optional<double>, kdeFactor);
        QFETCH(bool, reduced);
        QCOMPARE(DesktopMotion::reducedFor(platform, gnome, kdeFactor), reduced);
    }

    void gnomeAnswer_data()
    {
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<GnomeAnswer>("answer");

        QTest::newRow("true") << false << 0 << QByteArray("true\n") << GnomeAnswer::Animations;
        QTest::newRow("false") << false << 0 << QByteArray("false\n") << GnomeAnswer::NoAnimations;
        QTest::newRow("no schema") << false << 1 << QByteArray() << GnomeAnswer::Unknown;
        // Exit code and output are those of the "false" row, so only the crash status can make
        // this Unknown.
        QTest::newRow("crashed") << true << 0 << QByteArray("false\n") << GnomeAnswer::Unknown;
        // The counterpart of the crashed row: a normal exit with readable output, which the exit
        // code 1 alone makes worthless.
        QTest::newRow("failed with output") << false << 1 << QByteArray("false\n") << GnomeAnswer::Unknown;
        QTest::newRow("nothing printed") << false << 0 << QByteArray() << GnomeAnswer::Unknown;
        // The quotes belong to the output, so looking for the word false somewhere in the text
        // would wrongly give NoAnimations.
        QTest::newRow("something else") << false << 0 << QByteArray("'false'\n") << GnomeAnswer::Unknown;
    }

    void gnomeAnswer()
    {
        QFETCH(bool, crashed);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(GnomeAnswer, answer);
        const auto status = crashed ? QProcess::CrashExit : QProcess::NormalExit;
        QCOMPARE(DesktopMotion::gnomeAnswerFrom(status, exitCode, output), answer);
    }

    void kdeFactor_data()
    {
        QTest::addColumn<QByteArray>("kdeglobals"); // empty: no file
        QTest::addColumn<std::optional<double>>("factor");

        const std::optional<double> none;
        QTest::newRow("no file") << QByteArray() << none;
        QTest::newRow("zero") << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << std::optional(0.0);
        QTest::newRow("fraction") << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << std::optional(0.5);
        // The key sits between other keys and groups, with commas and dots in the values around
        // it, as in a file in daily use.
        QTest::newRow("among other settings")
            << QByteArray("[General]\nColorScheme=BreezeDark\nfixed=Hack,10,-1,5,50,0,0,0,0,0\n\n"
                          "[Icons]\nTheme=breeze-dark\n\n"
                          "[KDE]\nLookAndFeelPackage=org.kde.breezedark.desktop\nAnimationDurationFactor=0\n"
                          "SingleClick=false\n\n[WM]\nactiveBackground=49,54,59\n")
            << std::optional(0.0);
        QTest::newRow("default, key absent") << QByteArray("[KDE]\nSingleClick=false\n") << none;
        // The value would be valid under [KDE]; the group it stands in makes it count for nothing.
        QTest::newRow("key in another group") << QByteArray("[General]\nAnimationDurationFactor=0\n") << none;
        QTest::newRow("not a number") << QByteArray("[KDE]\nAnimationDurationFactor=fast\n") << none;
        // An empty value must not turn into 0, which would switch animations off.
        QTest::newRow("empty value") << QByteArray("[KDE]\nAnimationDurationFactor=\n") << none;
    }

    void kdeFactor()
    {
        QFETCH(QByteArray, kdeglobals);
        QFETCH(std::optional<double>, factor);
        // The row's name is also the file's name, so rows share the folder without reading each
        // other's files. In the "no file" row nothing is written and the path leads nowhere.
        const QString path = folder.filePath(QString::fromLatin1(QTest::currentDataTag()));
        if (!kdeglobals.isEmpty())
            write(path, kdeglobals);
        QCOMPARE(DesktopMotion::kdeFactorFrom(path), factor);
    }

    void kdeglobalsFollowsXdgConfigHome_data()
    {
        QTest::addColumn<QByteArray>("configHome"); // empty: unset
        QTest::addColumn<QString>("path");

        const QString home = QDir::homePath();
        // The test creates nothing at this place: only the path is worked out and compared.
        QTest::newRow("set") << QByteArray("/tmp/elsewhere") << "/tmp/elsewhere/kdeglobals";
        QTest::newRow("unset") << QByteArray() << home + "/.config/kdeglobals";
        // The XDG base directory rules accept absolute paths only, so a relative one counts as
        // unset.
        QTest::newRow("relative, ignored") << QByteArray("config") << home + "/.config/kdeglobals";
    }

    void kdeglobalsFollowsXdgConfigHome()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, path);
        const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        const QString found = DesktopMotion::kdeglobalsPath();
        // Put back before the comparison, because a failing QCOMPARE returns from the test at once
        // and would skip anything after it.
        qputenv("XDG_CONFIG_HOME", kept);
        QCOMPARE(found, path);
    }

    // gsettings is asked the one question without a shell and answered later;
    // a stand-in on PATH plays each way it can behave.
    void askingGsettings_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no gsettings at all
        QTest::addColumn<GnomeAnswer>("answer");

        // The script exits with 7 unless it gets exactly the three expected arguments. A failing
        // exit reads as Unknown, so the rows that expect true or false also prove the arguments.
        const QByteArray question = "[ \"$#\" = 3 ] && [ \"$1\" = get ] && [ \"$2\" = org.gnome.desktop.interface ] && "
                                    "[ \"$3\" = enable-animations ] || exit 7\n";
        QTest::newRow("animations") << QByteArray("#!/bin/sh\n" + question + "echo true\n") << GnomeAnswer::Animations;
        QTest::newRow("no animations") << QByteArray("#!/bin/sh\n" + question + "echo false\n")
                                       << GnomeAnswer::NoAnimations;
        QTest::newRow("no schema") << QByteArray("#!/bin/sh\necho 'No such schema' >&2\nexit 1\n")
                                   << GnomeAnswer::Unknown;
        // With exec the sleep takes the shell's place, so there is one process to end and no child
        // left behind it. The path is absolute because PATH is narrowed to the temporary folder.
        QTest::newRow("hangs") << QByteArray("#!/bin/sh\nexec /bin/sleep 30\n") << GnomeAnswer::Unknown;
        QTest::newRow("missing") << QByteArray() << GnomeAnswer::Unknown;
    }

    void askingGsettings()
    {
        QFETCH(QByteArray, script);
        QFETCH(GnomeAnswer, answer);
        QTemporaryDir bin;
        if (!script.isEmpty())
            write(bin.filePath(QStringLiteral("gsettings")), script,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray kept = qgetenv("PATH");
        // PATH names the temporary folder alone, so a gsettings installed on the machine cannot
        // answer in place of the script.
        qputenv("PATH", QFile::encodeName(bin.path()));

        QObject context;
        QList<GnomeAnswer> answers;
        // The hanging script sleeps for 30 seconds, so its Unknown has to come from the 500 ms of
        // patience, well inside the 5 seconds waited below.
        askGnomeAnimations(&context, [&](GnomeAnswer a) { answers.append(a); }, 500);
        // Restored as soon as the call returns, so the program has to be looked up during the
        // call.
        qputenv("PATH", kept);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 5000);
        QCOMPARE(answers.front(), answer);
        QTest::qWait(100); // nothing more arrives
        QCOMPARE(answers.size(), 1);
    }

    // The question goes through the desktop's replaceable way of running a
    // program, and how that run ended is the answer.
    void askingThroughTheDesktop_data()
    {
        QTest::addColumn<ProgramRun>("run");
        QTest::addColumn<GnomeAnswer>("answer");
        QTest::newRow("true") << ProgramRun{true, QProcess::NormalExit, 0, "true\n"} << GnomeAnswer::Animations;
        QTest::newRow("false") << ProgramRun{true, QProcess::NormalExit, 0, "false\n"} << GnomeAnswer::NoAnimations;
        QTest::newRow("killed") << ProgramRun{true, QProcess::CrashExit, 0, "false\n"} << GnomeAnswer::Unknown;
        QTest::newRow("not started") << ProgramRun{} << GnomeAnswer::Unknown;
    }

    void askingThroughTheDesktop()
    {
        QFETCH(ProgramRun, run);
        QFETCH(GnomeAnswer, answer);
        const test::DesktopRestorer restorer;
        QObject context;
        QStringList asked;
        int patience = 0;
        // The replacement holds references to locals of this test, so it must not stay installed
        // once the row is over.
        desktop().readProgram = [&](const QString &program, const QStringList &arguments, int patienceMilliseconds,
                                    QObject *runContext, std::function<void(const ProgramRun &)> finished) {
            asked = QStringList{program} + arguments;
            patience = patienceMilliseconds;
            QVERIFY(runContext == &context);
            // The zero timer answers on the next turn of the event loop; calling finished right
            // here would break the check that no answer has come yet. Both values are captured by
            // copy, since this function has returned by then.
            QTimer::singleShot(0, runContext, [run, finished] { finished(run); });
        };
        QList<GnomeAnswer> answers;
        askGnomeAnimations(&context, [&](GnomeAnswer a) { answers.append(a); }, 700);
        QCOMPARE(asked, QStringList({QStringLiteral("gsettings"), QStringLiteral("get"),
                                     QStringLiteral("org.gnome.desktop.interface"),
                                     QStringLiteral("enable-animations")}));
        // The caller's patience has to reach the program runner unchanged.
        QCOMPARE(patience, 700);
        QVERIFY(answers.isEmpty()); // later, never at once
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.front(), answer);
    }
};

// The class is defined in a .cpp file, so its moc output is included below; Qt Test finds the test
// slots through it.
TAVIX_APP_TEST_MAIN(DesktopMotionTest)
#include "DesktopMotionTest.moc"
