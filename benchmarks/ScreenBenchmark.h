#pragma once

// What a benchmark that drives real screens sets up before anything else:
// the off-screen platform (unless another one is chosen), settings in a
// temporary folder so the user's own are never read or written, and the
// application. The folder is a member before the application, so it is made
// first and removed only after the application is gone.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace tavix::BenchmarkData {

class ScreenBenchmark
{
public:
    ScreenBenchmark(int &argc, char **argv)
        : m_environmentSet(setEnvironment(m_settings)), m_application(argc, argv)
    {}

private:
    static bool setEnvironment(const QTemporaryDir &settings)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    }

    QTemporaryDir m_settings;
    bool m_environmentSet;
    QApplication m_application;
};

} // namespace tavix::BenchmarkData
