#include "SelfTest.h"

#include "CommandLine.h"
#include "PDFSelfTest.h"
#include "SelfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavix;
using tavix::test::readAll;

namespace {

// Runs "--self-test" through the command line's own dispatch and reporting,
// with the renderer given. Returns the exit status; `printed` gets everything
// the run and the dispatch print.
int selfTestCommand(const QStringList &arguments, const Store::RenderFunction &render, QString &printed)
{
    QTextStream out(&printed);
    const CommandLine::Dispatch dispatch = CommandLine::parse(arguments);
    EXPECT_EQ(dispatch.mode, CommandLine::Dispatch::Mode::SelfTest);
    QString failure;
    const int status = CommandLine::run(
        dispatch, [&](const QString &folder) { runSelfTestWith(folder, out, render); },
        [](const QString &) { ADD_FAILURE() << "render test started"; }, &failure);
    out.flush();
    printed += failure;
    return status;
}

// Points the shared temporary folder elsewhere for the life of the object.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const QString &path) : m_saved(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderOverride()
    {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_saved;
    bool m_had;
};

} // namespace

TEST(SelfTestTest, AFailingCheckPrintsOneLineAndEndsWithStatusOne)
{
    QTemporaryDir root;
    const QString output = root.filePath(QStringLiteral("out"));
    // A results file of an earlier good run stays as it was.
    QDir().mkpath(output);
    const QString results = QDir(output).filePath(QStringLiteral("Workflow-Test-Results.txt"));
    QFile earlier(results);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier results");
    earlier.close();

    QString printed;
    const int status = selfTestCommand({QStringLiteral("tavix"), QStringLiteral("--self-test"), output},
                                       [](const Invoice &) { return QByteArrayLiteral("<html>not a PDF</html>"); },
                                       printed);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed, QStringLiteral("SELF TEST FAILED: invalid(\"The invoice PDF could not be generated.\")\n"));
    EXPECT_EQ(readAll(results), QByteArrayLiteral("earlier results"));
}

TEST(SelfTestTest, ThePassingRunPrintsItsResultsAndEndsWithStatusZero)
{
    QTemporaryDir root;
    const QString output = root.filePath(QStringLiteral("out"));
    QString printed;
    EXPECT_EQ(selfTestCommand({QStringLiteral("tavix"), QStringLiteral("--self-test"), output}, renderInvoicePDF, printed), 0);
    const QStringList lines = printed.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 17) << printed.toStdString(); // fifteen results, the data line, the final line feed
    EXPECT_EQ(lines.front(), QStringLiteral("PASS fresh installation and business setup"));
    EXPECT_TRUE(lines.at(15).startsWith(QStringLiteral("Verification data: ") + QDir(output).absolutePath() + QStringLiteral("/run-")));
    EXPECT_EQ(lines.at(16), QString());
}

TEST(SelfTestTest, TheDefaultFolderIsUsedOnlyWhenItIsOurs)
{
    QTemporaryDir shared;
    const TemporaryFolderOverride temporary(shared.path());
    const QString folder = CommandLine::defaultSelfTestFolder();
    ASSERT_EQ(folder, shared.path() + QStringLiteral("/TavixVerification"));

    // Someone made the name first, pointing to a folder of their choice.
    const QString elsewhere = shared.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData()), 0);
    QString printed;
    // Stops the run at its first issue, once it is under way.
    const auto stop = [](const Invoice &) -> QByteArray { throw std::runtime_error("renderer reached"); };
    EXPECT_EQ(selfTestCommand({QStringLiteral("tavix"), QStringLiteral("--self-test")}, stop, printed), 1);
    EXPECT_EQ(printed, QStringLiteral("SELF TEST FAILED: storage(\"The verification folder \"%1\" is a symbolic link. "
                                      "Remove it or name an output folder after --self-test.\")\n")
                           .arg(folder));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // Without it, the run makes the folder for this user alone and works in it.
    ASSERT_TRUE(QFile::remove(folder));
    printed.clear();
    EXPECT_EQ(selfTestCommand({QStringLiteral("tavix"), QStringLiteral("--self-test")}, stop, printed), 1);
    EXPECT_EQ(printed, QStringLiteral("SELF TEST FAILED: renderer reached\n"));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, mode_t(0700));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("run-*")}, QDir::Dirs).size(), 1);
}
