/*
 * Drives the payment sheet through its widgets and checks both what it shows and what the model
 * ends up storing. Each test gets a new fixture with one partly paid invoice, opens the sheet with
 * present() and then types, clicks or calls record(). Recording runs asynchronously, so tests that
 * record wait in settle() before they judge stored payments or the model's error. Stored results
 * are read back through paymentsOf(), where the payment made during setup already counts as one.
 */
#include "TestSupport.h"
#include "TypedDates.h"

#include "widgets/DecimalInput.h"
#include "DocumentsFixture.h"
#include "widgets/SectionHeading.h"
#include "documents/PaymentView.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace tavix;
using namespace tavix::test;

class PaymentViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DocumentsFixture> fixture;
    // The balance every sheet starts from is 250.00 - 100.00 = 150.00, unless a test pays more or
    // puts another invoice here first.
    Invoice invoice; // total 250.00, 100.00 paid

    // Gives null both when no sheet opens and when its content is of another type. The sheet
    // itself is reached from the view through window().
    PaymentView *present()
    {
        Sheet *sheet = presentPayment(nullptr, *fixture->model, invoice);
        return sheet ? qobject_cast<PaymentView *>(sheet->content()) : nullptr;
    }

    // Returns copies in the order the model holds them, so back() is taken as the payment just
    // recorded. After init() the size is 1: a test that expects 1 means nothing was added, 2 means
    // exactly one payment was.
    std::vector<Payment> paymentsOf(const Invoice &document) const
    {
        std::vector<Payment> found;
        for (const Payment &payment : fixture->model->data().payments)
            if (payment.invoiceID == document.id)
                found.push_back(payment);
        return found;
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // payments, toasts or a language left by another.
    void init()
    {
        fixture = std::make_unique<DocumentsFixture>();
        invoice = fixture->issued("250");
        fixture->pay(invoice, "100");
    }

    // Runs after failed tests too, so the model is gone before the next init() builds its own.
    void cleanup() { fixture.reset(); }

    void startsWithTheOutstandingBalanceInEnglishForm_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("outstanding");
        // Both rows expect the same £150.00: the language changes the words of the label, not the
        // form of the money.
        QTest::newRow("English") << Language::en << QString::fromUtf8("Outstanding: £150.00");
        QTest::newRow("Polish") << Language::pl << QString::fromUtf8("Do zapłaty: £150.00");
    }

    void startsWithTheOutstandingBalanceInEnglishForm()
    {
        QFETCH(Language, language);
        QFETCH(QString, outstanding);
        fixture->model->setLanguage(language);
        PaymentView *view = present();
        QVERIFY(view);
        QCOMPARE(view->amount(), Decimal(150));
        QCOMPARE(view->amountField()->text(), QStringLiteral("150"));
        QCOMPARE(view->outstandingLabel()->text(), outstanding);
        QCOMPARE(view->heading()->subtitleLabel()->text(),
                 invoice.number + QString::fromUtf8(" · ") + QStringLiteral("Northwind Traders"));
        QCOMPARE(unnamedControls(view), QStringList());
    }

    // On a Polish screen too: the balance in English conventions with its
    // grouping, the amount field in plain decimal text, also after the
    // language changes while the sheet is open.
    void largeAmountsKeepTheirFormsOnPolishScreens()
    {
        // 12345.67 - 0.17 = 12345.50, which tells the two forms apart: the label groups thousands
        // and keeps two decimals, while the field has no grouping and drops the trailing zero.
        invoice = fixture->issued("12345.67");
        fixture->pay(invoice, "0.17");
        fixture->model->setLanguage(Language::pl);
        PaymentView *view = present();
        QVERIFY(view);
        QCOMPARE(view->outstandingLabel()->text(), QString::fromUtf8("Do zapłaty: £12,345.50"));
        QCOMPARE(view->amountField()->text(), QStringLiteral("12345.5"));
        // Goes by way of English so that the language really changes under the open sheet, then
        // returns to the one the expected texts are written in.
        fixture->model->setLanguage(Language::en);
        fixture->model->setLanguage(Language::pl);
        QCOMPARE(view->outstandingLabel()->text(), QString::fromUtf8("Do zapłaty: £12,345.50"));
        QCOMPARE(view->amountField()->text(), QStringLiteral("12345.5"));
    }

    // What the user types as the amount, with 150.00 outstanding.
    void amountChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("the balance") << "150.00" << "150";
        QTest::newRow("part, comma as separator") << "50,5" << "50.5";
        QTest::newRow("three decimal places") << "150.001" << "";
        // One penny more than the 150.00 outstanding, the smallest excess that two decimal places
        // can express.
        QTest::newRow("above the balance") << "150.01" << "";
        QTest::newRow("emptied field") << "" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("negative") << "-5" << "";
    }

    void amountChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        PaymentView *view = present();
        // The sheet may be deleted once it is dismissed. QPointer then turns null, which the
        // checks below accept as closed.
        QPointer<Sheet> sheet = qobject_cast<Sheet *>(view->window());
        // The field opens with 150 in it, so it has to be cleared or the typed text would mix with
        // that. For the "emptied field" row this clearing is the whole input, as no keys follow.
        view->amountField()->selectAll();
        QTest::keyClick(view->amountField(), Qt::Key_Backspace);
        QTest::keyClicks(view->amountField(), typed);
        // Collects the three signals in order of arrival. The connections are made before the
        // click so that nothing it triggers is missed.
        QStringList events;
        connect(fixture->model.get(), &AppModel::toastChanged, this, [&] { events << QStringLiteral("toast"); });
        connect(view, &PaymentView::dismissRequested, this, [&] { events << QStringLiteral("dismiss"); });
        connect(fixture->model.get(), &AppModel::dataChanged, this, [&] { events << QStringLiteral("data"); });
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        // While the store works the sheet stays open with "Record payment"
        // busy; pressing it again stores nothing more, and a second start
        // by another way is refused with the reason.
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!view->recordButton()->isEnabled());
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        QVERIFY(events.isEmpty());
        QVERIFY(!view->record());
        const std::optional<QString> refused = QString::fromLatin1(AppModel::alreadyRunning);
        QCOMPARE(fixture->model->toast(), refused);
        // The refused second start has just logged its own toast. Dropping it leaves only what the
        // first recording causes.
        events.clear();
        QVERIFY(settle(*fixture->model));

        const std::vector<Payment> payments = paymentsOf(invoice);
        if (stored.isEmpty()) {
            QCOMPARE(payments.size(), std::size_t(1));
            QCOMPARE(fixture->model->error().value_or(QString()),
                     QStringLiteral(
                         "Enter a positive payment no greater than the remaining balance, using two decimal places."));
            QCOMPARE(fixture->model->toast(), refused); // no "Payment recorded"
            QVERIFY(sheet && sheet->isVisible()); // stays open with what was typed
            QCOMPARE(view->amountField()->text(), typed);
            QVERIFY(view->recordButton()->isEnabled());
            QVERIFY(events.isEmpty());
        } else {
            QCOMPARE(payments.size(), std::size_t(2));
            // For the comma row, typed 50,5 has to be stored as 50.5.
            QCOMPARE(payments.back().amount, *Decimal::parse(stored));
            QVERIFY(!fixture->model->error());
            QCOMPARE(fixture->model->toast().value_or(QString()), QStringLiteral("Payment recorded"));
            QTRY_VERIFY(!sheet || !sheet->isVisible());
            // The exact list fixes both order and number: confirmation first, then the request to
            // close, then the data change, once each.
            QCOMPARE(events, QStringList({QStringLiteral("toast"), QStringLiteral("dismiss"), QStringLiteral("data")}));
        }
    }

    // The sheet closed while the store records the payment: the payment is
    // kept and confirmed, and nothing of the gone sheet is touched.
    void closedWhileRecording()
    {
        PaymentView *view = present();
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        // Proves the recording is still under way, without which deleting the sheet would not test
        // the case.
        QVERIFY(fixture->model->changesRunning());
        // The window is the sheet that holds the view, so view dangles from here on. The checks
        // below use only the model and the invoice.
        delete view->window(); // gone before the store has answered
        QVERIFY(settle(*fixture->model));
        QVERIFY(!fixture->model->error());
        QCOMPARE(paymentsOf(invoice).size(), std::size_t(2));
        QCOMPARE(fixture->model->toast().value_or(QString()), QStringLiteral("Payment recorded"));
    }

    // Amount and reference set through the accessibility interface, as a
    // screen reader or dictation does, are what is recorded.
    void accessibilityEditsAreRecorded()
    {
        PaymentView *view = present();
        // Uses a comma, so text set this way must be read like typed text: 40,25 is stored as
        // 40.25.
        setTextAccessibly(view->amountField(), QStringLiteral("40,25"));
        setTextAccessibly(view->referenceField(), QStringLiteral("Przelew 7"));
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        QVERIFY(!fixture->model->error());
        const std::vector<Payment> payments = paymentsOf(invoice);
        QCOMPARE(payments.size(), std::size_t(2));
        QCOMPARE(payments.back().amount, *Decimal::parse("40.25"));
        QCOMPARE(payments.back().reference, QStringLiteral("Przelew 7"));
    }

    void fullyPaidInvoiceStartsAtZeroAndIsRefused()
    {
        // 100 + 150 pays the full 250, leaving 0 to offer as the amount.
        fixture->pay(invoice, "150");
        PaymentView *view = present();
        QCOMPARE(view->amount(), Decimal(0));
        // True here means only that recording started. The refusal of the zero amount comes later,
        // as the model's error after settle().
        QVERIFY(view->record());
        QVERIFY(settle(*fixture->model));
        QVERIFY2(fixture->model->error()->startsWith(QStringLiteral("Enter a positive payment")), qPrintable(*fixture->model->error()));
    }

    void referenceAndMethodAreStoredAsGiven()
    {
        PaymentView *view = present();
        // The spaces at both ends are deliberate: the reference must be stored untrimmed.
        QTest::keyClicks(view->referenceField(), QStringLiteral("  BANK REF 7 "));
        view->dateField()->setDate(QDate(2026, 3, 2));
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        // Has to be a copy, because the vector returned by paymentsOf() is gone at the end of this
        // statement and a reference into it would dangle.
        const Payment payment = paymentsOf(invoice).back();
        QCOMPARE(payment.reference, QStringLiteral("  BANK REF 7 "));
        QCOMPARE(payment.method, QStringLiteral("Bank Transfer"));
        QCOMPARE(Calendar::localDate(payment.date), QDate(2026, 3, 2));
        // The amount was never touched, so this is the prefilled balance; the method above is
        // likewise the sheet's default.
        QCOMPARE(payment.amount, Decimal(150));
    }

    // A typed payment date is stored as typed, in the interface's format; any
    // other text is marked and records nothing, rather than today's date.
    void typedPaymentDates_data() { addTypedDateRows(); }

    void typedPaymentDates()
    {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        // A null date marks a row whose text must be refused; otherwise it is the day that must be
        // stored.
        QFETCH(QDate, date);
        fixture->model->setLanguage(language);
        PaymentView *view = present();
        QCOMPARE(view->dateField()->text(), QDate::currentDate().toString(DateField::format(language)));
        typeDate(view->dateField(), typed);
        // Checked before the button is pressed: the field marks bad text by itself, without
        // waiting for an attempt to record.
        QCOMPARE(view->dateField()->isRefused(), date.isNull());
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        QVERIFY(settle(*fixture->model));
        if (date.isNull()) {
            QCOMPARE(paymentsOf(invoice).size(), std::size_t(1)); // only the one paid before
            QCOMPARE(fixture->model->error(), std::optional<QString>(L::text(DateField::refusedMessage, language)));
            // The refused text stays in the field, so the user can correct it instead of finding
            // another date there.
            QCOMPARE(view->dateField()->text(), typed);
        } else {
            QVERIFY2(!fixture->model->error(), qPrintable(fixture->model->error().value_or(QString())));
            QCOMPARE(paymentsOf(invoice).size(), std::size_t(2));
            QCOMPARE(Calendar::localDate(paymentsOf(invoice).back().date), date);
        }
    }

    void cancelStoresNothing()
    {
        PaymentView *view = present();
        QPointer<Sheet> sheet = qobject_cast<Sheet *>(view->window());
        QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
        // Polls, since the sheet may need the event loop to close, and takes either a hidden or a
        // deleted sheet as closed.
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(paymentsOf(invoice).size(), std::size_t(1));
        // Also relies on the payment made in init() leaving no toast behind.
        QVERIFY(!fixture->model->toast());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output must be included after it,
// as done below.
TAVIX_APP_TEST_MAIN(PaymentViewTest)
#include "PaymentViewTest.moc"
