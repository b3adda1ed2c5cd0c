/*
 * Chooses between the window and two verification runs from the argument list, then turns a run's
 * outcome into an exit status and a line of text. parse() yields a Dispatch, the short run()
 * supplies the real tests and prints, and the longer run() calls them and catches what they throw.
 */
#include "CommandLine.h"

#include "RenderTest.h"
#include "SelfTest.h"
#include "TavError.h"

#include <QDir>

#include <cstdio>
#include <exception>

namespace tavix::CommandLine {

QString defaultSelfTestFolder()
{
    QString temporary = QDir::tempPath();
    if (!temporary.endsWith(u'/'))
        temporary += u'/';
    return temporary + QStringLiteral("TavixVerification");
}

Dispatch parse(const QStringList &arguments)
{
    const qsizetype selfTest = arguments.indexOf(QStringLiteral("--self-test"));
    if (selfTest >= 0)
        return {Dispatch::Mode::SelfTest,
                selfTest + 1 < arguments.size() ? arguments.at(selfTest + 1) : defaultSelfTestFolder()};
    const qsizetype renderTest = arguments.indexOf(QStringLiteral("--render-ui"));
    if (renderTest >= 0 && renderTest + 1 < arguments.size())
        return {Dispatch::Mode::RenderTest, arguments.at(renderTest + 1)};
    return {};
}

QString describe(std::exception_ptr failure)
{
    try {
        // Rethrowing gives the handlers the exception's type. They are tried in order, so TavError
        // comes first to keep its own description even where a later handler would also match.
        std::rethrow_exception(failure);
    } catch (const TavError &error) {
        return error.describe();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

int run(const Dispatch &dispatch, const std::function<void(const QString &)> &selfTest,
        const std::function<void(const QString &)> &renderTest, QString *output)
{
    // Any mode other than SelfTest ends up in the render test, so Window has to be dealt with
    // before this call.
    const bool self = dispatch.mode == Dispatch::Mode::SelfTest;
    try {
        if (self)
            selfTest(dispatch.folder);
        else
            renderTest(dispatch.folder);
        return 0;
    } catch (...) {
        *output = (self ? QStringLiteral("SELF TEST FAILED: ") : QStringLiteral("UI RENDER FAILED: "))
                  + describe(std::current_exception()) + u'\n';
        return 1;
    }
}

int run(const Dispatch &dispatch)
{
    QString output;
    const int status = run(
        dispatch, [](const QString &folder) { runSelfTest(folder); },
        [](const QString &folder) { runRenderTest(folder); }, &output);
    // Still empty after a success, because the other run() writes to it only on failure.
    if (!output.isEmpty()) {
        const QByteArray bytes = output.toUtf8();
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    return status;
}

} // namespace tavix::CommandLine
