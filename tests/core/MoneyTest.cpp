/*
 * Checks the money rules of invoices from typed text to printed amount: parsing, rounding, line
 * and document totals, payments, balance, status and formatting. Short helpers build lines,
 * payments and invoices from decimal text, and tables of cases feed them to the Money functions.
 * Totals are compared as text, which also fixes how many digits remain. Payments are tied to an
 * invoice by its id, so several tests copy an invoice, change one field and rely on the copy
 * keeping that id. Status tests set the local time zone first, because being overdue is decided by
 * local calendar days.
 */
#include "Money.h"

#include "LocalZone.h"
#include "TavError.h"
#include "TestDecimal.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace tavix;
using tavix::testing::dec;
using tavix::testing::LocalZone;
using tavix::testing::localTime;

namespace {

// Values come in as text so that amounts such as 33.335 reach the calculation as exact decimals,
// which the ties in the rounding tests need.
InvoiceLine line(const char *quantity, const char *price, const char *discount, TaxTreatment tax, const char *rate)
{
    InvoiceLine l;
    l.title = QStringLiteral("Work");
    l.quantity = dec(quantity);
    l.unitPrice = dec(price);
    l.discountPercent = dec(discount);
    l.tax = tax;
    l.taxRate = dec(rate);
    return l;
}

Payment payment(const Invoice &invoice, const char *amount)
{
    Payment p;
    // The id is the only link between a payment and its document, so a payment built for another
    // invoice must not count for this one.
    p.invoiceID = invoice.id;
    p.amount = dec(amount);
    return p;
}

// The total is set directly and no lines are added, so paid, balance and status can be tested
// without going through calculate().
Invoice issuedInvoice(const char *total, DocumentState state = DocumentState::issued)
{
    Invoice invoice(0);
    invoice.state = state;
    invoice.totals.total = dec(total);
    return invoice;
}

std::string text(const std::optional<Decimal> &value)
{
    // Gives a missing value its own word, so refused input can sit in the same table as accepted
    // input.
    return value ? value->toStdString() : "absent";
}

} // namespace

TEST(MoneyParse, ReadsTypedAmounts)
{
    // Comma and dot are both decimal marks and neither groups thousands: "1,000" is 1, and
    // "1.000,50" with two marks is refused. A mark needs digits on both sides, so "12." and ".5"
    // are refused too, as are inner spaces, exponents and currency signs.
    const struct
    {
        QString input;
        const char *expected;
    } cases[] = {
        {QStringLiteral("  12,5 "), "12.5"},
        {QStringLiteral("+7"), "7"},
        {QStringLiteral("-3.25"), "-3.25"},
        {QStringLiteral("007"), "7"},
        {QStringLiteral("1,000"), "1"},
        {QStringLiteral("0.125"), "0.125"},
        {QStringLiteral("-0"), "0"},
        {QString::fromUtf8("\u00A0\t12.50\n\u2028"), "12.5"}, // Unicode blanks and line breaks trimmed
        {QStringLiteral("123456789012345678901234567890.12"), "123456789012345678901234567890.12"},
        {QStringLiteral("1.000,50"), "absent"},
        {QStringLiteral("12."), "absent"},
        {QStringLiteral(".5"), "absent"},
        {QString(), "absent"},
        {QStringLiteral("   "), "absent"},
        {QStringLiteral("1e3"), "absent"},
        {QStringLiteral("1 000"), "absent"},
        {QStringLiteral("£12"), "absent"},
        {QStringLiteral("+-1"), "absent"},
        {QStringLiteral("-"), "absent"},
        {QString::fromUtf8("\u0661\u0662"), "absent"}, // non-ASCII digits
        {QStringLiteral("1") + QString(200, u'0'), "absent"}, // beyond the decimal's range
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(Money::parse(c.input)), c.expected) << c.input.toStdString();
}

TEST(MoneyRound, RoundsToTwoPlacesByRule)
{
    // Ties tell the rules apart: 2.345 goes to 2.35 under plain and to the even 2.34 under
    // bankers, and -2.345 shows that plain moves away from zero. 2.349 under down is simply cut.
    // Results print without trailing zeros, so 10.10 reads "10.1".
    const struct
    {
        const char *value;
        RoundingRule rule;
        const char *expected;
    } cases[] = {
        {"2.345", RoundingRule::plain, "2.35"},   {"2.345", RoundingRule::bankers, "2.34"},
        {"2.345", RoundingRule::down, "2.34"},    {"-2.345", RoundingRule::plain, "-2.35"},
        {"2.355", RoundingRule::bankers, "2.36"}, {"2.349", RoundingRule::down, "2.34"},
        {"7", RoundingRule::plain, "7"},          {"7", RoundingRule::bankers, "7"},
        {"7", RoundingRule::down, "7"},           {"10.10", RoundingRule::plain, "10.1"},
        {"100.005", RoundingRule::plain, "100.01"}, {"100.005", RoundingRule::bankers, "100"},
    };
    // Run for every currency as well, since the number of places must not depend on it.
    for (const auto &c : cases)
        for (const Currency currency : allCases<Currency>())
            EXPECT_EQ(Money::round(dec(c.value), currency, c.rule).toStdString(), c.expected)
                << c.value << " " << rawText(c.rule) << " " << rawText(currency);
}

TEST(MoneyCalculate, WorkedExampleUnderEachRule)
{
    // Gross is 3 x 33.335 = 100.005, a tie. Plain makes it 100.01, less a discount of 10 (10.001
    // rounded) leaves 90.01; 23% of that is 20.7023, so tax is 20.70 and the total 110.71. Bankers
    // and down give 100, then 90, 20.70 and 110.70.
    const std::vector<InvoiceLine> lines{line("3", "33.335", "10", TaxTreatment::standard, "23")};
    const struct
    {
        RoundingRule rule;
        const char *subtotal, *discount, *tax, *total;
    } cases[] = {
        {RoundingRule::plain, "100.01", "10", "20.7", "110.71"},
        {RoundingRule::bankers, "100", "10", "20.7", "110.7"},
        {RoundingRule::down, "100", "10", "20.7", "110.7"},
    };
    for (const auto &c : cases) {
        const Totals totals = Money::calculate(lines, Currency::GBP, c.rule);
        EXPECT_EQ(totals.subtotal.toStdString(), c.subtotal) << rawText(c.rule);
        EXPECT_EQ(totals.discount.toStdString(), c.discount) << rawText(c.rule);
        EXPECT_EQ(totals.tax.toStdString(), c.tax) << rawText(c.rule);
        EXPECT_EQ(totals.total.toStdString(), c.total) << rawText(c.rule);
    }
}

TEST(MoneyCalculate, AddsLinesRoundedOneByOne)
{
    // The first line shows why rounding per line matters: its tax of 0.002 is lost on its own, and
    // its gross of 0.005 becomes a full 0.01.
    const std::vector<InvoiceLine> lines{
        line("1", "0.005", "0", TaxTreatment::standard, "20"), // gross 0.01, tax 0.002 -> 0
        line("2", "10.004", "50", TaxTreatment::standard, "20"), // gross 20.01, discount 10.01 (10.005), tax 2
        line("1", "5", "0", TaxTreatment::exempt, "23"),
    };
    const Totals totals = Money::calculate(lines, Currency::EUR, RoundingRule::plain);
    // 0.01 + 20.01 + 5 = 25.02. Rounding only the sum of 0.005, 20.008 and 5 would give 25.01
    // instead.
    EXPECT_EQ(totals.subtotal.toStdString(), "25.02");
    EXPECT_EQ(totals.discount.toStdString(), "10.01");
    EXPECT_EQ(totals.tax.toStdString(), "2");
    // The total follows from the rounded sums: 25.02 - 10.01 + 2 = 17.01.
    EXPECT_EQ(totals.total.toStdString(), "17.01");
}

TEST(MoneyLineNet, RoundedGrossLessRoundedDiscountWithoutRangeCheck)
{
    // gross 100.005 -> 100.01 (plain) or 100 (bankers), discount 10.001 or 10 -> 10
    const InvoiceLine work = line("3", "33.335", "10", TaxTreatment::standard, "23");
    // The net is taken before tax, so the line's 23% rate plays no part in it.
    EXPECT_EQ(Money::lineNet(work, Currency::GBP, RoundingRule::plain).toStdString(), "90.01");
    EXPECT_EQ(Money::lineNet(work, Currency::GBP, RoundingRule::bankers).toStdString(), "90");
    // A line calculate() refuses still has its net.
    EXPECT_EQ(Money::lineNet(line("0", "12.5", "0", TaxTreatment::noVAT, "0"), Currency::GBP, RoundingRule::plain),
              Decimal());
}

TEST(MoneyCalculate, EmptyListGivesZeros)
{
    // No lines is valid input and doesn't throw, unlike a line with a quantity of 0.
    const Totals totals = Money::calculate({}, Currency::GBP, RoundingRule::plain);
    EXPECT_TRUE(totals.subtotal.isZero() && totals.discount.isZero() && totals.tax.isZero() && totals.total.isZero());
}

TEST(MoneyCalculate, OnlyStandardLinesCarryTax)
{
    // Every treatment gets the same 23% rate, so a tax of 0 must come from the treatment and not
    // from the rate. A treatment added later joins the loop through allCases and is expected to be
    // untaxed.
    for (const TaxTreatment tax : allCases<TaxTreatment>()) {
        const Totals totals = Money::calculate({line("1", "100", "0", tax, "23")}, Currency::PLN, RoundingRule::plain);
        EXPECT_EQ(totals.tax.toStdString(), tax == TaxTreatment::standard ? "23" : "0") << rawText(tax);
        EXPECT_EQ(totals.total.toStdString(), tax == TaxTreatment::standard ? "123" : "100") << rawText(tax);
    }
    // The opposite case: the treatment is standard, but a rate of 0 is allowed and gives no tax.
    const Totals zeroRate =
        Money::calculate({line("1", "100", "0", TaxTreatment::standard, "0")}, Currency::GBP, RoundingRule::plain);
    EXPECT_TRUE(zeroRate.tax.isZero());
}

TEST(MoneyCalculate, AcceptsLimitsAndFullDiscount)
{
    // All the upper limits at once, which are themselves allowed: 1,000,000 x 1,000,000,000 is
    // 10^15, and 100% tax doubles it to 2 x 10^15 with no digit lost.
    const Totals largest = Money::calculate({line("1000000", "1000000000", "0", TaxTreatment::standard, "100")},
                                            Currency::USD, RoundingRule::plain);
    EXPECT_EQ(largest.subtotal.toStdString(), "1000000000000000");
    EXPECT_EQ(largest.total.toStdString(), "2000000000000000");

    // Tax is worked out after the discount, so a line discounted by 100% has neither tax nor
    // total, while its subtotal still shows the 100.
    const Totals free = Money::calculate({line("2", "50", "100", TaxTreatment::standard, "23")}, Currency::GBP,
                                         RoundingRule::plain);
    EXPECT_EQ(free.subtotal.toStdString(), "100");
    EXPECT_EQ(free.discount.toStdString(), "100");
    EXPECT_TRUE(free.tax.isZero());
    EXPECT_TRUE(free.total.isZero());
}

TEST(MoneyCalculate, RefusesLinesOutOfRange)
{
    // Mostly values just past a limit: quantity above 0 and up to 1,000,000, price from 0 to 10^9,
    // discount and tax rate from 0 to 100. The rate is checked even on lines whose treatment
    // carries no tax.
    const struct
    {
        const char *name;
        InvoiceLine line;
    } cases[] = {
        {"quantity 0", line("0", "1", "0", TaxTreatment::noVAT, "0")},
        {"negative quantity", line("-1", "1", "0", TaxTreatment::noVAT, "0")},
        {"quantity 1,000,000.5", line("1000000.5", "1", "0", TaxTreatment::noVAT, "0")},
        {"negative price", line("1", "-0.01", "0", TaxTreatment::noVAT, "0")},
        {"price above 1e9", line("1", "1000000000.01", "0", TaxTreatment::noVAT, "0")},
        {"negative discount", line("1", "1", "-1", TaxTreatment::noVAT, "0")},
        {"discount 100.01", line("1", "1", "100.01", TaxTreatment::noVAT, "0")},
        {"tax rate -1", line("1", "1", "0", TaxTreatment::noVAT, "-1")},
        {"tax rate 100.5", line("1", "1", "0", TaxTreatment::exempt, "100.5")},
    };
    for (const auto &c : cases) {
        // A good line first: no partial totals come out either way.
        const std::vector<InvoiceLine> lines{line("1", "10", "0", TaxTreatment::noVAT, "0"), c.line};
        try {
            // The result is dropped, because only the exception matters; returning at all is the
            // failure reported on the next line.
            Money::calculate(lines, Currency::GBP, RoundingRule::plain);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const TavError &error) {
            // One kind and one message cover all the refused fields, so the text doesn't say which
            // value was wrong.
            EXPECT_EQ(error.kind(), TavError::Kind::Invalid) << c.name;
            EXPECT_EQ(error.message(), QStringLiteral("Invalid quantity, price, discount or tax rate.")) << c.name;
        }
    }
}

TEST(MoneyCalculate, RefusesNotANumber)
{
    for (int field = 0; field < 4; ++field) {
        InvoiceLine l = line("1", "1", "0", TaxTreatment::standard, "20");
        // Points into this round's fresh line, so exactly one of the four values is not a number
        // and each field is tested alone.
        Decimal *values[] = {&l.quantity, &l.unitPrice, &l.discountPercent, &l.taxRate};
        *values[field] = Decimal::nan();
        EXPECT_THROW(Money::calculate({l}, Currency::GBP, RoundingRule::plain), TavError) << field;
    }
}

TEST(MoneyPaid, AddsOnlyTheDocumentsOwnPayments)
{
    const Invoice invoice = issuedInvoice("100");
    const Invoice other = issuedInvoice("100");
    const std::vector<Payment> payments{payment(invoice, "30"), payment(other, "99"), payment(invoice, "20.5")};
    // 30 + 20.5 = 50.5; the 99 in between belongs to the other invoice and is left out.
    EXPECT_EQ(Money::paid(invoice, payments).toStdString(), "50.5");
    EXPECT_TRUE(Money::paid(invoice, {}).isZero());

    // The copy keeps the id, so the payments still match it. The result of zero therefore comes
    // from the kind alone.
    Invoice proforma = invoice;
    proforma.kind = InvoiceKind::proforma;
    EXPECT_TRUE(Money::paid(proforma, payments).isZero());
}

TEST(MoneyBalance, OwedOnlyOnOpenInvoices)
{
    Invoice base = issuedInvoice("100");
    // Called with the changed invoice, so the payments carry its id and add up to 50 in every
    // case.
    const auto paymentsOf = [](const Invoice &invoice) {
        return std::vector<Payment>{payment(invoice, "30"), payment(invoice, "20")};
    };
    // Open invoices give total less payments: 100 - 50 = 50, and 40 - 50 = -10 when overpaid, so
    // the balance may go below zero. The other rows would give a nonzero amount by the same sum,
    // -150 for the credit note, and must give 0 instead.
    const struct
    {
        const char *name;
        std::function<void(Invoice &)> change;
        const char *expected;
    } cases[] = {
        {"issued", [](Invoice &) {}, "50"},
        {"sent", [](Invoice &i) { i.state = DocumentState::sent; }, "50"},
        {"overpaid", [](Invoice &i) { i.totals.total = 40; }, "-10"},
        {"draft", [](Invoice &i) { i.state = DocumentState::draft; }, "0"},
        {"cancelled", [](Invoice &i) { i.state = DocumentState::cancelled; }, "0"},
        {"corrected", [](Invoice &i) { i.state = DocumentState::corrected; }, "0"},
        {"credit note", [](Invoice &i) { i.isCredit = true; i.totals.total = -100; }, "0"},
        {"pro forma", [](Invoice &i) { i.kind = InvoiceKind::proforma; }, "0"},
    };
    for (const auto &c : cases) {
        // A fresh copy per case keeps one case's change from reaching the next.
        Invoice invoice = base;
        c.change(invoice);
        EXPECT_EQ(Money::balance(invoice, paymentsOf(invoice)).toStdString(), c.expected) << c.name;
    }
}

TEST(MoneyStatus, FirstMatchingRowGivesTheKey)
{
    LocalZone zone("Europe/Warsaw");
    // Noon, with due dates a day either side, so no row here depends on the exact day boundary;
    // the next test covers that.
    const Timestamp now = localTime(2026, 6, 15, 12);
    const Timestamp tomorrow = localTime(2026, 6, 16, 9);
    const Timestamp yesterday = localTime(2026, 6, 14, 9);

    // Many rows fit several answers, and the order of the checks decides. A draft, a cancelled or
    // corrected invoice, a credit note and a pro forma are all past due here, yet none is
    // "overdue". Paid comes before overdue, and overdue before partially paid: 40 of 100 paid
    // gives "overdue" yesterday and "partiallyPaid" tomorrow.
    const struct
    {
        const char *name;
        // An absent kind is treated like an ordinary invoice; only proforma changes the result.
        std::optional<InvoiceKind> kind;
        DocumentState state;
        bool credit;
        const char *total;
        const char *paid; // nullptr: no payment
        Timestamp due;
        const char *expected;
    } cases[] = {
        {"draft", std::nullopt, DocumentState::draft, false, "100", nullptr, yesterday, "draft"},
        {"cancelled", std::nullopt, DocumentState::cancelled, false, "100", nullptr, yesterday, "cancelled"},
        {"sent pro forma", InvoiceKind::proforma, DocumentState::sent, false, "100", nullptr, yesterday, "sent"},
        {"issued pro forma", InvoiceKind::proforma, DocumentState::issued, false, "100", nullptr, yesterday, "issued"},
        {"corrected pro forma", InvoiceKind::proforma, DocumentState::corrected, false, "100", nullptr, yesterday,
         "issued"},
        {"draft pro forma", InvoiceKind::proforma, DocumentState::draft, false, "100", nullptr, yesterday, "draft"},
        {"credit note", std::nullopt, DocumentState::issued, true, "-100", nullptr, yesterday, "credit"},
        {"corrected, unpaid, past due", std::nullopt, DocumentState::corrected, false, "100", nullptr, yesterday,
         "corrected"},
        {"paid in full, past due", std::nullopt, DocumentState::issued, false, "100", "100", yesterday, "paid"},
        {"overpaid", InvoiceKind::invoice, DocumentState::sent, false, "100", "120", tomorrow, "paid"},
        {"total 0 without payment", std::nullopt, DocumentState::issued, false, "0", nullptr, yesterday, "paid"},
        {"past due", std::nullopt, DocumentState::sent, false, "100", nullptr, yesterday, "overdue"},
        {"past due, partly paid", std::nullopt, DocumentState::issued, false, "100", "40", yesterday, "overdue"},
        {"partly paid, due tomorrow", std::nullopt, DocumentState::issued, false, "100", "40", tomorrow,
         "partiallyPaid"},
        {"issued, due tomorrow", std::nullopt, DocumentState::issued, false, "100", nullptr, tomorrow, "issued"},
        {"sent, due tomorrow", std::nullopt, DocumentState::sent, false, "100", nullptr, tomorrow, "sent"},
    };
    for (const auto &c : cases) {
        Invoice invoice = issuedInvoice(c.total, c.state);
        invoice.kind = c.kind;
        invoice.isCredit = c.credit;
        invoice.dueDate = c.due;
        std::vector<Payment> payments;
        if (c.paid)
            payments.push_back(payment(invoice, c.paid));
        // At 1000 this would turn the open invoices into paid ones if payments weren't matched by
        // id.
        payments.push_back(payment(issuedInvoice("5"), "1000")); // another document's
        EXPECT_EQ(Money::status(invoice, payments, now), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(MoneyStatus, OverdueFromTheDayAfterTheDueDay)
{
    // 2026-10-25 has 25 hours in Warsaw; 2026-03-29 has 23.
    LocalZone zone("Europe/Warsaw");
    // Local calendar days count, not hours: two minutes across midnight are enough for overdue,
    // while a whole day within the due date isn't. The clock change rows would fail if a day were
    // taken as 24 hours, as 23:30 on 25 October is already 24.5 hours after that day's midnight.
    const struct
    {
        Timestamp due, now;
        const char *expected;
    } cases[] = {
        {localTime(2026, 6, 14, 23, 59), localTime(2026, 6, 15, 0, 1), "overdue"},
        {localTime(2026, 6, 15, 0, 0), localTime(2026, 6, 15, 23, 59), "issued"},
        {localTime(2026, 6, 15, 23, 59, 59), localTime(2026, 6, 15, 0, 0), "issued"},
        {localTime(2026, 6, 14, 23, 59, 59), localTime(2026, 6, 15, 0, 0), "overdue"},
        {localTime(2026, 10, 25, 0, 0), localTime(2026, 10, 25, 23, 30), "issued"},
        {localTime(2026, 10, 25, 23, 30), localTime(2026, 10, 26, 0, 0), "overdue"},
        {localTime(2026, 3, 29, 0, 0), localTime(2026, 3, 29, 23, 59), "issued"},
        {localTime(2026, 3, 28, 23, 59), localTime(2026, 3, 29, 0, 0), "overdue"},
    };
    for (const auto &c : cases) {
        Invoice invoice = issuedInvoice("100");
        // No payment is passed and the total is 100, so only the dates decide between "issued" and
        // "overdue".
        invoice.dueDate = c.due;
        EXPECT_EQ(Money::status(invoice, {}, c.now), QString::fromLatin1(c.expected))
            << Calendar::toLocalDateTime(c.due).toString(Qt::ISODate).toStdString() << " / "
            << Calendar::toLocalDateTime(c.now).toString(Qt::ISODate).toStdString();
    }
}

TEST(MoneyFormat, LocaleCurrencyFormForEveryCurrencyAndLanguage)
{
    // U+00A0 no-break spaces, as the locale data writes them.
    const struct
    {
        // Kept as text because 9007199254740993 is 2^53 + 1, the first whole number a double can't
        // hold; going through one would change the last digit.
        const char *amount;
        Currency currency;
        Language language;
        // The language decides the sign's place and form: English puts it in front, with US$ for
        // dollars and the code for PLN, and Polish puts it last. Polish groups only from five
        // digits, so 1234,50 has no space and 12 345,60 has one.
        const char *expected;
    } cases[] = {
        {"1234.5", Currency::GBP, Language::en, "£1,234.50"},
        {"1234.5", Currency::EUR, Language::en, "€1,234.50"},
        {"1234.5", Currency::PLN, Language::en, "PLN\u00A01,234.50"},
        {"1234.5", Currency::USD, Language::en, "US$1,234.50"},
        {"1234.5", Currency::GBP, Language::pl, "1234,50\u00A0GBP"},
        {"1234.5", Currency::EUR, Language::pl, "1234,50\u00A0€"},
        {"1234.5", Currency::PLN, Language::pl, "1234,50\u00A0zł"},
        {"1234.5", Currency::USD, Language::pl, "1234,50\u00A0USD"},
        {"553.72", Currency::PLN, Language::pl, "553,72\u00A0zł"},
        {"553.72", Currency::GBP, Language::en, "£553.72"},
        {"12345.6", Currency::PLN, Language::pl, "12\u00A0345,60\u00A0zł"},
        {"-1234.5", Currency::GBP, Language::en, "-£1,234.50"},
        {"0", Currency::EUR, Language::en, "€0.00"},
        // Digits beyond a double's 15-17 significant ones all survive.
        {"12345678901234567890123.45", Currency::GBP, Language::en, "£12,345,678,901,234,567,890,123.45"},
        {"9007199254740993.01", Currency::USD, Language::en, "US$9,007,199,254,740,993.01"},
        {"9007199254740993.01", Currency::PLN, Language::pl,
         "9\u00A0007\u00A0199\u00A0254\u00A0740\u00A0993,01\u00A0zł"},
        {"0.30000000000000000001", Currency::EUR, Language::en, "€0.30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::format(dec(c.amount), c.currency, c.language), QString::fromUtf8(c.expected))
            << c.amount << " " << rawText(c.currency) << " " << rawText(c.language);
}

TEST(MoneyFormat, FallsBackToPlainTextAndCode)
{
    // currency() has no value for NaN, so the amount's own text and the currency code are joined
    // instead of returning an empty string.
    EXPECT_EQ(Money::format(Decimal::nan(), Currency::GBP, Language::en), QStringLiteral("NaN GBP"));
}
