/*
 * Checks an invoice against a fixed sequence of rules and throws at the first one broken, so their
 * order decides which message appears when several fail. The invoice is not changed, and a normal
 * return means that every rule passed.
 */
#include "IssueChecks.h"

#include "TavError.h"
#include "TextRules.h"

#include <algorithm>

namespace tavix::IssueChecks {

namespace {

[[noreturn]] void refuse(const char *message)
{
    throw TavError::invalid(QString::fromUtf8(message));
}

bool anyLineTaxed(const Invoice &invoice, std::initializer_list<TaxTreatment> treatments)
{
    return std::any_of(invoice.lines.begin(), invoice.lines.end(), [&](const InvoiceLine &line) {
        return std::find(treatments.begin(), treatments.end(), line.tax) != treatments.end();
    });
}

} // namespace

void validate(const Invoice &invoice)
{
    const Business &issuer = invoice.issuer;
    const Client &customer = invoice.customer;

    if (Text::isBlank(issuer.legalName) || Text::isBlank(issuer.address))
        refuse("Enter your legal business name and address before issuing.");
    // The name is tested for empty, the address for blank.
    if (customer.name.isEmpty() || Text::isBlank(customer.address))
        refuse("Enter the client's billing name and address.");
    if (invoice.lines.empty()
        || std::any_of(invoice.lines.begin(), invoice.lines.end(),
                       [](const InvoiceLine &line) { return Text::isBlank(line.title); }))
        refuse("Add a description to every invoice item.");
    // Measured from the start of the issue day: an invoice issued at 15:00 may fall due at 09:00
    // that same day.
    if (invoice.dueDate < Calendar::startOfDay(invoice.issuedAt))
        refuse("The due date cannot be before the issue date.");
    if (invoice.serviceEndDate && *invoice.serviceEndDate < invoice.serviceDate)
        refuse("The service end date cannot be before its start date.");

    // Upper-casing makes "us" match, but "USA" or an empty country counts as outside and gets both
    // registration rules below.
    const bool outsideUS = issuer.country.toUpper() != u"US";
    if (outsideUS && anyLineTaxed(invoice, {TaxTreatment::standard}) && !issuer.vatRegistered)
        refuse("Configure tax registration before charging tax.");
    // Applies to a registered issuer even when no line charges tax.
    if (outsideUS && issuer.vatRegistered && issuer.taxID.isEmpty())
        refuse("Enter the registered business tax identifier.");
    // One such line is enough to need a reason, whatever the issuer's country.
    if (anyLineTaxed(invoice, {TaxTreatment::exempt, TaxTreatment::reverseCharge}) && invoice.taxReason.isEmpty())
        refuse("Enter the legal reference or reason for exemption or reverse charge.");
    if (!invoice.isProforma() && invoice.ksef.required && invoice.ksef.reference.isEmpty())
        refuse("Complete the required external KSeF process and enter its accepted reference before issuing this "
               "local record.");
}

} // namespace tavix::IssueChecks
