/*
 * Turns a saved draft into a numbered, issued document with its PDF. All work is done on a copy,
 * which is refreshed, validated, numbered and rendered in that order, and replaces the stored
 * draft only at the end. A failure on the way therefore leaves the draft in place.
 */
#include "Store.h"

#include "Compliance.h"
#include "IssueChecks.h"
#include "Money.h"
#include "TavError.h"

namespace tavix {

namespace {

bool isPdf(const QByteArray &bytes)
{
    // Looks at the leading bytes only; empty output fails.
    return bytes.startsWith("%PDF");
}

} // namespace

Invoice Store::issue(const QUuid &id, const RenderFunction &render)
{
    Invoice issued;
    transaction([&](AppData &data) {
        const auto stored = findById(data.invoices, id);
        if (stored == data.invoices.end() || stored->state != DocumentState::draft)
            throw TavError::invalid(QStringLiteral("Select a saved draft to issue."));

        Invoice copy = *stored;
        // A pro forma is never part of the external e-invoicing process.
        if (copy.isProforma())
            copy.ksef = KSeFRecord();

        if (!copy.clientID)
            throw TavError::invalid(QStringLiteral("Select an active client."));
        const auto client = findById(data.clients, *copy.clientID);
        if (client == data.clients.end() || client->archived)
            throw TavError::invalid(QStringLiteral("Select an active client."));

        // Client and business details are taken afresh, replacing whatever the draft held since it
        // was last saved.
        copy.customer = *client;
        copy.issuer = data.business;
        copy.businessID = data.business.id;
        copy.totals = Money::calculate(copy.lines, copy.currency, copy.rounding);

        // Both checks see the refreshed data and run before a number is chosen, so a draft they
        // reject takes none.
        IssueChecks::validate(copy);
        Compliance::validate(copy);

        const auto [series, number] = nextNumber(data, copy, false);
        copy.number = number;
        copy.state = DocumentState::issued;
        copy.updatedAt = Clock::now();
        reserveNumber(copy, series);

        // The renderer receives the copy with its final number and issued state.
        const QByteArray pdf = render(copy);
        if (!isPdf(pdf))
            throw TavError::invalid(QStringLiteral("The invoice PDF could not be generated."));
        copy.pdfData = pdf;

        // nextNumber does not touch the documents, so `stored` still points at the draft.
        *stored = copy;
        data.audit.push_back(AuditEvent::make(
            copy.id, copy.isProforma() ? QStringLiteral("proforma.issued") : QStringLiteral("invoice.issued"),
            copy.number));
        // Moved from last, since the stored record and the audit event still need the copy.
        issued = std::move(copy);
    });
    copyPdfAfterCommit(issued);
    return issued;
}

} // namespace tavix
