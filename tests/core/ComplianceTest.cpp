/*
 * Runs the same invoice through two rule sets, IssueChecks::validate and Compliance::validate, and
 * pins the exact message with which each refuses it. A case table drives most tests: runCases
 * builds a fresh valid invoice, applies one case's change and compares both outcomes with the
 * expected texts, where an empty text means accepted. Since the two sets differ in wording,
 * strictness and order, each case states both results side by side. The fixture holds a Warsaw
 * time zone for as long as a test runs, because due dates are judged by local day.
 */
#include "Compliance.h"
#include "IssueChecks.h"

#include "LocalZone.h"
#include "TavError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavix;
using tavix::testing::LocalZone;
using tavix::testing::localTime;

namespace {

// The outcome of one rule set: the message it refused with, or empty.
template<class Check>
QString refusal(Check check, const Invoice &invoice)
{
    // Only TavError counts as a refusal. An exception of another type leaves this function and
    // fails the test instead of being mistaken for a message.
    try {
        check(invoice);
        return QString();
    } catch (const TavError &error) {
        // A wrong kind is recorded as a failure without stopping, so the message is still returned
        // and compared by the caller.
        EXPECT_EQ(error.kind(), TavError::Kind::Invalid);
        return error.message();
    }
}

QString store(const Invoice &invoice)
{
    return refusal(IssueChecks::validate, invoice);
}

QString compliance(const Invoice &invoice)
{
    return refusal(Compliance::validate, invoice);
}

// Rate and treatment are set independently, so a case can build a contradictory line, such as
// standard treatment at rate 0. Quantity and price stay positive, which keeps the line itself
// within range.
InvoiceLine line(TaxTreatment tax, int rate)
{
    InvoiceLine l;
    l.title = QStringLiteral("Consulting");
    l.quantity = 2;
    l.unitPrice = 150;
    l.tax = tax;
    l.taxRate = rate;
    return l;
}

// A document both rule sets accept: a VAT-registered British issuer, 20 % VAT
// in pounds, issued mid-afternoon.
Invoice validInvoice()
{
    // Issuing at 15:00 leaves room on both sides within the day, so a due time can be earlier than
    // the issue time and still fall on the same day. Call this only while the fixture's zone
    // exists, as in a test body.
    Invoice invoice(localTime(2026, 6, 10, 15, 0));
    invoice.issuer.legalName = QStringLiteral("Halvaren Studio Ltd");
    invoice.issuer.address = QStringLiteral("1 High Street, London");
    invoice.issuer.email = QStringLiteral("office@halvaren.example");
    // With no phone, the email is the only contact, so a case that clears the email leaves the
    // issuer with none.
    invoice.issuer.phone.clear();
    invoice.issuer.country = QStringLiteral("GB");
    invoice.issuer.vatRegistered = true;
    invoice.issuer.taxID = QStringLiteral("GB123456789");
    invoice.customer.name = QStringLiteral("Kowalski sp. z o.o.");
    invoice.customer.address = QStringLiteral("ul. Prosta 1, Warszawa");
    invoice.customer.country = QStringLiteral("PL");
    // Filled in although a standard line does not need it, so that reverse-charge cases fail on
    // the customer's tax ID only when they clear it themselves.
    invoice.customer.taxID = QStringLiteral("PL5260001246");
    invoice.lines = {line(TaxTreatment::standard, 20)};
    invoice.currency = Currency::GBP;
    // The service starts at the exact issue time. Cases about the service end date are set
    // relative to this value.
    invoice.serviceDate = invoice.issuedAt;
    invoice.dueDate = Calendar::addDays(invoice.issuedAt, 14);
    return invoice;
}

// A Polish issuer invoicing in złoty, KSeF reviewed and not applicable.
void makePolish(Invoice &i)
{
    // Call this before any case-specific change: it overwrites country, tax ID, currency, lines
    // and three KSeF fields, and would undo an earlier override. The KSeF reference is left as it
    // was.
    i.issuer.country = QStringLiteral("PL");
    i.issuer.taxID = QStringLiteral("5260001246");
    i.currency = Currency::PLN;
    i.lines = {line(TaxTreatment::standard, 23)};
    i.ksef.applicabilityReviewed = true;
    i.ksef.required = false;
    i.ksef.nonApplicableReason = QStringLiteral("Foreign buyer without Polish establishment.");
}

// A default-constructed QString compares equal to any empty one, so this matches what refusal
// returns when nothing was thrown.
const QString passes;

// One row of a table: a label for failure output, the change to make to a valid invoice, and the
// outcome expected from each rule set. The change should break just the rule under test, since
// only one message can come back.
struct Case
{
    const char *name;
    std::function<void(Invoice &)> change;
    QString storeMessage;      // empty: the store's checks pass
    QString complianceMessage; // empty: the compliance rules pass
};

// Each case starts from a new valid invoice, so no change leaks into the next one. The
// expectations are non-fatal, so one failing case does not hide those after it, and the streamed
// name tells which case failed.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Invoice invoice = validInvoice();
        c.change(invoice);
        EXPECT_EQ(store(invoice), c.storeMessage) << c.name;
        EXPECT_EQ(compliance(invoice), c.complianceMessage) << c.name;
    }
}

// Messages are compared in full, so any rewording in either rule set has to be repeated here.
// Names ending in Store or Compliance mark texts that differ between the sets for a similar rule.
const QString legalNameStore = QStringLiteral("Enter your legal business name and address before issuing.");
const QString legalNameCompliance = QStringLiteral("Enter the issuer's legal name and full address in My Business.");
const QString clientStore = QStringLiteral("Enter the client's billing name and address.");
const QString clientCompliance = QStringLiteral("Enter the client's name and full billing address.");
const QString itemStore = QStringLiteral("Add a description to every invoice item.");
const QString itemCompliance = QStringLiteral("Add at least one named invoice item.");
// Both rule sets use this same sentence, so one constant serves both columns. Inside the tests the
// bare name dueDate means this message, while i.dueDate is the invoice field.
const QString dueDate = QStringLiteral("The due date cannot be before the issue date.");
const QString serviceEndStore = QStringLiteral("The service end date cannot be before its start date.");
const QString serviceEndCompliance = QStringLiteral("The service end date cannot be before the start date.");
const QString registration = QStringLiteral("Configure tax registration before charging tax.");
const QString taxIdentifier = QStringLiteral("Enter the registered business tax identifier.");
const QString reasonStore = QStringLiteral("Enter the legal reference or reason for exemption or reverse charge.");
const QString ksefStore = QStringLiteral("Complete the required external KSeF process and enter its accepted reference "
                                         "before issuing this local record.");
const QString contact = QStringLiteral("Enter the issuer's email address or phone number.");
const QString twoLetter = QStringLiteral("Use a two-letter country code, such as GB, PL or US.");
const QString vatInvoice = QStringLiteral("VAT invoices require VAT registration and the issuer's tax identifier.");
const QString zeroRate = QStringLiteral("Choose zero-rated treatment for a zero tax rate.");
const QString customerTaxID = QStringLiteral("Enter the customer's tax identifier for reverse charge.");
const QString reasonCompliance =
    QStringLiteral("Enter the legal basis or required wording for exemption or reverse charge.");
const QString foreignCurrency = QStringLiteral("Foreign-currency domestic VAT requires a documented tax conversion. "
                                               "Use an external compliant process for this invoice.");
const QString ksefReview = QStringLiteral("Review KSeF applicability before issuing a Polish business invoice.");
const QString ksefReference =
    QStringLiteral("Complete the external KSeF process and record its reference. A PDF is not a structured e-invoice.");
const QString ksefReason = QStringLiteral("Record why KSeF does not apply to this invoice.");
const QString invalidLine = QStringLiteral("Invalid quantity, price, discount or tax rate.");

class IssueRules : public ::testing::Test
{
protected:
    // As a fixture member it is constructed before each test body and destroyed after it, so every
    // localTime call in a test happens while it exists.
    LocalZone zone{"Europe/Warsaw"};
};

} // namespace

// The control for all the tables: if the unchanged invoice were refused, a refusal in a case could
// no longer be put down to that case's change.
TEST_F(IssueRules, ValidDocumentPassesBoth)
{
    EXPECT_EQ(store(validInvoice()), passes);
    EXPECT_EQ(compliance(validInvoice()), passes);
}

TEST_F(IssueRules, VersionIsFixed)
{
    EXPECT_STREQ(Compliance::version, "2026-11-13.1");
}

TEST_F(IssueRules, PartiesAndItems)
{
    // The cases separate blank from empty. Legal name and addresses count as missing when they
    // hold only whitespace, including the U+2028 line separator. The email counts as present even
    // as a single space. For the customer's name the two sets differ: three blanks satisfy the
    // store but not the compliance rules.
    runCases({
        {"legal name blank", [](Invoice &i) { i.issuer.legalName = QStringLiteral(" \t"); }, legalNameStore,
         legalNameCompliance},
        {"issuer address blank", [](Invoice &i) { i.issuer.address = QStringLiteral("\n\u2028"); }, legalNameStore,
         legalNameCompliance},
        {"issuer email and phone empty", [](Invoice &i) { i.issuer.email.clear(); }, passes, contact},
        {"issuer email blank, phone empty", [](Invoice &i) { i.issuer.email = QStringLiteral(" "); }, passes, passes},
        {"issuer phone only",
         [](Invoice &i) {
             i.issuer.email.clear();
             i.issuer.phone = QStringLiteral("+44 20 7946 0000");
         },
         passes, passes},
        {"customer name empty", [](Invoice &i) { i.customer.name.clear(); }, clientStore, clientCompliance},
        {"customer name three blanks", [](Invoice &i) { i.customer.name = QStringLiteral("   "); }, passes,
         clientCompliance},
        {"customer address blank", [](Invoice &i) { i.customer.address = QStringLiteral("  "); }, clientStore,
         clientCompliance},
        {"customer address empty", [](Invoice &i) { i.customer.address.clear(); }, clientStore, clientCompliance},
        {"no lines", [](Invoice &i) { i.lines.clear(); }, itemStore, itemCompliance},
        {"a line title blank",
         [](Invoice &i) {
             // The first line stays valid and only the added one has a blank title, which shows
             // that the title rule looks beyond the first line.
             i.lines.push_back(line(TaxTreatment::standard, 20));
             i.lines.back().title = QStringLiteral(" \r\n");
         },
         itemStore, itemCompliance},
    });
}

TEST_F(IssueRules, CountryCodes)
{
    // The compliance rule measures length only: "12" and two spaces pass, while "G" and "GBR" do
    // not. Length is counted in user-perceived characters, so P plus L with a combining accent
    // makes two. The store's checks accept all of these codes.
    runCases({
        {"issuer three letters", [](Invoice &i) { i.issuer.country = QStringLiteral("GBR"); }, passes, twoLetter},
        {"issuer one letter", [](Invoice &i) { i.issuer.country = QStringLiteral("G"); }, passes, twoLetter},
        {"issuer empty", [](Invoice &i) { i.issuer.country.clear(); }, passes, twoLetter},
        {"customer three letters", [](Invoice &i) { i.customer.country = QStringLiteral("POL"); }, passes, twoLetter},
        {"customer two digits", [](Invoice &i) { i.customer.country = QStringLiteral("12"); }, passes, passes},
        // Two user-perceived characters, three code points.
        {"customer with combining mark", [](Invoice &i) { i.customer.country = QStringLiteral("PL\u0301"); }, passes,
         passes},
        {"customer two blanks are not trimmed", [](Invoice &i) { i.customer.country = QStringLiteral("  "); }, passes,
         passes},
    });
}

TEST_F(IssueRules, Dates)
{
    // Due dates compare by day and service dates by exact second. Due at 00:00 on 10 June passes
    // although the invoice was issued at 15:00 that day; one second less falls on 9 June and is
    // refused. A service end one second before its start is refused as well.
    runCases({
        {"due at 00:00 of the issue day", [](Invoice &i) { i.dueDate = localTime(2026, 6, 10); }, passes, passes},
        {"due a second before the issue day", [](Invoice &i) { i.dueDate = localTime(2026, 6, 10) - 1; }, dueDate,
         dueDate},
        {"service end equal to start", [](Invoice &i) { i.serviceEndDate = i.serviceDate; }, passes, passes},
        {"service end a second early", [](Invoice &i) { i.serviceEndDate = i.serviceDate - 1; }, serviceEndStore,
         serviceEndCompliance},
        {"service end earlier the same day, exact times count",
         [](Invoice &i) {
             i.serviceDate = localTime(2026, 6, 1, 12);
             i.serviceEndDate = localTime(2026, 6, 1, 11);
         },
         serviceEndStore, serviceEndCompliance},
    });
}

TEST_F(IssueRules, DueDayFollowsTheLocalZone)
{
    // Issued 00:30 in Warsaw is the previous evening in UTC; due at 00:00 Warsaw time is fine.
    Invoice invoice = validInvoice();
    // Warsaw is two hours ahead of UTC at this moment, so 00:30 on 25 October is 22:30 UTC on the
    // 24th. The service date stays in June and has no effect here.
    invoice.issuedAt = localTime(2026, 10, 25, 0, 30);
    invoice.dueDate = localTime(2026, 10, 25, 0, 0);
    EXPECT_EQ(store(invoice), passes);
    EXPECT_EQ(compliance(invoice), passes);
    // This is 21:59 UTC on 24 October, the same UTC day as the issue time. A comparison by UTC day
    // would accept it; by Warsaw day it is one day early.
    invoice.dueDate = localTime(2026, 10, 24, 23, 59);
    EXPECT_EQ(store(invoice), dueDate);
}

TEST_F(IssueRules, TaxRegistration)
{
    // The store ties the tax ID to registration, so a registered issuer without one is refused
    // even when the only line has no VAT. The compliance rules tie it to the lines: a zero-rated
    // line already makes a VAT invoice, a no-VAT line does not. A US issuer passes both without
    // registration or tax ID.
    runCases({
        {"not registered, standard line",
         [](Invoice &i) {
             i.issuer.vatRegistered = false;
             i.issuer.taxID.clear();
         },
         registration, vatInvoice},
        {"US in lower case, not registered, standard 20 %",
         [](Invoice &i) {
             // Lower case checks that the US exemption ignores letter case. Were "us" not
             // recognised, the unregistered issuer with a 20 % line would be refused like the
             // British one above.
             i.issuer.country = QStringLiteral("us");
             i.issuer.vatRegistered = false;
             i.issuer.taxID.clear();
             i.currency = Currency::USD;
         },
         passes, passes},
        {"not registered, only zero-rated",
         [](Invoice &i) {
             i.issuer.vatRegistered = false;
             i.issuer.taxID.clear();
             i.lines = {line(TaxTreatment::zeroRated, 0)};
         },
         passes, vatInvoice},
        {"not registered, only no VAT",
         [](Invoice &i) {
             i.issuer.vatRegistered = false;
             i.issuer.taxID.clear();
             i.lines = {line(TaxTreatment::noVAT, 0)};
         },
         passes, passes},
        {"registered, tax ID empty, only no VAT",
         [](Invoice &i) {
             i.issuer.taxID.clear();
             i.lines = {line(TaxTreatment::noVAT, 0)};
         },
         taxIdentifier, passes},
        {"registered, tax ID empty, standard", [](Invoice &i) { i.issuer.taxID.clear(); }, taxIdentifier, vatInvoice},
        {"registered, tax ID blank", [](Invoice &i) { i.issuer.taxID = QStringLiteral(" "); }, passes, passes},
        {"registered US issuer without tax ID",
         [](Invoice &i) {
             i.issuer.country = QStringLiteral("US");
             i.issuer.taxID.clear();
         },
         passes, passes},
    });
}

TEST_F(IssueRules, TreatmentsAndReasons)
{
    // For the tax reason the store tests for empty text, while the compliance rules also refuse
    // blanks. The customer's tax ID matters only to the compliance rules, and there a single space
    // is enough. A quantity of 0 is likewise refused by the compliance rules alone.
    runCases({
        {"standard at rate 0", [](Invoice &i) { i.lines = {line(TaxTreatment::standard, 0)}; }, passes, zeroRate},
        {"zero-rated at rate 0", [](Invoice &i) { i.lines = {line(TaxTreatment::zeroRated, 0)}; }, passes, passes},
        {"exempt, reason empty", [](Invoice &i) { i.lines.push_back(line(TaxTreatment::exempt, 0)); }, reasonStore,
         reasonCompliance},
        {"exempt, reason blank",
         [](Invoice &i) {
             // The exempt line is added after a standard one, so the reason is required as soon as
             // one line is exempt, not only when all are.
             i.lines.push_back(line(TaxTreatment::exempt, 0));
             i.taxReason = QStringLiteral("  ");
         },
         passes, reasonCompliance},
        {"exempt with reason",
         [](Invoice &i) {
             i.lines = {line(TaxTreatment::exempt, 0)};
             i.taxReason = QStringLiteral("Exempt under VAT Act 1994, Schedule 9");
         },
         passes, passes},
        {"reverse charge, customer tax ID empty",
         [](Invoice &i) {
             i.lines = {line(TaxTreatment::reverseCharge, 0)};
             // The reason is supplied so that the missing customer tax ID is the only rule left to
             // break.
             i.taxReason = QStringLiteral("Reverse charge");
             i.customer.taxID.clear();
         },
         passes, customerTaxID},
        {"reverse charge, customer tax ID blank",
         [](Invoice &i) {
             i.lines = {line(TaxTreatment::reverseCharge, 0)};
             i.taxReason = QStringLiteral("Reverse charge");
             i.customer.taxID = QStringLiteral(" ");
         },
         passes, passes},
        {"reverse charge, reason empty", [](Invoice &i) { i.lines = {line(TaxTreatment::reverseCharge, 0)}; },
         reasonStore, reasonCompliance},
        {"a line out of range, nothing else wrong", [](Invoice &i) { i.lines.front().quantity = 0; }, passes,
         invalidLine},
    });
}

TEST_F(IssueRules, ForeignCurrencyDomesticVAT)
{
    // Only the compliance rules object, and only when a GB or PL issuer charges standard VAT in
    // another currency than its own. A pro forma or a purely zero-rated invoice passes in euros.
    runCases({
        {"GB issuer in EUR, standard 20 %", [](Invoice &i) { i.currency = Currency::EUR; }, passes, foreignCurrency},
        {"GB issuer in EUR, pro forma",
         [](Invoice &i) {
             i.currency = Currency::EUR;
             i.kind = InvoiceKind::proforma;
         },
         passes, passes},
        {"GB issuer in EUR, zero-rated only",
         [](Invoice &i) {
             i.currency = Currency::EUR;
             i.lines = {line(TaxTreatment::zeroRated, 0)};
         },
         passes, passes},
        {"gb in lower case counts as GB",
         [](Invoice &i) {
             i.issuer.country = QStringLiteral("gb");
             i.currency = Currency::USD;
         },
         passes, foreignCurrency},
        {"PL issuer in GBP, standard 23 %",
         [](Invoice &i) {
             makePolish(i);
             // Must follow makePolish, which sets the currency to złoty.
             i.currency = Currency::GBP;
         },
         passes, foreignCurrency},
        {"DE issuer in GBP has no such rule",
         [](Invoice &i) {
             // The tax ID keeps its GB prefix, and the expected pass shows that neither rule set
             // matches the prefix to the issuer's country.
             i.issuer.country = QStringLiteral("DE");
             i.currency = Currency::GBP;
         },
         passes, passes},
    });
}

TEST_F(IssueRules, KSeF)
{
    // The store looks only at the required flag and an empty reference, whatever the country, so a
    // British invoice marked as required is refused. The compliance rules apply to Polish issuers
    // and ask for the review first, then for a reference if KSeF is required or a reason if it is
    // not. Pro formas are exempt in both sets.
    runCases({
        {"PL issuer, reviewed, not applicable with reason", makePolish, passes, passes},
        {"PL issuer, not reviewed",
         [](Invoice &i) {
             makePolish(i);
             i.ksef.applicabilityReviewed = false;
         },
         passes, ksefReview},
        {"PL issuer, not applicable, reason blank",
         [](Invoice &i) {
             makePolish(i);
             i.ksef.nonApplicableReason = QStringLiteral(" ");
         },
         passes, ksefReason},
        {"PL issuer, required, reference of blanks",
         [](Invoice &i) {
             makePolish(i);
             i.ksef.required = true;
             i.ksef.reference = QStringLiteral("   ");
         },
         passes, ksefReference},
        {"PL issuer, required, reference empty",
         [](Invoice &i) {
             makePolish(i);
             i.ksef.required = true;
         },
         ksefStore, ksefReference},
        {"PL issuer, required, with reference",
         [](Invoice &i) {
             makePolish(i);
             i.ksef.required = true;
             i.ksef.reference = QStringLiteral("5260001246-20260610-ABCDEF-12");
             // Clearing the reason shows that it is asked for only when KSeF is not required.
             i.ksef.nonApplicableReason.clear();
         },
         passes, passes},
        {"PL pro forma skips the KSeF review",
         [](Invoice &i) {
             makePolish(i);
             i.kind = InvoiceKind::proforma;
             i.ksef.applicabilityReviewed = false;
         },
         passes, passes},
        {"GB invoice, required, reference empty", [](Invoice &i) { i.ksef.required = true; }, ksefStore, passes},
        {"GB pro forma, required, reference empty",
         [](Invoice &i) {
             i.kind = InvoiceKind::proforma;
             i.ksef.required = true;
         },
         passes, passes},
    });
}

TEST_F(IssueRules, OnlyTheFirstBrokenRuleIsReported)
{
    // Each invoice breaks several rules at once, so the expected message fixes the order of the
    // checks. Reordering them in either rule set changes which message the user sees first and
    // fails here.
    runCases({
        {"blank customer name and no lines",
         [](Invoice &i) {
             // The store accepts a blank name and so goes on to the missing lines, while the
             // compliance rules stop at the name.
             i.customer.name = QStringLiteral(" ");
             i.lines.clear();
         },
         itemStore, clientCompliance},
        {"bad due date and foreign currency",
         [](Invoice &i) {
             // Times are in seconds, so this is two full days before issue, 8 June, and early by
             // day as well as by time.
             i.dueDate = i.issuedAt - 86400 * 2;
             i.currency = Currency::EUR;
         },
         dueDate, dueDate},
        {"foreign currency and PL review come in that order",
         [](Invoice &i) {
             makePolish(i);
             i.currency = Currency::EUR;
             i.ksef.applicabilityReviewed = false;
         },
         passes, foreignCurrency},
        {"unregistered with exempt line and no reason",
         [](Invoice &i) {
             i.issuer.vatRegistered = false;
             i.lines.push_back(line(TaxTreatment::exempt, 0));
         },
         registration, vatInvoice},
    });
}
