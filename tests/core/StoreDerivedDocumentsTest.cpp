// Duplication, pro forma conversion and credit notes.
#include "StoreTestSupport.h"

#include "UuidText.h"

#include <stdexcept>

using namespace tavix;
using namespace tavix::testing;

namespace {

// Adds three helpers to the shared fixture: a stricter refusal check, a bank builder and a time
// window check. The tests below prepare a source document, call duplicate, convertProforma or
// createCredit on it, and compare the returned document with what load() gives, so the result and
// the stored data are both checked.
class StoreDerivedDocumentsTest : public StoreFixture
{
protected:
    // Nor may it reserve a number.
    void expectRefusedUnchanged(const std::function<void()> &action, const QString &message)
    {
        // Read before the action runs, since a number reserved by a refused call would otherwise
        // already be part of the expected value.
        const auto reservations = raw().reservations();
        // This method hides the fixture's one of the same name, so the call must stay qualified;
        // without the prefix it would call itself without end.
        StoreFixture::expectRefusedUnchanged(action, message);
        EXPECT_EQ(raw().reservations(), reservations);
    }

    BankAccount bank(const char *name, Currency currency, bool isDefault) const
    {
        BankAccount account;
        account.name = QString::fromLatin1(name);
        account.currency = currency;
        account.isDefault = isDefault;
        return account;
    }

    // Time passes between the source and the copy.
    static void expectNow(Timestamp value, Timestamp before)
    {
        // Both bounds are inclusive because two clock readings may be equal. The caller has to
        // take `before` ahead of the store call, or a correct time could fall below it.
        EXPECT_GE(value, before);
        EXPECT_LE(value, Clock::now());
    }
};

TEST_F(StoreDerivedDocumentsTest, DuplicateMakesAFreshDraft)
{
    Invoice draft = draftFor(client);
    draft.purchaseOrder = QStringLiteral("PO-7");
    // The end date is set so that its absence on the copy shows that duplicate drops it.
    draft.serviceEndDate = draft.serviceDate + 86400;
    // This bank is in none of the lists saved below, so the copy can only pass the bank check if
    // it chooses again from the business.
    draft.bank = bank("Old", Currency::GBP, true);
    store->saveDraft(draft);
    const Invoice source = store->issue(draft.id, render);
    // Archiving shows that an archived document can still be duplicated, and that the copy does
    // not take over the flag.
    store->archiveInvoice(source.id);

    // The business and the client have changed since.
    Business changed = business;
    changed.legalName = QStringLiteral("Halvaren Studio Group Ltd");
    // The order matters: taking the first bank gives EUR, taking the first default also gives EUR,
    // and taking the first GBP bank gives "GBP second". Only matching both the currency and the
    // default flag gives "GBP default".
    changed.banks = {bank("EUR", Currency::EUR, true), bank("GBP second", Currency::GBP, false),
                     bank("GBP default", Currency::GBP, true)};
    store->saveBusiness(changed);
    Client renamed = client;
    renamed.name = QStringLiteral("Acme Holdings Ltd");
    // The copy's due date is checked against these 21 days, so the terms must come from the saved
    // client and not from the source's customer snapshot.
    renamed.paymentDays = 21;
    store->saveClient(renamed);

    const Timestamp before = Clock::now();
    const Invoice copy = store->duplicate(source.id);
    const AppData data = store->load();
    // The copy is appended at the end, and the returned value is equal to the stored one in full.
    EXPECT_EQ(data.invoices.back(), copy);
    // `source` was returned by issue before the archiving, so the flag has to be set by hand
    // before the two can be compared.
    Invoice archivedSource = source;
    archivedSource.archived = true;
    EXPECT_EQ(stored(data, source.id), archivedSource); // the source is unchanged

    EXPECT_NE(copy.id, source.id);
    EXPECT_TRUE(copy.number.isEmpty());
    EXPECT_EQ(copy.state, DocumentState::draft);
    EXPECT_FALSE(copy.pdfData.has_value());
    EXPECT_FALSE(copy.archived);
    EXPECT_FALSE(copy.serviceEndDate.has_value());
    // The service date also moves to the present, unlike in convertProforma, which keeps the
    // service period of its source.
    for (Timestamp t : {copy.issuedAt, copy.serviceDate, copy.createdAt, copy.updatedAt})
        expectNow(t, before);
    EXPECT_EQ(copy.dueDate, Calendar::addDays(copy.issuedAt, 21));
    // Issuer and customer are compared with the loaded records, which were changed after the
    // source was issued; a copied snapshot would still hold the old names.
    EXPECT_EQ(copy.issuer, data.business);
    EXPECT_EQ(copy.customer, data.clients[0]);
    EXPECT_EQ(copy.bank->name, QStringLiteral("GBP default"));
    EXPECT_EQ(copy.lines, source.lines);
    EXPECT_EQ(copy.totals, source.totals);
    EXPECT_EQ(copy.purchaseOrder, source.purchaseOrder);
    EXPECT_EQ(copy.kind, source.kind);
    EXPECT_EQ(copy.ksef, KSeFRecord());

    // The event is filed under the copy and its detail points back to the source, so the origin of
    // a draft can be found from the draft's own history.
    const AuditEvent &event = data.audit.back();
    EXPECT_EQ(event.action, QStringLiteral("draft.duplicated"));
    EXPECT_EQ(event.invoiceID, copy.id);
    EXPECT_EQ(event.detail, UuidText::format(source.id));
}

TEST_F(StoreDerivedDocumentsTest, DuplicateChoosesTheBankOfItsCurrency)
{
    // Each case gives the business another list of banks and names the one that a EUR copy should
    // receive.
    struct Case
    {
        const char *name;
        std::vector<BankAccount> banks;
        QString expected; // empty: no bank
    };
    // The cases follow the order of preference: a default in the currency wins even when it comes
    // second, then the first bank in the currency, then no bank. In the second case the GBP
    // default must not win over a EUR bank without the flag.
    const std::vector<Case> cases = {
        {"default of the currency", {bank("EUR 1", Currency::EUR, false), bank("EUR 2", Currency::EUR, true)},
         QStringLiteral("EUR 2")},
        {"first of the currency", {bank("GBP", Currency::GBP, true), bank("EUR 1", Currency::EUR, false),
                                   bank("EUR 2", Currency::EUR, false)},
         QStringLiteral("EUR 1")},
        {"none of the currency", {bank("GBP", Currency::GBP, true)}, QString()},
    };
    Invoice source = draftFor(client);
    source.currency = Currency::EUR;
    // No case expects the name "Source", so falling back to the source's own bank would fail in
    // all three.
    source.bank = bank("Source", Currency::EUR, true);
    store->saveDraft(source);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Business changed = business;
        changed.banks = c.banks;
        // Only the business changes between passes. The same stored draft is duplicated each time,
        // which also shows that a source need not be issued.
        store->saveBusiness(changed);
        const Invoice copy = store->duplicate(source.id);
        if (c.expected.isEmpty())
            EXPECT_FALSE(copy.bank.has_value());
        else
            EXPECT_EQ(copy.bank->name, c.expected);
    }
}

TEST_F(StoreDerivedDocumentsTest, DuplicateKeepsKindAndRefreshesFromAnArchivedClient)
{
    const Invoice proforma = issued(InvoiceKind::proforma);
    // The address changes together with the archived flag, so the customer check below shows that
    // archiving a client does not stop the refresh from its record.
    Client archived = client;
    archived.archived = true;
    archived.address = QStringLiteral("New address");
    store->saveClient(archived);

    const Invoice copy = store->duplicate(proforma.id);
    EXPECT_EQ(copy.kind, InvoiceKind::proforma);
    EXPECT_EQ(copy.customer, store->load().clients[0]);
    // Duplicating is allowed for an archived client, but issuing the copy is not; the client has
    // to be active at that point.
    expectInvalid([&] { store->issue(copy.id, render); }, QStringLiteral("Select an active client."));

    // Without a client record the snapshot stays.
    Invoice orphan = draftFor(client);
    // A random id matches no client record, so duplicate has nothing to refresh the customer from.
    orphan.clientID = QUuid::createUuid();
    orphan.customer.name = QStringLiteral("Snapshot only");
    store->saveDraft(orphan);
    EXPECT_EQ(store->duplicate(orphan.id).customer, orphan.customer);
}

TEST_F(StoreDerivedDocumentsTest, DuplicateRefusesCreditNotesAndUnknownIds)
{
    // The credit note is made before the checks start, so its own number reservation is already in
    // the state that must stay unchanged.
    const Invoice credit = store->createCredit(issued().id, render);
    const QString message = QStringLiteral("Invoice not found or cannot be duplicated.");
    // A credit note that exists and an id that does not give the same message, so callers cannot
    // tell the two apart by the text.
    expectRefusedUnchanged([&] { store->duplicate(credit.id); }, message);
    expectRefusedUnchanged([&] { store->duplicate(QUuid::createUuid()); }, message);
}

TEST_F(StoreDerivedDocumentsTest, ConvertProformaOnce)
{
    Invoice draft = draftFor(client, InvoiceKind::proforma);
    // Set so that the comparison below covers a real end date; with none on either side it would
    // pass even if the conversion dropped it.
    draft.serviceEndDate = draft.serviceDate + 3600;
    store->saveDraft(draft);
    const Invoice proforma = store->issue(draft.id, render);
    // The conversion is made from a sent pro forma, so the state checked below must still be sent
    // and not fall back to issued.
    store->markSent(proforma.id);

    const Timestamp before = Clock::now();
    const Invoice converted = store->convertProforma(proforma.id);
    AppData data = store->load();
    // Counted after the first conversion: the two events checked below are the last ones before
    // this mark, and the repeated call must not move it.
    const size_t events = data.audit.size();
    EXPECT_EQ(data.invoices.back(), converted);
    EXPECT_EQ(stored(data, proforma.id).state, DocumentState::sent); // the pro forma is not changed

    EXPECT_EQ(converted.kind, InvoiceKind::invoice);
    EXPECT_EQ(converted.state, DocumentState::draft);
    EXPECT_TRUE(converted.number.isEmpty());
    EXPECT_FALSE(converted.pdfData.has_value());
    // The draft carries both the id and the number of its pro forma; saveDraft refuses a link in
    // which the two do not agree.
    EXPECT_EQ(converted.sourceProformaID, proforma.id);
    EXPECT_EQ(converted.sourceProformaNumber, proforma.number);
    EXPECT_EQ(converted.serviceDate, proforma.serviceDate);
    EXPECT_EQ(converted.serviceEndDate, proforma.serviceEndDate);
    EXPECT_EQ(converted.lines, proforma.lines);
    EXPECT_EQ(converted.customer, proforma.customer);
    expectNow(converted.issuedAt, before);
    // The issue date is new, so the due date is counted from it with the payment days in the pro
    // forma's customer snapshot.
    EXPECT_EQ(converted.dueDate, Calendar::addDays(converted.issuedAt, proforma.customer.paymentDays));

    // The index is unsigned, so with fewer than two events `events - 2` would wrap round to a huge
    // value. The assertion stops the test before that.
    ASSERT_GE(events, 2u);
    // A conversion writes two events in a fixed order, first one on the pro forma naming the new
    // draft, then one on the draft naming the pro forma's number. Each document's history thus
    // leads to the other.
    const AuditEvent &convertedEvent = data.audit[events - 2];
    EXPECT_EQ(convertedEvent.action, QStringLiteral("proforma.converted"));
    EXPECT_EQ(convertedEvent.invoiceID, proforma.id);
    EXPECT_EQ(convertedEvent.detail, UuidText::format(converted.id));
    const AuditEvent &fromEvent = data.audit[events - 1];
    EXPECT_EQ(fromEvent.action, QStringLiteral("invoice.fromProforma"));
    EXPECT_EQ(fromEvent.invoiceID, converted.id);
    EXPECT_EQ(fromEvent.detail, proforma.number);

    // The second conversion returns the same draft and adds nothing.
    EXPECT_EQ(store->convertProforma(proforma.id), converted);
    // Reloading ends the use of the event references above, which point into the audit list being
    // replaced here.
    data = store->load();
    EXPECT_EQ(data.audit.size(), events);
    EXPECT_EQ(data.invoices.size(), 2u);

    // The converted draft issues as an invoice; the link still answers.
    const Invoice invoice = store->issue(converted.id, render);
    // The pro forma has not used up a number of the invoice series, so this first invoice is still
    // 001.
    EXPECT_EQ(invoice.number, QStringLiteral("INV-2026-001"));
    // The linked document is found in whatever state it is in now, so the call returns the issued
    // invoice, not the draft it once was.
    EXPECT_EQ(store->convertProforma(proforma.id), invoice);
}

TEST_F(StoreDerivedDocumentsTest, DeletedConversionCanBeMadeAgain)
{
    const Invoice proforma = issued(InvoiceKind::proforma);
    const Invoice first = store->convertProforma(proforma.id);
    // The link is held by the converted draft, so deleting that draft frees the pro forma. A
    // different id then proves that a new draft was made.
    store->deleteDraft(first.id);
    const Invoice second = store->convertProforma(proforma.id);
    EXPECT_NE(second.id, first.id);
}

TEST_F(StoreDerivedDocumentsTest, ConvertRefusesOtherDocuments)
{
    const QString message = QStringLiteral("Select an issued pro forma to create an invoice.");
    // A pro forma still in draft, an issued document that is no pro forma, and an unknown id. The
    // list is built in full before the loop starts, so issuing these documents does not disturb
    // the unchanged checks.
    for (const QUuid &id : {savedDraft(InvoiceKind::proforma).id, issued().id, QUuid::createUuid()})
        expectRefusedUnchanged([&] { store->convertProforma(id); }, message);
}

TEST_F(StoreDerivedDocumentsTest, CreditNoteReversesAnInvoice)
{
    Invoice draft = draftFor(client);
    draft.notes = QStringLiteral("Thanks");
    store->saveDraft(draft);
    const Invoice invoice = store->issue(draft.id, render);
    // These take the invoice series from 001 to 004. The credit note must still end in 001, which
    // a shared counter would not give.
    for (int i = 0; i < 3; ++i)
        issued(); // credit notes count on their own

    const Timestamp before = Clock::now();
    const Invoice credit = store->createCredit(invoice.id, render);
    const AppData data = store->load();
    EXPECT_EQ(data.invoices.back(), credit);

    // The stored invoice may differ from the issued one in its state alone; even a changed
    // updatedAt would fail the comparison.
    Invoice corrected = invoice;
    corrected.state = DocumentState::corrected;
    EXPECT_EQ(stored(data, invoice.id), corrected);

    // The year comes from the credit note's own issue date, which is the present, and not from the
    // invoice it corrects.
    EXPECT_EQ(credit.number, QStringLiteral("INV-CR-%1-001").arg(Calendar::localDate(credit.issuedAt).year()));
    EXPECT_EQ(credit.state, DocumentState::issued);
    EXPECT_TRUE(credit.isCredit);
    EXPECT_EQ(credit.correctsID, invoice.id);
    EXPECT_EQ(credit.correctsNumber, QStringLiteral("INV-2026-001"));
    EXPECT_EQ(credit.correctsIssueDate, invoice.issuedAt);
    // The generated sentence comes first and the invoice's own notes follow on a new line.
    EXPECT_EQ(credit.notes, QStringLiteral("Full credit for INV-2026-001.\nThanks"));
    // The sign is turned in the totals only: the invoice's 120 becomes -120 here while the lines
    // stay as they were. Code that adds up the lines of a credit note must allow for this.
    EXPECT_EQ(credit.totals.subtotal, Decimal(-120));
    EXPECT_EQ(credit.totals.total, Decimal(-120));
    EXPECT_TRUE(credit.totals.tax.isZero());
    EXPECT_EQ(credit.lines, invoice.lines); // lines keep their positive amounts
    EXPECT_EQ(credit.customer, invoice.customer);
    EXPECT_EQ(credit.issuer, invoice.issuer);
    // The due date is in this list because a credit note falls due at once, without the client's
    // payment days.
    for (Timestamp t : {credit.issuedAt, credit.dueDate, credit.createdAt, credit.updatedAt})
        expectNow(t, before);
    EXPECT_EQ(credit.pdfData, fakePdf(credit));

    ASSERT_GE(data.audit.size(), 2u);
    // As with a conversion, the event on the source comes first and the one on the new document
    // last, each naming the other's number.
    const AuditEvent &credited = data.audit[data.audit.size() - 2];
    EXPECT_EQ(credited.action, QStringLiteral("invoice.credited"));
    EXPECT_EQ(credited.invoiceID, invoice.id);
    EXPECT_EQ(credited.detail, credit.number);
    const AuditEvent &issuedEvent = data.audit.back();
    EXPECT_EQ(issuedEvent.action, QStringLiteral("credit.issued"));
    EXPECT_EQ(issuedEvent.invoiceID, credit.id);
    EXPECT_EQ(issuedEvent.detail, invoice.number);

    const QString year = QString::number(Calendar::localDate(credit.issuedAt).year());
    // A reservation row holds the document id, the series key with its year, and the full number,
    // in that order.
    EXPECT_EQ(raw().reservations().back(),
              (std::vector<QString>{UuidText::format(credit.id), QStringLiteral("INV-CR-") + year, credit.number}));
    // The PDF is kept twice, in the stored document and as a file in the PDF folder, and both must
    // hold the same bytes.
    QFile copy(store->pdfDirectory() + QLatin1Char('/') + credit.filename());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), *credit.pdfData);

    // A corrected invoice cannot be credited twice.
    expectRefusedUnchanged([&] { store->createCredit(invoice.id, render); },
                           QStringLiteral("Select an issued invoice that has not already been credited."));
}

TEST_F(StoreDerivedDocumentsTest, PolishCreditWording)
{
    Invoice draft = draftFor(client);
    draft.language = Language::pl;
    store->saveDraft(draft);
    const Invoice invoice = store->issue(draft.id, render);
    // Crediting works from the sent state as well as from issued.
    store->markSent(invoice.id);
    // The wording follows the invoice's language. The line break is added even when the invoice
    // has no notes, so the text ends with one.
    EXPECT_EQ(store->createCredit(invoice.id, render).notes, QStringLiteral("Pełna korekta faktury INV-2026-001.\n"));
}

TEST_F(StoreDerivedDocumentsTest, CreditSeriesWithoutYearlyReset)
{
    // Without the yearly reset, both the printed number and the key of the counter lose their
    // year: INV-CR-001 is counted under INV-CR.
    business.yearlyReset = false;
    store->saveBusiness(business);
    const Invoice invoice = issued();
    EXPECT_EQ(invoice.number, QStringLiteral("INV-001"));
    const Invoice credit = store->createCredit(invoice.id, render);
    EXPECT_EQ(credit.number, QStringLiteral("INV-CR-001"));
    EXPECT_EQ(store->load().sequences.at(QStringLiteral("INV-CR")), 1);
}

TEST_F(StoreDerivedDocumentsTest, CreditRefusalsInTheirOrder)
{
    const QString select = QStringLiteral("Select an issued invoice that has not already been credited.");
    const Invoice paid = issued();
    Payment payment;
    payment.invoiceID = paid.id;
    // One unit of the invoice's 120 is enough: a single part payment already blocks the credit
    // note.
    payment.amount = 1;
    store->recordPayment(payment);
    // This credits a second invoice, so the paid one stays issued and is refused for its payment,
    // not for its state.
    const Invoice credit = store->createCredit(issued().id, render);

    Invoice ksefDraft = draftFor(client);
    ksefDraft.ksef.required = true;
    // The reference is set on the draft before issuing, as an issued document can no longer be
    // saved.
    ksefDraft.ksef.reference = QStringLiteral("KSEF-123");
    store->saveDraft(ksefDraft);
    const Invoice ksef = store->issue(ksefDraft.id, render);

    struct Case
    {
        const char *name;
        QUuid id;
        QString message;
    };
    // All documents are created while this table is built, before the first refusal is checked.
    // The first four share one message; the last two are issued invoices that are refused for
    // reasons of their own.
    const std::vector<Case> cases = {
        {"unknown", QUuid::createUuid(), select},
        {"draft", savedDraft().id, select},
        {"pro forma", issued(InvoiceKind::proforma).id, select},
        {"credit note", credit.id, select},
        {"paid in part",
         paid.id,
         QStringLiteral("Credit notes for paid invoices need a refund workflow, which is not available in this version.")},
        {"external KSeF", ksef.id, QStringLiteral("Create the correction through your external KSeF process.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusedUnchanged([&] { store->createCredit(c.id, render); }, c.message);
    }
}

TEST_F(StoreDerivedDocumentsTest, FailedCreditRenderChangesNothing)
{
    const Invoice invoice = issued();
    // Taken after the invoice is issued, so that only what the two failing calls do can make a
    // difference.
    const QByteArray before = raw().payload();
    const auto reservations = raw().reservations();

    // An exception thrown by the render callback reaches the caller as it is and is not turned
    // into the store's own error.
    EXPECT_THROW(store->createCredit(invoice.id, [](const Invoice &) -> QByteArray { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    // A callback that returns normally can fail too: these bytes begin like a GIF image, not a
    // PDF, and the store refuses them.
    expectInvalid([&] { store->createCredit(invoice.id, [](const Invoice &) { return QByteArray("GIF89a"); }); },
                  QStringLiteral("The credit PDF could not be generated."));

    EXPECT_EQ(raw().payload(), before);
    EXPECT_EQ(raw().reservations(), reservations);
    EXPECT_EQ(stored(store->load(), invoice.id).state, DocumentState::issued);
    // The two failures used up no number, so the first credit note that succeeds still gets 001.
    EXPECT_TRUE(store->createCredit(invoice.id, render).number.endsWith(QStringLiteral("-001")));
}

} // namespace
