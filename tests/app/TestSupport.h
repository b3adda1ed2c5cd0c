#pragma once

// Shared set-up of the application tests: every run gets its own settings,
// data, runtime and temporary folders, so no test reads or writes the user's.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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

// The controls under `root` a screen reader would announce without a name:
// every widget that takes keyboard focus and has no accessible name (its
// own, or its buddy label's). Parts of a composite control (a spin box's
// field, a combo box's field, scroll bars, a tab bar's scroll arrows) are
// announced through their owner and are left out. Each entry reads
// "ClassName objectName".
inline QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QScrollBar *>(widget))
            continue;
        bool part = false;
        for (QWidget *owner = widget->parentWidget(); owner && owner != root->parentWidget() && !part;
             owner = owner->parentWidget())
            part = qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner)
                   || qobject_cast<QTabBar *>(owner);
        // A combo box's popup list lives in a window of its own under the box.
        if (part || QByteArray(widget->metaObject()->className()) == "QComboBoxListView")
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName());
    }
    return unnamed;
}

// Picks an option as the user does in the open list.
inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Opens the menu and picks the first entry whose text starts so.
inline void choose(QMenu *menu, const QString &textStart)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions())
        if (action->text().startsWith(textStart)) {
            action->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + textStart));
}

// Waits until every store change the window started has been applied (the
// outcome, the reload, the messages); false when that takes over `timeoutMs`.
template<class Model>
bool settle(const Model &model, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (model.changesRunning() && !deadline.hasExpired())
        QTest::qWait(2);
    return !model.changesRunning();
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
