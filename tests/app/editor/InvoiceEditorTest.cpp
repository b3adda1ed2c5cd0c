/*
 * Drives the invoice editor as a user would, with key presses, clicks, menu choices and
 * accessibility calls, then checks the editor's own draft, the stored document and the data the
 * model has reloaded. A test starts from a fresh data folder with seeded records, opens a draft,
 * changes it, and waits until the autosave pause and any running save are over before it reads the
 * store. Saves run on a worker, so tests that need a certain order hold back a commit or the
 * queued changes, act meanwhile, and then let them go. The editor must always be taken down before
 * the model.
 */
#include "CommitGate.h"
#include "TestSupport.h"
#include "TypedDates.h"
#include "style/FocusRingPixels.h"

#include "model/AppModel.h"
#include "Backup.h"
#include "CustomerSection.h"
#include "widgets/DecimalInput.h"
#include "DetailsSection.h"
#include "DraftDocument.h"
#include "InvoiceEditor.h"
#include "InvoiceLineEditor.h"
#include "ItemsSection.h"
#include "widgets/PDFPreview.h"
#include "PaymentSection.h"
#include "Store.h"
#include "TotalsSection.h"
#include "MainWindow.h"
#include "style/Theme.h"
#include <QScrollArea>
#include <QScrollBar>
#include "clients/ClientForm.h"
#include "EditorWidgets.h"
#include "InvoicePDFCanvas.h"
#include "Money.h"
#include "UuidText.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <memory>

using namespace tavix;

namespace {

// Generous: the worker renders a PDF and rewrites the store.
constexpr int settleMs = 15000;

using test::choose;

// Replaces a field's text by typing, as a user who selected it all.
void retype(QWidget *field, const QString &text)
{
    // Focus moves first, as when a user enters the field. Ctrl+A then selects the old text, so
    // that the first key replaces it: with "1" in the field and "3" to type, the result is "3" and
    // not "13".
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // keyClicks sends nothing for an empty text, which would leave the old text selected but in
    // place, so clearing a field takes a Backspace.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Returns a menu's labels in order without popping it up. Sending aboutToShow by hand lets a menu
// that is filled on opening build its entries first; without it, actions() could still hold
// entries from an earlier search.
QStringList menuTexts(QMenu *menu)
{
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

// Qt Test calls each private slot as a test, once per row where a slot of the same name ending in
// _data exists, with init() before and cleanup() after each call. The helpers therefore stay
// outside the slots section: one without arguments moved there would run as a test of its own.
class InvoiceEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // The editor works on this model through a reference, so the model has to outlive it. The
    // order of the members keeps to that even when the fixture itself is destroyed, since members
    // go in reverse order.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<InvoiceEditor> editor;
    // Copies of what seed() stored. A test that needs a different business changes this copy,
    // saves it and reloads the model; the next init() brings the seeded values back.
    Business business;
    Client acme, nowak, archived;
    Service logo, web, euroService;

    // The model's own store, usable only while there is a model that could open it. Tests also
    // write to it directly, and call reload() afterwards where the model's own data has to follow.
    Store &store() { return *model->store(); }

    // Loads the document anew on each call, so the answer is what the store holds now, not what
    // the model or the editor remembers. A missing identifier gives nullopt, which is how tests
    // see that a draft was removed; a test that dereferences the result at once relies on the
    // draft being there.
    std::optional<Invoice> stored(const QUuid &id)
    {
        for (const Invoice &invoice : store().load().invoices)
            if (invoice.id == id)
                return invoice;
        return std::nullopt;
    }

    // Fills the store through its ordinary save calls. Each record starts again from a
    // default-built one, so nothing lingers from an earlier test: a country set to "pl" there is
    // back to the argument here.
    void seed(const QString &country = QStringLiteral("GB"))
    {
        business = Business();
        business.legalName = QStringLiteral("Halvaren Studio Ltd");
        business.address = QStringLiteral("Unit 4, 12 Canal Street\nManchester");
        business.country = country;
        business.email = QStringLiteral("accounts@halvaren.example");
        business.setupComplete = true;
        BankAccount pounds;
        pounds.name = QStringLiteral("Main");
        pounds.currency = Currency::GBP;
        pounds.iban = QStringLiteral("GB29NWBK60161331926819");
        // Of the two accounts in PLN, the one that is not the default is listed first. Picking by
        // currency alone would take it, so a draft switched to PLN shows whether the default mark
        // is honoured.
        BankAccount zloty;
        zloty.name = QStringLiteral("Złotówki");
        zloty.currency = Currency::PLN;
        zloty.isDefault = false;
        BankAccount zlotyDefault = zloty;
        // The copy brought the first account's identifier along; without a new one, the two could
        // not be told apart by it.
        zlotyDefault.id = QUuid::createUuid();
        zlotyDefault.name = QStringLiteral("PLN default");
        zlotyDefault.isDefault = true;
        business.banks = {pounds, zloty, zlotyDefault};
        store().saveBusiness(business);

        acme = Client();
        acme.name = QStringLiteral("Acme Ltd");
        acme.address = QStringLiteral("1 Market Square\nLeeds");
        acme.taxID = QStringLiteral("GB123456789");
        store().saveClient(acme);
        nowak = Client();
        nowak.name = QStringLiteral("Nowak sp. z o.o.");
        // Currency, language and payment term are all set here, so that choosing this client shows
        // whether each of them is carried over into the draft.
        nowak.currency = Currency::PLN;
        nowak.language = Language::pl;
        nowak.paymentDays = 14;
        store().saveClient(nowak);
        // Stored like the other clients, so that its absence from the picker is the editor's doing
        // and not a gap in the data.
        archived = Client();
        archived.name = QStringLiteral("Gone Ltd");
        archived.archived = true;
        store().saveClient(archived);

        logo = Service();
        logo.name = QStringLiteral("Logo design");
        logo.details = QStringLiteral("Two concepts");
        logo.price = 450;
        // Client prices are keyed by the client's identifier as text, so acme has to be made
        // before this line. The same service then costs 400 for acme and 450 on a draft without a
        // client.
        logo.clientPrices[UuidText::format(acme.id)] = 400;
        store().saveService(logo);
        web = Service();
        web.name = QStringLiteral("Web build");
        web.price = 1200;
        // The only seeded service given a tax treatment and a rate here, so that its line has a
        // rate for the tests of the tax picker to hide and bring back.
        web.tax = TaxTreatment::standard;
        web.taxRate = 20;
        store().saveService(web);
        euroService = Service();
        euroService.name = QStringLiteral("Euro workshop");
        // In another currency than the GBP of a new draft, to see that the service menu leaves it
        // out.
        euroService.currency = Currency::EUR;
        store().saveService(euroService);
        // The records went into the store past the model, so the model has to read them before a
        // test looks at its data or opens an editor.
        model->reload();
        model->setShowSetup(false);
    }

    // Opens the editor on a new draft (a pro forma when asked) and waits for its first preview.
    void open(bool proforma = false, const std::function<void(Invoice &)> &adjust = {})
    {
        // The new draft goes through the model's queue, so it can be used only once the model has
        // settled; model->editor() then holds it.
        model->newInvoice(std::nullopt, proforma);
        QVERIFY(test::settle(*model));
        QVERIFY(model->editor());
        Invoice draft = *model->editor();
        if (adjust) {
            adjust(draft);
            // Stored before the editor opens on it, so that both start from the same state and any
            // save seen afterwards comes from the editor itself.
            store().saveDraft(draft);
        }
        openOn(draft);
    }

    void openOn(const Invoice &draft)
    {
        // Gone before the next one is built. Assigning alone would build the new editor first, and
        // for a moment two editors would work on the same model.
        editor.reset();
        editor = std::make_unique<InvoiceEditor>(*model, draft);
        editor->resize(1220, 800);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // The preview is rendered after the editor is built, so it has to be waited for. Tests can
        // then take it as the starting point and compare later previews with it.
        QTRY_VERIFY_WITH_TIMEOUT(editor->preview().has_value(), settleMs);
    }

    void settle()
    {
        // Both conditions are needed: during the pause nothing is busy yet, and during the save
        // the timer has already stopped. Waiting for one alone could end between the two. Changes
        // queued in the model by others are not covered; for those the tests call
        // test::settle(*model).
        QTRY_VERIFY_WITH_TIMEOUT(!editor->busy() && !editor->autosaveTimer()->isActive(), settleMs);
    }

    // Nothing more will be saved: every change started is applied, the events
    // it posted are handled, and no pause or save is running.
    bool nothingMoreToSave()
    {
        // Looks at the state once instead of waiting for a quiet one, so it answers false when
        // something has just begun. The order counts: first the queue, then the events it posted,
        // which may start a follow-up save, and only then the timer and the busy state that would
        // give such a save away.
        if (!test::settle(*model))
            return false;
        QCoreApplication::processEvents();
        return !editor->autosaveTimer()->isActive() && !editor->busy();
    }

    // Needs an open editor for the identifier. If the draft is gone, an empty invoice is returned,
    // so that a comparison fails instead of crashing; a test about a removed draft therefore has
    // to ask stored() instead.
    Invoice storedDraft() { return stored(editor->invoice().id).value_or(Invoice()); }

    // Opens a new draft in the window's editor sheet, as "New Invoice" does,
    // and waits until the sheet is active and its first preview is shown.
    void openSheet(MainWindow &window, InvoiceEditor *&sheetEditor)
    {
        // The editor comes back through a reference because QVERIFY returns without a value and so
        // needs a void function. After a failed check the pointer may still be null, which callers
        // have to rule out before they use it.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        model->newInvoice(std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(window.editorSheet() && window.editorSheet()->isVisible(), settleMs);
        sheetEditor = qobject_cast<InvoiceEditor *>(window.editorSheet()->content());
        QVERIFY(sheetEditor);
        // Shortcuts and the keyboard focus need an active window, so the sheet is made active
        // before any test sends keys to it.
        window.editorSheet()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.editorSheet()));
        QTRY_VERIFY_WITH_TIMEOUT(sheetEditor->preview().has_value(), settleMs);
        QVERIFY(test::settle(*model));
    }

    // Presses the window's alert's only button.
    void acknowledgeAlert(MainWindow &window)
    {
        // The alert is looked up again at each step, since the click makes it go away. The last
        // wait makes sure that it is gone, so that an alert seen later in the test is a new one.
        QTRY_VERIFY_WITH_TIMEOUT(window.alert() && window.alert()->isVisible(), settleMs);
        QCOMPARE(window.alert()->buttons().size(), 1);
        QTest::mouseClick(window.alert()->buttons().front(), Qt::LeftButton);
        QTRY_VERIFY(!window.alert());
    }

    // Quits the program with Ctrl+Q ("Ctrl+Q"), or else closes the window as
    // its own close button does. Quitting acts only while the program's event
    // loop runs: the keys are pressed inside it, and it ends once the window
    // has answered (an alert, or the window gone) or the time is up.
    void quitBy(MainWindow &window, const QString &way)
    {
        // Any text but "Ctrl+Q" counts as closing the window, which needs no running event loop
        // and so returns at once.
        if (way != QLatin1String("Ctrl+Q")) {
            window.close();
            return;
        }
        // A delay of zero only queues the key press: exec() below delivers it, to whichever widget
        // has the focus by then.
        QTimer::singleShot(0, qApp, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); });
        QElapsedTimer waited;
        waited.start();
        QTimer answered;
        // Polled, because a refused quit leaves the loop running with an alert on show. exit(0)
        // ends just this loop, and the test goes on after exec(). The captured locals live until
        // then and the timer goes with them, so no tick can come later.
        connect(&answered, &QTimer::timeout, qApp, [&] {
            if (window.alert() || !window.isVisible() || waited.elapsed() > settleMs)
                QCoreApplication::exit(0);
        });
        answered.start(10);
        QCoreApplication::exec();
    }

    // Set up with the fixture, before init() makes the first model. It is one gate for all tests,
    // so they compare its count of commits with an earlier reading and not with zero.
    test::CommitGate &gate = test::CommitGate::install();

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // Set before the model is made, so that the model opens its store in this test's own
        // folder and never in the user's data. The folder object has to stay alive as long as the
        // store is in use.
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        QVERIFY(!model->error());
        seed();
    }

    void cleanup()
    {
        // Comes first because a test that failed between hold() and release() leaves the worker at
        // the gate, and taking down the model could then wait for a commit that cannot go on.
        gate.release();
        // The editor goes before the model it refers to, and what it posted is handled while the
        // model still exists.
        editor.reset();
        QTest::qWait(0); // deferred reloads
        model.reset();
    }

    // A new user's path: a client, a service at the client's price, a
    // free line, quantities, the preview following after the pause.
    void buildAnInvoiceAsAUser()
    {
        open();
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft"));
        // A copy, so that it still holds the empty draft's picture when the editor has replaced
        // its own; the end of the test compares the two.
        const QByteArray firstPreview = *editor->preview();

        choose(editor->customerSection()->clientPicker(), acme.name);
        QVERIFY(editor->customerSection()->customerCard()->isVisible());
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        QCOMPARE(editor->itemsSection()->cards().size(), 2);

        // The cards stand in the order of the lines: the service was added first, so it is card 0
        // and the free line card 1.
        InvoiceLineEditor *custom = editor->itemsSection()->cards().at(1);
        custom->titleField()->setFocus();
        QTest::keyClicks(custom->titleField(), QStringLiteral("Hosting"));
        retype(custom->quantityInput(), QStringLiteral("3"));
        // A decimal comma is accepted as well as a point: "12,50" is stored as 12.5.
        retype(custom->priceInput(), QStringLiteral("12,50"));
        InvoiceLineEditor *service = editor->itemsSection()->cards().at(0);
        retype(service->quantityInput(), QStringLiteral("2"));
        // The status follows the key press at once, while the pause still runs and nothing has
        // been stored.
        QCOMPARE(editor->saveStatus(), QStringLiteral("Saving\u2026"));
        settle();
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QCOMPARE(editor->statusSymbol(), QStringLiteral("checkmark.circle"));

        const Invoice saved = storedDraft();
        QCOMPARE(saved.clientID, std::optional<QUuid>(acme.id));
        QCOMPARE(saved.lines.size(), std::size_t(2));
        QCOMPARE(saved.lines[0].title, QStringLiteral("Logo design"));
        QCOMPARE(saved.lines[0].unitPrice, Decimal(400)); // the client's own price
        QCOMPARE(saved.lines[0].quantity, Decimal(2));
        QCOMPARE(saved.lines[1].title, QStringLiteral("Hosting"));
        QCOMPARE(saved.lines[1].unitPrice, *Decimal::parse("12.5"));
        // Two designs at acme's price of 400 make 800, and three times 12.50 makes 37.50, together
        // 837.50. With the catalogue price of 450 it would be 937.50.
        QCOMPARE(saved.totals.total, *Decimal::parse("837.5"));
        QCOMPARE(editor->totalsSection()->totalAmount()->text(), Money::format(*Decimal::parse("837.5"), Currency::GBP,
                                                                             Language::en));
        QVERIFY(editor->preview() && *editor->preview() != firstPreview);
        // The list behind the sheet reads the reloaded data.
        QCOMPARE(model->data().invoices.size(), store().load().invoices.size());
    }

    // Each change starts the autosave pause anew, so the save comes with the first quiet moment
    // and takes in everything typed until then.
    void aBurstOfChangesIsSavedOnce()
    {
        open();
        settle();
        QSignalSpy saves(editor.get(), &InvoiceEditor::saveFinished);
        QLineEdit *project = editor->detailsSection()->projectField();
        project->setFocus();
        // Each letter comes once a third of the pause has passed, and starts
        // it anew: the letters span more than one pause.
        const QTimer *pause = editor->autosaveTimer();
        // Suppose the pause is 900 ms: rest is then 600. Each further letter waits until less than
        // 600 ms remain, and after it more than 600 must remain, which only a restart explains.
        // Four such waits take over 1200 ms, so a pause counted from the first letter would have
        // run out before the last.
        const int rest = InvoiceEditor::autosaveDelayMs * 2 / 3;
        for (const char *letter : {"A", "p", "o", "l", "o"}) {
            // Before the first letter no pause is running, so there is nothing to wait for.
            if (pause->isActive())
                QTRY_VERIFY(pause->remainingTime() < rest);
            QTest::keyClicks(project, QString::fromLatin1(letter));
            QCOMPARE(editor->saveStatus(), QStringLiteral("Saving\u2026"));
            QVERIFY(pause->remainingTime() > rest);
        }
        QCOMPARE(saves.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(saves.count(), 1, settleMs);
        settle();
        // An unwanted second save would start only after the first, so the count is taken again
        // once nothing is left to run.
        QVERIFY(nothingMoreToSave());
        QCOMPARE(saves.count(), 1);
        QCOMPARE(storedDraft().project, QStringLiteral("Apolo"));
    }

    // Filling the widgets from the draft is no change: no save loop.
    void openingAConsistentDraftSavesNothing()
    {
        open();
        QVERIFY(nothingMoreToSave());
        // The editor's own counter is used because a spy could be attached only after open(), too
        // late to see a save made while the editor was opening.
        QCOMPARE(editor->savesFinished(), 0);
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft"));
        QVERIFY(!editor->autosaveTimer()->isActive());
    }

    void staleTotalsOnOpeningAreCorrectedAndSaved()
    {
        // The line has the default quantity of 1, so it comes to 50 while the stored totals are
        // empty. The editor works out the right totals as it opens, and what it corrected has to
        // be saved like any other change.
        open(false, [](Invoice &draft) {
            InvoiceLine line;
            line.title = QStringLiteral("Work");
            line.unitPrice = 50;
            draft.lines = {line};
            draft.totals = Totals(); // does not match the line
        });
        QCOMPARE(editor->invoice().totals.total, Decimal(50));
        QTRY_COMPARE_WITH_TIMEOUT(editor->savesFinished(), 1, settleMs);
        settle();
        QCOMPARE(storedDraft().totals.total, Decimal(50));
    }

    // A save that corrects the issuer is followed by exactly one more save.
    void aCorrectingSaveIsFollowedByOneMore()
    {
        open();
        settle();
        // Changed behind the open editor, whose draft still names the old issuer. The next save
        // takes in the new name, and that calls for one more; a third save would mean that they
        // keep setting each other off.
        business.legalName = QStringLiteral("Halvaren Studio (renamed) Ltd");
        store().saveBusiness(business);
        model->reload();
        QSignalSpy saves(editor.get(), &InvoiceEditor::saveFinished);
        editor->save(false);
        QTRY_COMPARE_WITH_TIMEOUT(saves.count(), 2, settleMs);
        settle();
        QVERIFY(nothingMoreToSave());
        QCOMPARE(saves.count(), 2);
        QCOMPARE(storedDraft().issuer.legalName, business.legalName);
    }

    // What is typed while a save runs is kept and saved after it.
    void anEditDuringASaveIsNotLost()
    {
        open();
        settle();
        QLineEdit *terms = editor->paymentSection()->termsField();
        terms->setFocus();
        QTest::keyClicks(terms, QStringLiteral("Net"));
        // With the gate held, the save of "Net" cannot commit, so " 14" surely arrives while it
        // runs. Before the release, holdsOne() confirms that the save really got as far as the
        // gate; the later text is then left to the save that follows.
        gate.hold();
        editor->save(false);
        QVERIFY(editor->busy());
        QTest::keyClicks(terms, QStringLiteral(" 14"));
        QCOMPARE(editor->saveStatus(), QStringLiteral("Saving\u2026"));
        QTRY_VERIFY_WITH_TIMEOUT(gate.holdsOne(), settleMs);
        gate.release();
        settle();
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QCOMPARE(storedDraft().paymentTerms, QStringLiteral("Net 14"));
        // The editor's own text is checked too: the outcome of the first save, which knew only
        // "Net", must not be put over what was typed since.
        QCOMPARE(editor->invoice().paymentTerms, QStringLiteral("Net 14"));
    }

    // How each save ends is read out wherever the focus is: it becomes the
    // description of the editor's window, whose change screen readers
    // present; "Saving…" with every key is not.
    void theSaveStatusReachesScreenReaders()
    {
        open();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        settle();
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(editor->window());
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Draft saved"));

        QLineEdit *quantity = editor->itemsSection()->cards().at(0)->quantityInput();
        // Zero is not a valid quantity, so this save ends in a refusal, the other kind of outcome
        // that has to be read out.
        retype(quantity, QStringLiteral("0"));
        QCOMPARE(editor->saveStatus(), QStringLiteral("Saving\u2026"));
        // The description still tells the last outcome, although the status has already moved on.
        QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Draft saved"));
        settle();
        QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Check invoice values"));
        QCOMPARE(QAccessible::queryAccessibleInterface(editor->statusLabel())->text(QAccessible::Name),
                 QStringLiteral("Check invoice values"));

        retype(quantity, QStringLiteral("2"));
        settle();
        QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Draft saved"));
    }

    // One bad value meets four ways of saving. The autosave only sets the status, while Save,
    // Close and Issue each raise the alert; the error is cleared in between, so that each of them
    // has to raise it itself.
    void aLineWithQuantityZero()
    {
        open();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        settle();
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        retype(editor->itemsSection()->cards().at(0)->quantityInput(), QStringLiteral("0"));
        settle();
        QCOMPARE(editor->saveStatus(), QStringLiteral("Check invoice values"));
        QVERIFY(!model->error()); // autosave: no alert

        const QString message = QStringLiteral("Invalid quantity, price, discount or tax rate.");
        // The error is read right after the click, without a wait: the values are checked before
        // anything is handed to the worker.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(model->error(), std::optional<QString>(message));
        QVERIFY(!model->toast());
        model->setError(std::nullopt);

        QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QCOMPARE(model->error(), std::optional<QString>(message));
        QCOMPARE(closing.count(), 0);
        model->setError(std::nullopt);

        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        QCOMPARE(model->error(), std::optional<QString>(message));
        // The values are checked before the question as well, so the user is not asked to confirm
        // an issue that cannot go ahead.
        QVERIFY(!editor->issueConfirmation());
        QCOMPARE(storedDraft().state, DocumentState::draft);
        QCOMPARE(storedDraft().lines.at(0).quantity, Decimal(1)); // the last good state stays stored
    }

    // A line's price changed from outside its card (the editor taking a
    // change of the stored draft) while the user types a price into it: the
    // typed price stays shown, and it is what the draft holds and stores.
    void aPriceTypedWhileTheLineChangesElsewhereIsKept()
    {
        open();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        settle();
        DecimalInput *price = editor->itemsSection()->cards().at(0)->priceInput();
        price->setFocus();
        QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(price, QStringLiteral("120"));
        // Changes the draft past the field while the typed text still stands in it. The field's
        // text has to win, so the draft goes from 250 back to 120; a field simply redrawn from the
        // draft would show 250 and lose the typing. The way back may take an event or two, hence
        // the wait.
        editor->draft().edit([](Invoice &draft) { draft.lines.at(0).unitPrice = Decimal(250); });
        QTRY_COMPARE(editor->draft().invoice().lines.at(0).unitPrice, Decimal(120));
        QCOMPARE(price->text(), QStringLiteral("120"));
        QVERIFY(price->hasFocus());
        settle();
        QVERIFY(nothingMoreToSave());
        QCOMPARE(price->text(), QStringLiteral("120"));
        QCOMPARE(storedDraft().lines.at(0).unitPrice, Decimal(120));
    }

    // Each row holds the wording for one kind of document, along with the section that the window
    // should show afterwards, so that the same steps cover both kinds.
    void issuing_data()
    {
        QTest::addColumn<bool>("proforma");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("section");
        QTest::newRow("invoice") << false << "Issue this invoice?" << "Issue invoice" << "Invoice issued" << "Invoices";
        QTest::newRow("pro forma") << true << "Issue this pro forma?" << "Issue pro forma" << "Pro forma issued"
                                   << "Pro formas";
    }

    void issuing()
    {
        QFETCH(bool, proforma);
        QFETCH(QString, question);
        QFETCH(QString, action);
        QFETCH(QString, toast);
        QFETCH(QString, section);
        open(proforma);
        QCOMPARE(editor->proformaNotice()->isVisible(), proforma);
        choose(editor->customerSection()->clientPicker(), acme.name);
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);

        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(editor->issueConfirmation(), settleMs);
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved")); // saved before asking
        QMessageBox *box = editor->issueConfirmation();
        QCOMPARE(box->text(), question);
        // Found by its object name, since the text on the button differs between the rows and is
        // itself being checked.
        auto *issue = box->findChild<QPushButton *>(QStringLiteral("IssueAction"));
        QCOMPARE(issue->text(), action);
        QTest::mouseClick(issue, Qt::LeftButton);

        // Either outcome ends the wait, so a refused issue fails at once with its own message and
        // not only when the time is up.
        QTRY_VERIFY_WITH_TIMEOUT(closing.count() == 1 || model->error(), settleMs);
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QCOMPARE(model->toast(), std::optional<QString>(toast));
        QCOMPARE(model->section(), test::sectionTitled(section));
        // The editor has asked to be closed but still exists here, so its identifier still leads
        // to the stored result.
        const Invoice issued = storedDraft();
        QCOMPARE(issued.state, DocumentState::issued);
        QVERIFY(!issued.number.isEmpty());
        QVERIFY(issued.pdfData && issued.pdfData->startsWith("%PDF"));
        // The model's list is looked at besides the store: only the list shows that the model read
        // the data again and knows the new number.
        const auto listed = std::find_if(model->data().invoices.begin(), model->data().invoices.end(),
                                         [&](const Invoice &i) { return i.id == issued.id; });
        QVERIFY(listed != model->data().invoices.end() && listed->number == issued.number);
        QVERIFY(!model->error());

        // Leaving after the issue writes nothing more.
        editor->hide();
        settle();
        // Compares the time of the last change, which a save made on hiding would move even if it
        // altered nothing else.
        QCOMPARE(storedDraft().updatedAt, issued.updatedAt);
    }

    void aRefusedIssueUsesNoNumber()
    {
        open(); // no client
        // Taken before the attempt. A refused issue must leave the counters as they are, or the
        // next invoice would skip a number.
        const auto sequences = store().load().sequences;
        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        // The question appears although no client is chosen: that rule is checked by the issue
        // itself, unlike an invalid quantity, which is refused before anything is asked.
        QTRY_VERIFY_WITH_TIMEOUT(editor->issueConfirmation(), settleMs);
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        QTest::mouseClick(editor->issueConfirmation()->findChild<QPushButton *>(QStringLiteral("IssueAction")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(model->error().has_value(), settleMs);
        settle();
        QCOMPARE(*model->error(), QStringLiteral("Select an active client."));
        QCOMPARE(closing.count(), 0);
        // After the refusal the button works again, so that the user can choose a client and try
        // once more without reopening the draft.
        QVERIFY(editor->issueButton()->isEnabled());
        QVERIFY(!editor->issuing());
        QCOMPARE(storedDraft().state, DocumentState::draft);
        QCOMPARE(store().load().sequences, sequences);
    }

    void cancellingTheConfirmationChangesNothing()
    {
        open();
        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(editor->issueConfirmation(), settleMs);
        // Read only once the question is on show, since pressing the issue button saves the draft
        // first.
        const Invoice before = storedDraft();
        editor->issueConfirmation()->reject();
        QTRY_VERIFY(!editor->issueConfirmation());
        settle();
        QCOMPARE(storedDraft(), before);
        QVERIFY(!model->error());
    }

    void choosingAClient()
    {
        open();
        // A reference to the live document, so each check below sees its state after the latest
        // choice.
        DraftDocument &draft = editor->draft();
        choose(editor->customerSection()->clientPicker(), nowak.name);
        QCOMPARE(draft.invoice().currency, Currency::PLN);
        QCOMPARE(draft.invoice().language, Language::pl);
        // The client's 14 days count from the issue date. Both are compared as local dates, so the
        // time of day in the timestamps plays no part.
        QCOMPARE(Calendar::localDate(draft.invoice().dueDate), Calendar::localDate(draft.invoice().issuedAt).addDays(14));
        QVERIFY(draft.invoice().bank);
        QCOMPARE(draft.invoice().bank->name, QStringLiteral("PLN default"));
        QCOMPARE(editor->languagePicker()->currentText(), QStringLiteral("Polski"));

        // "Select a client" changes nothing and the picker shows the client again.
        choose(editor->customerSection()->clientPicker(), QStringLiteral("Select a client"));
        QCOMPARE(draft.invoice().clientID, std::optional<QUuid>(nowak.id));
        QCOMPARE(editor->customerSection()->clientPicker()->currentText(), nowak.name);

        // Archived clients are not offered; an unknown identifier changes nothing.
        QCOMPARE(editor->customerSection()->clientPicker()->findText(archived.name), -1);
        // The whole invoice is compared, so that half a change, such as a new currency beside the
        // old client, would be found too.
        const Invoice before = draft.invoice();
        editor->selectClient(QUuid::createUuid());
        editor->selectClient(std::nullopt);
        QCOMPARE(draft.invoice(), before);

        // The same currency again leaves the chosen account alone.
        choose(editor->paymentSection()->bankPicker(), QStringLiteral("Złotówki \u00B7 PLN"));
        choose(editor->detailsSection()->currencyPicker(), QStringLiteral("PLN"));
        QCOMPARE(draft.invoice().bank->name, QStringLiteral("Złotówki"));
        choose(editor->detailsSection()->currencyPicker(), QStringLiteral("EUR"));
        QVERIFY(!draft.invoice().bank); // no account in euros
        choose(editor->paymentSection()->bankPicker(), QStringLiteral("Main \u00B7 GBP")); // any currency is listed
        QCOMPARE(draft.invoice().bank->name, QStringLiteral("Main"));
        choose(editor->paymentSection()->bankPicker(), QStringLiteral("No bank selected"));
        QVERIFY(!draft.invoice().bank);
    }

    // A client created from the editor becomes the customer as soon as it is saved.
    void aNewClientFromTheEditor()
    {
        open();
        QTest::mouseClick(editor->customerSection()->newClientButton(), Qt::LeftButton);
        // The form is searched for from the editor's window, since it need not be a child of the
        // editor itself.
        auto *form = editor->window()->findChild<ClientForm *>();
        QVERIFY(form);
        auto *name = form->findChild<QLineEdit *>(QStringLiteral("name"));
        QVERIFY(name);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Brand New Client"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The new client is stored through the model's queue, and the editor takes it over once
        // that change is done.
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(editor->invoice().customer.name, QStringLiteral("Brand New Client"));
        QVERIFY(editor->invoice().clientID);
        QVERIFY(editor->customerSection()->customerCard()->isVisible());
        QCOMPARE(editor->customerSection()->clientPicker()->currentText(), QStringLiteral("Brand New Client"));
        settle();
        QCOMPARE(storedDraft().clientID, editor->invoice().clientID);

        // A cancelled form changes nothing.
        const Invoice before = editor->invoice();
        QTest::mouseClick(editor->customerSection()->newClientButton(), Qt::LeftButton);
        // The first form may still be waiting to be deleted when the second opens. Once a single
        // one is left, it must be the new one, and Cancel is pressed on the right form.
        QTRY_VERIFY(editor->window()->findChildren<ClientForm *>().size() == 1);
        auto *second = editor->window()->findChildren<ClientForm *>().constLast();
        QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
        QCOMPARE(editor->invoice(), before);
    }

    // Every date field of the editor reads a typed date whole; a refused text
    // is marked, leaves the stored date alone and stops the issue.
    void typedDatesInEveryDateField_data() { test::addTypedDateRows(); }

    void typedDatesInEveryDateField()
    {
        // A row with a null date marks a text that has to be refused; the other rows give the date
        // that the text stands for.
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        // Set before the editor opens, because the language decides which texts count as dates.
        model->setLanguage(language);
        open();
        DetailsSection *details = editor->detailsSection();
        // The field for the end date shows only with the range switched on, and the loop types
        // into it as well.
        QTest::keyClick(details->rangeToggle(), Qt::Key_Space);
        settle();
        const Invoice before = storedDraft();
        // Pairs each field with the way to read its stored value, so that one loop can serve them
        // all. An end date that is not set reads as 0.
        const std::vector<std::pair<DateField *, std::function<Timestamp(const Invoice &)>>> fields{
            {details->issueDate(), [](const Invoice &invoice) { return invoice.issuedAt; }},
            {details->serviceDate(), [](const Invoice &invoice) { return invoice.serviceDate; }},
            {details->dueDate(), [](const Invoice &invoice) { return invoice.dueDate; }},
            {details->serviceEndDate(), [](const Invoice &invoice) { return invoice.serviceEndDate.value_or(0); }},
        };
        for (const auto &[field, storedDate] : fields) {
            test::typeDate(field, typed);
            settle();
            QCOMPARE(field->isRefused(), date.isNull());
            if (date.isNull()) {
                QCOMPARE(field->text(), typed); // kept as typed, never another date
                // Compared with the state from before the loop: a refused text is refused in each
                // field, so none of the stored dates may have moved by now.
                QCOMPARE(storedDate(storedDraft()), storedDate(before));
            } else {
                QCOMPARE(Calendar::localDate(storedDate(storedDraft())), date);
                QCOMPARE(field->date(), date);
            }
        }
        // The refused texts are still in their fields at this point, and the issue has to stop at
        // them before it asks anything.
        if (date.isNull()) {
            QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
            QCOMPARE(model->error(), std::optional<QString>(L::text(DateField::refusedMessage, language)));
            QVERIFY(!editor->issueConfirmation());
            QCOMPARE(storedDraft().state, DocumentState::draft);
        }
    }

    void theServiceDateRange()
    {
        open();
        DetailsSection *details = editor->detailsSection();
        QVERIFY(!details->serviceEndDate()->isVisible());
        details->serviceDate()->setDate(QDate(2026, 5, 3));
        QTest::keyClick(details->rangeToggle(), Qt::Key_Space);
        QVERIFY(details->serviceEndDate()->isVisible());
        // A range just switched on covers a single day: its end takes the service date, here 3
        // May.
        QCOMPARE(Calendar::localDate(*editor->invoice().serviceEndDate), QDate(2026, 5, 3));
        details->serviceEndDate()->setDate(QDate(2026, 5, 31));
        settle();
        QCOMPARE(Calendar::localDate(*storedDraft().serviceEndDate), QDate(2026, 5, 31));

        // Reopened, the switch is on and the stored end date is kept.
        const Invoice saved = storedDraft();
        editor.reset();
        openOn(saved);
        // Setting the switch from the stored draft must not count as the user switching it on, or
        // the end would fall back from 31 May to the service date.
        QVERIFY(editor->detailsSection()->rangeToggle()->isChecked());
        QCOMPARE(editor->detailsSection()->serviceEndDate()->date(), QDate(2026, 5, 31));
        QCOMPARE(editor->invoice().serviceEndDate, saved.serviceEndDate);

        QTest::keyClick(editor->detailsSection()->rangeToggle(), Qt::Key_Space);
        QVERIFY(!editor->invoice().serviceEndDate);
        QTest::keyClick(editor->detailsSection()->rangeToggle(), Qt::Key_Space);
        // Switching the range off drops its end for good: switched on again, it starts from the
        // service date of 3 May and does not return to 31 May.
        QCOMPARE(editor->invoice().serviceEndDate, std::optional<Timestamp>(editor->invoice().serviceDate));
    }

    void quickAddRowsAndTheServiceMenu()
    {
        open();
        ItemsSection *items = editor->itemsSection();
        // Without a search text there are no rows, even though the menu has services to offer.
        QVERIFY(items->quickAddRows().isEmpty());
        // The labels carry the price after the name. Tests give choose() only the beginning of a
        // label, such as "Logo", and so need not know the price.
        QCOMPARE(menuTexts(items->addServiceMenu()),
                 (QStringList{QStringLiteral("Logo design \u00B7 ") + Money::format(450, Currency::GBP, Language::en),
                              QStringLiteral("Web build \u00B7 ") + Money::format(1200, Currency::GBP, Language::en)}));
        items->searchField()->setFocus();
        // Typed in capitals on purpose: the search finds "Logo design" whatever the case, and it
        // narrows the rows and the menu alike.
        QTest::keyClicks(items->searchField(), QStringLiteral("LOGO"));
        QCOMPARE(items->quickAddRows().size(), 1);
        QCOMPARE(menuTexts(items->addServiceMenu()).size(), 1);

        // A menu entry keeps the search; a row clears it.
        choose(items->addServiceMenu(), QStringLiteral("Logo"));
        QCOMPARE(items->searchField()->text(), QStringLiteral("LOGO"));
        QTest::mouseClick(items->quickAddRows().at(0), Qt::LeftButton);
        QVERIFY(items->searchField()->text().isEmpty());
        // The rows may go a moment later than the search text, so this one is waited for.
        QTRY_VERIFY(items->quickAddRows().isEmpty());
        QCOMPARE(editor->invoice().lines.size(), std::size_t(2));
        QCOMPARE(editor->invoice().lines[1].unitPrice, Decimal(450)); // no client: the catalogue price
        // The same service was added twice, and each line needs an identifier of its own;
        // otherwise a change meant for one could hit the other.
        QVERIFY(editor->invoice().lines[0].id != editor->invoice().lines[1].id);
    }

    // A quick-add row with the keyboard on it wears the focus ring.
    void aFocusedQuickAddRowShowsTheFocusRing()
    {
        open();
        ItemsSection *items = editor->itemsSection();
        items->searchField()->setFocus();
        QTest::keyClicks(items->searchField(), QStringLiteral("LOGO"));
        QCOMPARE(items->quickAddRows().size(), 1);
        QPushButton *row = items->quickAddRows().at(0);
        // Focus given for the reason that Tab gives it, as the ring is meant for people who move
        // about by keyboard.
        row->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasFocus());
        // The picture is taken of the whole section, so the row's rectangle has to be in the
        // section's coordinates.
        const QRect area(row->mapTo(items, QPoint(0, 0)), row->size());
        QVERIFY(test::showsFocusRing(items->grab().toImage(), area));
    }

    void previouslyInvoicedItems()
    {
        open();
        QVERIFY(!editor->itemsSection()->recentButton()->isVisible());
        // Closed before the earlier invoice is written, so that no open editor is there to react
        // to it.
        editor.reset();

        Invoice earlier;
        earlier.clientID = acme.id;
        earlier.customer = acme;
        InvoiceLine line;
        line.title = QStringLiteral("Brand workshop");
        line.unitPrice = 300;
        line.discountPercent = 10;
        earlier.lines = {line};
        // Issuing works on a stored draft, hence the save before it. Both calls go straight to the
        // store, and the model learns of the result with the reload.
        store().saveDraft(earlier);
        store().issue(earlier.id, [](const Invoice &i) { return InvoicePDFCanvas(i).make(); });
        model->reload();

        open();
        ItemsSection *items = editor->itemsSection();
        QVERIFY(items->recentButton()->isVisible());
        QCOMPARE(menuTexts(items->recentMenu()), QStringList{QStringLiteral("Brand workshop")});
        choose(items->recentMenu(), QStringLiteral("Brand workshop"));
        // Chosen a second time to see that each copy gets its own identifier, different from the
        // other copy's and from that of the invoiced line.
        choose(items->recentMenu(), QStringLiteral("Brand workshop"));
        const auto &lines = editor->invoice().lines;
        QCOMPARE(lines.size(), std::size_t(2));
        QVERIFY(lines[0].id != line.id && lines[1].id != line.id && lines[0].id != lines[1].id);
        // The terms come over with the title, the discount of 10 percent as well as the price of
        // 300.
        QCOMPARE(lines[0].discountPercent, Decimal(10));
        QCOMPARE(lines[0].unitPrice, Decimal(300));

        choose(editor->customerSection()->clientPicker(), nowak.name); // another client and currency
        QVERIFY(!items->recentButton()->isVisible());
    }

    void removingTheMiddleLine()
    {
        open();
        ItemsSection *items = editor->itemsSection();
        for (const QString &title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
            QTest::mouseClick(items->customItemButton(), Qt::LeftButton);
            // The card is asked for again after each click, because the click has just added the
            // last one.
            items->cards().last()->titleField()->setFocus();
            QTest::keyClicks(items->cards().last()->titleField(), title);
        }
        QVERIFY(!items->emptyHint()->isVisible());
        // Taking out the middle line makes an index that is off by one show up in either
        // direction: "One" and "Three" have to be left, in that order.
        QTest::mouseClick(items->cards().at(1)->removeButton(), Qt::LeftButton);
        QCOMPARE(editor->invoice().lines.size(), std::size_t(2));
        QCOMPARE(editor->invoice().lines[0].title, QStringLiteral("One"));
        QCOMPARE(editor->invoice().lines[1].title, QStringLiteral("Three"));
        QCOMPARE(items->cards().size(), 2);
        QTest::mouseClick(items->cards().at(0)->removeButton(), Qt::LeftButton);
        // Index 0 once more, since the remaining line has moved up.
        QTest::mouseClick(items->cards().at(0)->removeButton(), Qt::LeftButton);
        QVERIFY(items->emptyHint()->isVisible());
        settle();
        QVERIFY(storedDraft().lines.empty());
    }

    void theTaxTreatmentKeepsTheRate()
    {
        open();
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Web build"));
        InvoiceLineEditor *card = editor->itemsSection()->cards().at(0);
        // The seeded service has the standard treatment with a rate of 20, so its card shows the
        // rate field from the start.
        QTRY_VERIFY(card->taxRateInput()->isVisible());
        QCOMPARE(card->taxRateInput()->text(), QStringLiteral("20"));
        choose(card->taxPicker(), QStringLiteral("Exempt"));
        QVERIFY(!card->taxRateInput()->isVisible());
        // The field is hidden but the draft keeps the 20, so that going back to the standard rate
        // restores it without typing.
        QCOMPARE(editor->invoice().lines[0].taxRate, Decimal(20));
        choose(card->taxPicker(), QStringLiteral("Standard rate"));
        QVERIFY(card->taxRateInput()->isVisible());
        QCOMPARE(card->taxRateInput()->text(), QStringLiteral("20"));
    }

    void aDraftFromAProFormaNamesItsSource()
    {
        // Done by hand and not with open(), which would store the changed draft first: here the
        // source number is only on the copy given to the editor.
        model->newInvoice(std::nullopt, false);
        QVERIFY(test::settle(*model));
        QVERIFY(model->editor());
        Invoice draft = *model->editor();
        draft.sourceProformaNumber = QStringLiteral("PF-2026-0007");
        openOn(draft);
        QVERIFY(editor->sourceLine()->isVisible());
        QCOMPARE(editor->sourceLine()->text(), QStringLiteral("Based on pro forma: PF-2026-0007"));
        // A draft made from a pro forma is an ordinary invoice itself, so it has no pro forma
        // notice and uses the invoice wording.
        QVERIFY(!editor->proformaNotice()->isVisible());
        QCOMPARE(editor->titleLabel()->text(), QStringLiteral("New Invoice"));
        QCOMPARE(editor->issueButton()->text(), QStringLiteral("Issue invoice"));
    }

    // The block shows the totals the last save stored on the draft, formatted
    // for the interface language in the document's currency.
    void theTotalsBlock()
    {
        open();
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
        settle();
        TotalsSection *totals = editor->totalsSection();
        QVERIFY(!totals->discountRow()->isVisible());
        retype(editor->itemsSection()->cards().at(0)->discountInput(), QStringLiteral("10"));
        QVERIFY(!totals->discountRow()->isVisible()); // not before the save
        settle();
        QVERIFY(totals->discountRow()->isVisible());
        // 10 percent of 450 is 45, which leaves the total of 405 that is checked next.
        QCOMPARE(totals->discountAmount()->text(), Money::format(45, Currency::GBP, Language::en));
        model->setLanguage(Language::pl);
        // The amount is formatted anew as soon as the language changes, with no save in between.
        QCOMPARE(totals->totalAmount()->text(), Money::format(405, Currency::GBP, Language::pl));
        model->setLanguage(Language::en);
    }

    // On a Polish screen the decimal fields keep their plain text (a point,
    // no grouping), while the totals take the interface language's form and
    // the subtotal the invoice's own Polish name.
    void polishScreensKeepPlainDecimalFields()
    {
        model->setLanguage(Language::pl);
        open(false, [](Invoice &draft) {
            InvoiceLine line;
            line.title = QStringLiteral("Work");
            // 1.5 times 12345.5 is 18518.25, the amount the subtotal has to show. The discount of
            // 10 percent must not be in it yet, as that row stands before the discount.
            line.quantity = *Decimal::parse("1.5");
            line.unitPrice = *Decimal::parse("12345.5");
            line.discountPercent = 10;
            draft.lines = {line};
        });
        settle();
        InvoiceLineEditor *card = editor->itemsSection()->cards().at(0);
        QCOMPARE(card->quantityInput()->text(), QStringLiteral("1.5"));
        QCOMPARE(card->priceInput()->text(), QStringLiteral("12345.5"));
        TotalsSection *totals = editor->totalsSection();
        QCOMPARE(totals->subtotalAmount()->text(), Money::format(*Decimal::parse("18518.25"), Currency::GBP, Language::pl));
        // The row's caption, beside its amount.
        QLabel *caption = totals->subtotalAmount()->parentWidget()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(caption->text(), QStringLiteral("Suma netto przed rabatem"));
        model->setLanguage(Language::en);
    }

    // The editor gone while its save waits behind another change: the save
    // is stored and the controller takes the state it reloaded.
    void anEditorGoneBeforeItsSaveIsThrough()
    {
        open();
        settle();
        QSemaphore release;
        // Keeps the model's queue occupied until the semaphore is released, so that the save is
        // surely still waiting when the editor goes. The wait is limited to 10 seconds, so the
        // worker cannot hang for ever.
        QVERIFY(model->runInOrder(std::nullopt, [&] { release.tryAcquire(1, 10000); }, [] {}));
        QLineEdit *terms = editor->paymentSection()->termsField();
        terms->setFocus();
        QTest::keyClicks(terms, QStringLiteral("Net 21"));
        // Read while the editor still exists. storedDraft() asks the editor for the identifier, so
        // the checks afterwards have to use stored(id).
        const QUuid id = editor->invoice().id;
        editor->save(false);
        // From here on the queued save has no editor to ask and has to manage with what it was
        // given when it started.
        editor.reset();
        release.release();
        QVERIFY(test::settle(*model));
        QVERIFY(!model->error());
        QCOMPARE(stored(id)->paymentTerms, QStringLiteral("Net 21"));
        const auto listed = std::find_if(model->data().invoices.begin(), model->data().invoices.end(),
                                         [&](const Invoice &i) { return i.id == id; });
        QVERIFY(listed != model->data().invoices.end());
        QCOMPARE(listed->paymentTerms, QStringLiteral("Net 21"));
    }

    // A date the field refused is never reported saved, whichever way it came
    // in and whichever way the draft is saved or closed: nothing is stored,
    // the status says so, and the explicit actions say why.
    void aRefusedDateIsNeverReportedSaved_data()
    {
        // Two ways to enter the date and five ways to save or close make ten rows, named for
        // example "keys, Ctrl+S".
        QTest::addColumn<bool>("accessibly");
        QTest::addColumn<QString>("action");
        for (const bool accessibly : {false, true}) {
            for (const char *action : {"Save draft", "Ctrl+S", "autosave", "Close", "Escape"})
                QTest::addRow("%s, %s", accessibly ? "accessibility" : "keys", action) << accessibly
                                                                                      << QString::fromLatin1(action);
        }
    }

    void aRefusedDateIsNeverReportedSaved()
    {
        QFETCH(bool, accessibly);
        QFETCH(QString, action);
        open();
        // Ctrl+S and Escape depend on the editor's window being the active one, so this is made
        // sure of before any keys are sent.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        settle();
        const Invoice before = storedDraft();
        // Counting commits finds more than comparing drafts: it would show a write even if that
        // write stored the very same content.
        const int commits = gate.commits();
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        DateField *due = editor->detailsSection()->dueDate();
        QLineEdit *project = editor->detailsSection()->projectField();
        // The form of the text is right, but February has no 31st. The field has to refuse it and
        // must not turn it into 3 March.
        if (accessibly)
            test::setTextAccessibly(due, QStringLiteral("31/02/2027"));
        else
            test::typeDate(due, QStringLiteral("31/02/2027"));
        QVERIFY(due->isRefused());
        // A good change in another field has to wait as well: the draft is stored as a whole or
        // not at all, so "Spring" must not reach the store while the date is refused.
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Spring"));
        settle(); // its autosave
        QCOMPARE(editor->saveStatus(), QStringLiteral("Check invoice values"));
        QVERIFY(!model->error()); // an autosave tells only the status line

        const QString refused = QStringLiteral("Not a date. Type it as DD/MM/YYYY.");
        // The user did not ask for an autosave, so that one may only set the status. The other
        // four actions were asked for and have to say in an alert why they did nothing.
        const bool explicitly = action != QLatin1String("autosave");
        if (action == QLatin1String("Save draft"))
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        else if (action == QLatin1String("Ctrl+S"))
            QTest::keyClick(project, Qt::Key_S, Qt::ControlModifier);
        else if (action == QLatin1String("Close"))
            QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        else if (action == QLatin1String("Escape"))
            QTest::keyClick(project, Qt::Key_Escape);
        else
            QTest::keyClicks(project, QStringLiteral(" sale"));
        settle();
        QCOMPARE(model->error(), explicitly ? std::optional<QString>(refused) : std::nullopt);
        QVERIFY(!model->toast());
        QCOMPARE(editor->saveStatus(), QStringLiteral("Check invoice values"));
        QCOMPARE(closing.count(), 0);
        QCOMPARE(gate.commits(), commits);
        QCOMPARE(storedDraft(), before);

        // Once the field holds a date, the draft is saved and closes.
        model->setError(std::nullopt);
        test::typeDate(due, QStringLiteral("28/02/2027"));
        settle();
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QCOMPARE(Calendar::localDate(storedDraft().dueDate), QDate(2027, 2, 28));
        // Only the beginning is compared, because the autosave row has typed " sale" after it.
        QVERIFY(storedDraft().project.startsWith(QStringLiteral("Spring")));
        QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, settleMs);
        QVERIFY(!model->error());
    }

    // From the confirmation until the outcome, the issue button is busy: a
    // second press can neither ask again nor issue twice.
    void issuingIsBusyFromTheConfirmation()
    {
        open();
        choose(editor->customerSection()->clientPicker(), acme.name);
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
        settle();
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(editor->issueConfirmation(), settleMs);

        // Held only now that the question is on show, so that what waits at the gate is the commit
        // of the issue and not that of the save before the question.
        gate.hold();
        QTest::mouseClick(editor->issueConfirmation()->findChild<QPushButton *>(QStringLiteral("IssueAction")),
                          Qt::LeftButton);
        QTRY_VERIFY(!editor->issueConfirmation());
        QVERIFY(editor->issuing());
        // Save and Close are disabled too, as either of them would act on a draft that is just
        // becoming an invoice.
        for (QPushButton *button : {editor->issueButton(), editor->saveButton(), editor->closeButton()})
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        // Neither a second press nor Escape may have any effect now. With the gate held the issue
        // cannot be over before they arrive, so they surely meet it under way.
        QTest::mouseClick(editor->issueButton(), Qt::LeftButton);
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(gate.holdsOne(), settleMs);
        gate.release();

        // Exactly one request to close, and no new question afterwards, show that the second press
        // was dropped and not just put off.
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, settleMs);
        settle();
        QVERIFY(test::settle(*model));
        QVERIFY2(!model->error(), qPrintable(model->error().value_or(QString())));
        QVERIFY(!editor->issueConfirmation());
        QCOMPARE(model->toast(), std::optional<QString>(QStringLiteral("Invoice issued")));
        QCOMPARE(storedDraft().state, DocumentState::issued);
        QVERIFY(!storedDraft().number.isEmpty());
    }

    // A draft the store holds as it is is not written again: neither by
    // "Save draft", nor by "Close" and the hiding after it.
    void anUnchangedDraftStoresNothing()
    {
        open();
        QLineEdit *project = editor->detailsSection()->projectField();
        project->setFocus();
        // A real change comes first, so that this editor has saved the draft once; the commits are
        // counted from there.
        QTest::keyClicks(project, QStringLiteral("Once"));
        settle();
        const int commits = gate.commits();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // The user gets the usual answer although nothing was written, since the draft is indeed
        // stored as shown.
        QTRY_COMPARE_WITH_TIMEOUT(model->toast(), std::optional<QString>(QStringLiteral("Draft saved")), settleMs);
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, settleMs);
        // Hiding is another occasion on which the editor may save. No window holds the editor in
        // this test, so it is hidden by hand, as closing would do.
        editor->hide();
        settle();
        QVERIFY(test::settle(*model));
        QCOMPARE(gate.commits(), commits);
        QCOMPARE(storedDraft().project, QStringLiteral("Once"));
    }

    // A save whose commit went through but whose reload failed: the draft is
    // stored, "Close" closes, and the alert tells what failed, the reload.
    void aReloadFailingAfterTheSaveIsReportedAsSuch()
    {
        open();
        settle();
        const QUuid id = editor->invoice().id;
        QLineEdit *project = editor->detailsSection()->projectField();
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Kept"));
        std::optional<QString> committed;
        // Runs after the commit and before the reload of the same change. It uses a database
        // connection of its own; the identifier is copied in, and what was found goes out through
        // the reference.
        gate.afterNextCommit([&committed, id](const QString &database) {
            // What the commit stored, then a document the reload cannot read.
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(database).constData(), &db);
            if (const std::optional<QByteArray> payload = Store::readPayload(db)) {
                for (const Invoice &invoice : AppData::fromJson(*payload).invoices)
                    if (invoice.id == id)
                        committed = invoice.project;
            }
            sqlite3_exec(db, "UPDATE app_state SET payload = x'7B'", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        // Pressed while the autosave pause still runs, so that the save made by closing is the
        // next commit, the one that the callback is set for.
        QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, settleMs);
        QCOMPARE(committed, std::optional<QString>(QStringLiteral("Kept")));
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QVERIFY(model->error());
        QVERIFY2(model->error()->startsWith(QStringLiteral("The data could not be read")), qPrintable(*model->error()));
    }

    // Quitting with the editor open: what was typed a moment before is stored
    // before the program ends, although the autosave pause had not run out.
    void quittingStoresWhatWasJustTyped()
    {
        // Noted at the start, because the store is opened again from this path after the model has
        // gone.
        const QString dataFolder = folder->filePath(QStringLiteral("data"));
        // Kept on the heap so that it can be destroyed in the middle of the test. It has to go
        // before the model that it refers to, and that order is the end of the program in small.
        auto window = std::make_unique<MainWindow>(*model);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        model->newInvoice(std::nullopt, false);
        QTRY_VERIFY(window->editorSheet() && window->editorSheet()->isVisible());
        auto *sheetEditor = qobject_cast<InvoiceEditor *>(window->editorSheet()->content());
        const QUuid id = sheetEditor->invoice().id;
        QLineEdit *project = sheetEditor->detailsSection()->projectField();
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Last words"));
        // The pause is still running, so the text has not been stored by the autosave and can
        // reach the store only on the way out.
        QVERIFY(sheetEditor->autosaveTimer()->isActive());
        window.reset();
        model.reset();
        // A second store opened on the same folder shows what was really written, with nothing
        // left in memory from the first.
        Store reopened(dataFolder);
        const AppData data = reopened.load();
        const auto draft = std::find_if(data.invoices.begin(), data.invoices.end(),
                                        [&](const Invoice &i) { return i.id == id; });
        QVERIFY(draft != data.invoices.end());
        QCOMPARE(draft->project, QStringLiteral("Last words"));
    }

    // In the window's sheet, Escape saves and closes; the window's list then
    // holds what was typed.
    void escapeInTheSheetSavesAndCloses()
    {
        MainWindow window(*model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        model->newInvoice(std::nullopt, false);
        QTRY_VERIFY(window.editorSheet() && window.editorSheet()->isVisible());
        auto *sheetEditor = qobject_cast<InvoiceEditor *>(window.editorSheet()->content());
        QVERIFY(sheetEditor);
        // Kept for the checks after the sheet has closed, when the editor can no longer be asked.
        const QUuid id = sheetEditor->invoice().id;
        window.editorSheet()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.editorSheet()));
        QLineEdit *project = sheetEditor->detailsSection()->projectField();
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Escaped"));
        QTest::keyClick(project, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window.editorSheet(), settleMs);
        QVERIFY(!model->editor());
        QTRY_COMPARE_WITH_TIMEOUT(stored(id)->project, QStringLiteral("Escaped"), settleMs);
        // Lets events that were already posted run, so that the model's list is looked at after
        // its reload.
        QTest::qWait(0);
        const auto listed = std::find_if(model->data().invoices.begin(), model->data().invoices.end(),
                                         [&](const Invoice &i) { return i.id == id; });
        QVERIFY(listed != model->data().invoices.end());
        QCOMPARE(listed->project, QStringLiteral("Escaped"));
    }

    void theKSeFBlock()
    {
        // In small letters on purpose: the block has to appear for "pl" just as for "PL".
        business.country = QStringLiteral("pl");
        store().saveBusiness(business);
        model->reload();
        open();
        PaymentSection *payment = editor->paymentSection();
        QVERIFY(payment->ksefBlock()->isVisible());
        payment->reasonField()->setFocus();
        QTest::keyClicks(payment->reasonField(), QStringLiteral("B2C sale"));
        QTest::keyClick(payment->requiredToggle(), Qt::Key_Space);
        // A reason for not using KSeF makes no sense once it is required, so the field is hidden.
        // The text stays in the draft all the same, and switching back brings it up again.
        QVERIFY(!payment->reasonField()->isVisible());
        QVERIFY(editor->invoice().ksef.required);
        QCOMPARE(editor->invoice().ksef.nonApplicableReason, QStringLiteral("B2C sale"));
        settle();
        QCOMPARE(storedDraft().ksef.nonApplicableReason, QStringLiteral("B2C sale"));
        QTest::keyClick(payment->requiredToggle(), Qt::Key_Space);
        QVERIFY(payment->reasonField()->isVisible());
        QCOMPARE(payment->reasonField()->text(), QStringLiteral("B2C sale"));
    }

    // What a screen reader or dictation sets through the accessibility
    // interface is the draft's: it stays through later changes and is saved.
    void accessibilityEditsAreSaved()
    {
        // With Poland as the country the KSeF fields are part of the form and can be set like the
        // others.
        business.country = QStringLiteral("pl");
        store().saveBusiness(business);
        model->reload();
        open();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        QCOMPARE(editor->itemsSection()->cards().size(), 1);
        InvoiceLineEditor *line = editor->itemsSection()->cards().at(0);
        PaymentSection *payment = editor->paymentSection();
        DetailsSection *details = editor->detailsSection();

        // One field, the text to set in it, and the way to read that text from a stored invoice.
        // The loops below go through these, so another field is covered by one more entry. The
        // pointers are used until the end, so the line's card must not be removed in between.
        struct Case
        {
            QWidget *field;
            QString text;
            std::function<QString(const Invoice &)> stored;
        };
        const std::vector<Case> cases = {
            {details->projectField(), QStringLiteral("Łódź rebrand"), [](const Invoice &i) { return i.project; }},
            {details->purchaseOrderField(), QStringLiteral("PO-7"), [](const Invoice &i) { return i.purchaseOrder; }},
            {payment->termsField(), QStringLiteral("7 days"), [](const Invoice &i) { return i.paymentTerms; }},
            {payment->notesField(), QStringLiteral("Thanks"), [](const Invoice &i) { return i.notes; }},
            {payment->reasonField(), QStringLiteral("B2C sale"),
             [](const Invoice &i) { return i.ksef.nonApplicableReason; }},
            {payment->referenceField(), QStringLiteral("KSEF-1"), [](const Invoice &i) { return i.ksef.reference; }},
            {payment->verificationField(), QStringLiteral("https://ksef.example/1"),
             [](const Invoice &i) { return i.ksef.verificationURL; }},
            {line->titleField(), QStringLiteral("Hosting"), [](const Invoice &i) { return i.lines.at(0).title; }},
            {line->unitField(), QStringLiteral("month"), [](const Invoice &i) { return i.lines.at(0).unit; }},
            {line->detailsField(), QStringLiteral("May"), [](const Invoice &i) { return i.lines.at(0).details; }},
        };
        for (const Case &one : cases)
            test::setTextAccessibly(one.field, one.text);
        // The switches have to reach the draft by this way too. They come after the texts because
        // the one for "required" hides the reason field.
        test::toggleAccessibly(payment->reviewedToggle());
        test::toggleAccessibly(payment->requiredToggle());
        test::toggleAccessibly(details->rangeToggle());
        QVERIFY(details->serviceEndDate()->isVisible());
        retype(line->quantityInput(), QStringLiteral("2")); // a later change redraws every field
        settle();

        const Invoice saved = storedDraft();
        for (const Case &one : cases) {
            QCOMPARE(one.stored(saved), one.text);
            // A screen reader has to read back the same text from the field itself, also from the
            // reason field, which is hidden by now.
            QCOMPARE(QAccessible::queryAccessibleInterface(one.field)->text(QAccessible::Value), one.text);
        }
        QVERIFY(saved.ksef.applicabilityReviewed);
        QVERIFY(saved.ksef.required);
        QCOMPARE(saved.serviceEndDate, std::optional<Timestamp>(saved.serviceDate));
    }

    // A line's title and unit hold one line: a pasted line break, or one set
    // through the accessibility interface, shows and is saved as a space.
    void lineBreaksInOneLineFieldsAreSavedAsShown()
    {
        open();
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        InvoiceLineEditor *line = editor->itemsSection()->cards().at(0);
        line->titleField()->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("Logo\ndesign"));
        QTest::keyClick(line->titleField(), Qt::Key_V, Qt::ControlModifier);
        QAccessible::queryAccessibleInterface(line->unitField())
            ->setText(QAccessible::Value, QStringLiteral("hour\r\nblock"));
        QCOMPARE(line->titleField()->text(), QStringLiteral("Logo design"));
        // Each character of the break becomes one space: "\n" in the title gives one, "\r\n" in
        // the unit gives two.
        QCOMPARE(line->unitField()->text(), QStringLiteral("hour  block"));
        settle();
        const Invoice saved = storedDraft();
        QCOMPARE(saved.lines.at(0).title, QStringLiteral("Logo design"));
        QCOMPARE(saved.lines.at(0).unit, QStringLiteral("hour  block"));
    }

    void keysSaveAndClose()
    {
        open();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QLineEdit *project = editor->detailsSection()->projectField();
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Keys"));
        QTest::keyClick(project, Qt::Key_S, Qt::ControlModifier);
        // The toast tells that the save asked for with the keys is through, so the store is read
        // only after it.
        QTRY_COMPARE_WITH_TIMEOUT(model->toast(), std::optional<QString>(QStringLiteral("Draft saved")), settleMs);
        QCOMPARE(storedDraft().project, QStringLiteral("Keys"));

        QSignalSpy closing(editor.get(), &InvoiceEditor::closeRequested);
        QTest::keyClick(project, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, settleMs);
    }

    void switchingTheDocumentLanguageRendersAgain()
    {
        open();
        settle();
        // Taken once everything has settled, so that the difference found below comes from the
        // language and not from a rendering that was late.
        const QByteArray english = *editor->preview();
        choose(editor->languagePicker(), QStringLiteral("Polski"));
        QCOMPARE(editor->saveStatus(), QStringLiteral("Saving\u2026"));
        settle();
        QCOMPARE(storedDraft().language, Language::pl);
        QVERIFY(*editor->preview() != english);
    }

    // The interface language relabels everything and keeps what was typed.
    void theInterfaceLanguageRelabelsInPlace()
    {
        open();
        QLineEdit *project = editor->detailsSection()->projectField();
        project->setFocus();
        QTest::keyClicks(project, QStringLiteral("Unsaved"));
        // Switched before the typed text is stored. Filling the fields again from the stored
        // draft, instead of only changing the labels, would lose it.
        model->setLanguage(Language::pl);
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Zapisz wersję roboczą"));
        QCOMPARE(editor->statusLabel()->text(), QStringLiteral("Zapisywanie\u2026"));
        QCOMPARE(project->text(), QStringLiteral("Unsaved"));
        QCOMPARE(editor->invoice().project, QStringLiteral("Unsaved"));
        model->setLanguage(Language::en);
    }

    // Pictures to look at: an invoice, a pro forma, the KSeF block and many
    // lines, in both languages.
    // A refused date stays in its field, marked, after the alert of the
    // action that met it, also when the keyboard was elsewhere (the action
    // moves it into the field) or the text came through the accessibility
    // interface: the same action meets it again, nothing is stored, and the
    // status never says the draft is saved.
    void aRefusedDateStaysAfterItsAlert_data()
    {
        // Two languages, two ways to enter the date and five actions make twenty rows.
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("accessibly");
        QTest::addColumn<QString>("action");
        for (const Language language : {Language::en, Language::pl})
            for (const bool accessibly : {false, true})
                for (const char *action : {"Close", "Save draft", "Ctrl+S", "Issue", "Escape"})
                    QTest::addRow("%s, %s, %s", language == Language::pl ? "Polish" : "English",
                                  accessibly ? "accessibility" : "keys", action)
                        << language << accessibly << QString::fromLatin1(action);
    }

    void aRefusedDateStaysAfterItsAlert()
    {
        QFETCH(Language, language);
        QFETCH(bool, accessibly);
        QFETCH(QString, action);
        model->setLanguage(language);
        MainWindow window(*model);
        InvoiceEditor *sheetEditor = nullptr;
        openSheet(window, sheetEditor);
        // A failed check inside a helper returns from the helper only, and the test would go on
        // with a null editor; so the test has to stop here by itself.
        if (QTest::currentTestFailed())
            return;
        const QUuid id = sheetEditor->invoice().id;
        const Invoice before = *stored(id);
        DateField *due = sheetEditor->detailsSection()->dueDate();
        QLineEdit *project = sheetEditor->detailsSection()->projectField();
        // The other language's separators: a text the field refuses.
        const QString typed = language == Language::pl ? QStringLiteral("20/03/2026") : QStringLiteral("20.03.2026");
        // Both ways end with the keyboard in the project field. A typed date has to be left for
        // it, while a text set through the interface arrives with the focus already there.
        if (accessibly) {
            QTest::mouseClick(project, Qt::LeftButton);
            test::setTextAccessibly(due, typed);
        } else {
            test::typeDate(due, typed);
            QTest::mouseClick(project, Qt::LeftButton);
        }
        QVERIFY(project->hasFocus());
        QVERIFY(due->isRefused());
        // Held, not saved: the status says so before any action.
        QCOMPARE(sheetEditor->saveStatus(), QStringLiteral("Check invoice values"));

        // Done twice, since the first alert might clear or correct the field: the second round has
        // to find the same text and be refused in the same way.
        for (int round = 1; round <= 2; ++round) {
            if (action == QLatin1String("Close"))
                QTest::mouseClick(sheetEditor->closeButton(), Qt::LeftButton);
            else if (action == QLatin1String("Save draft"))
                QTest::mouseClick(sheetEditor->saveButton(), Qt::LeftButton);
            else if (action == QLatin1String("Ctrl+S"))
                QTest::keyClick(project, Qt::Key_S, Qt::ControlModifier);
            else if (action == QLatin1String("Issue"))
                QTest::mouseClick(sheetEditor->issueButton(), Qt::LeftButton);
            else
                QTest::keyClick(project, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(window.alert(), settleMs);
            QCOMPARE(model->error(), std::optional<QString>(L::text(DateField::refusedMessage, language)));
            acknowledgeAlert(window);
            if (QTest::currentTestFailed())
                return;
            // The message names the round, because a text may survive the first alert and be lost
            // only with the second.
            QVERIFY2(due->text() == typed, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(due->text())));
            QVERIFY(due->isRefused());
            QVERIFY(window.editorSheet() && window.editorSheet()->isVisible());
            QVERIFY(!sheetEditor->issueConfirmation());
            QVERIFY(test::settle(*model));
            QCOMPARE(sheetEditor->saveStatus(), QStringLiteral("Check invoice values"));
            QCOMPARE(sheetEditor->statusLabel()->text(), L::text(QStringLiteral("Check invoice values"), language));
            QCOMPARE(stored(id)->dueDate, before.dueDate);
            // No toast at all is fine here as well; what must not appear is the one that says the
            // draft was saved.
            QVERIFY(model->toast() != std::optional<QString>(L::text(QStringLiteral("Draft saved"), language)));
            // The next round starts with the keyboard elsewhere again.
            QTest::mouseClick(project, Qt::LeftButton);
        }
    }

    // Quitting, or closing the window, while the editor holds a date it
    // cannot save (refused, half-typed, pasted, or set through the
    // accessibility interface) keeps the program open and says why; nothing
    // of the draft is stored, not even what was typed after the date.
    void quittingKeepsADateItCannotSave_data()
    {
        // Two ways to leave and four ways to enter the date make eight rows.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input");
        for (const char *way : {"Ctrl+Q", "closing the window"})
            for (const char *input : {"typed", "half-typed", "pasted", "accessibility"})
                QTest::addRow("%s, %s", way, input) << QString::fromLatin1(way) << QString::fromLatin1(input);
    }

    void quittingKeepsADateItCannotSave()
    {
        QFETCH(QString, way);
        QFETCH(QString, input);
        model->setLanguage(Language::en);
        MainWindow window(*model);
        InvoiceEditor *sheetEditor = nullptr;
        openSheet(window, sheetEditor);
        if (QTest::currentTestFailed())
            return;
        const QUuid id = sheetEditor->invoice().id;
        DateField *due = sheetEditor->detailsSection()->dueDate();
        QLineEdit *project = sheetEditor->detailsSection()->projectField();
        QTest::mouseClick(project, Qt::LeftButton);
        QTest::keyClicks(project, QStringLiteral("Spring"));
        // The project is stored before the date goes wrong, so that the copy taken next holds
        // "Spring" and a later " sale" in the store would stand out.
        QTRY_VERIFY_WITH_TIMEOUT(stored(id)->project == QStringLiteral("Spring") && !sheetEditor->busy(), settleMs);
        const Invoice before = *stored(id);

        const QString refused = QStringLiteral("20.03.2026");
        if (input == QLatin1String("typed")) {
            test::typeDate(due, refused);
        } else if (input == QLatin1String("half-typed")) {
            // Stops two digits short of the full year and leaves the keyboard in the field, so
            // that the quit arrives in the middle of the entry.
            due->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(due, QStringLiteral("20/03/20"));
        } else if (input == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(refused);
            due->setFocus(Qt::TabFocusReason);
            QTest::keyClick(due, Qt::Key_V, Qt::ControlModifier);
        } else {
            test::setTextAccessibly(due, refused);
        }
        // What the field shows now has to be there unchanged after the quit was refused, however
        // it came in.
        const QString shown = due->text();
        // Asks whether the text stands for the field's date, and not for isRefused(), since a
        // half-typed text need not be marked as refused yet.
        QVERIFY(!due->showsItsDate());
        // With the keyboard left in the date field, nothing more is typed;
        // otherwise the project goes on, held back by the autosave.
        if (!due->hasFocus()) {
            QTest::mouseClick(project, Qt::LeftButton);
            QTest::keyClicks(project, QStringLiteral(" sale"));
            QTRY_VERIFY_WITH_TIMEOUT(!sheetEditor->autosaveTimer()->isActive() && !sheetEditor->busy(), settleMs);
        }

        quitBy(window, way);
        QTRY_VERIFY_WITH_TIMEOUT(window.alert(), settleMs);
        QCOMPARE(model->error(), std::optional<QString>(DateField::refusedMessage));
        QVERIFY(window.isVisible());
        QVERIFY(window.editorSheet() && window.editorSheet()->isVisible());
        QCOMPARE(due->text(), shown);
        QVERIFY(test::settle(*model));
        // Lets anything the attempt has posted run before the store is read, so that a late save
        // would be found.
        QCoreApplication::processEvents();
        QCOMPARE(*stored(id), before);
        acknowledgeAlert(window);
        QCOMPARE(due->text(), shown);
    }

    // Quitting, or closing the window, while the editor holds a draft a
    // restore removed stores it again, as "Close" does, with everything typed
    // into it, and then the program ends.
    void quittingStoresARemovedDraftAgain_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+Q") << QStringLiteral("Ctrl+Q");
        QTest::newRow("closing the window") << QStringLiteral("closing the window");
    }

    void quittingStoresARemovedDraftAgain()
    {
        QFETCH(QString, way);
        model->setLanguage(Language::en);
        const QString backup = folder->filePath(QStringLiteral("without-the-draft.tavixbackup"));
        // Made before the draft exists, so that restoring this backup takes the draft away.
        Backup::create(store(), backup);
        MainWindow window(*model);
        InvoiceEditor *sheetEditor = nullptr;
        openSheet(window, sheetEditor);
        if (QTest::currentTestFailed())
            return;
        const QUuid id = sheetEditor->invoice().id;
        QLineEdit *order = sheetEditor->detailsSection()->purchaseOrderField();
        QTest::mouseClick(order, Qt::LeftButton);
        QTest::keyClicks(order, QStringLiteral("PO-7781"));
        // The draft has to be in the store with its first text, so that the restore has something
        // to remove.
        QTRY_VERIFY_WITH_TIMEOUT(stored(id) && stored(id)->purchaseOrder == QStringLiteral("PO-7781"), settleMs);

        model->restoreBackup(backup, std::nullopt, nullptr, {});
        QTRY_VERIFY_WITH_TIMEOUT(sheetEditor->draftRemoved(), settleMs);
        QVERIFY(test::settle(*model));
        QVERIFY(!stored(id));
        // Typed after the removal. The autosave may not bring the draft back because of it, but
        // quitting has to store this text too.
        QTest::keyClicks(order, QStringLiteral(" rush"));
        QCOMPARE(sheetEditor->saveStatus(), QStringLiteral("Not saved"));

        quitBy(window, way);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), settleMs);
        QVERIFY(test::settle(*model));
        QVERIFY(!window.alert());
        // The window has gone, but the model and its store belong to the fixture and can still be
        // read.
        const std::optional<Invoice> kept = stored(id);
        QVERIFY(kept);
        QCOMPARE(kept->purchaseOrder, QStringLiteral("PO-7781 rush"));
    }

    // A restore that changes the open draft, opened from the list while the
    // restore waits and typed into: once it has landed, what the user did
    // not edit shows the restored draft, the user's own edits stay, the
    // editor says the draft was changed, and its save stores the user's
    // edits onto the restored draft, never the copy from before the restore.
    void aRestoreThatChangesTheOpenDraftIsFollowed_data()
    {
        // The edited part decides what is expected. In the purchase order row the user's text
        // meets the restored one in the same field and wins; in the other rows that field takes
        // the restored value.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Language>("language");
        QTest::newRow("another field") << QStringLiteral("project") << Language::en;
        QTest::newRow("another field, Polish") << QStringLiteral("project") << Language::pl;
        QTest::newRow("the same field") << QStringLiteral("purchase order") << Language::en;
        QTest::newRow("a new item") << QStringLiteral("item") << Language::en;
    }

    void aRestoreThatChangesTheOpenDraftIsFollowed()
    {
        QFETCH(QString, typed);
        QFETCH(Language, language);
        model->setLanguage(language);
        model->newInvoice(std::nullopt, false);
        QVERIFY(test::settle(*model));
        Invoice draft = *model->editor();
        // Makes two versions of one draft: the backup gets "PO-in-backup" and a quantity of 1, the
        // store then "PO-now" and 3. Each part of the final draft can so be traced to the version
        // it came from.
        draft.purchaseOrder = QStringLiteral("PO-in-backup");
        draft.lines = {InvoiceLine::fromService(web, std::nullopt)};
        store().saveDraft(draft);
        const QString backup = folder->filePath(QStringLiteral("draft-in-backup.tavixbackup"));
        Backup::create(store(), backup);
        draft.purchaseOrder = QStringLiteral("PO-now");
        draft.lines.front().quantity = 3;
        store().saveDraft(draft);
        model->reload();
        const Invoice listed = *stored(draft.id);

        {
            // Holds back the model's changes for this block. When the block ends the restore goes
            // first and the editor's save after it, the order in which they were queued.
            test::HeldChanges<AppModel> held(*model);
            model->restoreBackup(backup, std::nullopt, nullptr, {});
            // Built by hand, because openOn() waits for the first preview, which cannot arrive
            // while the queue is held. The editor starts from the version before the restore.
            editor = std::make_unique<InvoiceEditor>(*model, listed);
            editor->resize(1220, 800);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
            if (typed == QLatin1String("project")) {
                QTest::mouseClick(editor->detailsSection()->projectField(), Qt::LeftButton);
                QTest::keyClicks(editor->detailsSection()->projectField(), QStringLiteral("Spring"));
            } else if (typed == QLatin1String("purchase order")) {
                QLineEdit *order = editor->detailsSection()->purchaseOrderField();
                QTest::mouseClick(order, Qt::LeftButton);
                QTest::keyClick(order, Qt::Key_End);
                QTest::keyClicks(order, QStringLiteral(" rev"));
            } else {
                QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
                QTRY_COMPARE(editor->itemsSection()->cards().size(), 2);
                QLineEdit *title = editor->itemsSection()->cards().back()->titleField();
                QTRY_VERIFY(title->isVisible());
                QTest::mouseClick(title, Qt::LeftButton);
                QTest::keyClicks(title, QStringLiteral("Extra"));
            }
            // Its save waits behind the restore.
            QTRY_VERIFY_WITH_TIMEOUT(!editor->autosaveTimer()->isActive() && editor->busy(), settleMs);
            // The restore has not happened yet, so there is no change to tell of.
            QVERIFY(!editor->changedNotice()->isVisible());
        }
        // First the queue with the restore and the waiting save, then what the editor still starts
        // by itself, and last the check that nothing else follows.
        QVERIFY(test::settle(*model));
        settle();
        QVERIFY(nothingMoreToSave());

        const Invoice saved = *stored(draft.id);
        QLineEdit *order = editor->detailsSection()->purchaseOrderField();
        // The user added " rev" to the "PO-now" shown at the time, so the edited field keeps that
        // whole text. A field left alone follows the backup.
        const QString expectedOrder =
            typed == QLatin1String("purchase order") ? QStringLiteral("PO-now rev") : QStringLiteral("PO-in-backup");
        QCOMPARE(order->text(), expectedOrder);
        QCOMPARE(saved.purchaseOrder, expectedOrder);
        QCOMPARE(saved.project, typed == QLatin1String("project") ? QStringLiteral("Spring") : QString());
        QCOMPARE(editor->detailsSection()->projectField()->text(), saved.project);
        // The restored line, untouched by the user, and the user's own.
        const std::size_t lineCount = typed == QLatin1String("item") ? 2 : 1;
        QCOMPARE(saved.lines.size(), lineCount);
        // The 1 comes from the backup. A 3 would mean that the copy from before the restore had
        // been written over it.
        QCOMPARE(saved.lines.front().quantity, Decimal(1));
        if (lineCount == 2)
            QCOMPARE(saved.lines.back().title, QStringLiteral("Extra"));
        QCOMPARE(editor->itemsSection()->cards().size(), qsizetype(lineCount));
        QCOMPARE(editor->invoice().lines.front().quantity, Decimal(1));

        QVERIFY(editor->changedNotice()->isVisible());
        QCOMPARE(editor->changedNotice()->text(),
                 L::text(QStringLiteral("This draft was changed while the editor was open, for example by a "
                                        "restored backup. It shows the stored draft with your own edits kept."),
                         language));
        QVERIFY(!editor->removedNotice()->isVisible());
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QVERIFY(!model->error());

        // Saving on purpose takes the draft as shown.
        QTest::keyClick(editor.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->changedNotice()->isVisible(), settleMs);
        QVERIFY(nothingMoreToSave());
        QCOMPARE(stored(draft.id)->purchaseOrder, expectedOrder);
    }

    // A restore that removes the open draft: the editor keeps its copy and
    // says so; no automatic save writes it back, however its save meets the
    // restore, and the status never says it was saved. Saving on purpose
    // stores it again, as shown.
    void aDraftRemovedByARestoreIsNotSavedBack_data()
    {
        // The rows differ in when the restore takes effect: before the opened editor can save,
        // before a save already queued, or before anything is typed.
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("when");
        QTest::newRow("opened and typed into while the restore waits")
            << Language::en << QStringLiteral("opened while queued");
        QTest::newRow("opened and typed into while the restore waits, Polish")
            << Language::pl << QStringLiteral("opened while queued");
        QTest::newRow("its autosave queued behind the restore") << Language::pl << QStringLiteral("autosave queued");
        QTest::newRow("Save draft queued behind the restore") << Language::en << QStringLiteral("Save draft queued");
        QTest::newRow("typed into after the restore") << Language::en << QStringLiteral("typed after");
    }

    void aDraftRemovedByARestoreIsNotSavedBack()
    {
        QFETCH(Language, language);
        QFETCH(QString, when);
        model->setLanguage(language);
        // A copy of the data from before the draft exists. Putting it back removes the draft, with
        // no backup file needed.
        const AppData backup = store().load(); // holds no draft
        model->newInvoice(std::nullopt, false);
        QVERIFY(test::settle(*model));
        const Invoice draft = *model->editor();
        const QUuid id = draft.id;
        QVERIFY(stored(id));
        const auto restore = [&] {
            // The data is captured by value, since the change runs later, when the queue gets to
            // it.
            model->runChange(ChangeKey{ChangeAction::restoreBackup}, nullptr,
                             [backup](Store &store) { store.replaceWithValidatedData(backup); });
        };
        const QString purchaseOrder = QStringLiteral("PO-7781");
        const auto typeOrder = [&] {
            QLineEdit *order = editor->detailsSection()->purchaseOrderField();
            order->setFocus();
            QTest::keyClicks(order, purchaseOrder);
        };

        // Held through a pointer, so that the queue can be let go and held again at different
        // moments in each row.
        auto held = std::make_unique<test::HeldChanges<AppModel>>(*model);
        if (when == QLatin1String("opened while queued")) {
            // Opened from the list while the restore waits: even its first
            // preview waits behind the restore.
            restore();
            editor = std::make_unique<InvoiceEditor>(*model, draft);
            editor->resize(1220, 800);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
            typeOrder();
            QTRY_VERIFY_WITH_TIMEOUT(!editor->autosaveTimer()->isActive(), settleMs);
        } else {
            // In these rows the editor opens before the restore, and its first preview needs a
            // running queue. So the queue is let go for that, then held again with the restore
            // first in line.
            held.reset();
            openOn(draft);
            settle();
            held = std::make_unique<test::HeldChanges<AppModel>>(*model);
            restore();
            if (when != QLatin1String("typed after")) {
                typeOrder();
                if (when == QLatin1String("Save draft queued"))
                    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
                // The save waits behind the restore.
                QTRY_VERIFY_WITH_TIMEOUT(!editor->autosaveTimer()->isActive() && editor->busy(), settleMs);
            }
        }
        held.reset();
        QVERIFY(test::settle(*model));
        QCoreApplication::processEvents();
        if (when == QLatin1String("typed after"))
            typeOrder();
        // First the editor's pause and save, then the model's queue, then the posted events: a
        // save that would wrongly bring the draft back has had its chance by the time the store is
        // read.
        settle();
        QVERIFY(test::settle(*model));
        QCoreApplication::processEvents();

        QVERIFY(!stored(id));
        QVERIFY(editor->draftRemoved());
        QVERIFY(editor->removedNotice()->isVisible());
        QCOMPARE(editor->removedNotice()->text(),
                 L::text(QStringLiteral("This draft is no longer stored: it was removed while the editor was open. "
                                        "Saving adds it again as shown here."),
                         language));
        QCOMPARE(editor->saveStatus(), QStringLiteral("Not saved"));
        QCOMPARE(editor->statusLabel()->text(), L::text(QStringLiteral("Not saved"), language));
        QCOMPARE(editor->detailsSection()->purchaseOrderField()->text(), purchaseOrder);
        QVERIFY(!model->toast());
        // In this row the user asked for the save, so its refusal has to be explained. The
        // automatic saves of the other rows stay quiet and leave it to the notice.
        if (when == QLatin1String("Save draft queued"))
            QCOMPARE(model->error(),
                     std::optional<QString>(L::text(QStringLiteral("This draft was removed while the editor was "
                                                                   "open, so it was not saved. Save again to add "
                                                                   "it back."),
                                                    language)));
        else
            QVERIFY(!model->error());

        // Saving on purpose adds it again.
        model->setError(std::nullopt);
        // Pressed when the notice is already on show, so this time the save is taken as the wish
        // to have the draft back.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(stored(id).has_value(), settleMs);
        settle();
        QCOMPARE(stored(id)->purchaseOrder, purchaseOrder);
        QVERIFY(!editor->draftRemoved());
        QVERIFY(!editor->removedNotice()->isVisible());
        QCOMPARE(editor->saveStatus(), QStringLiteral("Draft saved"));
        QVERIFY(!model->error());
    }

    // Tab in an item's card follows its fields in reading order and reaches
    // the Remove button last: typing on after Tab from the name fills the
    // description and never removes the item.
    void tabInAnItemCardFollowsItsFields()
    {
        open();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QTest::mouseClick(editor->itemsSection()->customItemButton(), Qt::LeftButton);
        QTRY_COMPARE(editor->itemsSection()->cards().size(), 1);
        InvoiceLineEditor *card = editor->itemsSection()->cards().front();
        QTRY_VERIFY(card->titleField()->isVisible());
        QTest::mouseClick(card->titleField(), Qt::LeftButton);
        QTest::keyClicks(card->titleField(), QStringLiteral("Business cards"));
        // Keys go to whatever has the focus, as from a real keyboard. Sending them to a field
        // chosen by the test would hide a wrong order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500 cards, matt"));
        // Had the text landed on a button or a picker, it might have opened a menu or a question
        // instead of filling the description.
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!QApplication::activeModalWidget());
        settle();
        const Invoice saved = storedDraft();
        QCOMPARE(saved.lines.size(), std::size_t(1));
        QCOMPARE(saved.lines.front().title, QStringLiteral("Business cards"));
        QCOMPARE(saved.lines.front().details, QStringLiteral("500 cards, matt"));

        // The walk goes on from the description, where the typing ended. The rate field belongs to
        // the chain only while the tax treatment shows it.
        QList<QWidget *> order{card->quantityInput(), card->unitField(), card->priceInput(), card->discountInput(),
                               card->taxPicker()};
        if (card->taxRateInput()->isVisible())
            order.append(card->taxRateInput());
        order.append(card->removeButton());
        for (QWidget *next : std::as_const(order)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Reaching the Remove button by Tab only focuses it; the item has to be there still.
        QCOMPARE(editor->invoice().lines.size(), std::size_t(1));
    }

    void screenshots()
    {
        // The pictures are for people to look at, so they are made only when a target folder is
        // named in the environment.
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        // Changes the look of the whole application, so it comes only after the skip and leaves an
        // ordinary run as it was.
        Theme::applyDarkAppearance(*qApp);
        QDir().mkpath(target);
        // Waits for the save and its preview, then 100 ms more for the repainting, so that the
        // picture shows the final state. A picture that cannot be written is recorded as a
        // failure, but the return only leaves this lambda.
        const auto shoot = [&](const QString &name) {
            settle();
            QTest::qWait(100);
            QVERIFY(editor->grab().save(target + u'/' + name));
        };
        for (const Language language : {Language::en, Language::pl}) {
            model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("pl") : QStringLiteral("en");

            open();
            choose(editor->customerSection()->clientPicker(), acme.name);
            choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
            choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Web build"));
            editor->paymentSection()->termsField()->setText(QStringLiteral("Payment within 30 days."));
            // setText() does not send textEdited, the signal for typing by the user, so it is sent
            // by hand to have the editor take the text into the draft.
            emit editor->paymentSection()->termsField()->textEdited(QStringLiteral("Payment within 30 days."));
            shoot(QStringLiteral("Editor-Invoice-%1.png").arg(suffix));
            editor->formColumn()->verticalScrollBar()->setValue(editor->formColumn()->verticalScrollBar()->maximum());
            shoot(QStringLiteral("Editor-Invoice-Bottom-%1.png").arg(suffix));

            // A due date in the other language's form, refused and kept as typed.
            editor->formColumn()->verticalScrollBar()->setValue(0);
            test::setTextAccessibly(editor->detailsSection()->dueDate(),
                                    language == Language::pl ? QStringLiteral("20/03/2026")
                                                             : QStringLiteral("20.03.2026"));
            shoot(QStringLiteral("Editor-RefusedDate-%1.png").arg(suffix));
            // The draft removed from the store while the editor is open.
            AppData restored = store().load();
            // Puts everything except the open draft back into the store; the reload then lets the
            // editor find out.
            std::erase_if(restored.invoices, [&](const Invoice &i) { return i.id == editor->invoice().id; });
            store().replaceWithValidatedData(restored);
            model->reload();
            shoot(QStringLiteral("Editor-Removed-%1.png").arg(suffix));
            // The draft changed in the store while the editor is open.
            open();
            Invoice changed = storedDraft();
            changed.purchaseOrder = QStringLiteral("PO-2291");
            store().saveDraft(changed);
            model->reload();
            shoot(QStringLiteral("Editor-Changed-%1.png").arg(suffix));

            open(true);
            choose(editor->customerSection()->clientPicker(), acme.name);
            choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Logo design"));
            // A letter found in the names of both services in GBP, to have quick-add rows in the
            // picture.
            editor->itemsSection()->searchField()->setText(QStringLiteral("e"));
            shoot(QStringLiteral("Editor-Proforma-%1.png").arg(suffix));

            // Even values of i take the web build and odd ones the logo design, and every third
            // line from the first has 5 percent off. For i = 3 this gives "Logo design 4" with a
            // quantity of 4 and the discount.
            open(false, [&](Invoice &draft) {
                for (int i = 0; i < 14; ++i) {
                    InvoiceLine line = InvoiceLine::fromService(i % 2 ? logo : web, std::nullopt);
                    line.title += QStringLiteral(" %1").arg(i + 1);
                    line.quantity = i + 1;
                    line.discountPercent = i % 3 ? 0 : 5;
                    draft.lines.push_back(line);
                }
            });
            shoot(QStringLiteral("Editor-ManyLines-%1.png").arg(suffix));
            // Closed before the business changes, so that the old draft does not react to the new
            // country.
            editor.reset();

            business.country = QStringLiteral("PL");
            store().saveBusiness(business);
            model->reload();
            open();
            choose(editor->customerSection()->clientPicker(), nowak.name);
            QTest::keyClick(editor->paymentSection()->reviewedToggle(), Qt::Key_Space);
            editor->formColumn()->ensureWidgetVisible(editor->paymentSection()->verificationField());
            shoot(QStringLiteral("Editor-KSeF-%1.png").arg(suffix));
            editor.reset();
            // Back to the seeded country, so that the second language starts from the same state
            // as the first.
            business.country = QStringLiteral("GB");
            store().saveBusiness(business);
            model->reload();
        }
        model->setLanguage(Language::en);
    }

    void everyControlHasAName()
    {
        // Poland brings the KSeF fields, the service a line card with its rate field, and the
        // search the quick-add rows. Without them these controls would be absent or hidden and
        // could escape the check.
        business.country = QStringLiteral("PL");
        store().saveBusiness(business);
        model->reload();
        open();
        choose(editor->itemsSection()->addServiceMenu(), QStringLiteral("Web build"));
        editor->itemsSection()->searchField()->setText(QStringLiteral("o"));
        const QStringList unnamed = tavix::test::unnamedControls(editor.get());
        // The message lists the controls that were found, so a failure tells at once which ones
        // need a name.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
    }
};

// The macro supplies the program's entry point for this class. As the class with Q_OBJECT is
// declared in a source file and not in a header, the generated moc file has to be included after
// it, or the meta-object code would be missing at link time.
TAVIX_APP_TEST_MAIN(InvoiceEditorTest)
#include "InvoiceEditorTest.moc"
