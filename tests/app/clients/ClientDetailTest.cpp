/*
 * Checks the client sheet at two levels. The filter, sort and summary functions of ClientHistory
 * run on one list of invoices and payments, which initTestCase fills once and the tests only read.
 * The sheet itself runs on a screen fixture: each such test makes its own, starts it, then builds
 * the view and drives it with clicks and keys. A save ends later than the click that starts it, so
 * those tests wait before they look at the result.
 */
#include "TestSupport.h"

#include "ScreenFixture.h"

#include "InvoicePDFCanvas.h"
#include "Money.h"
#include "TestDecimal.h"
#include "clients/ClientDetailView.h"
#include "clients/ClientForm.h"
#include "clients/ClientHistory.h"
#include "documents/DocumentListModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

using namespace tavix;
using tavix::testing::dec;

namespace {

// Builds an issued invoice unless told otherwise, due 14 days after its issue date (14 * 86400 =
// 1209600 seconds). The total is set directly, with no lines behind it.
Invoice document(const QString &number, Currency currency, const char *total, Timestamp issuedAt,
                 DocumentState state = DocumentState::issued, InvoiceKind kind = InvoiceKind::invoice)
{
    Invoice invoice;
    invoice.number = number;
    invoice.currency = currency;
    invoice.totals.total = dec(total);
    invoice.issuedAt = issuedAt;
    invoice.dueDate = issuedAt + 14 * 86400;
    invoice.state = state;
    invoice.kind = kind;
    return invoice;
}

// Ties the payment to its invoice by id alone, so it still matches after the invoice is copied
// into the list.
Payment payment(const Invoice &invoice, const char *amount)
{
    Payment p;
    p.invoiceID = invoice.id;
    p.amount = dec(amount);
    return p;
}

// Keeps the order of the result. A draft has no number and appears as an empty string, which is
// how the expected lists below name it.
QStringList numbers(const std::vector<const Invoice *> &documents)
{
    QStringList list;
    for (const Invoice *invoice : documents)
        list.append(invoice->number);
    return list;
}

// Higher days are later: day(1) is 99 days ago and day(6) 94 days ago. An invoice issued on either
// is past its 14-day due date by now.
Timestamp day(int n)
{
    return Clock::now() - (100 - n) * 86400.0;
}

} // namespace

class ClientDetailTest : public QObject
{
    Q_OBJECT

    // A client's documents in stored order: paid, partly paid, overdue,
    // draft, pro forma, credit note; plus one of another client.
    std::vector<Invoice> invoices;
    std::vector<Payment> payments;

private slots:
    void initTestCase()
    {
        const Timestamp now = Clock::now();
        Invoice paid = document(QStringLiteral("INV-1"), Currency::GBP, "100.00", day(1));
        // Issued yesterday and due in 13 days: with 50.00 of 200.00 paid it is unpaid but not
        // overdue.
        Invoice partly = document(QStringLiteral("INV-2"), Currency::EUR, "200.00", now - 86400);
        partly.project = QStringLiteral("Kitchen refit");
        Invoice overdue = document(QStringLiteral("INV-3"), Currency::GBP, "50.00", day(3));
        // Replaces the date the helper gave, 83 days ago, with one 10 days ago; either way the
        // invoice is late and nothing is paid on it.
        overdue.dueDate = now - 10 * 86400;
        // No number and issue time 0, so it sorts as the oldest document. Its due date lies in the
        // past too, which must not make it overdue.
        Invoice draft = document(QString(), Currency::GBP, "999.00", 0, DocumentState::draft);
        draft.project = QStringLiteral("Garden");
        Invoice proforma = document(QStringLiteral("PF-1"), Currency::GBP, "70.00", day(5), DocumentState::issued,
                                    InvoiceKind::proforma);
        Invoice credit = document(QStringLiteral("CN-1"), Currency::GBP, "-100.00", day(6));
        credit.isCredit = true;
        // The order matters: cardsPerCurrency picks the draft and the pro forma by their
        // positions, 3 and 4.
        invoices = {paid, partly, overdue, draft, proforma, credit};
        payments = {payment(paid, "100.00"), payment(partly, "50.00")};
    }

    void historyFiltersAndSorts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("all, newest") << "" << "all" << "newest" << QStringList{"INV-2", "CN-1", "PF-1", "INV-3", "INV-1", ""};
        QTest::newRow("oldest") << "" << "all" << "oldest" << QStringList{"", "INV-1", "INV-3", "PF-1", "CN-1", "INV-2"};
        // Sorted by signed total, not by what is left to pay: INV-1 is paid in full yet stays
        // above PF-1 (100 over 70), and the credit note at -100 comes last.
        QTest::newRow("amount, largest first") << "" << "all" << "amount"
                                               << QStringList{"", "INV-2", "INV-1", "PF-1", "INV-3", "CN-1"};
        QTest::newRow("paid hides the partly paid") << "" << "paid" << "newest" << QStringList{"INV-1"};
        // Balances are 150 for INV-2 and 50 for INV-3. INV-1 is at 0 and CN-1 at -100; the draft
        // and the pro forma are left out although nothing was paid on them.
        QTest::newRow("unpaid: positive balances only") << "" << "unpaid" << "newest" << QStringList{"INV-2", "INV-3"};
        // INV-1 and PF-1 are past their due dates as well, but one is paid and the other is a pro
        // forma.
        QTest::newRow("overdue") << "" << "overdue" << "newest" << QStringList{"INV-3"};
        QTest::newRow("draft") << "" << "draft" << "newest" << QStringList{""};
        QTest::newRow("a blank keeps everything") << " " << "all" << "oldest"
                                                  << QStringList{"", "INV-1", "INV-3", "PF-1", "CN-1", "INV-2"};
        QTest::newRow("number, any case") << "inv-3" << "all" << "newest" << QStringList{"INV-3"};
        QTest::newRow("project of a draft") << "garden" << "all" << "newest" << QStringList{""};
        // Number and project are searched as one text, so "2 kitchen" is found inside "INV-2
        // Kitchen refit", whatever the case.
        QTest::newRow("across number and project") << "2 kitchen" << "all" << "newest" << QStringList{"INV-2"};
        // The query is not trimmed once it holds text: nothing stands before the number, so the
        // blank finds no match.
        QTest::newRow("leading blank counts") << " INV-1" << "all" << "newest" << QStringList{};
    }

    void historyFiltersAndSorts()
    {
        QFETCH(QString, query);
        QFETCH(QString, status);
        QFETCH(QString, sort);
        QFETCH(QStringList, expected);

        std::vector<const Invoice *> all;
        for (const Invoice &invoice : invoices)
            all.push_back(&invoice);
        QCOMPARE(numbers(ClientHistory::history(all, payments, query, status, sort, Clock::now())), expected);
    }

    void cardsPerCurrency()
    {
        std::vector<const Invoice *> all;
        for (auto it = invoices.rbegin(); it != invoices.rend(); ++it) // stored order plays no part
            all.push_back(&*it);
        const std::vector<ClientHistory::CurrencySummary> cards = ClientHistory::summaries(all, payments);
        QCOMPARE(cards.size(), std::size_t(2));
        QCOMPARE(cards[0].currency, Currency::GBP); // GBP before EUR
        // 100 + 50 - 100; the draft and the pro forma do not count.
        QCOMPARE(cards[0].invoiced, dec("50.00"));
        // INV-1 leaves 0 and INV-3 leaves 50. The credit note lowers the invoiced sum but not this
        // one, which would otherwise be -50.
        QCOMPARE(cards[0].outstanding, dec("50.00"));
        QCOMPARE(cards[1].currency, Currency::EUR);
        QCOMPARE(cards[1].invoiced, dec("200.00"));
        QCOMPARE(cards[1].outstanding, dec("150.00"));

        // Only drafts and pro formas: no card at all.
        const std::vector<const Invoice *> none{&invoices[3], &invoices[4]};
        QVERIFY(ClientHistory::summaries(none, payments).empty());
    }

    // The sheet as a user meets it: cards, a filtered history, a draft that
    // opens in the editor, the new invoice for the client.
    void sheetShowsAndOpens()
    {
        test::ScreenFixture fixture;
        Client client = test::client(QStringLiteral("Żółć Creative"), QStringLiteral("hello@zolc.test"));
        client.address = QStringLiteral("ul. Łąkowa 10");
        client.currency = Currency::EUR;
        fixture.start({client});
        Store &store = fixture.model->requireStore();
        Business business = test::ScreenFixture::business();
        business.country = QStringLiteral("GB");
        business.email = QStringLiteral("studio@example.test");
        store.saveBusiness(business);
        const auto render = [](const Invoice &invoice) { return InvoicePDFCanvas(invoice).make(); };

        Invoice draft;
        draft.clientID = client.id;
        draft.customer = client;
        draft.currency = Currency::EUR;
        InvoiceLine line;
        line.title = QStringLiteral("Design");
        line.unitPrice = 120;
        draft.lines.push_back(line);
        store.saveDraft(draft);
        const Invoice issued = store.issue(draft.id, render);
        // The copy is a draft with an id of its own, so the client has one issued invoice and one
        // draft.
        Invoice second = store.duplicate(issued.id);
        second.project = QStringLiteral("Second phase");
        store.saveDraft(second);
        // The documents went straight into the store; the model learns of them here, before the
        // view reads it.
        fixture.model->reload();

        ClientDetailView view(*fixture.model, client.id);
        view.show();
        QVERIFY(test::unnamedControls(&view).isEmpty());
        // The contact lines the client left empty cannot take the focus on a
        // click: a screen reader would find nothing there to read.
        for (const QLabel *label : view.findChildren<QLabel *>())
            if (label->text().isEmpty() && label->isVisible())
                QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // One card, because only the issued invoice counts; the history lists the draft as well.
        QCOMPARE(view.cardTexts().size(), 1);
        QCOMPARE(view.cardTexts().first().first(), QStringLiteral("EUR"));
        QCOMPARE(view.historyModel()->rowCount(), 2);

        view.statusPicker()->setCurrentIndex(view.statusPicker()->findData(QStringLiteral("draft")));
        QCOMPARE(view.historyModel()->rowCount(), 1);

        // A draft closes the sheet and opens in the editor.
        QSignalSpy dismissed(&view, &ClientDetailView::dismissRequested);
        const QModelIndex row = view.historyModel()->index(0);
        view.historyList()->setCurrentIndex(row);
        QTest::keyClick(view.historyList(), Qt::Key_Return);
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(fixture.model->editor());
        QCOMPARE(fixture.model->editor()->id, second.id);
        // Cleared so that the editor check after the create button cannot pass on this old draft.
        fixture.model->setEditor(std::nullopt);

        // Polish labels, English amounts.
        fixture.model->setLanguage(Language::pl);
        QVERIFY(view.cardTexts().first().last().startsWith(QStringLiteral("Do zapłaty: ")));
        QVERIFY(view.cardTexts().first().at(1).contains(QStringLiteral("€")));
        fixture.model->setLanguage(Language::en);

        const qsizetype before = fixture.model->data().invoices.size();
        QTest::mouseClick(view.createInvoiceButton(), Qt::LeftButton);
        // The new invoice is stored after the click returns, so the counts hold only once the
        // model has settled.
        QVERIFY(tavix::test::settle(*fixture.model));
        QCOMPARE(dismissed.count(), 2);
        QCOMPARE(fixture.model->data().invoices.size(), std::size_t(before + 1));
        QVERIFY(fixture.model->editor());
        QCOMPARE(fixture.model->editor()->clientID, std::optional<QUuid>(client.id));
    }

    // "Edit", a new contact, "Save", then at once "Cancel" and "Edit" again:
    // the second form opens before the save has landed. It shows the new
    // contact once it has, and its own save keeps it.
    void editingAgainBeforeTheSaveLandsFollowsIt()
    {
        test::ScreenFixture fixture;
        Client client = test::client(QStringLiteral("Acme"));
        client.contact = QStringLiteral("Old Contact");
        fixture.start({client});
        ClientDetailView view(*fixture.model, client.id);
        view.show();
        const auto openForm = [&] {
            QTest::mouseClick(view.editButton(), Qt::LeftButton);
            Sheet *sheet = test::openSheet(&view, "ClientFormSheet");
            return sheet ? qobject_cast<ClientForm *>(sheet->content()) : nullptr;
        };

        // Keeps the first save from landing until release(), which fixes the order of events.
        // Without it the save could finish before the second form opens.
        test::HeldChanges held(*fixture.model);
        ClientForm *form = openForm();
        QVERIFY(form);
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("contact")), QStringLiteral("New Contact"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // The first sheet has to be gone, or openForm could hand back the old form.
        QTRY_VERIFY(!test::openSheet(&view, "ClientFormSheet"));

        form = openForm();
        QVERIFY(form);
        QLineEdit *contact = form->findChild<QLineEdit *>(QStringLiteral("contact"));
        QCOMPARE(contact->text(), QStringLiteral("Old Contact")); // not stored yet
        held.release();
        QTRY_COMPARE(contact->text(), QStringLiteral("New Contact"));
        // A click on a disabled button does nothing, so the second save waits until the form
        // accepts one again.
        QTRY_VERIFY(form->saveButton()->isEnabled());
        test::replaceText(form->findChild<QLineEdit *>(QStringLiteral("phone")), QStringLiteral("555 0100"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(test::settle(*fixture.model));
        QTRY_VERIFY(!test::openSheet(&view, "ClientFormSheet"));
        const Client stored = fixture.model->store()->load().clients.at(0);
        // The second form was opened with the old contact; its save must not write that back.
        QCOMPARE(stored.contact, QStringLiteral("New Contact"));
        QCOMPARE(stored.phone, QStringLiteral("555 0100"));
    }

    void aRemovedClientShowsTheDefault()
    {
        test::ScreenFixture fixture;
        fixture.start();
        // An id no client has: the view falls back to an empty client and shows no cards and no
        // rows.
        ClientDetailView view(*fixture.model, QUuid::createUuid());
        QVERIFY(view.client().name.isEmpty());
        QVERIFY(view.cardTexts().isEmpty());
        QCOMPARE(view.historyModel()->rowCount(), 0);
    }
};

TAVIX_APP_TEST_MAIN(ClientDetailTest)
#include "ClientDetailTest.moc"
