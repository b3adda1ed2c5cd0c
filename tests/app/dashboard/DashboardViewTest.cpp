/*
 * Drives a real dashboard window over a controller and database in a temporary folder. A test
 * calls start(), writes its records through store(), reloads the model so that it sees them, and
 * then builds the view. From there it acts as a user would, through pick() and mouse clicks, and
 * reads back the shown texts. Expected figures come from Reports::summary over the same data or
 * from amounts worked out by hand. Records are mostly dated relative to today, because the view's
 * named periods follow the real clock, so the expectations have to hold in any month, January
 * included.
 */
#include "TestSupport.h"
#include "TypedDates.h"

#include "desktop/Desktop.h"
#include "model/AppModel.h"
#include "CSV.h"
#include "widgets/EmptyState.h"
#include "Money.h"
#include "TestDecimal.h"
#include "dashboard/BusinessData.h"
#include "dashboard/DashboardView.h"
#include "dashboard/MonthlyChartCard.h"
#include "dashboard/RankingCard.h"
#include "dashboard/RecentDocuments.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <memory>

using namespace tavix;
using tavix::test::issue;
using tavix::test::line;
using tavix::test::localMoment;
using tavix::test::pay;
using tavix::test::savedClient;
using tavix::testing::dec;

namespace {

QDate today()
{
    return QDate::currentDate();
}

// Noon on a day of the current month, or of the month `back` months ago.
Timestamp dayOfMonth(int day, int back = 0)
{
    // Only the year and month are taken from this date. The day is then capped to the month's
    // length, so day 31 asked of a 30-day month gives the 30th.
    const QDate month = today().addMonths(-back);
    return localMoment(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

} // namespace

class DashboardViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Declared after the folder, so it is destroyed first and lets go of the database before the
    // folder is deleted.
    std::unique_ptr<AppModel> model;
    std::optional<QString> saveAnswer;
    // The file names the view suggested, one for each time the save dialog was asked for.
    QStringList saveRequests;

    // Has to run first in a test, since there is no model before it. The environment variable is
    // set before the controller is built, which is when the data folder is chosen. The business is
    // written to the store behind the model's back, hence the reload. The fake save dialog notes
    // the suggested name and answers with `saveAnswer`, where no value means the user cancelled.
    void start(Currency currency = Currency::GBP)
    {
        qputenv("TAVIX_DATA_DIR", QFile::encodeName(folder->filePath(QStringLiteral("data"))));
        model = std::make_unique<AppModel>();
        model->store()->saveBusiness(test::readyBusiness(currency));
        model->reload();
        desktop().chooseSaveLocation = [this](Desktop::FileKind, const QString &name) {
            saveRequests.append(name);
            return saveAnswer;
        };
    }

    // Valid only after start().
    Store &store() { return *model->store(); }

    // Picks an entry from a combo box's list, as a user would.
    static void pick(QComboBox *box, const QString &text)
    {
        // The text must be in the language now shown, or findText gives -1. A failed check here
        // leaves this helper, not the test that called it.
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->showPopup();
        QAbstractItemView *list = box->view();
        // Goes through the list and the Return key because setting the box's index from code would
        // not send activated(), the signal of a user's choice.
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(box->currentIndex(), index);
    }

    // The order is invoiced, received, outstanding, overdue, the same as in verifyFigures().
    static QStringList shownAmounts(DashboardView &view)
    {
        QStringList amounts;
        for (int i = 0; i < 4; ++i)
            amounts.append(view.amountLabel(i)->text());
        return amounts;
    }

    // Recomputes the report with the view's own currency and bounds and compares the texts. This
    // shows that the figures match the period the view holds; whether it is the right period is
    // for the calling test to check.
    void verifyFigures(DashboardView &view)
    {
        const ReportSummary expected =
            Reports::summary(model->data(), view.currency(), view.start(), view.end(), Clock::now());
        const Language language = model->language();
        QCOMPARE(shownAmounts(view),
                 (QStringList{Money::format(expected.invoiced, view.currency(), language),
                              Money::format(expected.received, view.currency(), language),
                              Money::format(expected.outstanding, view.currency(), language),
                              Money::format(expected.overdue, view.currency(), language)}));
        // The label is the number and a translated phrase joined as they are, so one invoice also
        // reads "1 unpaid invoices".
        QCOMPARE(view.unpaidLabel()->text(), QString::number(expected.unpaidCount) + u' '
                                                 + model->text(QStringLiteral("unpaid invoices")));
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        // Settings outlast both the test and the process, unlike the folder, so choices left by an
        // earlier test are cleared.
        QSettings(QStringLiteral("Halvaren"), QStringLiteral("Tavix")).clear();
        saveAnswer.reset();
        saveRequests.clear();
    }

    // Runs after a failed test too. The model goes before init() replaces the folder it works in.
    void cleanup()
    {
        model.reset();
        desktop() = systemDesktop(); // the fakes capture this test
    }

    // The same view serves as dashboard and as report; the flag picks which.
    void emptyFolder_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("dashboard") << false;
        QTest::newRow("report") << true;
    }

    void emptyFolder()
    {
        QFETCH(bool, report);
        start(Currency::PLN);
        savedClient(store(), QStringLiteral("Active"));
        // Saved once as active and again as archived under the same id, so the store holds two
        // clients and the label counts one.
        Client archived = savedClient(store(), QStringLiteral("Archived"));
        archived.archived = true;
        store().saveClient(archived);
        model->reload();

        DashboardView view(*model, report);
        view.resize(1200, 2400);
        view.show();
        // The business is set to PLN while savedClient() gives its clients GBP, so this shows
        // which of the two decides.
        QCOMPARE(view.currency(), Currency::PLN); // the business currency
        QCOMPARE(view.currencyPicker()->currentText(), QStringLiteral("PLN"));
        QCOMPARE(view.period(), DashboardFigures::ReportPeriod::thisYear);
        QCOMPARE(Calendar::localDate(view.start()), QDate(today().year(), 1, 1));
        QVERIFY(!view.customRange()->isVisible());
        const QString zero = Money::format(Decimal(), Currency::PLN, Language::en);
        QCOMPARE(shownAmounts(view), (QStringList{zero, zero, zero, zero}));
        QCOMPARE(view.unpaidLabel()->text(), QStringLiteral("0 unpaid invoices"));
        QCOMPARE(view.activeClientsLabel()->text(), QStringLiteral("1 active clients"));
        QVERIFY(view.emptyState()->isVisible());
        QVERIFY(!view.chartCard()->isVisible());
        QCOMPARE(view.emptyState()->button()->text(), QStringLiteral("New Invoice"));
        QVERIFY(view.clientRanking()->emptyLabel()->isVisible());
        QVERIFY(view.categoryRanking()->emptyLabel()->isVisible());
        QCOMPARE(view.clientRanking()->emptyLabel()->text(), QStringLiteral("No activity in this period"));
        QCOMPARE(view.modeButton()->text(),
                 report ? QStringLiteral("Export report CSV") : QStringLiteral("View invoices"));
        if (report) {
            // The report has no list of recent documents at all, so the pointer is null and must
            // not be used.
            QVERIFY(!view.recentDocuments());
        } else {
            QVERIFY(view.recentDocuments()->isVisible());
            QVERIFY(view.recentDocuments()->shownTexts().empty());
        }
        QCOMPARE(tavix::test::unnamedControls(&view).join(u','), QString());

        // "New Invoice" in the empty state starts a draft invoice.
        QTest::mouseClick(view.emptyState()->button(), Qt::LeftButton);
        // The draft is stored before its editor opens, so the test waits for the controller to
        // finish.
        QVERIFY(tavix::test::settle(*model));
        QVERIFY(model->editor());
        QVERIFY(!model->editor()->isProforma());
    }

    // Three invoices tell the filters apart: 300 GBP this month with 100 paid, 40 GBP last month
    // and 900 EUR this month. Each choice of period and currency should let through a different
    // set.
    void figuresFollowThePeriodAndTheCurrency()
    {
        start();
        const Client acme = savedClient(store(), QStringLiteral("Acme Ltd"));
        const Client euro = savedClient(store(), QStringLiteral("Euro GmbH"), Currency::EUR);
        const Invoice thisMonth = issue(store(), acme, dayOfMonth(1), {line("Design", 300, "Design")});
        pay(store(), thisMonth, dec("100"), dayOfMonth(1));
        // 18:00 on the last day of the previous month still belongs to it.
        const QDate previous = today().addMonths(-1);
        // The previous month ends at midnight on its last day, so this invoice, 18 hours later,
        // counts only if the report takes in the whole of the end day.
        const Invoice lastDay = issue(store(), acme,
                                      localMoment(previous.year(), previous.month(), previous.daysInMonth(), 18),
                                      {line("Hosting", 40)});
        issue(store(), euro, dayOfMonth(1), {line("Consulting", 900, "Advice")});
        model->reload();

        DashboardView view(*model, false);
        view.resize(1200, 2400);
        view.show();
        // The view opens on this year. In January the second invoice belongs to last year, which
        // is why the expected figures are computed and not written out.
        verifyFigures(view);

        pick(view.periodPicker(), QStringLiteral("Previous month"));
        QCOMPARE(view.period(), DashboardFigures::ReportPeriod::previousMonth);
        QCOMPARE(Calendar::toLocalDateTime(view.start()), QDateTime(QDate(previous.year(), previous.month(), 1), QTime(0, 0)));
        QCOMPARE(Calendar::toLocalDateTime(view.end()),
                 QDateTime(QDate(previous.year(), previous.month(), previous.daysInMonth()), QTime(0, 0)));
        // Just the 40 GBP invoice. Its total is read from the issued document.
        QCOMPARE(view.amountLabel(0)->text(), Money::format(lastDay.totals.total, Currency::GBP, Language::en));
        verifyFigures(view);

        pick(view.periodPicker(), QStringLiteral("This month"));
        // The 900 EUR of the same day must not be added in: amounts in different currencies are
        // kept apart, not converted.
        QCOMPARE(view.amountLabel(0)->text(), Money::format(dec("300"), Currency::GBP, Language::en));
        QCOMPARE(view.amountLabel(1)->text(), Money::format(dec("100"), Currency::GBP, Language::en));
        verifyFigures(view);

        // Another currency changes every figure; the recent list keeps each
        // document's own currency.
        pick(view.currencyPicker(), QStringLiteral("EUR"));
        QCOMPARE(view.currency(), Currency::EUR);
        QCOMPARE(view.amountLabel(0)->text(), Money::format(dec("900"), Currency::EUR, Language::en));
        verifyFigures(view);
        // The GBP client drops out of the ranking altogether instead of staying with a zero.
        QCOMPARE(view.clientRanking()->shownTexts(),
                 (std::vector<std::pair<QString, QString>>{
                     {QStringLiteral("Euro GmbH"), Money::format(dec("900"), Currency::EUR, Language::en)}}));
        const std::vector<QStringList> recent = view.recentDocuments()->shownTexts();
        // All three are listed although two are in GBP and one is from last month: neither the
        // currency nor the period filters this list. In a row, index 1 is the client and index 3
        // the amount.
        QCOMPARE(recent.size(), std::size_t(3));
        for (const QStringList &row : recent)
            QVERIFY2(row[3].contains(row[1] == QLatin1String("Euro GmbH") ? QStringLiteral("€") : QStringLiteral("£")),
                     qPrintable(row.join(u'|')));
    }

    void customRangeKeepsTheDatesOfThePeriodBefore()
    {
        start();
        const Client acme = savedClient(store(), QStringLiteral("Acme Ltd"));
        issue(store(), acme, dayOfMonth(1), {line("Design", 300)});
        model->reload();

        DashboardView view(*model, true);
        view.resize(1200, 2400);
        view.show();
        pick(view.periodPicker(), QStringLiteral("This month"));
        // Taken before the switch and compared exactly after it, so an end worked out afresh from
        // a later "now" would not pass.
        const Timestamp start = view.start();
        const Timestamp end = view.end();
        pick(view.periodPicker(), QStringLiteral("Custom"));
        QCOMPARE(view.start(), start);
        QCOMPARE(view.end(), end);
        QVERIFY(view.customRange()->isVisible());
        QCOMPARE(view.fromEdit()->date(), QDate(today().year(), today().month(), 1));
        QCOMPARE(view.toEdit()->date(), today());
        QVERIFY(!view.emptyState()->isVisible());

        // "From" after "To": nothing in the period.
        view.fromEdit()->setFocus();
        // From is now tomorrow and To still today. The view accepts the reversed range and shows
        // zeros and the empty state, without swapping or correcting the dates.
        view.fromEdit()->setDate(today().addDays(1));
        QCOMPARE(Calendar::localDate(view.start()), today().addDays(1));
        verifyFigures(view);
        QCOMPARE(view.amountLabel(0)->text(), Money::format(Decimal(), Currency::GBP, Language::en));
        QVERIFY(view.emptyState()->isVisible());
        QVERIFY(view.categoryRanking()->emptyLabel()->isVisible());

        // Back to a named period: its dates again, the range hidden.
        pick(view.periodPicker(), QStringLiteral("This month"));
        // The custom dates are dropped: choosing a named period works out its bounds again.
        QCOMPARE(Calendar::localDate(view.start()), QDate(today().year(), today().month(), 1));
        QVERIFY(!view.customRange()->isVisible());
    }

    // One invoice of 120 in January and one of 80 this month, with 20.5 received this month. In
    // May that makes five months, with 120 at index 0, 80 at index 4 and zeros between.
    void chartHasEveryMonthAndBothSeries()
    {
        start();
        const Client acme = savedClient(store(), QStringLiteral("Acme Ltd"));
        const Invoice first = issue(store(), acme, localMoment(today().year(), 1, 10), {line("Design", 120)});
        pay(store(), first, dec("20.5"), dayOfMonth(1));
        issue(store(), acme, dayOfMonth(1), {line("Design", 80)});
        model->reload();

        DashboardView view(*model, false);
        view.resize(1200, 2400);
        view.show();
        MonthlyChartCard *card = view.chartCard();
        QVERIFY(card->isVisible());
        QStringList months;
        // The month is padded to two digits to match the axis, as in "2026-03".
        for (int month = 1; month <= today().month(); ++month)
            months.append(QStringLiteral("%1-%2").arg(today().year()).arg(month, 2, 10, QLatin1Char('0')));
        QCOMPARE(card->monthAxis()->categories(), months);
        // Each bar set needs a value for every month, zeros included, because a set is matched to
        // the axis by position.
        QCOMPARE(card->invoicedSet()->count(), months.size());
        QCOMPARE(card->receivedSet()->count(), months.size());
        const int last = int(months.size()) - 1;
        // In January both invoices fall into the same bar, so the first and the last are one and
        // show 120 + 80 = 200.
        QCOMPARE(card->invoicedSet()->at(0), today().month() == 1 ? 200.0 : 120.0);
        QCOMPARE(card->invoicedSet()->at(last), today().month() == 1 ? 200.0 : 80.0);
        QCOMPARE(card->receivedSet()->at(last), 20.5);
        QCOMPARE(card->invoicedSet()->color(), QColor::fromRgb(245, 82, 5));
        QCOMPARE(card->receivedSet()->color(), QColor::fromRgb(1, 215, 223));
        QCOMPARE(card->invoicedSet()->label(), QStringLiteral("Invoiced"));

        // The open view follows the change: `card` is the same widget as before and relabels its
        // series in place.
        model->setLanguage(Language::pl);
        QCOMPARE(card->receivedSet()->label(), QStringLiteral("Otrzymane płatności"));
    }

    // Nine clients with 100 to 900 each make 4500 without a category. A tenth adds 1 under
    // "Design", so the grand total is 4501.
    void rankingsShowSevenAndTheCSVCarriesAll()
    {
        start();
        std::vector<Client> clients;
        for (int i = 1; i <= 9; ++i) {
            const Client client = savedClient(store(), QStringLiteral("Client %1").arg(i));
            issue(store(), client, dayOfMonth(1), {line(QStringLiteral("Work"), 100 * i)});
        }
        // A client whose name is an interface text stays as stored.
        const Client named = savedClient(store(), QStringLiteral("Uncategorised"));
        // The client bears the very name of the default category, which shows that translation
        // depends on what a row is and not on its text alone.
        issue(store(), named, dayOfMonth(1), {line(QStringLiteral("Work"), 1, QStringLiteral("Design"))});
        model->reload();
        model->setLanguage(Language::pl);

        DashboardView view(*model, true);
        view.resize(1200, 2400);
        view.show();
        const auto clients7 = view.clientRanking()->shownTexts();
        // Sorted by amount, largest first: 900 down to 300. The clients with 200, 100 and 1 are
        // cut from the screen but not from the export.
        QCOMPARE(clients7.size(), std::size_t(7));
        QCOMPARE(clients7.front().first, QStringLiteral("Client 9"));
        QCOMPARE(clients7.back().first, QStringLiteral("Client 3"));
        // Only the default category is translated.
        const auto categories = view.categoryRanking()->shownTexts();
        // The nine lines without a category are gathered into one entry of 4500, ahead of "Design"
        // with 1.
        QCOMPARE(categories.size(), std::size_t(2));
        QCOMPARE(categories[0].first, QStringLiteral("Bez kategorii"));
        QCOMPARE(categories[1].first, QStringLiteral("Design"));
        QCOMPARE(categories[0].second, Money::format(dec("4500"), Currency::GBP, Language::pl));

        // The export: every row, untranslated, through the save dialog.
        const QString path = folder->filePath(QStringLiteral("report.csv"));
        // Set before the click, as the fake dialog reads it at the moment it is asked.
        saveAnswer = path;
        QTest::mouseClick(view.modeButton(), Qt::LeftButton);
        QCOMPARE(saveRequests, QStringList{QStringLiteral("Tavix-Report.csv")});
        QVERIFY(!model->error());
        QTRY_VERIFY(QFileInfo::exists(path)); // written whole, on a pool thread
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const CSV::Table table = CSV::parse(QString::fromUtf8(file.readAll()));
        QCOMPARE(table.first(), (QStringList{"Group", "Label", "Amount", "Currency"}));
        QStringList clientRows;
        QStringList categoryRows;
        // Row 0 is the header; its first cell is "Group", so it matches neither test and needs no
        // special case.
        for (const QStringList &row : table) {
            if (row[0] == QLatin1String("Client"))
                clientRows.append(row[1]);
            if (row[0] == QLatin1String("Category"))
                categoryRows.append(row[1]);
        }
        // Nine numbered clients and the one named "Uncategorised", against seven on screen.
        QCOMPARE(clientRows.size(), 10);
        QVERIFY(clientRows.contains(QStringLiteral("Uncategorised")));
        // Stays in English although the interface is Polish by now, so the file reads the same in
        // either language.
        QCOMPARE(categoryRows, (QStringList{"Uncategorised", "Design"}));
        // The first row after the header holds the plain number, with no currency sign.
        QCOMPARE(table[1], (QStringList{"Summary", "Invoiced", "4501", "GBP"}));

        // Cancelling the dialog writes nothing and says nothing.
        saveAnswer.reset();
        // The earlier export has to go first, or the check after the cancelled dialog would find
        // the old file.
        QVERIFY(QFile::remove(path));
        QTest::mouseClick(view.modeButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!model->error());
    }

    // One issued invoice, one pro forma and one draft, saved in that order.
    void recentDocumentsAndTheWayToTheInvoices()
    {
        start();
        const Client acme = savedClient(store(), QStringLiteral("Acme Ltd"));
        const Invoice invoice = issue(store(), acme, Clock::now(), {line("Design", 100)});
        issue(store(), acme, dayOfMonth(1), {line("Plan", 50)}, InvoiceKind::proforma);
        test::savedDraft(store(), acme, dayOfMonth(1), {line("Draft work", 10)});
        model->reload();

        DashboardView view(*model, false);
        view.resize(1200, 2400);
        view.show();
        const std::vector<QStringList> rows = view.recentDocuments()->shownTexts();
        QCOMPARE(rows.size(), std::size_t(2)); // no pro forma
        // The draft leads because it was saved last: the list goes by the time of the last change,
        // not by the date on the document, which here is the first of the month.
        QCOMPARE(rows[0][0], QStringLiteral("Draft")); // the newest: the draft, without a number
        QCOMPARE(rows[0][2], QStringLiteral("Draft"));
        QCOMPARE(rows[1][0], invoice.number);
        QCOMPARE(rows[1][1], QStringLiteral("Acme Ltd"));
        QCOMPARE(rows[1][2], QStringLiteral("Issued"));
        QCOMPARE(rows[1][3], QStringLiteral("£100.00"));

        model->setLanguage(Language::pl);
        // The texts are read again because `rows` is a copy made before the language changed.
        QCOMPARE(view.recentDocuments()->shownTexts()[0][0], QStringLiteral("Wersja robocza"));
        QCOMPARE(view.recentDocuments()->shownTexts()[1][2], QStringLiteral("Wystawiona"));
        QCOMPARE(view.modeButton()->text(), QStringLiteral("Pokaż faktury"));
        QCOMPARE(view.periodPicker()->currentText(), QStringLiteral("Ten rok"));

        // The button only asks the model for another section; showing it is left to whoever
        // follows the model.
        QTest::mouseClick(view.modeButton(), Qt::LeftButton);
        QCOMPARE(model->section(), Section::invoices);
    }

    // The custom period's dates read a typed date whole; a refused text
    // leaves the period as it was.
    void typedCustomPeriodDates_data() { test::addTypedDateRows(); }

    // Each data row gives a language, a typed text and the date it should mean; a null date marks
    // a text the field has to refuse.
    void typedCustomPeriodDates()
    {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        start();
        DashboardView view(*model, true);
        view.resize(1200, 2400);
        view.show();
        // Comes before the language change, since pick() looks for the English word.
        pick(view.periodPicker(), QStringLiteral("Custom"));
        model->setLanguage(language);
        // Pairs each field with the getter of the bound it sets, so that From and To go through
        // the same steps.
        const std::vector<std::pair<DateField *, Timestamp (DashboardView::*)() const>> fields{
            {view.fromEdit(), &DashboardView::start}, {view.toEdit(), &DashboardView::end}};
        for (const auto &[field, bound] : fields) {
            // Read just before typing, as it is what the bound must still be if the text is
            // refused.
            const Timestamp before = (view.*bound)();
            test::typeDate(field, typed);
            QCOMPARE(field->isRefused(), date.isNull());
            if (date.isNull()) {
                QCOMPARE((view.*bound)(), before);
                // The refused text stays in the field for the user to correct, while the period
                // goes on with its old bound.
                QCOMPARE(field->text(), typed);
            } else {
                QCOMPARE(Calendar::localDate((view.*bound)()), date);
            }
        }
    }
};

TAVIX_APP_TEST_MAIN(DashboardViewTest)
#include "DashboardViewTest.moc"
