#pragma once

// Shared set-up of the application tests: every run gets its own settings,
// data, runtime and temporary folders, so no test reads or writes the user's.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace tavix::test {

// Points the XDG folders and TMPDIR into one private folder for the process.
inline const QString &isolatedHome()
{
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/tavix-app-test-XXXXXX"));
    static const QString path = [] {
        const QString base = root.path();
        for (const char *name : {"config", "data", "cache", "runtime", "tmp"}) {
            QDir(base).mkpath(QString::fromLatin1(name));
            QFile::setPermissions(base + u'/' + QString::fromLatin1(name),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + QStringLiteral("/data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(base + QStringLiteral("/cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
        qputenv("TMPDIR", QFile::encodeName(base + QStringLiteral("/tmp")));
        qunsetenv("TAVIX_DATA_DIR");
        return base;
    }();
    return path;
}

} // namespace tavix::test

#define TAVIX_APP_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                                             \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        tavix::test::isolatedHome();                                                                                   \
        QApplication application(argc, argv);                                                                          \
        QCoreApplication::setOrganizationName(QStringLiteral("Halvaren"));                                             \
        QCoreApplication::setApplicationName(QStringLiteral("Tavix"));                                                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
