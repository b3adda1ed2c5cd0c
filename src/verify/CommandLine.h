#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavix {

// The verification switches the program recognises before any window exists.
namespace CommandLine {

struct Dispatch
{
    enum class Mode { Window, SelfTest, RenderTest };
    Mode mode = Mode::Window;
    QString folder; // the output folder of a verification run
};

// The self test's output folder when none follows its switch: the temporary
// folder with "TavixVerification" appended.
QString defaultSelfTestFolder();

// Reads the whole argument list, the program's path first. "--self-test"
// anywhere wins and takes the next argument, whatever it is, as its folder;
// otherwise "--render-ui" with a following argument runs the render test;
// anything else, a trailing "--render-ui" included, starts the window.
Dispatch parse(const QStringList &arguments);

// Runs a verification run, printing "SELF TEST FAILED: " or "UI RENDER
// FAILED: " with the failure on standard output. Returns the exit status.
int run(const Dispatch &dispatch);

// The same, with the runs given, for tests.
int run(const Dispatch &dispatch, const std::function<void(const QString &)> &selfTest,
        const std::function<void(const QString &)> &renderTest, QString *output);

// How a failure is printed: invalid("…") or storage("…") for the data core's
// errors, the platform's own text for others.
QString describe(std::exception_ptr failure);

} // namespace CommandLine

} // namespace tavix
