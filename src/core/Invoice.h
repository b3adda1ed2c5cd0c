#pragma once

#include "BankAccount.h"
#include "Business.h"
#include "Client.h"
#include "Enums.h"
#include "Field.h"
#include "StoredBytes.h"
#include "InvoiceLine.h"
#include "KSeFRecord.h"
#include "Timestamp.h"
#include "Totals.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavix {

// One sales document: an invoice, a pro forma or a credit note, as an
// editable draft or, once issued, with its number and fixed PDF.
struct Invoice
{
    Invoice();                                // a new draft, dated now
    explicit Invoice(Timestamp now);          // a new draft dated `now`
    // An invoice for reading to fill: reading sets every date, so neither the
    // clock nor the local calendar (a time-zone look-up under a lock that
    // every thread shares) is asked.
    struct ForReading {};
    explicit Invoice(ForReading) {}

    std::optional<InvoiceKind> kind;          // absent counts as an invoice
    std::optional<QUuid> sourceProformaID;
    std::optional<QString> sourceProformaNumber;
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> businessID;
    std::optional<QUuid> clientID;
    QString number;                           // empty until issued
    DocumentState state = DocumentState::draft;
    Timestamp issuedAt = 0;
    Timestamp serviceDate = 0;
    std::optional<Timestamp> serviceEndDate;
    Timestamp dueDate = 0;
    Currency currency = Currency::GBP;
    Language language = Language::en;
    std::vector<InvoiceLine> lines;
    Business issuer;                          // snapshot taken at issue
    Client customer;                          // snapshot taken at issue
    std::optional<BankAccount> bank;
    QString purchaseOrder;
    QString project;
    QString notes;
    QString paymentTerms;
    QString taxReason;
    Totals totals;
    RoundingRule rounding = RoundingRule::plain;
    std::optional<StoredBytes> pdfData;
    Timestamp createdAt = 0;
    Timestamp updatedAt = 0;
    bool archived = false;
    std::optional<QUuid> correctsID;
    QString correctsNumber;
    std::optional<Timestamp> correctsIssueDate;
    bool isCredit = false;
    KSeFRecord ksef;

    bool isProforma() const { return kind == InvoiceKind::proforma; }
    // Issued or sent: in force, not a draft and neither corrected nor cancelled.
    bool isIssuedOrSent() const { return state == DocumentState::issued || state == DocumentState::sent; }
    // "Pro forma", "Credit note" or "Invoice": an English key screens translate.
    QString documentType() const;
    // Issued, sent or corrected invoices and credit notes; never a pro forma.
    bool isAccountingDocument() const;
    // The name of the document's PDF file: number (or "Draft"), "_", customer name,
    // unsafe characters replaced, ".pdf".
    QString filename() const;

    static constexpr auto fields()
    {
        return std::tuple{
            field("kind", &Invoice::kind),
            field("sourceProformaID", &Invoice::sourceProformaID),
            field("sourceProformaNumber", &Invoice::sourceProformaNumber),
            field("id", &Invoice::id),
            field("businessID", &Invoice::businessID),
            field("clientID", &Invoice::clientID),
            field("number", &Invoice::number),
            field("state", &Invoice::state),
            field("issuedAt", &Invoice::issuedAt),
            field("serviceDate", &Invoice::serviceDate),
            field("serviceEndDate", &Invoice::serviceEndDate),
            field("dueDate", &Invoice::dueDate),
            field("currency", &Invoice::currency),
            field("language", &Invoice::language),
            field("lines", &Invoice::lines),
            field("issuer", &Invoice::issuer),
            field("customer", &Invoice::customer),
            field("bank", &Invoice::bank),
            field("purchaseOrder", &Invoice::purchaseOrder),
            field("project", &Invoice::project),
            field("notes", &Invoice::notes),
            field("paymentTerms", &Invoice::paymentTerms),
            field("taxReason", &Invoice::taxReason),
            field("totals", &Invoice::totals),
            field("rounding", &Invoice::rounding),
            field("pdfData", &Invoice::pdfData),
            field("createdAt", &Invoice::createdAt),
            field("updatedAt", &Invoice::updatedAt),
            field("archived", &Invoice::archived),
            field("correctsID", &Invoice::correctsID),
            field("correctsNumber", &Invoice::correctsNumber),
            field("correctsIssueDate", &Invoice::correctsIssueDate),
            field("isCredit", &Invoice::isCredit),
            field("ksef", &Invoice::ksef),
        };
    }

    friend bool operator==(const Invoice &a, const Invoice &b) { return Records::equal(a, b); }
};

} // namespace tavix
