/*
 * Derives new invoices from stored ones: a fresh draft copy, a draft made from an issued pro
 * forma, and an issued credit that cancels an invoice. Each method works inside a transaction
 * callback: it checks the source, copies the whole record, then resets the fields that belong to
 * the source alone. The new document and its audit events are appended together, and the result
 * leaves through a variable declared outside the callback. Drafts get no number here, while a
 * credit is numbered and rendered before it is stored.
 */
#include "Store.h"

#include "Money.h"
#include "TavError.h"
#include "UuidText.h"

#include <algorithm>
#include <limits>

namespace tavix {

namespace {

// Whole calendar days after `from`; `from` itself when the calendar gives no date.
Timestamp daysAfter(Timestamp from, qint64 days)
{
    // Checked before the cast below, which could not hold a larger value: with a 32-bit int,
    // 3,000,000,000 days would typically wrap to a negative count and give a date in the past.
    if (days < std::numeric_limits<int>::min() || days > std::numeric_limits<int>::max())
        return from;
    return Calendar::addDays(from, static_cast<int>(days));
}

// The default account of the currency, else its first account, else none.
std::optional<BankAccount> bankFor(const Business &business, Currency currency)
{
    // Fallback kept while the search goes on for a default. With EUR, PLN (default) and EUR
    // (default) accounts, a EUR request remembers the first but returns the third.
    std::optional<BankAccount> first;
    for (const BankAccount &bank : business.banks) {
        if (bank.currency != currency)
            continue;
        if (bank.isDefault)
            return bank;
        if (!first)
            first = bank;
    }
    return first;
}

} // namespace

// Accepts a source in whatever state, pro formas included; only a missing id or a credit is
// refused. The copy keeps the source's kind, lines, currency and notes.
Invoice Store::duplicate(const QUuid &id)
{
    Invoice result;
    transaction([&](AppData &data) {
        const auto source = findById(data.invoices, id);
        if (source == data.invoices.end() || source->isCredit)
            throw TavError::invalid(QStringLiteral("Invoice not found or cannot be duplicated."));

        const Timestamp now = Clock::now();
        // Copied by value, so what is not reset below carries over, totals included; Store::issue
        // calculates those again from the lines.
        Invoice copy = *source;
        copy.id = QUuid::createUuid();
        copy.number.clear();
        copy.state = DocumentState::draft;
        copy.pdfData.reset();
        copy.createdAt = now;
        copy.updatedAt = now;
        copy.issuedAt = now;
        copy.serviceDate = now;
        // The service date moves to today, so an end date kept from the source could lie before
        // it.
        copy.serviceEndDate.reset();
        copy.issuer = data.business;
        copy.archived = false;
        copy.correctsID.reset();
        copy.correctsNumber.clear();
        copy.correctsIssueDate.reset();
        copy.ksef = KSeFRecord();
        // A pro forma may have one linked document. A copy that kept the link would be a second
        // one, and validProformaLink would refuse to save it.
        copy.sourceProformaID.reset();
        copy.sourceProformaNumber.reset();

        // The client's current record, archived or not; issuing checks that it is active.
        if (copy.clientID) {
            const auto client = findById(data.clients, *copy.clientID);
            // If the client is no longer stored, the customer details copied from the source stay.
            if (client != data.clients.end())
                copy.customer = *client;
        }
        // Must follow the customer refresh, so that current terms count: if the source had 14 days
        // and the client now has 30, the copy is due 30 days from now.
        copy.dueDate = daysAfter(now, copy.customer.paymentDays);
        // Stays empty when the business has no account in this currency.
        copy.bank = bankFor(data.business, copy.currency);

        data.invoices.push_back(copy);
        data.audit.push_back(
            AuditEvent::make(copy.id, QStringLiteral("draft.duplicated"), UuidText::format(id)));
        result = std::move(copy);
    });
    return result;
}

// Calling this again for the same pro forma adds nothing and returns the linked invoice, which may
// have been issued since.
Invoice Store::convertProforma(const QUuid &id)
{
    Invoice result;
    transaction([&](AppData &data) {
        const auto proforma = findById(data.invoices, id);
        if (proforma == data.invoices.end() || !proforma->isProforma() || !proforma->isIssuedOrSent())
            throw TavError::invalid(QStringLiteral("Select an issued pro forma to create an invoice."));

        // A pro forma leads to at most one invoice: hand back the one it already has.
        const auto linked = std::find_if(data.invoices.begin(), data.invoices.end(),
                                         [&](const Invoice &invoice) { return invoice.sourceProformaID == id; });
        if (linked != data.invoices.end()) {
            result = *linked;
            // Leaves only the callback, normally and without a new audit event; the method then
            // returns the linked invoice.
            return;
        }

        const Timestamp now = Clock::now();
        // Unlike in duplicate, the customer, bank and service dates stay as they were on the pro
        // forma.
        Invoice draft = *proforma;
        draft.id = QUuid::createUuid();
        draft.kind = InvoiceKind::invoice;
        draft.number.clear();
        draft.state = DocumentState::draft;
        draft.pdfData.reset();
        draft.sourceProformaID = proforma->id;
        // Must equal the pro forma's number exactly, because validProformaLink compares the two at
        // each later save of this draft.
        draft.sourceProformaNumber = proforma->number;
        draft.createdAt = now;
        draft.updatedAt = now;
        draft.issuedAt = now;
        draft.archived = false;
        draft.dueDate = daysAfter(draft.issuedAt, draft.customer.paymentDays);
        draft.issuer = data.business;
        draft.ksef = KSeFRecord();

        const QString proformaNumber = proforma->number;
        data.invoices.push_back(draft); // invalidates `proforma`
        // One event is filed under each document, so the history of either leads to the other.
        data.audit.push_back(
            AuditEvent::make(id, QStringLiteral("proforma.converted"), UuidText::format(draft.id)));
        data.audit.push_back(AuditEvent::make(draft.id, QStringLiteral("invoice.fromProforma"), proformaNumber));
        result = std::move(draft);
    });
    return result;
}

// Credits the full amount only. The credit is created as issued, with no draft stage, and the
// credited invoice becomes corrected in the same transaction.
Invoice Store::createCredit(const QUuid &id, const RenderFunction &render)
{
    Invoice result;
    transaction([&](AppData &data) {
        const auto credited = findById(data.invoices, id);
        if (credited == data.invoices.end() || !credited->isIssuedOrSent() || credited->isCredit
            || credited->isProforma())
            throw TavError::invalid(QStringLiteral("Select an issued invoice that has not already been credited."));
        if (!Money::paid(*credited, data.payments).isZero())
            throw TavError::invalid(QStringLiteral(
                "Credit notes for paid invoices need a refund workflow, which is not available in this version."));
        if (credited->ksef.required)
            throw TavError::invalid(QStringLiteral("Create the correction through your external KSeF process."));

        const Timestamp now = Clock::now();
        Invoice credit = *credited;
        // The credited invoice stays the pro forma's linked document; the credit refers to that
        // invoice instead.
        credit.sourceProformaID.reset();
        credit.sourceProformaNumber.reset();
        credit.id = QUuid::createUuid();
        credit.isCredit = true;
        credit.correctsID = credited->id;
        credit.correctsNumber = credited->number;
        credit.correctsIssueDate = credited->issuedAt;
        credit.pdfData.reset();
        credit.issuedAt = now;
        credit.dueDate = now;
        credit.createdAt = now;
        credit.updatedAt = now;
        credit.state = DocumentState::issued;

        // Numbered before rendering, because the PDF is made from the finished credit.
        const auto [series, number] = nextNumber(data, credit, true);
        credit.number = number;
        // For an invoice "A/7" with the notes "Thanks", a credit not in Polish reads "Full credit
        // for A/7." with "Thanks" on the next line.
        credit.notes = (credit.language == Language::pl ? QStringLiteral("Pełna korekta faktury ")
                                                        : QStringLiteral("Full credit for "))
            + credited->number + QStringLiteral(".\n") + credited->notes;
        // Only the totals change sign: a subtotal of 100, tax of 23 and total of 123 become -100,
        // -23 and -123. The lines keep their amounts.
        credit.totals.subtotal = -credit.totals.subtotal;
        credit.totals.discount = -credit.totals.discount;
        credit.totals.tax = -credit.totals.tax;
        credit.totals.total = -credit.totals.total;

        reserveNumber(credit, series);
        const QByteArray pdf = render(credit);
        // Throwing here abandons the credit before the credited invoice changes state or the new
        // document is appended.
        if (!pdf.startsWith("%PDF"))
            throw TavError::invalid(QStringLiteral("The credit PDF could not be generated."));
        credit.pdfData = pdf;

        credited->state = DocumentState::corrected;
        const QString creditedNumber = credited->number;
        data.invoices.push_back(credit); // invalidates `credited`
        data.audit.push_back(AuditEvent::make(id, QStringLiteral("invoice.credited"), credit.number));
        data.audit.push_back(AuditEvent::make(credit.id, QStringLiteral("credit.issued"), creditedNumber));
        result = std::move(credit);
    });
    // Runs after the transaction has returned, so a refused or failed credit never gets this far.
    copyPdfAfterCommit(result);
    return result;
}

} // namespace tavix
