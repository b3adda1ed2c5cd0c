#pragma once

// Shared set-up of the application tests: every run gets its own settings,
// data, runtime and temporary folders, so no test reads or writes the user's.

#include "desktop/Desktop.h"
#include "model/Section.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScrollBar>
#include <QSemaphore>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace tavix::test {

// The sidebar section of that English title, for tests whose cases name
// sections as the user reads them.
inline Section sectionTitled(const QString &title)
{
    for (const Section section : allSections)
        if (title == QLatin1String(sectionTitle(section)))
            return section;
    qFatal("No section is titled %s", qPrintable(title));
}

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

// The desktop is one for the process: fakes installed on it that capture a
// fixture or a test's locals must not outlive them. A fixture that installs
// such fakes holds one of these, which puts the system's desktop back when it
// goes.
class DesktopRestorer
{
public:
    DesktopRestorer() = default;
    ~DesktopRestorer() { desktop() = systemDesktop(); }
    DesktopRestorer(const DesktopRestorer &) = delete;
    DesktopRestorer &operator=(const DesktopRestorer &) = delete;
};

// Runs the offscreen platform on one screen of `size`, all of it free (no
// panels); call before the application object exists. The plugin's own
// screen is 800 x 800, smaller than the windows' preferred sizes.
inline void useOffscreenScreen(QSize size)
{
    const QString path =
        isolatedHome() + QStringLiteral("/offscreen-%1x%2.json").arg(size.width()).arg(size.height());
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("test")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1.0}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

// The name a screen reader announces for a control, as the accessibility
// bridge reports it. On Linux a combo box reports its current value as its
// name, and a tab list its current tab's; what either is for comes only
// through the label it is "labelled by" (a QLabel whose buddy it is), so for
// them that label's name counts.
inline QString announcedName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return QString();
    if (!qobject_cast<QComboBox *>(widget) && !qobject_cast<QTabBar *>(widget))
        return accessible->text(QAccessible::Name).trimmed();
    for (const auto &[label, relation] : accessible->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    return QString();
}

// The controls and windows under `root` a screen reader would announce
// without a name: every widget that takes keyboard focus and has no name
// (its own, or its buddy label's; for a combo box or a tab list its label's,
// see announcedName), and every window open under `root`, with the window
// holding `root` when that is a sheet or the main window. Parts of a
// composite control (a spin box's field, a combo box's field, scroll bars,
// a tab bar's scroll arrows) are announced through their owner and are left
// out. Each entry reads "ClassName objectName".
inline QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    const auto entry = [](QWidget *widget) {
        return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    };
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
        if (announcedName(widget).isEmpty())
            unnamed.append(entry(widget));
    }
    // Windows: the sheet or main window holding `root`; a bare widget a
    // test shows a screen in is no window of the program.
    QList<QWidget *> windows;
    if (root->window()->inherits("QDialog") || root->window()->inherits("QMainWindow"))
        windows.append(root->window());
    for (QWidget *widget : widgets) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            windows.append(widget);
    }
    for (QWidget *window : windows)
        if (announcedName(window).isEmpty())
            unnamed.append(entry(window));
    return unnamed;
}

// Sets the whole text of a field as a screen reader or dictation does:
// through its accessibility interface, without a key press.
inline void setTextAccessibly(QWidget *field, const QString &text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible && accessible->editableTextInterface() && accessible->textInterface());
    accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
    QCOMPARE(accessible->text(QAccessible::Value), text);
}

// Ticks or clears a check box with its accessibility action, as switch
// access or a screen reader's "Toggle" does.
inline void toggleAccessibly(QWidget *box)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible && accessible->actionInterface());
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QVERIFY(accessible->actionInterface()->actionNames().contains(toggle));
    accessible->actionInterface()->doAction(toggle);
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

// A slow store: while held, every store change the window starts waits its
// turn behind it, so the screens keep the data they had, as they do while a
// large data folder takes seconds to store each change. The changes run, in
// order, once it is released.
template<class Model>
class HeldChanges
{
public:
    explicit HeldChanges(Model &model) { hold(model); }
    ~HeldChanges() { release(); }
    HeldChanges(const HeldChanges &) = delete;
    HeldChanges &operator=(const HeldChanges &) = delete;

    // Holds the changes started from now on.
    void hold(Model &model)
    {
        release();
        m_gate = std::make_shared<QSemaphore>();
        model.runInOrder(std::nullopt, [gate = m_gate] { gate->acquire(); }, [] {});
    }
    void release()
    {
        if (m_gate)
            m_gate->release();
        m_gate.reset();
    }

private:
    std::shared_ptr<QSemaphore> m_gate;
};

} // namespace tavix::test

#define TAVIX_APP_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        /* A desktop screen, unless the run asks for another platform. */                                            \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")                \
            tavix::test::useOffscreenScreen(QSize(1920, 1080));                                                        \
        tavix::test::isolatedHome();                                                                                   \
        QApplication application(argc, argv);                                                                          \
        QCoreApplication::setOrganizationName(QStringLiteral("Halvaren"));                                             \
        QCoreApplication::setApplicationName(QStringLiteral("Tavix"));                                                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
