/*
 * Covers the way from the program's arguments to its exit status. parse turns the arguments into a
 * Dispatch, a mode with a folder, and run takes such a Dispatch with one callback for the self
 * test and one for the render test. Qt Test calls parse and runReportsFailures once for each row
 * that the method of the same name ending in _data adds.
 */
#include "TestSupport.h"

#include "CommandLine.h"
#include "TavError.h"

#include <stdexcept>

using namespace tavix;
using Mode = CommandLine::Dispatch::Mode;

// Test table columns store their values by metatype, so the enum is declared as one.
Q_DECLARE_METATYPE(Mode)

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("folder");

        const QString program = QStringLiteral("/usr/bin/tavix");
        const QString fallback = CommandLine::defaultSelfTestFolder();
        QTest::newRow("no switch") << QStringList{program} << Mode::Window << QString();
        QTest::newRow("self test with folder") << QStringList{program, "--self-test", "out"} << Mode::SelfTest << "out";
        QTest::newRow("self test not first") << QStringList{program, "-x", "--self-test", "a", "b"} << Mode::SelfTest
                                             << "a";
        QTest::newRow("self test last") << QStringList{program, "--self-test"} << Mode::SelfTest << fallback;
        // The self test is chosen even when the other switch stands earlier, so the order of the
        // switches does not matter.
        QTest::newRow("self test wins over render") << QStringList{program, "--render-ui", "r", "--self-test", "s"}
                                                    << Mode::SelfTest << "s";
        // Whatever follows the switch is taken as the folder, even if it looks like a switch
        // itself.
        QTest::newRow("switch as folder") << QStringList{program, "--self-test", "--render-ui"} << Mode::SelfTest
                                          << "--render-ui";
        QTest::newRow("render with folder") << QStringList{program, "--render-ui", "shots"} << Mode::RenderTest
                                            << "shots";
        // Unlike --self-test, which has a default folder, --render-ui with nothing after it is
        // ignored and the window opens.
        QTest::newRow("render last") << QStringList{program, "--render-ui"} << Mode::Window << QString();
        QTest::newRow("look-alikes") << QStringList{program, "--self-test=1", "--SELF-TEST", "--render-ui2", "x"}
                                     << Mode::Window << QString();
        // The first argument, normally the program's path, is searched like the others.
        QTest::newRow("program named like a switch") << QStringList{"--render-ui", "x"} << Mode::RenderTest << "x";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Mode, mode);
        QFETCH(QString, folder);
        const CommandLine::Dispatch dispatch = CommandLine::parse(arguments);
        QCOMPARE(dispatch.mode, mode);
        QCOMPARE(dispatch.folder, folder);
    }

    void defaultFolderIsInTheTemporaryFolder()
    {
        const QString folder = CommandLine::defaultSelfTestFolder();
        QVERIFY(folder.endsWith(QLatin1String("/TavixVerification")));
        QVERIFY(folder.startsWith(QDir::tempPath()));
        // Catches a temporary path that ends in a slash being joined to a name that starts with
        // one.
        QVERIFY(!folder.contains(QLatin1String("//")));
    }

    void runReportsFailures_data()
    {
        QTest::addColumn<bool>("selfTest");
        // Selects what the body does: 0 returns normally, 1 and 2 throw a TavError of different
        // kinds, 3 throws a standard exception.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("output");
        QTest::newRow("self test passes") << true << 0 << QString();
        QTest::newRow("render passes") << false << 0 << QString();
        // A TavError is printed as its kind with the message in quotes, any standard exception as
        // its bare text.
        QTest::newRow("core error") << true << 1
                                    << "SELF TEST FAILED: invalid(\"Workflow test failed: restart persistence\")\n";
        QTest::newRow("storage error") << false << 2 << "UI RENDER FAILED: storage(\"Database is unavailable.\")\n";
        QTest::newRow("platform error") << true << 3 << "SELF TEST FAILED: disk full\n";
    }

    void runReportsFailures()
    {
        QFETCH(bool, selfTest);
        QFETCH(int, failure);
        QFETCH(QString, output);

        // A failed QCOMPARE or QFAIL in these lambdas normally returns from the lambda only. The
        // failure is still recorded against the test.
        const auto body = [failure](const QString &folder) {
            QCOMPARE(folder, QStringLiteral("out"));
            if (failure == 1)
                throw TavError::invalid(QStringLiteral("Workflow test failed: restart persistence"));
            if (failure == 2)
                throw TavError::storage(QStringLiteral("Database is unavailable."));
            if (failure == 3)
                throw std::runtime_error("disk full");
        };
        const auto unused = [](const QString &) { QFAIL("the other run was started"); };
        QString printed;
        const CommandLine::Dispatch dispatch{selfTest ? Mode::SelfTest : Mode::RenderTest, QStringLiteral("out")};
        // The body goes into the slot that belongs to the mode and the failing callback into the
        // other, so starting the wrong run is noticed.
        const int status = selfTest ? CommandLine::run(dispatch, body, unused, &printed)
                                    : CommandLine::run(dispatch, unused, body, &printed);
        // The status is 1 for each kind of failure; only the printed text tells them apart.
        QCOMPARE(status, failure == 0 ? 0 : 1);
        QCOMPARE(printed, output);
    }
};

TAVIX_APP_TEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
