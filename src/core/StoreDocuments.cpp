/*
 * Saves, edits and deletes drafts, and records what happens to stored documents afterwards:
 * sending, archiving, notes and payments. Both ways of saving a draft meet in writeDraft, which
 * differs only in whether a missing draft is added or reported. Each change looks its document up
 * again inside the transaction and checks that stored state, not the caller's copy, before
 * touching anything. A refusal is thrown as a TavError out of the callback. Sending, notes and
 * payments also leave an audit event.
 */
#include "Store.h"

#include "Money.h"
#include "TavError.h"
#include "TextRules.h"

#include <algorithm>

namespace tavix {

namespace {

// Whether a draft that is new or keeps its link may point at this pro forma.
bool validProformaLink(const AppData &data, const Invoice &draft)
{
    if (draft.isProforma())
        return false;
    // The caller must have checked that the draft has a pro forma id, as it is dereferenced here.
    const auto proforma = findById(data.invoices, *draft.sourceProformaID);
    if (proforma == data.invoices.end() || !proforma->isProforma() || !proforma->isIssuedOrSent())
        return false;
    if (!draft.sourceProformaNumber || *draft.sourceProformaNumber != proforma->number)
        return false;
    // A pro forma leads to at most one document.
    return std::none_of(data.invoices.begin(), data.invoices.end(), [&](const Invoice &invoice) {
        // The draft's own stored copy is left out, or saving a linked draft a second time would
        // clash with itself.
        return invoice.id != draft.id && invoice.sourceProformaID == draft.sourceProformaID;
    });
}

} // namespace

// Adds the draft if its id is not stored yet, else replaces the stored one.
void Store::saveDraft(const Invoice &draft)
{
    writeDraft(draft, true);
}

// Returns false, and stores nothing, when the draft is no longer there, so a late save cannot
// bring back a deleted draft.
bool Store::updateDraft(const Invoice &draft)
{
    return writeDraft(draft, false);
}

bool Store::writeDraft(const Invoice &draft, bool add)
{
    // Judges the caller's object only; the stored copy has its own check inside the transaction.
    if (draft.state != DocumentState::draft || !draft.number.isEmpty() || draft.pdfData || draft.isCredit)
        throw TavError::invalid(QStringLiteral("Issued invoices cannot be edited. Use a credit document."));

    Invoice copy = draft;
    copy.updatedAt = Clock::now();
    // Totals passed in by the caller are discarded and worked out from the lines, so the two
    // cannot disagree.
    copy.totals = Money::calculate(copy.lines, copy.currency, copy.rounding);

    // Thrown to roll back a transaction that finds nothing to update.
    struct NotStored
    {
    };
    try {
        transaction([&](AppData &data) {
            // Comes before the pro forma checks, so a deleted draft yields false rather than an
            // error about its link.
            if (!add && findById(data.invoices, copy.id) == data.invoices.end())
                throw NotStored();
            if (copy.sourceProformaID) {
                if (!validProformaLink(data, copy))
                    throw TavError::invalid(
                        QStringLiteral("This pro forma already has a linked invoice or its reference is invalid."));
            } else if (copy.sourceProformaNumber) {
                // A pro forma number without its id is refused: the two are set together or not at
                // all.
                throw TavError::invalid(QStringLiteral("Invalid pro forma reference."));
            }

            const auto stored = findById(data.invoices, copy.id);
            if (stored == data.invoices.end()) {
                data.invoices.push_back(copy);
                return;
            }
            // Caught here against the stored copy: the editor may still hold a draft issued meanwhile.
            if (stored->state != DocumentState::draft)
                throw TavError::invalid(QStringLiteral("This invoice has already been issued."));
            // An empty link differs from a set one, so this refuses adding or dropping a link on a
            // stored draft as well as swapping it.
            if (stored->sourceProformaID != copy.sourceProformaID)
                throw TavError::invalid(QStringLiteral("The linked pro forma cannot be changed."));
            *stored = copy;
        });
    } catch (const NotStored &) {
        return false;
    }
    return true;
}

void Store::deleteDraft(const QUuid &id)
{
    transaction([&](AppData &data) {
        const auto stored = findById(data.invoices, id);
        if (stored == data.invoices.end() || stored->state != DocumentState::draft)
            throw TavError::invalid(QStringLiteral("Only draft invoices can be deleted."));
        // Deleting a draft made from a pro forma also removes the link, so convertProforma can
        // create a new one.
        data.invoices.erase(stored);
    });
}

void Store::markSent(const QUuid &id)
{
    transaction([&](AppData &data) {
        const auto stored = findById(data.invoices, id);
        // A document already sent fails here too, so it gets no second event.
        if (stored == data.invoices.end() || stored->state != DocumentState::issued)
            throw TavError::invalid(QStringLiteral("Only issued invoices can be marked as sent."));
        stored->state = DocumentState::sent;
        data.audit.push_back(AuditEvent::make(id, QStringLiteral("invoice.sent"), QString()));
    });
}

void Store::archiveInvoice(const QUuid &id)
{
    transaction([&](AppData &data) {
        const auto stored = findById(data.invoices, id);
        if (stored == data.invoices.end())
            throw TavError::invalid(QStringLiteral("Invoice not found."));
        // A toggle: a second call brings the invoice back, whatever its state.
        stored->archived = !stored->archived;
    });
}

void Store::addNote(const QUuid &id, const QString &text)
{
    // Blank text is ignored without an error, even for an unknown id, and starts no transaction.
    if (Text::isBlank(text))
        return;
    transaction([&](AppData &data) {
        if (findById(data.invoices, id) == data.invoices.end())
            throw TavError::invalid(QStringLiteral("Invoice not found."));
        data.audit.push_back(AuditEvent::make(id, QStringLiteral("note.added"), text));
    });
}

void Store::recordPayment(const Payment &payment)
{
    transaction([&](AppData &data) {
        const auto stored = findById(data.invoices, payment.invoiceID);
        if (stored == data.invoices.end() || !stored->isIssuedOrSent() || stored->isCredit || stored->isProforma())
            throw TavError::invalid(QStringLiteral("Payments can only be recorded against issued invoices."));

        const Decimal &amount = payment.amount;
        // With a total of 123.00 and 100.00 already paid, 23.00 remains: a payment of 23.00 passes
        // and 23.01 fails. 5.005 fails as well, because rounding to two places changes it.
        const Decimal remaining = stored->totals.total - Money::paid(*stored, data.payments);
        // Comparisons with not-a-number are false, so it fails here too.
        const bool valid = amount > 0 && amount.rounded(2, RoundingMode::Plain) == amount && amount <= remaining;
        if (!valid)
            throw TavError::invalid(QStringLiteral(
                "Enter a positive payment no greater than the remaining balance, using two decimal places."));

        // The payment's id guards against recording the same one twice, even when the balance
        // would still allow it.
        if (std::any_of(data.payments.begin(), data.payments.end(),
                        [&](const Payment &recorded) { return recorded.id == payment.id; }))
            throw TavError::invalid(QStringLiteral("This payment has already been recorded."));

        data.payments.push_back(payment);
        data.audit.push_back(AuditEvent::make(
            stored->id, QStringLiteral("payment.recorded"), amount.toString() + QLatin1Char(' ') + rawValue(stored->currency)));
    });
}

} // namespace tavix
