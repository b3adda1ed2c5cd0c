/*
 * Takes a document through a fixed sequence of checks and throws at the first that fails, so the
 * user gets one message at a time. The parties, lines and dates come first, then the tax
 * treatments, then conditions that a proforma skips, and the totals last. The helpers hold no
 * state, and success is simply a normal return.
 */
#include "Compliance.h"

#include "Money.h"
#include "TavError.h"
#include "TextRules.h"

#include <algorithm>

namespace tavix::Compliance {

namespace {

[[noreturn]] void refuse(const char *message)
{
    throw TavError::invalid(QString::fromUtf8(message));
}

bool anyLine(const Invoice &invoice, auto predicate)
{
    return std::any_of(invoice.lines.begin(), invoice.lines.end(), predicate);
}

bool taxedAs(const InvoiceLine &line, std::initializer_list<TaxTreatment> treatments)
{
    return std::find(treatments.begin(), treatments.end(), line.tax) != treatments.end();
}

// Tests the length alone, so "gb" passes as well as "GB"; validate upper-cases the issuer's code
// before comparing it.
bool isTwoLetter(const QString &code)
{
    return Text::characterCount(code) == 2;
}

} // namespace

void validate(const Invoice &invoice)
{
    const Business &issuer = invoice.issuer;
    const Client &customer = invoice.customer;
    const QString country = issuer.country.toUpper();

    if (Text::isBlank(issuer.legalName) || Text::isBlank(issuer.address))
        refuse("Enter the issuer's legal name and full address in My Business.");
    if (issuer.email.isEmpty() && issuer.phone.isEmpty())
        refuse("Enter the issuer's email address or phone number.");
    if (Text::isBlank(customer.name) || Text::isBlank(customer.address))
        refuse("Enter the client's name and full billing address.");
    if (!isTwoLetter(issuer.country) || !isTwoLetter(customer.country))
        refuse("Use a two-letter country code, such as GB, PL or US.");
    if (invoice.lines.empty() || anyLine(invoice, [](const InvoiceLine &line) { return Text::isBlank(line.title); }))
        refuse("Add at least one named invoice item.");
    // Measured from the start of the issue day, so a document issued at 15:00 can still fall due
    // at midnight that began the same day.
    if (invoice.dueDate < Calendar::startOfDay(invoice.issuedAt))
        refuse("The due date cannot be before the issue date.");
    // Without an end date there is nothing to compare, and an end equal to the start is accepted.
    if (invoice.serviceEndDate && *invoice.serviceEndDate < invoice.serviceDate)
        refuse("The service end date cannot be before the start date.");

    const bool vatBearing = anyLine(invoice, [](const InvoiceLine &line) {
        return taxedAs(line, {TaxTreatment::standard, TaxTreatment::zeroRated});
    });
    // Zero-rated lines count here as well as standard ones. An issuer in the US passes without
    // registration; others need both the flag and a tax identifier.
    if (vatBearing && country != u"US" && (!issuer.vatRegistered || issuer.taxID.isEmpty()))
        refuse("VAT invoices require VAT registration and the issuer's tax identifier.");
    if (anyLine(invoice, [](const InvoiceLine &line) {
            return line.tax == TaxTreatment::standard && line.taxRate == Decimal();
        }))
        refuse("Choose zero-rated treatment for a zero tax rate.");
    if (anyLine(invoice, [](const InvoiceLine &line) { return line.tax == TaxTreatment::reverseCharge; })
        && customer.taxID.isEmpty())
        refuse("Enter the customer's tax identifier for reverse charge.");
    if (anyLine(invoice, [](const InvoiceLine &line) {
            return taxedAs(line, {TaxTreatment::exempt, TaxTreatment::reverseCharge});
        })
        && Text::isBlank(invoice.taxReason))
        refuse("Enter the legal basis or required wording for exemption or reverse charge.");

    if (!invoice.isProforma()) {
        // Standard lines with a rate above zero count, so a GB invoice in PLN whose lines are all
        // zero-rated passes the currency check below.
        const bool domesticVAT = anyLine(invoice, [](const InvoiceLine &line) {
            return line.tax == TaxTreatment::standard && line.taxRate > Decimal();
        });
        if (domesticVAT
            && ((country == u"GB" && invoice.currency != Currency::GBP)
                || (country == u"PL" && invoice.currency != Currency::PLN)))
            refuse("Foreign-currency domestic VAT requires a documented tax conversion. Use an external compliant "
                   "process for this invoice.");
        // The review flag is tested first because the required flag means something only after it;
        // that flag then decides whether a reference or a reason must be present.
        if (country == u"PL") {
            if (!invoice.ksef.applicabilityReviewed)
                refuse("Review KSeF applicability before issuing a Polish business invoice.");
            if (invoice.ksef.required && Text::isBlank(invoice.ksef.reference))
                refuse("Complete the external KSeF process and record its reference. A PDF is not a structured "
                       "e-invoice.");
            if (!invoice.ksef.required && Text::isBlank(invoice.ksef.nonApplicableReason))
                refuse("Record why KSeF does not apply to this invoice.");
        }
    }

    Money::calculate(invoice.lines, invoice.currency, invoice.rounding);
}

} // namespace tavix::Compliance
