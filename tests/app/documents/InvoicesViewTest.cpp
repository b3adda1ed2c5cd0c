/*
 * Drives the documents screen by clicks, keys, menus and typed text, and checks both what it shows
 * and what the store then holds. For each test, init makes a new DocumentsFixture; openView shows
 * an InvoicesView on the fixture's model, and contextMenu, choose and clickRow act on rows found
 * by document id. Changes written straight to the store need a reload of the model before they are
 * looked at, while changes started from the screen run on and are awaited with settle. The view
 * uses the fixture's model, so it has to be destroyed before the fixture.
 */
#include "TestSupport.h"
#include "TypedDates.h"

#include "DocumentsFixture.h"
#include "documents/DocumentDetail.h"
#include "documents/DocumentListModel.h"
#include "documents/DocumentRowDelegate.h"
#include "documents/InvoicesView.h"
#include "documents/PaymentView.h"
#include "Money.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace tavix;
using namespace tavix::test;

namespace {

using Setup = std::function<Invoice(DocumentsFixture &)>;

} // namespace

// Both types travel as data columns, which needs them registered with Qt's meta types. A Setup
// stores the document a row is about and returns it.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(tavix::Language)

class InvoicesViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentsFixture> fixture;
    // Declared after the fixture because members are destroyed in reverse order, so the view would
    // still go before the model it refers to.
    std::unique_ptr<InvoicesView> view;

    // The section is set before the view is built. A second call replaces the screen: the new view
    // is made first, and the old one is destroyed on assignment. A failing QVERIFY ends only this
    // helper, so the calling test runs on with the failure recorded.
    void openView(Section section)
    {
        fixture->model->setSection(section);
        view = std::make_unique<InvoicesView>(*fixture->model);
        view->resize(1100, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    QStringList listedNumbers() const
    {
        QStringList numbers;
        for (const DocumentRow &row : view->rows()->rows())
            numbers.append(row.number.isEmpty() ? QStringLiteral("(draft)") : row.number);
        return numbers;
    }

    // Right-clicks the row of a document, as the user does; returns the menu.
    QMenu *contextMenu(const QUuid &id)
    {
        const int row = view->rows()->indexOf(id);
        // A document that is filtered out has no row. Returning null lets the caller's QVERIFY
        // report that.
        if (row < 0)
            return nullptr;
        QListView *list = view->list();
        // A row out of sight has its rectangle outside the viewport, so it is scrolled in before
        // its centre is taken. The centre is in viewport coordinates, which is why the event goes
        // to the viewport and not to the list.
        list->scrollTo(view->rows()->index(row));
        const QPoint position = list->visualRect(view->rows()->index(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, list->viewport()->mapToGlobal(position));
        // sendEvent runs the handler before it returns, so the menu can be looked up on the next
        // line. This relies on the screen opening the menu without blocking until it closes.
        QApplication::sendEvent(list->viewport(), &event);
        return view->findChild<QMenu *>(QStringLiteral("DocumentMenu"));
    }

    // Reads the entries by object name, because their texts change with the language. An unnamed
    // separator would appear as an empty string, so comparing with these lists also notices one.
    static QStringList entries(QMenu *menu)
    {
        QStringList keys;
        for (QAction *action : menu->actions())
            keys.append(action->objectName());
        return keys;
    }

    // Picks the entry of the row's menu and, unless asked not to, waits for
    // the store change it started.
    void choose(const QUuid &id, const char *entry, bool wait = true)
    {
        QMenu *menu = contextMenu(id);
        QVERIFY(menu);
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        QVERIFY2(action, entry);
        // Triggering the action from code does not close the menu as a click would, so it is
        // hidden by hand; a popup left open would take the mouse from later clicks.
        action->trigger();
        menu->hide();
        // With wait off, the caller sees the screen while the change is still running, and must
        // settle the model itself before relying on the result.
        if (wait)
            QVERIFY(settle(*fixture->model));
    }

    // Unlike contextMenu this does not scroll, so the row must be listed and already in view.
    void clickRow(const QUuid &id)
    {
        const QModelIndex index = view->rows()->index(view->rows()->indexOf(id));
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, view->list()->visualRect(index).center());
    }

private slots:
    void init()
    {
        // Qt Test calls this before each data row as well, so every row gets its own data folder
        // and cleared settings.
        fixture = std::make_unique<DocumentsFixture>();
    }

    void cleanup()
    {
        // The view must go first. The fixture's destructor deletes all top-level widgets still
        // alive, and the view, made without a parent, is one of them; this pointer would then
        // delete it a second time.
        view.reset();
        fixture.reset();
    }

    // Qt Test calls a _data function before init, when there is no fixture to store documents in.
    // The rows therefore hold functions, which menuPerState runs later against its own fixture.
    void menuPerState_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");
        const QStringList common{QStringLiteral("Open"), QStringLiteral("Duplicate"), QStringLiteral("Save PDF"),
                                 QStringLiteral("Archive")};
        // Puts a state's own entries after the four common ones. The order matters, since the
        // menus are compared as whole lists.
        const auto with = [&](std::initializer_list<const char *> more) {
            QStringList keys = common;
            for (const char *key : more)
                keys.append(QString::fromLatin1(key));
            return keys;
        };
        QTest::newRow("draft invoice") << Setup([](DocumentsFixture &f) { return f.draft(); }) << "Invoices"
                                       << with({"Delete draft"});
        QTest::newRow("draft pro forma") << Setup([](DocumentsFixture &f) { return f.draft("80", true); })
                                         << "Pro formas" << with({"Delete draft"});
        QTest::newRow("issued invoice") << Setup([](DocumentsFixture &f) { return f.issued(); }) << "Invoices"
                                        << with({"Mark as sent", "Record payment", "Create credit note"});
        // Paying in full leaves the stored state at issued, so the entries are those of an unpaid
        // invoice. The credit note is still offered here; its refusal comes only after confirming,
        // as creditNotes checks.
        QTest::newRow("paid invoice still offers payment and credit")
            << Setup([](DocumentsFixture &f) {
                   Invoice invoice = f.issued();
                   f.pay(invoice, "100");
                   return invoice;
               })
            << "Invoices" << with({"Mark as sent", "Record payment", "Create credit note"});
        // The returned copy was taken before markSent and still says issued. That does no harm, as
        // menuPerState uses only its id.
        QTest::newRow("sent invoice") << Setup([](DocumentsFixture &f) {
            Invoice invoice = f.issued();
            f.store().markSent(invoice.id);
            f.model->reload();
            return invoice;
        }) << "Invoices" << with({"Record payment", "Create credit note"});
        QTest::newRow("issued pro forma") << Setup([](DocumentsFixture &f) { return f.issued("80", true); })
                                          << "Pro formas" << with({"Mark as sent", "Create or open linked invoice"});
        QTest::newRow("credit note") << Setup([](DocumentsFixture &f) {
            const Invoice credit = f.store().createCredit(f.issued().id, DocumentsFixture::render);
            f.model->reload();
            return credit;
        }) << "Invoices" << with({"Mark as sent"});
        // The same store step as in the credit note row, seen from the other side: this returns
        // the original invoice, which keeps just the four common entries once it is corrected.
        QTest::newRow("corrected invoice") << Setup([](DocumentsFixture &f) {
            const Invoice invoice = f.issued();
            f.store().createCredit(invoice.id, DocumentsFixture::render);
            f.model->reload();
            return invoice;
        }) << "Invoices" << common;
        // Written out in full because Unarchive takes the place of Archive, in the middle of the
        // list, where with() cannot put it.
        QTest::newRow("archived issued invoice") << Setup([](DocumentsFixture &f) {
            const Invoice invoice = f.issued();
            f.store().archiveInvoice(invoice.id);
            f.model->reload();
            return invoice;
        }) << "Invoices" << QStringList{QStringLiteral("Open"), QStringLiteral("Duplicate"), QStringLiteral("Save PDF"),
                                        QStringLiteral("Unarchive"), QStringLiteral("Mark as sent"),
                                        QStringLiteral("Record payment"), QStringLiteral("Create credit note")};
    }

    void menuPerState()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        const Invoice document = setup(*fixture);
        openView(test::sectionTitled(section));
        // Switched on for all rows, since the archived invoice would otherwise have no row to
        // right-click.
        view->findChild<QCheckBox *>(QStringLiteral("ShowArchived"))->setChecked(true);
        QMenu *menu = contextMenu(document.id);
        QVERIFY(menu);
        QCOMPARE(entries(menu), expected);
        // Shown translated.
        fixture->model->setLanguage(Language::pl);
        // Opened again after the language change, so the text checked is that of a menu made under
        // Polish.
        menu = contextMenu(document.id);
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("Otwórz"));
    }

    void storeStepsChangeWhatIsStored()
    {
        const Invoice issued = fixture->issued();
        const Invoice draft = fixture->draft("50");
        openView(Section::invoices);
        // The draft was stored last, and the default order puts the latest change first.
        QCOMPARE(listedNumbers(), (QStringList{QStringLiteral("(draft)"), issued.number}));

        // While the change runs the entry is offered disabled; the list keeps
        // answering; a second request stores nothing more.
        choose(issued.id, "Mark as sent", false);
        QMenu *menu = contextMenu(issued.id);
        QAction *again = menu->findChild<QAction *>(QStringLiteral("Mark as sent"));
        QVERIFY(again && !again->isEnabled());
        again->trigger();
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("Archive"))->isEnabled());
        menu->hide();
        QVERIFY(settle(*fixture->model));
        QVERIFY(!fixture->model->error());
        QCOMPARE(fixture->stored(issued.id)->state, DocumentState::sent);
        // The state reads sent whether the step ran once or twice, so the audit events of this
        // invoice are counted too.
        int sentEvents = 0;
        for (const AuditEvent &event : fixture->model->data().audit)
            sentEvents += event.invoiceID == issued.id && event.action == QStringLiteral("invoice.sent");
        QCOMPARE(sentEvents, 1);
        QVERIFY(!fixture->model->toast()); // no toast for the store steps

        choose(issued.id, "Archive");
        QVERIFY(fixture->stored(issued.id)->archived);
        QCOMPARE(listedNumbers(), QStringList{QStringLiteral("(draft)")});
        // Archiving took the row out of the list, so it has to be shown again before its menu can
        // offer Unarchive.
        view->findChild<QCheckBox *>(QStringLiteral("ShowArchived"))->setChecked(true);
        choose(issued.id, "Unarchive");
        QVERIFY(!fixture->stored(issued.id)->archived);

        choose(draft.id, "Delete draft");
        QVERIFY(!fixture->stored(draft.id));
        QCOMPARE(listedNumbers(), QStringList{issued.number});
        QVERIFY(!fixture->model->error());
        QVERIFY(!fixture->model->toast());
    }

    void clickOpensDraftsInTheEditorAndOthersInTheDetailSheet()
    {
        const Invoice issued = fixture->issued();
        const Invoice draft = fixture->draft("50");
        openView(Section::invoices);
        clickRow(draft.id);
        QVERIFY(fixture->model->editor());
        QCOMPARE(fixture->model->editor()->id, draft.id);
        QVERIFY(!openSheet("DocumentDetailSheet"));

        // Emptied so that the check after the next click can show that an issued invoice opens the
        // sheet and leaves the editor closed.
        fixture->model->setEditor(std::nullopt);
        clickRow(issued.id);
        Sheet *sheet = openSheet("DocumentDetailSheet");
        QVERIFY(sheet);
        auto *detail = qobject_cast<InvoiceDetailView *>(sheet->content());
        QVERIFY(detail);
        QCOMPARE(detail->shownID(), issued.id);
        QVERIFY(!fixture->model->editor());

        // Return opens the current row too.
        sheet->dismiss();
        view->list()->setCurrentIndex(view->rows()->index(view->rows()->indexOf(draft.id)));
        QTest::keyClick(view->list(), Qt::Key_Return);
        QCOMPARE(fixture->model->editor()->id, draft.id);

        // The menu key opens the current row's menu, wherever the row is.
        view->list()->setCurrentIndex(view->rows()->index(view->rows()->indexOf(issued.id)));
        // The position belongs to the list's corner, not to the current row, which is the second
        // one. "Create credit note" is offered for the issued invoice but not for the draft listed
        // above it, so finding it shows that the menu follows the current row and ignores the
        // position.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), view->list()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->list(), &key);
        QMenu *menu = view->findChild<QMenu *>(QStringLiteral("DocumentMenu"));
        QVERIFY(menu && menu->findChild<QAction *>(QStringLiteral("Create credit note")));
    }

    // Rows by keyboard and screen reader: Shift+F10 opens the current row's
    // menu like the menu key.
    void rowsByKeyboardAndScreenReader()
    {
        const Invoice issued = fixture->issued();
        const Invoice draft = fixture->draft("50");
        openView(Section::invoices);
        view->list()->setCurrentIndex(view->rows()->index(view->rows()->indexOf(issued.id)));
        QTest::keyClick(view->list(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = view->findChild<QMenu *>(QStringLiteral("DocumentMenu"));
        QVERIFY(menu && menu->findChild<QAction *>(QStringLiteral("Create credit note")));
        menu->hide();

        // A row reads its texts, the empty ones left out.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view->list());
        QVERIFY(list);
        // The rows are the list's accessible children in the same order, so the row number serves
        // as the child's index.
        QAccessibleInterface *row = list->child(view->rows()->indexOf(draft.id));
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name),
                 view->rows()->data(view->rows()->index(view->rows()->indexOf(draft.id)), Qt::AccessibleTextRole)
                     .toString());
        // An empty text joined in with the others would leave two separators in a row, read as ",
        // ,".
        QVERIFY(!row->text(QAccessible::Name).contains(QStringLiteral(", ,")));
    }

    // A reload with the same documents (an autosave behind the editor)
    // changes rows in place: the list is not rebuilt and keeps its row.
    void aReloadKeepsTheListAndItsCurrentRow()
    {
        fixture->issued();
        const Invoice draft = fixture->draft("50"); // the newest: an edit keeps the order
        openView(Section::invoices);
        const QModelIndex current = view->rows()->index(view->rows()->indexOf(draft.id));
        view->list()->setCurrentIndex(current);
        // The three spies tell an update in place from a rebuild: no reset, no move of the current
        // row, and one dataChanged for the edit. They are created after the current row is set, so
        // that step is not counted.
        QSignalSpy resets(view->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(view->rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy moves(view->list()->selectionModel(), &QItemSelectionModel::currentChanged);
        // stored returns a pointer into the model's own data, which the reload below may replace,
        // so the invoice is copied before it is edited.
        Invoice edited = *fixture->stored(draft.id);
        edited.project = QStringLiteral("Renamed");
        fixture->store().saveDraft(edited);
        fixture->model->reload();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(moves.count(), 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(view->list()->currentIndex().row(), current.row());
    }

    void conversionOpensTheLinkedInvoiceOnce()
    {
        const Invoice proforma = fixture->issued("80", true);
        openView(Section::proformas);
        choose(proforma.id, "Create or open linked invoice");
        QVERIFY(fixture->model->editor());
        // Copied out, because the editor is emptied before the second request and the id is still
        // needed for comparison.
        const Invoice linked = *fixture->model->editor();
        QCOMPARE(linked.sourceProformaID, std::optional<QUuid>(proforma.id));
        QVERIFY(fixture->stored(linked.id));

        fixture->model->setEditor(std::nullopt);
        // Counted after the first conversion, so the second must find the invoice already linked
        // to the pro forma: the number of documents stays the same and the editor opens with the
        // same id.
        const std::size_t documents = fixture->model->data().invoices.size();
        choose(proforma.id, "Create or open linked invoice");
        QCOMPARE(fixture->model->data().invoices.size(), documents);
        QCOMPARE(fixture->model->editor()->id, linked.id);
    }

    void recordPaymentOpensThePaymentSheet()
    {
        const Invoice issued = fixture->issued("250");
        openView(Section::invoices);
        choose(issued.id, "Record payment");
        Sheet *sheet = openSheet("PaymentSheet");
        QVERIFY(sheet);
        auto *payment = qobject_cast<PaymentView *>(sheet->content());
        QVERIFY(payment);
        // Nothing has been paid yet, so the sheet starts with the invoice's full 250.
        QCOMPARE(payment->amount(), Decimal(250));
    }

    void creditNotes_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("error");
        QTest::newRow("confirmed") << false << true << QString();
        QTest::newRow("cancelled") << false << false << QString();
        QTest::newRow("refused for a paid invoice")
            << true << true
            << "Credit notes for paid invoices need a refund workflow, which is not available in this version.";
    }

    void creditNotes()
    {
        QFETCH(bool, paid);
        QFETCH(bool, confirm);
        QFETCH(QString, error);
        const Invoice issued = fixture->issued();
        // 10 of 100 is enough: an invoice paid only in part is refused a credit note as well.
        if (paid)
            fixture->pay(issued, "10");
        openView(Section::invoices);
        const std::size_t documents = fixture->model->data().invoices.size();
        choose(issued.id, "Create credit note");
        QMessageBox *dialog = view->creditConfirmation();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->text(), QStringLiteral("Create a full credit note?"));
        // A plain action beside the dialog's own Cancel, not drawn as destructive.
        auto *create = dialog->findChild<QPushButton *>(QStringLiteral("CreateCreditButton"));
        QVERIFY(create);
        QCOMPARE(create->text(), QStringLiteral("Create credit note"));
        QCOMPARE(dialog->buttonRole(create), QMessageBox::AcceptRole);
        QCOMPARE(dialog->buttons().size(), 2);
        // The escape button has the rejecting role, so leaving the dialog with Escape counts as
        // cancelling and stores nothing.
        QCOMPARE(dialog->buttonRole(dialog->escapeButton()), QMessageBox::RejectRole);
        QVERIFY(!create->styleSheet().contains(Theme::destructive().name(), Qt::CaseInsensitive));
        if (confirm)
            QTest::mouseClick(create, Qt::LeftButton);
        else
            dialog->reject();
        // The dialog's end and the store step it may start are separate, so both are awaited:
        // first until the view has no confirmation any more, then until the model has settled.
        QTRY_VERIFY(!view->creditConfirmation());
        QVERIFY(settle(*fixture->model));

        // A document is created only with a confirmation and without a refusal. The paid row
        // confirms too, yet must end with the same number of documents, the state still issued and
        // the error shown.
        const bool created = confirm && error.isEmpty();
        QCOMPARE(fixture->model->data().invoices.size(), documents + (created ? 1 : 0));
        QCOMPARE(fixture->stored(issued.id)->state, created ? DocumentState::corrected : DocumentState::issued);
        // No error becomes an empty text here, so the rows with an empty expectation also check
        // that none is reported.
        QCOMPARE(fixture->model->error().value_or(QString()), error);
        if (created) {
            QCOMPARE(fixture->model->toast(), std::optional<QString>(QStringLiteral("Credit note created")));
            QCOMPARE(view->rows()->rowCount(), 2); // the credit note is listed with the invoice
            QCOMPARE(view->rows()->row(view->rows()->indexOf(issued.id)).status, QStringLiteral("corrected"));
        }
    }

    void exportWritesTheListedDocuments()
    {
        const Invoice first = fixture->issued("100");
        fixture->issued("250");
        openView(Section::invoices);
        // The maximum of 100 keeps the first invoice and drops the one of 250, so the file shows
        // whether the export follows the filter.
        QTest::keyClicks(view->findChild<QLineEdit *>(QStringLiteral("MaximumAmount")), QStringLiteral("100"));
        QCOMPARE(listedNumbers(), QStringList{first.number});

        QString suggested;
        const QString target = fixture->folder->filePath(QStringLiteral("list.csv"));
        // Answers in place of the save dialog. It holds references to locals of this test, so it
        // must not be called after the test returns; the fixture's restorer is there for such
        // fakes.
        desktop().chooseSaveLocation = [&](Desktop::FileKind, const QString &name) {
            suggested = name;
            return std::optional<QString>(target);
        };
        QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("ExportButton")), Qt::LeftButton);
        QCOMPARE(suggested, QStringLiteral("Tavix-Invoices.csv"));
        QTRY_VERIFY(QFileInfo::exists(target)); // written whole, on a pool thread
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> records = file.readAll().split('\n');
        QCOMPARE(records.size(), 3); // header, one document, the empty rest after the last CR LF
        QVERIFY(records[1].startsWith("\"Invoice\",\"\",\"" + first.number.toUtf8() + "\",\"Northwind Traders\""));
        // Splitting at the line feed leaves the carriage return at the end of each record.
        QVERIFY(records[1].endsWith("\"100\",\"0\",\"100\",\"issued\"\r"));
    }

    void sortSurvivesTheScreenWhileFiltersDoNot()
    {
        fixture->issued("100");
        fixture->issued("250");
        openView(Section::invoices);
        auto *sort = view->findChild<QComboBox *>(QStringLiteral("SortPicker"));
        // The entry is found by its key and not its label, so the choice does not depend on the
        // language.
        sort->setCurrentIndex(sort->findData(QStringLiteral("amount")));
        view->findChild<QComboBox *>(QStringLiteral("CurrencyFilter"))->setCurrentIndex(2); // EUR
        QCOMPARE(view->rows()->rowCount(), 0);
        // The fixture clears these same settings at the start, so the value can only have been
        // written by this choice.
        QCOMPARE(QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).value("invoiceSort").toString(),
                 QStringLiteral("amount"));

        // Each openView builds a new view, so the sort checked afterwards was read back from
        // outside the widgets, while the currency filter has returned to "all".
        openView(Section::proformas);
        openView(Section::invoices);
        QCOMPARE(view->sort(), QStringLiteral("amount"));
        QCOMPARE(view->filter().currency, QStringLiteral("all"));
        QCOMPARE(view->rows()->row(0).total, Decimal(250));
    }

    // What a row says, also to a screen reader: placeholders translated, data as stored.
    void rowTexts()
    {
        Invoice draft = fixture->draft("10");
        draft.clientID.reset();
        draft.customer = Client();
        fixture->store().saveDraft(draft);
        fixture->model->reload();
        fixture->model->setLanguage(Language::pl);
        DocumentListModel rows(*fixture->model);
        DocumentRow row = DocumentRow::from(*fixture->stored(draft.id), QStringLiteral("draft"));
        // The kind and total are changed on the row alone, not in the store, to have the pro forma
        // word, both placeholders and a negative amount in a single text.
        row.proforma = true;
        row.total = Decimal(-1234);
        rows.setRows({row});
        const QString text = rows.data(rows.index(0)).toString();
        // The draft has no number and no client, so both show placeholders: "Wersja robocza" for
        // the number and "Wybierz klienta" for the client. The same "Wersja robocza" near the end
        // is the status.
        QVERIFY2(text.startsWith(QStringLiteral("Wersja robocza, Proforma, Wybierz klienta, ")), qPrintable(text));
        // The amount is formatted by Money itself, so the test checks its place in the text
        // without fixing the Polish separators and currency sign.
        QVERIFY2(text.endsWith(QStringLiteral(", Wersja robocza, ") + Money::format(Decimal(-1234), Currency::GBP, Language::pl)),
                 qPrintable(text));
    }

    // Letters typed into the list find the rows Qt's own search over the
    // whole row texts finds, however far into a text they reach, from any
    // row, wrapping or not, in either case.
    void typedLettersFindWhatTheWholeRowTextsFind()
    {
        const Invoice first = fixture->issued();
        const Invoice second = fixture->issued();
        const Invoice draft = fixture->draft("20");
        fixture->model->setLanguage(Language::pl);
        DocumentListModel rows(*fixture->model);
        std::vector<DocumentRow> listed;
        for (const Invoice &invoice : {first, second, draft})
            listed.push_back(DocumentRow::from(*fixture->stored(invoice.id), invoice.number.isEmpty()
                                                                                 ? QStringLiteral("draft")
                                                                                 : QStringLiteral("sent")));
        // This row opens with the same "Wersja robocza" as the plain draft, so a short search text
        // matches more than one row and the texts part only further on.
        DocumentRow clientless = listed.back();
        clientless.customer.clear();
        clientless.proforma = true;
        listed.push_back(clientless);
        rows.setRows(listed);

        QStringList needles = {QString(), QStringLiteral("z"), QStringLiteral("w"), QStringLiteral("WERSJA R")};
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString text = rows.data(rows.index(row)).toString();
            // The lengths reach into different parts of a row's text. For "Wersja robocza" the
            // comma is at index 14, so the third length is 17: the words, the comma, the space and
            // the first letter of the next text. The last takes in the added "x", one character
            // more than the whole text, which that row must not match.
            for (qsizetype length : {qsizetype(1), qsizetype(5), text.indexOf(u',') + 3, text.size() - 2, text.size(),
                                     text.size() + 1})
                needles.append((text + u'x').left(length));
            needles.append(text.toLower());
        }
        // With wrapping, the search goes on from the top after the last row; without it, rows
        // above the start must not be found. The third kind also tells upper from lower case.
        const Qt::MatchFlags kinds[] = {Qt::MatchStartsWith | Qt::MatchWrap, Qt::MatchStartsWith,
                                        Qt::MatchStartsWith | Qt::MatchCaseSensitive | Qt::MatchWrap};
        for (const QString &needle : needles)
            for (Qt::MatchFlags flags : kinds)
                for (int start = 0; start < rows.rowCount(); ++start)
                    for (int hits : {1, -1}) {
                        const QModelIndex from = rows.index(start);
                        // The qualified call goes straight to the base class, past any match the
                        // model defines itself, and serves as the reference. Hits of 1 asks for
                        // the first match, -1 for all of them, and whole lists are compared, so
                        // the order of matches counts too.
                        QCOMPARE(rows.match(from, Qt::DisplayRole, needle, hits, flags),
                                 rows.QAbstractListModel::match(from, Qt::DisplayRole, needle, hits, flags));
                    }

        // In the list, as the user types.
        openView(Section::invoices);
        view->list()->setCurrentIndex(view->rows()->index(view->rows()->indexOf(first.id)));
        // Qt joins typed letters into one search text only while they follow each other quickly;
        // keyClicks sends them without a pause.
        QTest::keyClicks(view->list(), second.number.toLower());
        QCOMPARE(view->list()->currentIndex().row(), view->rows()->indexOf(second.id));
    }

    // Each column title stands over its column, whatever the width; the
    // always-shown scroll bar narrows the rows, not the titles' places.
    void columnHeaderLinesUpWithTheRows_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("width");
        QTest::newRow("invoices, narrow") << "Invoices" << 820;
        QTest::newRow("invoices, wide") << "Invoices" << 1400;
        QTest::newRow("pro formas") << "Pro formas" << 1100;
    }

    void columnHeaderLinesUpWithTheRows()
    {
        QFETCH(QString, section);
        QFETCH(int, width);
        fixture->issued("100", section == QLatin1String("Pro formas"));
        openView(test::sectionTitled(section));
        view->resize(width, 700);
        // The resize reaches the list's layout with a delay. Polling until viewport and scroll bar
        // together fill the list's width keeps the positions below from being read too early.
        QTRY_COMPARE(view->list()->viewport()->width() + view->list()->verticalScrollBar()->width(),
                     view->list()->width());
        QVERIFY(view->list()->verticalScrollBar()->isVisible());

        QListView *list = view->list();
        const QRect row = list->visualRect(view->rows()->index(0));
        // The delegate itself says where its columns lie within this row rectangle, so the test
        // holds no widths of its own.
        const DocumentRowDelegate::Columns columns = DocumentRowDelegate::columns(row);
        // The titles and the rows belong to different widgets, so their rectangles can be compared
        // only in screen coordinates.
        const auto global = [](const QWidget *widget, const QRect &rect) {
            return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
        };
        const std::pair<const char *, QRect> expected[] = {{"NumberHeader", columns.number},
                                                           {"ClientHeader", columns.customer},
                                                           {"DueHeader", columns.due},
                                                           {"StatusHeader", columns.status},
                                                           {"TotalHeader", columns.total}};
        for (const auto &[name, column] : expected) {
            auto *header = view->findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(header && header->isVisible(), name);
            const QRect title = global(header, header->rect());
            const QRect under = global(list->viewport(), column);
            // Only left and right are compared, since a title stands above its column and the
            // vertical positions differ anyway.
            QVERIFY2(title.left() == under.left() && title.right() == under.right(),
                     qPrintable(QStringLiteral("%1: title %2..%3, column %4..%5")
                                    .arg(QString::fromLatin1(name))
                                    .arg(title.left())
                                    .arg(title.right())
                                    .arg(under.left())
                                    .arg(under.right())));
        }
    }

    // The sort picker names its orders in the interface language, never by key.
    void sortPickerLabels_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << Language::en
                                 << QStringList{"Newest", "Oldest", "Client", "Amount", "Due date", "Status"};
        QTest::newRow("Polish") << Language::pl
                                << QStringList{"Najnowsze", "Najstarsze", "Klient", "Kwota", "Termin płatności",
                                               "Status"};
    }

    void sortPickerLabels()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, labels);
        openView(Section::invoices);
        // The language changes after the view is open, so the entries already in the picker must
        // be relabelled, not just built in the right language.
        fixture->model->setLanguage(language);
        auto *sort = view->findChild<QComboBox *>(QStringLiteral("SortPicker"));
        QStringList shown, keys;
        for (int i = 0; i < sort->count(); ++i) {
            shown.append(sort->itemText(i));
            keys.append(sort->itemData(i).toString());
        }
        QCOMPARE(shown, labels);
        // Labels and keys are read in the same pass, so both lists matching in order shows that
        // each label sits on its own key.
        QCOMPARE(keys, DocumentList::sortKeys());
    }

    // A list left open past midnight turns an invoice due yesterday overdue
    // then, although nothing else changed.
    void statusesFollowTheDayWithoutAChange()
    {
        const Invoice issued = fixture->issued();
        openView(Section::invoices);
        // The test's clock stands half a second before the end of the due day
        // and moves past midnight only when the test moves it: the view's own
        // timer must then wake and find the new day, however slowly the view
        // opened or the machine runs.
        const Timestamp midnight = Calendar::startOfDay(Calendar::localDate(issued.dueDate).addDays(1));
        // The view keeps the clock function after this test returns, until cleanup destroys it, so
        // the function shares ownership of the moment and does not refer to a local.
        const auto now = std::make_shared<Timestamp>(midnight - 0.5);
        view->setClock([now] { return *now; });
        QCOMPARE(view->rows()->row(0).status, QStringLiteral("issued"));

        // Stays at zero only if the model reports no change, which shows that the new status comes
        // from the view alone.
        QSignalSpy reloads(fixture->model.get(), &AppModel::dataChanged);
        *now = midnight + 0.001;
        QTRY_COMPARE_WITH_TIMEOUT(view->rows()->row(0).status, QStringLiteral("overdue"), 5000);
        QCOMPARE(reloads.count(), 0);
    }

    void emptyListOffersANewDocument()
    {
        openView(Section::proformas);
        auto *button = view->findChild<QPushButton *>(QStringLiteral("EmptyStateButton"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("New pro forma"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(fixture->model->editor());
        // The button takes the kind from the section: pressed among the pro formas, it opens a pro
        // forma and not an invoice.
        QVERIFY(fixture->model->editor()->isProforma());
    }

    void everyControlIsNamedInBothLanguages()
    {
        fixture->issued();
        openView(Section::invoices);
        // Opens the filters first, so that their controls are part of the check for missing names.
        view->findChild<QPushButton *>(QStringLiteral("FiltersButton"))->click();
        QCOMPARE(unnamedControls(view.get()), QStringList());
        auto *status = view->findChild<QComboBox *>(QStringLiteral("StatusFilter"));
        status->setCurrentIndex(status->findData(QStringLiteral("issued")));
        fixture->model->setLanguage(Language::pl);
        QCOMPARE(status->currentText(), QStringLiteral("Wystawiona")); // relabelled, the choice kept
        QCOMPARE(view->filter().status, QStringLiteral("issued"));
        QCOMPARE(unnamedControls(view.get()), QStringList());
    }

    // Pictures of the screens for a person to look at: set TAVIX_SCREENSHOT_DIR.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
        if (target.isEmpty())
            QSKIP("TAVIX_SCREENSHOT_DIR is not set");
        Theme::applyDarkAppearance(*qApp);
        QDir().mkpath(target);
        // The QVERIFY inside ends only this lambda: a picture that cannot be written fails the
        // test, but the remaining ones are still attempted.
        const auto save = [&](QWidget *widget, const QString &name) {
            QVERIFY(widget->grab().save(target + u'/' + name + QStringLiteral(".png")));
        };

        // Documents of several clients, states and currencies.
        Store &store = fixture->store();
        QStringList names{QStringLiteral("Northwind Traders"), QStringLiteral("Żabka Studio sp. z o.o."),
                          QStringLiteral("Acme Creative Partners International Holdings Limited"),
                          QStringLiteral("Blue Harbour Films")};
        std::vector<Client> clients{fixture->client};
        // Starts at 1 because the first name is the fixture's own client, already stored and
        // already in the list.
        for (int i = 1; i < names.size(); ++i) {
            Client client;
            client.name = names[i];
            client.address = QStringLiteral("1 Example Road");
            client.currency = i == 1 ? Currency::PLN : Currency::EUR;
            store.saveClient(client);
            clients.push_back(client);
        }
        Invoice paid, overdue, credited;
        for (int i = 0; i < 24; ++i) {
            Invoice draft;
            const Client &client = clients[std::size_t(i) % clients.size()];
            draft.clientID = client.id;
            draft.customer = client;
            draft.currency = client.currency;
            draft.project = i % 2 ? QStringLiteral("Spring campaign") : QStringLiteral("Product photography");
            // The issue dates run from 60 days ago for the first document to 37 days ago for the
            // last. With 30 days to pay, they fall due between 30 and 7 days ago, so each due date
            // set here lies in the past.
            draft.issuedAt = Clock::now() - 86400.0 * (60 - i);
            draft.dueDate = draft.issuedAt + 86400.0 * 30;
            InvoiceLine line;
            line.title = QStringLiteral("Photography and retouching");
            line.quantity = 1 + i % 3;
            line.unitPrice = Decimal(120 + 35 * i);
            draft.lines.push_back(line);
            store.saveDraft(draft);
            if (i == 23)
                continue; // one draft stays
            const Invoice issued = store.issue(draft.id, DocumentsFixture::render);
            // The index decides which state an invoice is given: 0 is kept as the overdue one, 5
            // is paid in full, 7 gets 100 against two units at 365, 9 is credited and 11 is marked
            // as sent.
            if (i == 0)
                overdue = issued;
            if (i == 5) {
                paid = issued;
                Payment payment;
                payment.invoiceID = issued.id;
                payment.amount = issued.totals.total;
                payment.reference = QStringLiteral("BACS 2231");
                store.recordPayment(payment);
            }
            if (i == 7) {
                Payment payment;
                payment.invoiceID = issued.id;
                payment.amount = Decimal(100);
                store.recordPayment(payment);
            }
            if (i == 9) {
                credited = issued;
                store.createCredit(issued.id, DocumentsFixture::render);
            }
            if (i == 11)
                store.markSent(issued.id);
        }
        store.addNote(overdue.id, QStringLiteral("Reminder sent by e-mail on Monday."));
        // All of the above went straight to the store, so one reload at the end brings it into the
        // model.
        fixture->model->reload();

        for (const Language language : {Language::en, Language::pl}) {
            fixture->model->setLanguage(language);
            const QString suffix = language == Language::pl ? QStringLiteral("-pl") : QStringLiteral("-en");
            openView(Section::proformas);
            save(view.get(), QStringLiteral("list-empty") + suffix);
            openView(Section::invoices);
            view->resize(1100, 760);
            save(view.get(), QStringLiteral("list-long") + suffix);
            view->findChild<QPushButton *>(QStringLiteral("FiltersButton"))->click();
            save(view.get(), QStringLiteral("list-filters") + suffix);
            for (const auto &[document, name] : {std::pair{paid, "detail-paid"}, std::pair{overdue, "detail-overdue"},
                                                 std::pair{credited, "detail-credited"}}) {
                presentDocumentDetail(view.get(), *fixture->model, document.id);
                Sheet *sheet = openSheet("DocumentDetailSheet");
                QVERIFY(sheet);
                QTest::qWait(50);
                save(sheet, QString::fromLatin1(name) + suffix);
                sheet->dismiss();
                // The next sheet has the same object name, so this one must be gone first;
                // otherwise openSheet could return it and the picture would show the wrong
                // document.
                QTRY_VERIFY(!openSheet("DocumentDetailSheet"));
            }
            // Takes the invoice from the model's current data, as the copy in overdue was made
            // when it was issued.
            Sheet *payment = presentPayment(view.get(), *fixture->model, *fixture->stored(overdue.id));
            save(payment, QStringLiteral("payment") + suffix);
            payment->dismiss();
        }
    }

    // The issue-date filter reads a typed date whole; a refused text leaves
    // the filter's date as it was.
    void typedFilterDates_data() { addTypedDateRows(); }

    void typedFilterDates()
    {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        fixture->model->setLanguage(language);
        openView(Section::invoices);
        auto *byDate = view->findChild<QCheckBox *>(QStringLiteral("FilterByIssueDate"));
        byDate->setFocus();
        // The date fields take input only while this box is ticked, so it is switched on by
        // keyboard before any typing.
        QTest::keyClick(byDate, Qt::Key_Space);
        // Pairs each field with the filter member it must change, so both ends of the range go
        // through the same steps.
        const std::vector<std::pair<const char *, QDate DocumentFilter::*>> fields{
            {"FromDate", &DocumentFilter::startDate}, {"ToDate", &DocumentFilter::endDate}};
        for (const auto &[name, bound] : fields) {
            auto *field = view->findChild<DateField *>(QString::fromLatin1(name));
            QVERIFY(field && field->isEnabled());
            // Read before typing, since a refused text must leave exactly this value in place.
            const QDate before = view->filter().*bound;
            typeDate(field, typed);
            // A null date in the data row marks a text that must be refused: the field then says
            // so and the filter keeps its earlier date. Otherwise the filter takes the typed date.
            QCOMPARE(field->isRefused(), date.isNull());
            QCOMPARE(view->filter().*bound, date.isNull() ? before : date);
        }
    }
};

TAVIX_APP_TEST_MAIN(InvoicesViewTest)
#include "InvoicesViewTest.moc"
