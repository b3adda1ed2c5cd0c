/*
 * Runs the PDF, share, duplicate and export commands against a real store in a temporary folder,
 * with the desktop's dialogs and programs replaced by fakes. Before each test a new model is
 * built, the fakes are installed and one invoice is issued, so a test starts from one client and
 * one issued document. The fakes answer from fields the test sets beforehand and note what they
 * were asked, and the checks then compare those notes, the files on disk and the model's toast or
 * error. Changes and exports can finish through the event loop, so tests of them wait with settle
 * or QTRY before they look. Cleanup drops the model first, then puts the system desktop back and
 * removes the share folders.
 */
#include "TestSupport.h"

#include "desktop/Desktop.h"
#include "desktop/FileExport.h"
#include "documents/DocumentFiles.h"
#include "model/AppModel.h"
#include "Store.h"
#include "InvoicePDFCanvas.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSemaphore>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace tavix;

namespace {

// A file that cannot be opened reads as empty, so a missing export fails the comparison that
// follows and needs no check of its own.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits of a file or folder, without following a link.
int mode(const QString &path)
{
    // The word struct is needed here: the function stat hides the type of the same name.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits: a plain file with st_mode 0100600 gives 0600, a folder with 040700 gives 0700.
    return int(info.st_mode & 07777);
}

// Gives names, not paths, so callers join them to the temporary folder again. The share tests
// compare the number of entries, which holds because cleanup() removes every match after each
// test.
QStringList shareFolders()
{
    return QDir::temp().entryList({QStringLiteral("Tavix-Share-*")}, QDir::Dirs);
}

} // namespace

// QtTest calls init() before and cleanup() after each of the other private slots, so no test
// depends on what an earlier one left in the model or in these fields.
class DocumentCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared after the folder because members are destroyed in reverse order: the model must let
    // go of its database before the folder under it is deleted.
    std::unique_ptr<AppModel> model;

    // What the fake desktop was asked.
    QList<QPair<Desktop::FileKind, QString>> saveRequests;
    // What the save dialog returns; nullopt, the state after init(), plays a user who cancels.
    std::optional<QString> saveAnswer;
    QStringList opened;
    // One entry for each start, the program first and its arguments after it.
    QList<QStringList> started;
    // Path that findProgram gives for xdg-email; empty plays a desktop without a mail helper.
    QString mailer;
    bool programStarts = true;
    QPointer<QMenu> shareMenu; // the menu of the last share, as the detail sheet keeps it

    // The invoice as the store returned it when it was issued, with its PDF bytes. Tests compare
    // files with these bytes and also pass this copy to the commands.
    Invoice issued;

    void installDesktop()
    {
        Desktop &desktop = tavix::desktop();
        desktop.chooseSaveLocation = [this](Desktop::FileKind kind, const QString &name) {
            // Noted before the answer is given, so a cancelled dialog counts as a request too.
            saveRequests.append({kind, name});
            return saveAnswer;
        };
        desktop.open = [this](const QString &path) { opened.append(path); };
        desktop.startProgram = [this](const QString &program, const QStringList &arguments) {
            started.append(QStringList{program} + arguments);
            return programStarts;
        };
        // Any other program name is reported as not found.
        desktop.findProgram = [this](const QString &name) {
            return name == QLatin1String("xdg-email") ? mailer : QString();
        };
    }

    // A set-up business with one client and one issued invoice.
    void seedIssuedInvoice()
    {
        // Dereferenced without a check: init() has already verified that the model came up without
        // an error.
        Store &store = *model->store();
        Business business;
        business.legalName = QStringLiteral("Example Creative Studio");
        business.address = QStringLiteral("14 Example Street\nLondon, EX1 1EX");
        business.email = QStringLiteral("studio@example.test");
        business.setupComplete = true;
        store.saveBusiness(business);
        Client client;
        client.name = QStringLiteral("Żółć Creative Client");
        client.address = QStringLiteral("ul. Łąkowa 10\n97-200 Tomaszów Mazowiecki");
        store.saveClient(client);

        Invoice draft;
        draft.clientID = client.id;
        draft.customer = client;
        draft.issuer = business;
        InvoiceLine line;
        line.title = QStringLiteral("Product Photography");
        line.details = QStringLiteral("Photography and retouching");
        line.quantity = 2;
        line.unitPrice = 125;
        draft.lines.push_back(line);
        store.saveDraft(draft);
        // The store calls back for the PDF while it issues, and the bytes made here are the ones
        // later found in issued.pdfData.
        issued = store.issue(draft.id, [](const Invoice &invoice) { return InvoicePDFCanvas(invoice).make(); });
        // The writes above went straight to the store, so the model has to read them before
        // model->data() shows the client and the invoice.
        model->reload();
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // Must be set before the model is built, which opens its store from this place. The
        // subfolder keeps the database apart from the files that tests export into the folder
        // itself.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        QVERIFY(!model->error());
        saveRequests.clear();
        saveAnswer.reset();
        opened.clear();
        started.clear();
        mailer = QStringLiteral("/usr/bin/xdg-email");
        programStarts = true;
        installDesktop();
        seedIssuedInvoice();
    }

    void cleanup()
    {
        // The model goes first, while its data folder still exists; the next init() replaces that
        // folder and so deletes it.
        model.reset();
        desktop() = systemDesktop(); // the fakes capture this test
        for (const QString &name : shareFolders())
            QDir(QDir::temp().filePath(name)).removeRecursively();
    }

    void exportingAnIssuedDocumentWritesItsStoredPDF()
    {
        QVERIFY(issued.pdfData && issued.pdfData->startsWith("%PDF"));
        // A later change of the business does not touch the issued PDF.
        Business changed = model->data().business;
        // If the export drew the invoice anew from the current business, its bytes would now
        // differ from the stored ones.
        changed.legalName = QStringLiteral("Renamed Studio");
        model->store()->saveBusiness(changed);
        model->reload();

        const QString target = folder->filePath(QStringLiteral("chosen.pdf"));
        saveAnswer = target;
        DocumentFiles::exportPDF(*model, model->data().invoices.front());
        QCOMPARE(saveRequests.size(), 1);
        QCOMPARE(saveRequests.front().first, Desktop::FileKind::PDF);
        QCOMPARE(saveRequests.front().second, issued.filename());
        QCOMPARE(contents(target), *issued.pdfData);
        QCOMPARE(*model->toast(), QStringLiteral("PDF saved"));
        QVERIFY(!model->error());
    }

    void exportingADraftRendersIt()
    {
        // This draft is never saved, so the export has to work from the invoice it is handed.
        // Without a number the suggested name is "Draft_" and the customer's name, here "Draft
        // Client", which gives "Draft_Draft Client.pdf".
        Invoice draft;
        draft.customer.name = QStringLiteral("Draft Client");
        const QString target = folder->filePath(QStringLiteral("draft.pdf"));
        saveAnswer = target;
        DocumentFiles::exportPDF(*model, draft);
        QCOMPARE(saveRequests.front().second, QStringLiteral("Draft_Draft Client.pdf"));
        QVERIFY(contents(target).startsWith("%PDF"));
    }

    void cancellingTheSavePanelDoesNothing()
    {
        // saveAnswer is still empty from init(), so both dialogs are cancelled. The count going
        // from 1 to 2 shows that the text export did ask, and did not just return early.
        DocumentFiles::exportPDF(*model, issued);
        QCOMPARE(saveRequests.size(), 1);
        QVERIFY(!model->toast());
        QVERIFY(!model->error());
        FileExport::exportText(*model, QStringLiteral("a"), QStringLiteral("Tavix-Clients.csv"));
        QCOMPARE(saveRequests.size(), 2);
        QVERIFY(!model->toast());
        QVERIFY(!model->error());
    }

    void aFailedWriteGoesToTheAlert()
    {
        // The parent folder does not exist, so the write itself fails after the user has chosen a
        // name.
        saveAnswer = folder->filePath(QStringLiteral("missing folder/x.pdf"));
        model->setLanguage(Language::pl);
        DocumentFiles::exportPDF(*model, issued);
        // The message was made when the write failed and is kept as text, so it stays Polish after
        // the switch back.
        model->setLanguage(Language::en);
        QVERIFY(model->error());
        // The system's refusal, with its reason and the path, under a translated lead.
        QVERIFY2(model->error()->startsWith(QStringLiteral("Nie udało się wykonać operacji na pliku. Szczegóły: ")),
                 qPrintable(*model->error()));
        // The path must come through the translated message unchanged.
        QVERIFY(model->error()->contains(*saveAnswer));
        QVERIFY(!model->toast());
        QVERIFY(!QFileInfo::exists(*saveAnswer));
    }

    void openingTwiceReplacesTheSameFile()
    {
        DocumentFiles::openPDF(*model, issued);
        DocumentFiles::openPDF(*model, issued);
        QVERIFY(!model->error());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0), opened.at(1));
        const QString path = opened.front();
        QCOMPARE(QFileInfo(path).fileName(), issued.filename());
        QCOMPARE(QFileInfo(path).absolutePath(), DocumentFiles::openFolder());
        QCOMPARE(contents(path), *issued.pdfData);
        // The opened copy may be read by its owner alone, and so may the folder that holds it.
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(DocumentFiles::openFolder()), 0700);
        // Counts every file in the folder, so a second copy or a partial file left beside the
        // first would fail here.
        QCOMPARE(QDir(DocumentFiles::openFolder()).entryList(QDir::Files).size(), 1);
    }

    void openingWithoutARuntimeFolderUsesTheTemporaryFolder()
    {
        // XDG_RUNTIME_DIR unset and the fallback runtime folder blocked by a file.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // QDir::temp() follows TMPDIR, so it is moved as well: both the blocked runtime folder and
        // the expected fallback then lie inside a folder of this test.
        const QByteArray temporary = qgetenv("TMPDIR");
        QTemporaryDir blocked;
        // Without XDG_RUNTIME_DIR, Qt falls back to a folder named "runtime-" and the user's name
        // in the temporary folder. A plain file of that name cannot serve as one, so Qt returns an
        // empty runtime location.
        QFile blocker(blocked.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(blocked.path()));
        // Asked while the environment is changed but checked after it is put back, because a
        // failing QVERIFY leaves the function at once and would skip the two lines that restore
        // it.
        const bool runtimeMissing = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty();
        DocumentFiles::openPDF(*model, issued);
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temporary);

        QVERIFY(runtimeMissing);
        QVERIFY(!model->error());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened.front()).absolutePath(), blocked.filePath(QStringLiteral("Tavix")));
        // An empty runtime location joined with a folder name could turn into a path relative to
        // the working folder; nothing may be created there.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("Tavix"))));
    }

    void openingRefusesAFolderThatIsNotItsOwn()
    {
        const QString folderPath = DocumentFiles::openFolder();
        // The name has to be free before a link can take its place.
        QDir(folderPath).removeRecursively();
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), folderPath));
        DocumentFiles::openPDF(*model, issued);
        QVERIFY(model->error());
        QVERIFY(opened.isEmpty());
        // Still empty, so nothing was written through the link before the refusal.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Removes the link and not the folder it points to, which lets mkpath make a real folder
        // under that name.
        QFile::remove(folderPath);

        // A folder left with wider permissions is tightened before use.
        QVERIFY(QDir().mkpath(folderPath));
        // These flags amount to 0705, so others can list and enter the folder; opening must bring
        // it to 0700 without reporting an error.
        QVERIFY(QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        // The refusal above left its error in the model. Cleared here, so that the next check
        // speaks for the second opening.
        model->setError(std::nullopt);
        DocumentFiles::openPDF(*model, issued);
        QVERIFY(!model->error());
        QCOMPARE(mode(folderPath), 0700);
    }

    void sharingNeedsAnActiveWindow()
    {
        QVERIFY(!QApplication::activeWindow());
        DocumentFiles::sharePDF(*model, issued, shareMenu);
        // No folder at all: the command gives up before it writes the PDF, and does so without an
        // error.
        QVERIFY(shareFolders().isEmpty());
        QVERIFY(!shareMenu);
        QVERIFY(!model->error());
    }

    void sharingOffersMailFolderAndClipboard()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        // The share command needs an active window, and becoming active takes a turn of the event
        // loop, hence the wait below.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        DocumentFiles::sharePDF(*model, issued, shareMenu);
        QVERIFY(!model->error());
        const QStringList folders = shareFolders();
        QCOMPARE(folders.size(), 1);
        // The random part is a UUID in capitals, in groups of 8, 4, 4, 4 and 12 hex digits, so
        // repeated shares get separate folders.
        QVERIFY(QRegularExpression(QStringLiteral("^Tavix-Share-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(folders.front())
                    .hasMatch());
        const QString shareFolder = QDir::temp().filePath(folders.front());
        const QString file = QDir(shareFolder).filePath(issued.filename());
        QCOMPARE(mode(shareFolder), 0700);
        QCOMPARE(mode(file), 0600);
        QCOMPARE(contents(file), *issued.pdfData);

        // A second guarded pointer to the first menu. shareMenu will move on to the next menu,
        // while this one turns null when the first is deleted.
        const QPointer<QMenu> menu = shareMenu;
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Email…"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Show in Folder"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Copy File"));

        actions.at(0)->trigger();
        QCOMPARE(started.size(), 1);
        // The path is passed as an argument of its own, so spaces in the file name need no
        // quoting.
        QCOMPARE(started.front(), (QStringList{mailer, QStringLiteral("--attach"), file}));
        actions.at(1)->trigger();
        // Compares the whole list, which also shows that the mail action before it opened nothing.
        QCOMPARE(opened, QStringList{shareFolder});
        actions.at(2)->trigger();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        // The clipboard carries a link to the file and not its bytes, so pasting depends on the
        // file staying in the share folder.
        QCOMPARE(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});

        // Another share: another folder, and a new menu without mail when
        // the desktop has no mail helper; labels follow the language.
        mailer.clear();
        model->setLanguage(Language::pl);
        DocumentFiles::sharePDF(*model, issued, shareMenu);
        // Two, because the folder of the first share is kept when its menu is replaced.
        QCOMPARE(shareFolders().size(), 2);
        QVERIFY(menu.isNull()); // replaced by the new one
        const QList<QAction *> second = shareMenu->actions();
        // Without the mail entry the others move up: "Show in Folder" is now at index 0, not 1.
        QCOMPARE(second.size(), 2);
        QCOMPARE(second.at(0)->text(), QStringLiteral("Pokaż w folderze"));
        QCOMPARE(second.at(1)->text(), QStringLiteral("Kopiuj plik"));
        model->setLanguage(Language::en);
    }

    void aMailProgramThatDoesNotStartGoesToTheAlert()
    {
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The fake still notes the call and then returns false, so one start is counted although
        // the program did not run.
        programStarts = false;
        model->setLanguage(Language::pl);

        DocumentFiles::sharePDF(*model, issued, shareMenu);
        QVERIFY(shareMenu);
        shareMenu->actions().at(0)->trigger();
        QCOMPARE(started.size(), 1);
        QCOMPARE(model->error(), std::optional<QString>(QStringLiteral("Nie udało się uruchomić programu pocztowego.")));
        model->setLanguage(Language::en);
    }

    void duplicatingOpensTheNewDraft()
    {
        model->duplicate(issued);
        // The duplicate is made in the background; the editor and the data are ready to check only
        // after the model has settled.
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QVERIFY(model->editor());
        const Invoice &draft = *model->editor();
        QVERIFY(draft.id != issued.id);
        QCOMPARE(draft.state, DocumentState::draft);
        QVERIFY(draft.number.isEmpty());
        // The issued original and its new draft.
        QCOMPARE(model->data().invoices.size(), std::size_t(2));
        QVERIFY(!model->toast());

        // Closed first, or the draft from the first duplicate would still be in the editor when
        // the last check expects none.
        model->setEditor(std::nullopt);
        model->duplicate(Invoice()); // never stored
        QVERIFY(test::settle(*model));
        QCOMPARE(*model->error(), QStringLiteral("Invoice not found or cannot be duplicated."));
        QVERIFY(!model->editor());
    }

    void csvExportWritesTheEncodedRecords()
    {
        const QString target = folder->filePath(QStringLiteral("export.csv"));
        saveAnswer = target;
        // With no records the file still gets its header row, ended by CR LF.
        FileExport::exportCSV(*model, {QStringLiteral("Name"), QStringLiteral("Amount")}, {},
                              QStringLiteral("Tavix-Report.csv"));
        QCOMPARE(saveRequests.front().first, Desktop::FileKind::CSV);
        QCOMPARE(saveRequests.front().second, QStringLiteral("Tavix-Report.csv"));
        QTRY_COMPARE(model->toast(), std::optional<QString>(QStringLiteral("Export complete")));
        QCOMPARE(contents(target), QByteArray("\"Name\",\"Amount\"\r\n"));

        FileExport::exportCSV(*model, {QStringLiteral("Name"), QStringLiteral("Amount")},
                              {{QStringLiteral("Żółć \"Creative\""), QStringLiteral("-12.50")},
                               {QStringLiteral("=SUM(A1)"), QStringLiteral("3")}},
                              QStringLiteral("Tavix-Report.csv"));
        // Waits for the contents, since the toast already reads "Export complete" from the first
        // export. Quotes inside a field are doubled, so Żółć "Creative" becomes "Żółć
        // ""Creative""". A field starting with an equals sign gets an apostrophe in front, which
        // keeps spreadsheets from running it as a formula, while the negative amount -12.50 stays
        // as it is.
        QTRY_COMPARE(QString::fromUtf8(contents(target)),
                 QStringLiteral("\"Name\",\"Amount\"\r\n\"Żółć \"\"Creative\"\"\",\"-12.50\"\r\n\"'=SUM(A1)\",\"3\"\r\n"));
    }

    // An export writes what the screens show and needs nothing of the store:
    // it neither waits for a change that holds the store, nor puts an older
    // state back on the screens while the outcomes before it are applied.
    void anExportNeitherWaitsForNorUndoesRunningChanges()
    {
        Invoice draft;
        draft.clientID = issued.clientID;
        draft.customer = issued.customer;
        draft.issuer = issued.issuer;
        draft.lines = issued.lines;
        model->store()->saveDraft(draft);
        // Done before the connection below, so this state is not among those recorded.
        model->reload();

        QStringList shown; // every state the screens were given, in order
        connect(model.get(), &AppModel::dataChanged, this, [&] {
            const AppData &data = model->data();
            // The search always finds the draft, which was stored before the slot was connected,
            // so the result is used without comparing it with end().
            const auto stored = std::find_if(data.invoices.begin(), data.invoices.end(),
                                             [&](const Invoice &invoice) { return invoice.id == draft.id; });
            shown << QStringLiteral("%1 clients, %2")
                         .arg(data.clients.size())
                         .arg(stored->state == DocumentState::draft ? QStringLiteral("draft") : QStringLiteral("issued"));
        });

        // A change that goes through, then one whose commit is held.
        Client added;
        added.name = QStringLiteral("Added meanwhile");
        model->runChange(ChangeKey{ChangeAction::saveClient, added.id}, nullptr, [added](Store &store) { store.saveClient(added); });
        // The change releases the first semaphore once it is inside the store; the test releases
        // the second to let it go on.
        QSemaphore holding;
        QSemaphore release;
        std::atomic<bool> heldUntilReleased = false;
        model->runChange(std::nullopt, nullptr, [&, id = draft.id](Store &store) {
            store.issue(id, [&](const Invoice &invoice) {
                holding.release();
                // True only if the test releases within three seconds. Were the export to wait for
                // the store, this would time out first and leave the flag false. The time limit
                // also keeps such a failure from hanging the run.
                heldUntilReleased = release.tryAcquire(1, 3000);
                return InvoicePDFCanvas(invoice).make();
            });
        });
        // The client is stored; its outcome waits for the event loop.
        QVERIFY(holding.tryAcquire(1, 10000));

        const QString target = folder->filePath(QStringLiteral("clients.csv"));
        saveAnswer = target;
        FileExport::exportText(*model, QStringLiteral("\"Client\"\r\n"), QStringLiteral("Tavix-Clients.csv"));
        // QTRY runs the event loop, so the outcome of the client change can reach the model here
        // while the issue is still held.
        QTRY_COMPARE(model->toast(), std::optional<QString>(QStringLiteral("Export complete")));
        QCOMPARE(contents(target), QByteArray("\"Client\"\r\n"));
        release.release();
        QVERIFY(test::settle(*model));
        QVERIFY(heldUntilReleased); // the export was through before the commit
        QVERIFY(!model->error());
        // One state for each change and none for the export. The first has the seeded client and
        // the added one, 1 + 1 = 2, with the invoice still a draft; the second has it issued.
        QCOMPARE(shown, QStringList({QStringLiteral("2 clients, draft"), QStringLiteral("2 clients, issued")}));
    }

    void textExportWithoutAStore()
    {
        QTemporaryDir broken;
        QFile garbage(broken.filePath(QStringLiteral("Tavix.sqlite")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 4096 letters are no SQLite header, so the file exists but cannot be opened as a
        // database, and the model comes up without a store.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(broken.path()));
        model = std::make_unique<AppModel>();
        installDesktop();
        QVERIFY(!model->store());
        // Drops the error of the failed start, so the one checked below comes from the export.
        model->setError(std::nullopt);

        const QString target = folder->filePath(QStringLiteral("never.csv"));
        saveAnswer = target;
        FileExport::exportText(*model, QStringLiteral("\"a\"\r\n"), QStringLiteral("Tavix-Payments.csv"));
        QCOMPARE(saveRequests.size(), 1); // the panel still opens
        QCOMPARE(*model->error(), QStringLiteral("Database is unavailable."));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!model->toast());

        // The PDF commands need no store.
        model->setError(std::nullopt);
        // The issued invoice carries its PDF bytes with it, so opening it works although the model
        // has no store to read from.
        DocumentFiles::openPDF(*model, issued);
        QVERIFY(!model->error());
        QCOMPARE(opened.size(), 1);
    }
};

// A class with Q_OBJECT in a .cpp file needs its .moc file included after the class, or its
// meta-object is missing at link time.
TAVIX_APP_TEST_MAIN(DocumentCommandsTest)
#include "DocumentCommandsTest.moc"
