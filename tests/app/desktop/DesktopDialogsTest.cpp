#include "TestSupport.h"

#include "desktop/Desktop.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

using namespace tavix;

namespace {

// What a file dialog showed when it opened.
struct Shown
{
    QString folder;
    QString filter;
    QStringList filters;
};

// Answers the next modal file dialog as a user does: notes where it opened,
// types `name` into its name field and presses Enter, or cancels it when
// `name` is empty.
class DialogAnswer : public QObject
{
public:
    DialogAnswer(Shown &shown, QString name)
        : m_shown(shown), m_name(std::move(name))
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &DialogAnswer::answer);
        m_poll.start();
    }

private:
    void answer()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_poll.stop();
        m_shown.folder = dialog->directory().absolutePath();
        m_shown.filter = dialog->selectedNameFilter();
        m_shown.filters = dialog->nameFilters();
        if (m_name.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        field->setFocus();
        field->setText(m_name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    Shown &m_shown;
    QString m_name;
    QTimer m_poll;
};

} // namespace

// Where the system desktop's file dialogs open, and what they offer first.
class DesktopDialogsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    Desktop system = systemDesktop();

    QString documents() const { return home.filePath(QStringLiteral("Documents")); }

    QString folder(const QString &name) const
    {
        const QString path = home.filePath(name);
        QDir().mkpath(path);
        return QDir(path).absolutePath();
    }

private slots:
    void initTestCase()
    {
        // The dialogs' own, on any desktop, and a home of the test's own.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        qputenv("HOME", QFile::encodeName(home.path()));
    }

    void init()
    {
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        QDir(documents()).removeRecursively();
    }

    // A new account may have no Documents folder yet: the dialog then opens
    // at home, not in the program's working folder.
    void aFirstSaveOpensInDocumentsOrAtHome()
    {
        Shown shown;
        {
            DialogAnswer answer(shown, QString());
            QCOMPARE(system.chooseSaveLocation(Desktop::FileKind::PDF, QStringLiteral("INV-1.pdf")), std::nullopt);
        }
        QCOMPARE(shown.folder, QDir(home.path()).absolutePath());

        folder(QStringLiteral("Documents"));
        {
            DialogAnswer answer(shown, QString());
            QCOMPARE(system.chooseSaveLocation(Desktop::FileKind::CSV, QStringLiteral("Clients.csv")), std::nullopt);
        }
        QCOMPARE(shown.folder, QDir(documents()).absolutePath());
    }

    // Each kind of file opens where the user last saved one of that kind; a
    // cancelled dialog changes nothing.
    void saveDialogsOpenWhereTheirKindWasLastSaved()
    {
        folder(QStringLiteral("Documents"));
        const QString invoices = folder(QStringLiteral("Invoices"));
        const QString exports = folder(QStringLiteral("Exports"));
        const QString backups = folder(QStringLiteral("Backups"));
        Shown shown;

        {
            DialogAnswer answer(shown, invoices + QStringLiteral("/INV-1.pdf"));
            QCOMPARE(system.chooseSaveLocation(Desktop::FileKind::PDF, QStringLiteral("INV-1.pdf")),
                     std::optional<QString>(invoices + QStringLiteral("/INV-1.pdf")));
        }
        {
            DialogAnswer answer(shown, exports + QStringLiteral("/Clients.csv"));
            QVERIFY(system.chooseSaveLocation(Desktop::FileKind::CSV, QStringLiteral("Clients.csv")));
        }
        {
            DialogAnswer answer(shown, backups + QStringLiteral("/Tavix.tavixbackup"));
            QVERIFY(system.chooseSaveFile(Desktop::FileKind::Backup, QStringLiteral("Create Full Backup"),
                                          QStringLiteral("Tavix.tavixbackup"), {}));
        }
        QCOMPARE(lastSaveFolder(Desktop::FileKind::Backup), backups);

        struct Case
        {
            Desktop::FileKind kind;
            QString expected;
        };
        for (const Case &next : {Case{Desktop::FileKind::PDF, invoices}, Case{Desktop::FileKind::CSV, exports},
                                 Case{Desktop::FileKind::Backup, backups}}) {
            DialogAnswer answer(shown, QString());
            if (next.kind == Desktop::FileKind::Backup)
                system.chooseSaveFile(next.kind, QString(), QStringLiteral("Tavix.tavixbackup"), {});
            else
                system.chooseSaveLocation(next.kind, QStringLiteral("file"));
            QCOMPARE(shown.folder, next.expected);
        }
        // Still there after a cancelled dialog.
        DialogAnswer answer(shown, QString());
        system.chooseSaveLocation(Desktop::FileKind::PDF, QStringLiteral("INV-2.pdf"));
        QCOMPARE(shown.folder, invoices);

        // A folder that is gone sends the dialog back to Documents.
        QVERIFY(QDir(invoices).removeRecursively());
        DialogAnswer again(shown, QString());
        system.chooseSaveLocation(Desktop::FileKind::PDF, QStringLiteral("INV-2.pdf"));
        QCOMPARE(shown.folder, QDir(documents()).absolutePath());
    }

    // An open dialog starts in the folder it is given, showing its first
    // filter; without a folder, in Documents.
    void openDialogsStartWhereTheyAreSent()
    {
        folder(QStringLiteral("Documents"));
        const QString backups = folder(QStringLiteral("Backups"));
        const QStringList filters{QStringLiteral("Tavix backups (*.tavixbackup)"), QStringLiteral("All files (*)")};
        Shown shown;
        {
            DialogAnswer answer(shown, QString());
            system.chooseOpenFile(QStringLiteral("Restore from Backup"), filters, backups);
        }
        QCOMPARE(shown.folder, backups);
        QCOMPARE(shown.filters, filters);
        QCOMPARE(shown.filter, filters.constFirst());
        {
            DialogAnswer answer(shown, QString());
            system.chooseOpenFile(QStringLiteral("Restore from Backup"), filters, QString());
        }
        QCOMPARE(shown.folder, QDir(documents()).absolutePath());
    }
};

TAVIX_APP_TEST_MAIN(DesktopDialogsTest)
#include "DesktopDialogsTest.moc"
