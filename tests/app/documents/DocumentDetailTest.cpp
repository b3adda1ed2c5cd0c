/*
 * Drives the document detail sheet as a user would, with key presses and mouse clicks, and checks
 * what the sheet, its side panel, the model and the stored data show afterwards. Each test gets a
 * fresh fixture, puts documents into its store, opens the sheet through the model and reaches the
 * widgets from the view that comes back. Storing and printing finish later than the click that
 * starts them, so the tests settle the model or poll before they compare. The desktop, the printer
 * dialog and the job sender are replaced by lambdas, and a gate can hold back a commit to make the
 * state in between observable. The data-driven tests pair a slot with a _data slot that fills its
 * table of rows.
 */
#include "CommitGate.h"
#include "TestSupport.h"

#include "widgets/DecimalInput.h"
#include "desktop/Desktop.h"
#include "DocumentsFixture.h"
#include "Money.h"
#include "Store.h"
#include "widgets/PDFPreview.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentPrinting.h"
#include "documents/DocumentSidePanel.h"
#include "documents/PaymentView.h"
#include "widgets/Alerts.h"
#include "widgets/StatusBadge.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSemaphore>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace tavix;
using namespace tavix::test;

// Qt Test runs each private slot as a test, apart from the reserved names such as init and cleanup
// and the _data slots. The helpers above the slots are therefore kept out of that section.
class DocumentDetailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentsFixture> fixture;

    // Opens the sheet through the same call for every test, then finds it by object name and
    // returns its content. The result is null when no such sheet is open or its content is another
    // type. The view belongs to the sheet, so callers must not delete it or use it once the sheet
    // is gone.
    InvoiceDetailView *present(const QUuid &id)
    {
        presentDocumentDetail(nullptr, *fixture->model, id);
        Sheet *sheet = openSheet("DocumentDetailSheet");
        return sheet ? qobject_cast<InvoiceDetailView *>(sheet->content()) : nullptr;
    }

    // Formats the expected amount with the model's current language, so a test that switches
    // language has to do so before calling this. The text must parse as a decimal, because the
    // result is dereferenced unchecked.
    QString money(const char *amount) const
    {
        return Money::format(*Decimal::parse(amount), Currency::GBP, fixture->model->language());
    }

    // Installed while the test object is constructed, so the gate is in place before the first
    // fixture exists. It is one gate for all tests, which is why cleanup() has to leave it open.
    CommitGate &gate = CommitGate::install();

private slots:
    // Runs once before all tests, so the variable is set before any of them asks for printers.
    // withoutAPrinterPrintSaysSo() depends on it.
    void initTestCase()
    {
        // No print service to ask, whatever the machine has: no printer.
        qputenv("CUPS_SERVER", QFile::encodeName(QDir::tempPath() + QStringLiteral("/no-print-service.sock")));
    }

    void init() { fixture = std::make_unique<DocumentsFixture>(); }
    void cleanup()
    {
        // A failed QVERIFY or QCOMPARE returns from the test at once, possibly with the gate still
        // held. Releasing comes before the fixture is destroyed, so that no commit is left waiting
        // while its store goes away.
        gate.release();
        fixture.reset();
    }

    void unknownDocument()
    {
        fixture->model->setLanguage(Language::pl);
        // A freshly made id matches no stored document, so the view has to fall back to its "not
        // found" label, here in Polish.
        InvoiceDetailView *view = present(QUuid::createUuid());
        QVERIFY(!view->showsDocument());
        QCOMPARE(view->notFoundLabel()->text(), QStringLiteral("Nie znaleziono faktury"));
    }

    // After the payment sheet closes, the keyboard is back on "Record
    // payment"; when the payment settled the invoice and the button went,
    // it is on the new payment's row, read out whole.
    void focusAfterRecordingAPayment_data()
    {
        QTest::addColumn<QString>("amount");
        // Both rows pay towards an invoice of 100: 40 leaves 60 open and keeps the payment button,
        // 100 settles it and takes the button away.
        QTest::newRow("part") << QStringLiteral("40");
        QTest::newRow("in full") << QStringLiteral("100");
    }

    void focusAfterRecordingAPayment()
    {
        QFETCH(QString, amount);
        const Invoice invoice = fixture->issued("100");
        InvoiceDetailView *view = present(invoice.id);
        QWidget *detail = view->window();
        detail->activateWindow();
        // Keyboard focus only means something in an active window, so the test waits for
        // activation before it sets focus and sends keys.
        QVERIFY(QTest::qWaitForWindowActive(detail));
        QPushButton *pay = view->sidePanel()->paymentButton();
        // Focus by Tab and a press of Space take the keyboard route, since the question is where
        // the keyboard ends up afterwards. The pointer is kept for the checks below, which need
        // the button to be hidden and not replaced.
        pay->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pay, Qt::Key_Space);
        Sheet *sheet = openSheet("PaymentSheet");
        QVERIFY(sheet);
        auto *payment = qobject_cast<PaymentView *>(sheet->content());
        // The field opens with an amount already in it; selecting everything makes the typed
        // digits replace it instead of adding to it.
        payment->amountField()->selectAll();
        QTest::keyClicks(payment->amountField(), amount);
        QTest::mouseClick(payment->findChild<QPushButton *>(QStringLiteral("RecordPaymentButton")), Qt::LeftButton);
        QTRY_VERIFY(!openSheet("PaymentSheet"));
        // The sheet hands the focus back on a later turn of the event loop,
        // and the panel follows the stored payment: both are waited for.
        QVERIFY(settle(*fixture->model));
        const bool settled = amount == QStringLiteral("100");
        QTRY_COMPARE(pay->isVisible(), !settled);
        QTRY_VERIFY(view->sidePanel()->newestPaymentRow());
        // The cast gives both branches the plain QWidget pointer that focusWidget() returns, since
        // QCOMPARE needs the same type on both sides.
        QTRY_COMPARE(detail->focusWidget(),
                     settled ? view->sidePanel()->newestPaymentRow() : static_cast<QWidget *>(pay));
        QWidget *row = view->sidePanel()->newestPaymentRow();
        // The row's accessible name begins with the full amount, "£40.00, " or "£100.00, ", so a
        // screen reader says more than a bare label when the focus lands there.
        QVERIFY(row->accessibleName().startsWith(QStringLiteral("£") + amount + QStringLiteral(".00, ")));
    }

    void paymentsChangeTheBadgeAndThePanelAtOnce()
    {
        const Invoice invoice = fixture->issued("100");
        // 100 issued less 40 paid leaves the 60 that the panel and the payment sheet must both
        // show.
        fixture->pay(invoice, "40");
        InvoiceDetailView *view = present(invoice.id);
        DocumentSidePanel *panel = view->sidePanel();
        QCOMPARE(view->numberLabel()->text(), invoice.number);
        QCOMPARE(view->badge()->status(), QStringLiteral("partiallyPaid"));
        QCOMPARE(panel->amountCaption()->text(), QStringLiteral("Outstanding"));
        QCOMPARE(panel->amountLabel()->text(), money("60"));
        QCOMPARE(panel->paymentTexts().size(), 1);
        QVERIFY(panel->paymentTexts().constFirst().startsWith(QString::fromUtf8("£40.00\n")));
        QVERIFY(!panel->paymentButton()->isHidden());
        QCOMPARE(view->preview()->data(), invoice.pdfData);

        QTest::mouseClick(panel->paymentButton(), Qt::LeftButton);
        Sheet *sheet = openSheet("PaymentSheet");
        QVERIFY(sheet);
        auto *payment = qobject_cast<PaymentView *>(sheet->content());
        // The payment sheet starts with the outstanding 60, so recording it without typing
        // anything settles the invoice.
        QCOMPARE(payment->amount(), Decimal(60));
        QTest::mouseClick(payment->recordButton(), Qt::LeftButton);
        // The view stays open across the payment. The checks after this line read the same badge
        // and panel, which shows that they follow the model without the sheet being opened again.
        QVERIFY(settle(*fixture->model));

        QCOMPARE(view->badge()->status(), QStringLiteral("paid"));
        QCOMPARE(panel->amountLabel()->text(), money("0"));
        QCOMPARE(panel->paymentTexts().size(), 2);
        QVERIFY(panel->paymentButton()->isHidden());
        // Activity is listed newest first. An entry has several lines, and section() with 0 and 1
        // keeps the first two, the action and its detail "60 GBP", leaving out what follows them.
        QCOMPARE(panel->activityTexts().constFirst().section(u'\n', 0, 1),
                 fixture->model->text(QStringLiteral("payment.recorded")) + QStringLiteral("\n60 GBP"));
    }

    // While a payment of the document is being stored, the balance shown is
    // not yet the one to pay: "Record payment" waits for the store, also when
    // the payment sheet was left meanwhile.
    void recordPaymentWaitsForThePaymentOnItsWay()
    {
        const Invoice invoice = fixture->issued("100");
        InvoiceDetailView *view = present(invoice.id);
        DocumentSidePanel *panel = view->sidePanel();
        QTest::mouseClick(panel->paymentButton(), Qt::LeftButton);
        auto *payment = qobject_cast<PaymentView *>(openSheet("PaymentSheet")->content());
        payment->amountField()->selectAll();
        // Selecting all and deleting empties the field, so that exactly 40 is entered in place of
        // the suggested 100.
        QTest::keyClick(payment->amountField(), Qt::Key_Backspace);
        QTest::keyClicks(payment->amountField(), QStringLiteral("40"));

        // The gate has to be held before the click on record, otherwise the payment could be
        // stored before the state in between is looked at.
        gate.hold();
        QTest::mouseClick(payment->recordButton(), Qt::LeftButton);
        // Leaving the sheet does not take back the payment already on its way: the balance drops
        // to 60 further down.
        QTest::mouseClick(payment->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!openSheet("PaymentSheet"));
        QVERIFY(!panel->paymentButton()->isEnabled());
        // The panel shows only what is stored, so the old balance of 100 stands while the commit
        // is held, and the disabled button keeps a second payment from being based on it.
        QCOMPARE(panel->amountLabel()->text(), money("100"));
        // Waiting until the gate reports a held commit makes sure that release() lets go of a
        // payment that had really been stopped there.
        QTRY_VERIFY(gate.holdsOne());
        gate.release();

        QVERIFY(settle(*fixture->model));
        QVERIFY(panel->paymentButton()->isEnabled());
        QCOMPARE(panel->amountLabel()->text(), money("60"));
    }

    void paymentRowsStayEnglishInPolish()
    {
        const Invoice invoice = fixture->issued("1234");
        fixture->pay(invoice, "1000");
        fixture->model->setLanguage(Language::pl);
        InvoiceDetailView *view = present(invoice.id);
        // The payment row keeps its English form, with a comma for thousands and a point for
        // decimals, although the model was Polish before the sheet opened.
        QVERIFY(view->sidePanel()->paymentTexts().constFirst().startsWith(QString::fromUtf8("£1,000.00\n")));
        fixture->model->setLanguage(Language::en);
        fixture->model->setLanguage(Language::pl); // relabelled, not reformatted
        QVERIFY(view->sidePanel()->paymentTexts().constFirst().startsWith(QString::fromUtf8("£1,000.00\n")));
        QCOMPARE(view->sidePanel()->amountLabel()->text(), money("234"));
        // 1234 less 1000 is 234, which is too small for a thousands separator. A comma in the text
        // can therefore only be the Polish decimal one, and the balance, unlike the rows, follows
        // the language.
        QVERIFY(view->sidePanel()->amountLabel()->text().contains(u',')); // 234,00 £
    }

    void noPaymentForCreditsAndCorrectedInvoices()
    {
        const Invoice invoice = fixture->issued("100");
        // The credit is written straight to the store, past the model, so the model has to reload
        // before either document shows the new state.
        const Invoice credit = fixture->store().createCredit(invoice.id, DocumentsFixture::render);
        fixture->model->reload();
        // Crediting the invoice brings its balance to zero, and the credit itself has nothing to
        // collect, so neither of the two offers a payment.
        for (const QUuid &id : {invoice.id, credit.id}) {
            InvoiceDetailView *view = present(id);
            QCOMPARE(view->sidePanel()->amountLabel()->text(), money("0"));
            QVERIFY(view->sidePanel()->paymentButton()->isHidden());
            // present() finds the sheet by its name, so the first one is closed before the loop
            // opens the second.
            view->window()->close();
        }
    }

    void proformaConversion()
    {
        // The second argument asks the fixture for a pro forma, which has a total and a conversion
        // button in place of a balance and a payment button.
        const Invoice proforma = fixture->issued("80", true);
        InvoiceDetailView *view = present(proforma.id);
        DocumentSidePanel *panel = view->sidePanel();
        QCOMPARE(panel->amountCaption()->text(), QStringLiteral("Pro forma total"));
        QCOMPARE(panel->amountLabel()->text(), money("80"));
        QCOMPARE(panel->conversionButton()->text(), QStringLiteral("Create invoice"));
        QVERIFY(panel->linkedLabel()->isHidden());
        QVERIFY(panel->paymentButton()->isHidden());

        // The first conversion makes a draft, which opens in the editor; the
        // button is busy until then.
        QTest::mouseClick(panel->conversionButton(), Qt::LeftButton);
        QVERIFY(!panel->conversionButton()->isEnabled());
        QVERIFY(settle(*fixture->model));
        QVERIFY(panel->conversionButton()->isEnabled());
        QVERIFY(fixture->model->editor());
        const Invoice linked = *fixture->model->editor();
        // The sheet stays on the pro forma while the link is only a draft; the new label and
        // button text are how it reports the conversion.
        QCOMPARE(view->shownID(), proforma.id);
        QCOMPARE(panel->linkedLabel()->text(), QStringLiteral("Linked invoice: Draft"));
        QCOMPARE(panel->conversionButton()->text(), QStringLiteral("Open linked invoice"));

        // Once the linked invoice is issued, the sheet turns to it.
        fixture->model->setEditor(std::nullopt);
        // Issuing keeps the draft's id, so linked.id still identifies the invoice below, while its
        // number is taken from the issued copy.
        const Invoice issued = fixture->store().issue(linked.id, DocumentsFixture::render);
        fixture->model->reload();
        QCOMPARE(panel->linkedLabel()->text(), QStringLiteral("Linked invoice: ") + issued.number);
        // The same button now navigates instead of converting. The view is reused for the invoice,
        // which is why the old view and panel pointers stay in use, now with a payment button
        // showing.
        QTest::mouseClick(panel->conversionButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(!fixture->model->editor());
        QCOMPARE(view->shownID(), linked.id);
        QCOMPARE(view->numberLabel()->text(), issued.number);
        QCOMPARE(panel->basedOnLabel()->text(), QStringLiteral("Based on pro forma: ") + proforma.number);
        QVERIFY(!panel->paymentButton()->isHidden());
    }

    void notes()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        DocumentSidePanel *panel = view->sidePanel();
        // A note of nothing but spaces and line breaks counts as empty and cannot be saved.
        panel->noteField()->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!panel->saveNoteButton()->isEnabled());
        panel->noteField()->clear();
        // The blanks around the text are deliberate: the stored detail and the activity entry must
        // repeat them untrimmed, so trimming may only decide whether the button is enabled.
        QTest::keyClicks(panel->noteField(), QStringLiteral("  Called about the PO  "));
        QVERIFY(panel->saveNoteButton()->isEnabled());
        QTest::mouseClick(panel->saveNoteButton(), Qt::LeftButton);
        // The note stays in the field, its button busy, until it is stored.
        QVERIFY(!panel->saveNoteButton()->isEnabled());
        QCOMPARE(panel->noteField()->toPlainText(), QStringLiteral("  Called about the PO  "));
        QVERIFY(settle(*fixture->model));
        QVERIFY(panel->noteField()->toPlainText().isEmpty());
        // The audit list grows at its end, so back() is the newest event, while the panel shows
        // the newest first and is read with constFirst().
        const AuditEvent &event = fixture->model->data().audit.back();
        QCOMPARE(event.action, QStringLiteral("note.added"));
        QCOMPARE(event.detail, QStringLiteral("  Called about the PO  "));
        QVERIFY(panel->activityTexts().constFirst().startsWith(fixture->model->text(QStringLiteral("note.added"))
                                                               + QStringLiteral("\n  Called about the PO  \n")));

        // The field grows with the note, up to a limit, and shrinks back once it is stored.
        QPlainTextEdit *field = panel->noteField();
        // The note has just been stored and cleared, so this height is the baseline for an empty
        // field. One typed line must fit into it without growth.
        const int empty = field->height();
        QTest::keyClicks(field, QStringLiteral("Called about the PO"));
        QCOMPARE(field->height(), empty);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("They pay on Friday"));
        const int twoLines = field->height();
        QVERIFY2(twoLines > empty, qPrintable(QStringLiteral("%1 -> %2").arg(empty).arg(twoLines)));
        // Two lines are there already and each round adds one more, giving 22 lines and 21 line
        // breaks, the number counted in the stored note below.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, QStringLiteral("More"));
        }
        const int longest = field->height();
        QVERIFY(longest > twoLines);
        // With 22 lines typed, a height below 20 line spacings proves that the growth stopped at a
        // limit.
        QVERIFY(longest < 20 * field->fontMetrics().lineSpacing()); // then it scrolls
        QTest::mouseClick(panel->saveNoteButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        // The height limit concerns only the display: every line break of the long note reaches
        // the audit event.
        QCOMPARE(fixture->model->data().audit.back().detail.count(u'\n'), 21);
        QCOMPARE(field->height(), empty);

        // A note being typed survives a reload.
        QTest::keyClicks(panel->noteField(), QStringLiteral("Second"));
        fixture->model->reload();
        QCOMPARE(panel->noteField()->toPlainText(), QStringLiteral("Second"));
    }

    void copyPaymentReference()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        QTest::mouseClick(view->sidePanel()->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), invoice.number);
        // The toast is optional. value_or() turns a missing one into an empty string, so the
        // comparison fails cleanly instead of reading an empty optional.
        QCOMPARE(fixture->model->toast().value_or(QString()), QStringLiteral("Copied"));
    }

    void duplicateOpensTheEditorAndCloses()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        // The sheet may be deleted as well as hidden when it closes. The QPointer turns null in
        // that case, and the last check accepts either outcome.
        QPointer<QWidget> sheet = view->window();
        QTest::mouseClick(view->button(QStringLiteral("Duplicate")), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(fixture->model->editor());
        QCOMPARE(fixture->model->editor()->state, DocumentState::draft);
        QTRY_VERIFY(!sheet || !sheet->isVisible());
    }

    // The PDF commands of the sheet act on the document shown. Its share menu
    // pops up over the sheet; a new share replaces it, and it goes with the sheet.
    void pdfCommands()
    {
        const Invoice invoice = fixture->issued();
        QTemporaryDir chosen;
        QStringList suggested;
        QStringList opened;
        // These hooks take the place of the desktop's own dialogs and programs. They capture local
        // variables by reference, so they are only valid while this test runs.
        desktop().chooseSaveLocation = [&](Desktop::FileKind kind, const QString &name) {
            if (kind == Desktop::FileKind::PDF)
                suggested << name;
            return std::optional<QString>(chosen.filePath(name));
        };
        desktop().open = [&](const QString &path) { opened << path; };
        // An empty path means the program was not found, which leaves the share menu without its
        // mail entry and brings it down to two actions.
        desktop().findProgram = [](const QString &) { return QString(); };
        InvoiceDetailView *view = present(invoice.id);
        QVERIFY(view);
        const QPointer<QWidget> sheet = view->window();
        QVERIFY(QTest::qWaitForWindowActive(sheet));

        QTest::mouseClick(view->button(QStringLiteral("Save PDF")), Qt::LeftButton);
        QCOMPARE(suggested, QStringList{invoice.filename()});
        QFile saved(chosen.filePath(invoice.filename()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file is compared with the stored bytes, so a PDF rendered anew would not pass
        // unless it came out identical.
        QCOMPARE(saved.readAll(), *invoice.pdfData);
        QCOMPARE(fixture->model->toast(), std::optional<QString>(QStringLiteral("PDF saved")));

        QTest::mouseClick(view->button(QStringLiteral("Open PDF")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The opened copy carries the invoice's own file name, since that is the name the user
        // will see in the viewer.
        QCOMPARE(QFileInfo(opened.front()).fileName(), invoice.filename());

        QTest::mouseClick(view->button(QStringLiteral("Share PDF")), Qt::LeftButton);
        const QPointer<QMenu> first = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(first);
        // The sheet being the menu's parent gives it ownership, so the menu is destroyed along
        // with the sheet, as the end of this test checks.
        QCOMPARE(first->parentWidget(), sheet.data());
        QCOMPARE(first->actions().size(), 2); // no mail program
        QCOMPARE(first->actions().at(0)->text(), QStringLiteral("Show in Folder"));
        first->actions().at(0)->trigger();
        QCOMPARE(opened.size(), 2);
        // The prefix "Tavix-Share-" is 12 characters long. Only that much is compared, because the
        // rest of the folder name differs from share to share.
        QCOMPARE(QFileInfo(opened.back()).fileName().left(12), QStringLiteral("Tavix-Share-"));
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!first->isVisible());

        QTest::mouseClick(view->button(QStringLiteral("Share PDF")), Qt::LeftButton);
        // The check has no waiting in it: the hidden first menu must already be deleted when the
        // click returns, not at some later turn of the event loop.
        QVERIFY(first.isNull()); // replaced by the new one
        const QPointer<QMenu> second = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(second);
        QTest::keyClick(second, Qt::Key_Escape);
        QTRY_VERIFY(!second->isVisible());

        QTest::mouseClick(view->button(QStringLiteral("Close")), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        QVERIFY(second.isNull());
        // Sharing leaves folders in the temporary directory, and these are removed by their name
        // prefix.
        for (const QString &name : QDir::temp().entryList({QStringLiteral("Tavix-Share-*")}, QDir::Dirs))
            QDir(QDir::temp().filePath(name)).removeRecursively();
    }

    // The print system gets the stored PDF itself, with the dialog's choices as
    // job options; a refusal names the printer and the print system's reason
    // after the sentence of its own.
    void printingHandsTheStoredPDFOver_data()
    {
        // An empty failure stands for an accepted job. The message column is the complete error
        // text, so wording, line breaks and order are all checked.
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << Language::en << QStringLiteral("Office") << QString() << QString();
        QTest::newRow("refused by the print system")
            << Language::en << QStringLiteral("Office") << QStringLiteral("The printer or class does not exist.")
            << QStringLiteral("The PDF could not be sent to the printer.\nPrinter: Office\n"
                              "Reason: The printer or class does not exist.");
        // Only the sentence and the labels are translated; the reason is passed on in the words of
        // the print system.
        QTest::newRow("refused, in Polish")
            << Language::pl << QStringLiteral("Office") << QStringLiteral("The printer or class does not exist.")
            << QStringLiteral("Nie udało się wysłać pliku PDF do drukarki.\nDrukarka: Office\n"
                              "Przyczyna: The printer or class does not exist.");
        // An empty printer name drops the whole "Printer:" line instead of leaving a label with
        // nothing after it.
        QTest::newRow("no printer at all")
            << Language::en << QString() << QStringLiteral("No default destination.")
            << QStringLiteral("The PDF could not be sent to the printer.\nReason: No default destination.");
    }

    void printingHandsTheStoredPDFOver()
    {
        QFETCH(Language, language);
        QFETCH(QString, printer);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        fixture->model->setLanguage(language);
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        // This takes the place of the print dialog. The empty output file name directs the job to
        // a printer and not to a file, and returning true counts as pressing Print.
        view->setPrinterChooser([](QPrinter &chosen) {
            chosen.setOutputFileName(QString());
            chosen.setCopyCount(2);
            return true;
        });
        // The semaphore starts without permits, so the sender blocks in acquire(). That cannot
        // happen on the thread that handles the click, or the click would never return, so the
        // sender runs on another thread.
        QSemaphore release;
        QByteArray sent;
        DocumentPrinting::Job job;
        view->setJobSender([&](const QByteArray &pdf, const DocumentPrinting::Job &given) {
            release.acquire(); // the job is under way until the test lets it finish
            sent = pdf;
            job = given;
            return DocumentPrinting::Delivery{printer, failure};
        });
        QPushButton *print = view->button(QStringLiteral("Print"));
        QTest::mouseClick(print, Qt::LeftButton);
        // The window answers while the job goes out, and the job cannot start twice.
        QVERIFY(!print->isEnabled());
        // The event loop runs once while the job is still blocked; a window that waited for the
        // job would hang here.
        QCoreApplication::processEvents();
        release.release();
        // The button coming back marks the end of the job. Only after it are the variables filled
        // by the sender read.
        QTRY_VERIFY(print->isEnabled());
        QCOMPARE(sent, *invoice.pdfData);
        QCOMPARE(job.title, invoice.filename());
        // The two copies set in the chooser must arrive as a job option, with name and value both
        // as text.
        QVERIFY(job.options.contains(std::pair<QByteArray, QByteArray>("copies", "2")));
        QCOMPARE(fixture->model->error().has_value(), !failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(*fixture->model->error(), message);
    }

    // Pressing Print with the keyboard leaves the keyboard on Print whatever
    // became of the job, so a second Space never closes the sheet.
    void focusStaysOnPrint_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("failure");
        // In the cancelled row the chooser returns false, so no job may be sent and no error may
        // appear.
        QTest::newRow("cancelled") << false << QString();
        QTest::newRow("printed") << true << QString();
        QTest::newRow("refused by the print system") << true << QStringLiteral("No default destination.");
    }

    void focusStaysOnPrint()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, failure);
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        QWidget *sheet = view->window();
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        view->setPrinterChooser([&](QPrinter &printer) {
            printer.setOutputFileName(QString());
            return chosen;
        });
        QSemaphore release;
        bool sent = false;
        view->setJobSender([&](const QByteArray &, const DocumentPrinting::Job &) {
            release.acquire();
            sent = true;
            return DocumentPrinting::Delivery{QString(), failure};
        });
        QPushButton *print = view->button(QStringLiteral("Print"));
        print->setFocus(Qt::TabFocusReason);
        QTest::keyClick(print, Qt::Key_Space);
        // A sent job gets its permit here. After a cancelled dialog nobody takes it, and the
        // permit is simply left over.
        release.release();
        QTRY_VERIFY(print->isEnabled());
        QCOMPARE(sent, chosen);
        // Disabling a focused button makes Qt move the focus on, so the view has to give it back
        // once the button is enabled again.
        QTRY_COMPARE(sheet->focusWidget(), static_cast<QWidget *>(print));
        QCOMPARE(fixture->model->error().has_value(), !failure.isEmpty());
    }

    // "Print to file" writes the stored PDF byte for byte.
    void printingToAFileWritesTheStoredPDF()
    {
        const Invoice invoice = fixture->issued();
        InvoiceDetailView *view = present(invoice.id);
        const QString target = fixture->folder->filePath(QStringLiteral("printed.pdf"));
        view->setPrinterChooser([&](QPrinter &printer) {
            // PDF format together with a file name is what "Print to file" amounts to, and this
            // sets both as the dialog would.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target);
            return true;
        });
        QTest::mouseClick(view->button(QStringLiteral("Print")), Qt::LeftButton);
        QTRY_VERIFY(view->button(QStringLiteral("Print"))->isEnabled());
        QFile printed(target);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // Comparing the bytes shows that the stored PDF was written as it is, and not painted
        // again through QPrinter.
        QCOMPARE(printed.readAll(), *invoice.pdfData);
        QVERIFY(!fixture->model->error());
    }

    // What the print dialog collected becomes the job's options.
    void printOptions_data()
    {
        // The column holds a function, so each row can change the printer in its own way before
        // the job is built from it.
        QTest::addColumn<std::function<void(QPrinter &)>>("choose");
        QTest::addColumn<QStringList>("expected");
        using Choose = std::function<void(QPrinter &)>;
        // These options follow the copies and page range in most rows. The lists are compared as a
        // whole, so the order of the options counts too.
        const QStringList always{"sides=one-sided", "print-color-mode=color", "media=A4", "print-scaling=auto-fit"};
        QTest::newRow("defaults") << Choose([](QPrinter &) {}) << (QStringList{"copies=1"} + always);
        QTest::newRow("copies, collated")
            << Choose([](QPrinter &p) { p.setCopyCount(3); p.setCollateCopies(true); })
            << (QStringList{"copies=3", "collate=true"} + always);
        // Pages 2 to 9 are asked for, but the job is built for a document of 3 pages, so the range
        // ends at 3 and becomes "2-3".
        QTest::newRow("page range, clamped to the document")
            << Choose([](QPrinter &p) { p.setPrintRange(QPrinter::PageRange); p.setFromTo(2, 9); })
            << (QStringList{"copies=1", "page-ranges=2-3"} + always);
        // (Both sides can only be chosen on a printer that has them.)
        QTest::newRow("grey, Letter, landscape")
            << Choose([](QPrinter &p) {
                   p.setColorMode(QPrinter::GrayScale);
                   p.setPageSize(QPageSize(QPageSize::Letter));
                   p.setPageOrientation(QPageLayout::Landscape);
               })
            << QStringList{"copies=1", "sides=one-sided", "print-color-mode=monochrome", "media=Letter",
                           "orientation-requested=4", "print-scaling=auto-fit"};
    }

    void printOptions()
    {
        QFETCH(std::function<void(QPrinter &)>, choose);
        QFETCH(QStringList, expected);
        QPrinter printer;
        // A fixed starting point of no output file, A4 and portrait keeps the expected options
        // independent of the machine's defaults. The row's own choices come afterwards, so that
        // they win.
        printer.setOutputFileName(QString());
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        choose(printer);
        // The last argument is the page count, against which the chosen page range is clamped.
        const DocumentPrinting::Job job = DocumentPrinting::jobFor(printer, QStringLiteral("INV-1.pdf"), 3);
        QStringList options;
        for (const auto &[name, value] : job.options)
            options.append(QString::fromLatin1(name + '=' + value));
        QCOMPARE(options, expected);
        QVERIFY(job.outputFile.isEmpty());
        QCOMPARE(job.title, QStringLiteral("INV-1.pdf"));
    }

    // With no printer, Print says so instead of silently offering only a
    // file; the user may still go on to print to a PDF file.
    void withoutAPrinterPrintSaysSo_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("English, cancelled") << Language::en << false << "No printer found" << "Print to File…";
        QTest::newRow("English, to a file") << Language::en << true << "No printer found" << "Print to File…";
        QTest::newRow("Polish, cancelled") << Language::pl << false << "Nie znaleziono drukarki" << "Drukuj do pliku…";
        QTest::newRow("Polish, to a file") << Language::pl << true << "Nie znaleziono drukarki" << "Drukuj do pliku…";
    }

    void withoutAPrinterPrintSaysSo()
    {
        QFETCH(Language, language);
        QFETCH(bool, toFile);
        QFETCH(QString, title);
        QFETCH(QString, action);
        // Checks the condition the whole test rests on, set up in initTestCase(): with a printer
        // present no alert would come.
        QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
        fixture->model->setLanguage(language);
        InvoiceDetailView *view = present(fixture->issued().id);
        int sent = 0;
        view->setJobSender([&](const QByteArray &, const DocumentPrinting::Job &) {
            ++sent;
            return DocumentPrinting::Delivery{};
        });

        // The user answers each modal window as it comes: the alert, then the
        // print dialog when asked for.
        QString alertTitle, alertMessage, actionText;
        QStringList destinations;
        bool printDialogShown = false;
        // The windows are modal, so the click on Print does not return until they are closed. The
        // timer keeps firing in their event loops and answers them from inside.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // The object name tells this alert from any other message box, which would be left
            // unanswered.
            if (auto *alert = qobject_cast<QMessageBox *>(modal); alert && alert->objectName() == u"NoPrinterAlert") {
                alertTitle = alert->windowTitle();
                alertMessage = alert->informativeText();
                QPushButton *toFileButton = Alerts::actionButton(alert);
                actionText = toFileButton->text();
                // toFile decides between going on to the print dialog and backing out.
                // escapeButton() returns an abstract button, hence the cast to match the other
                // branch.
                QTest::mouseClick(toFile ? toFileButton : qobject_cast<QPushButton *>(alert->escapeButton()),
                                  Qt::LeftButton);
            } else if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
                printDialogShown = true;
                if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
                    for (int i = 0; i < printers->count(); ++i)
                        destinations.append(printers->itemText(i));
                // The dialog is only looked at and then rejected, so even the rows that go on to a
                // file send no job.
                dialog->reject();
            }
        });
        answer.start();
        QTest::mouseClick(view->button(QStringLiteral("Print")), Qt::LeftButton);
        answer.stop();

        QCOMPARE(alertTitle, title);
        QVERIFY(!alertMessage.isEmpty());
        // The English sentence itself is the key for the translation, so the same literal serves
        // the Polish rows.
        QCOMPARE(alertMessage, fixture->model->text(QStringLiteral(
            "Check that the printer is switched on and connected, and that the print service is running. You can still print to a PDF file.")));
        QCOMPARE(actionText, action);
        // The print dialog may appear only after the user chose to go on; cancelling the alert
        // ends the whole command.
        QCOMPARE(printDialogShown, toFile);
        if (toFile)
            QCOMPARE(destinations.size(), 1); // printing to a PDF file, and nothing else
        QCOMPARE(sent, 0);
        QVERIFY(view->button(QStringLiteral("Print"))->isEnabled());
    }

    void printingWithoutAStoredPDFDoesNothing()
    {
        // Data that starts like a PDF but cannot be read as one counts as 0 pages.
        QCOMPARE(DocumentPrinting::pageCount(QByteArray("%PDF-1.4 not really")), 0);
        // A draft has no stored PDF: no print dialog at all.
        InvoiceDetailView *view = present(fixture->draft().id);
        int asked = 0;
        // The comma operator counts the call and then returns false, so even a chooser called by
        // mistake would not start a job.
        view->setPrinterChooser([&](QPrinter &) { return ++asked, false; });
        QTest::mouseClick(view->button(QStringLiteral("Print")), Qt::LeftButton);
        QCOMPARE(asked, 0);
    }

    void everyControlIsNamed()
    {
        // A pro forma is used here because its panel offers the conversion button as well.
        const Invoice proforma = fixture->issued("80", true);
        InvoiceDetailView *view = present(proforma.id);
        QCOMPARE(unnamedControls(view), QStringList());
        fixture->model->setLanguage(Language::pl);
        // button() still takes the English name after the switch, while the text shown is Polish:
        // the language changes the label and not the key.
        QCOMPARE(view->button(QStringLiteral("Print"))->text(), QStringLiteral("Drukuj"));
        QCOMPARE(view->badge()->text(), QStringLiteral("Wystawiona"));
        // The second pass makes sure that relabelling in another language left no control without
        // a name.
        QCOMPARE(unnamedControls(view), QStringList());
    }
};

// Supplies main() for this test class. The class is declared in a source file, so its moc output
// has to be included at the end, after the full definition.
TAVIX_APP_TEST_MAIN(DocumentDetailTest)
#include "DocumentDetailTest.moc"
