// Drafts, sent, archive, notes and payments.
#include "StoreTestSupport.h"

using namespace tavix;
using namespace tavix::testing;

namespace {

// Adds a payment builder to the shared fixture. The tests change stored documents through the
// store and read them back with load(). Where a state cannot be reached that way, they write the
// payload directly through raw().
class StoreDocumentsTest : public StoreFixture
{
protected:
    // The parse result is used without a check, so `amount` must be text that Decimal accepts. For
    // NaN the test sets the amount afterwards.
    Payment payment(const Invoice &invoice, const char *amount) const
    {
        Payment p;
        p.invoiceID = invoice.id;
        p.amount = *Decimal::parse(amount);
        p.reference = QStringLiteral("Bank ref");
        return p;
    }
};

TEST_F(StoreDocumentsTest, SavingADraftAppendsThenReplacesInPlace)
{
    Invoice first = draftFor(client);
    first.totals.total = 999; // whatever the caller sends is recalculated
    const Timestamp before = Clock::now();
    store->saveDraft(first);
    // With a second draft behind it, a later save of the first shows whether it is replaced in
    // place or moved to the end.
    const Invoice second = savedDraft();

    // `first` still carries the total of 999, so the second save has to calculate again as well.
    first.notes = QStringLiteral("Changed");
    store->saveDraft(first);

    const AppData data = store->load();
    ASSERT_EQ(data.invoices.size(), 2u);
    const Invoice &saved = data.invoices[0];
    EXPECT_EQ(saved.id, first.id);
    EXPECT_EQ(saved.notes, QStringLiteral("Changed"));
    EXPECT_EQ(saved.totals.total, Decimal(120));
    EXPECT_EQ(saved.totals.subtotal, Decimal(120));
    EXPECT_GE(saved.updatedAt, before);
    EXPECT_EQ(data.invoices[1].id, second.id);

    // Apart from updatedAt and totals the draft is stored as passed.
    Invoice expected = first;
    // These two fields are set by the store while saving. Taking them from the stored draft leaves
    // every other field to be compared with what was passed.
    expected.updatedAt = saved.updatedAt;
    expected.totals = saved.totals;
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(data.audit.size() == 2u); // business and client only: drafts add no event
}

// An update writes a draft the store holds; one it no longer holds (gone
// with a restore) is not added back, and nothing at all is written.
TEST_F(StoreDocumentsTest, UpdatingADraftWritesOnlyOneStillStored)
{
    Invoice draft = draftFor(client);
    store->saveDraft(draft);
    draft.notes = QStringLiteral("Updated");
    EXPECT_TRUE(store->updateDraft(draft));
    EXPECT_EQ(store->load().invoices.at(0).notes, QStringLiteral("Updated"));

    // Putting back the data without its invoices stands for a restore from a time before the draft
    // existed.
    AppData restored = store->load();
    restored.invoices.clear();
    store->replaceWithValidatedData(restored);
    // Taken after the restore and compared as raw bytes, so a rewrite that merely drops the draft
    // would be noticed too.
    const QByteArray before = raw().payload();
    draft.notes = QStringLiteral("Written back");
    EXPECT_FALSE(store->updateDraft(draft));
    EXPECT_EQ(raw().payload(), before);
    EXPECT_TRUE(store->load().invoices.empty());

    // Saving adds it again.
    store->saveDraft(draft);
    // This is the difference between the two calls: saveDraft adds a draft that is missing, while
    // updateDraft returns false and leaves it out.
    ASSERT_EQ(store->load().invoices.size(), 1u);
    EXPECT_EQ(store->load().invoices.at(0).notes, QStringLiteral("Written back"));
}

// Another process (a second window, a restore run elsewhere) removing the
// draft counts as well: the check reads the folder, not this connection's copy.
TEST_F(StoreDocumentsTest, ADraftAnotherConnectionRemovedIsNotWrittenBack)
{
    Invoice draft = draftFor(client);
    store->saveDraft(draft);
    // This load lets the first store see the draft before the other removes it; otherwise it would
    // have no older copy that could mislead it.
    ASSERT_EQ(store->load().invoices.size(), 1u);

    // A second store on the same folder plays the part of the other process.
    Store other(folder());
    AppData restored = other.load();
    restored.invoices.clear();
    other.replaceWithValidatedData(restored);

    draft.notes = QStringLiteral("Written back");
    EXPECT_FALSE(store->updateDraft(draft));
    EXPECT_TRUE(other.load().invoices.empty());
    // Both stores are asked, since the draft could be absent for one and still be present in the
    // copy of the other.
    EXPECT_TRUE(store->load().invoices.empty());
}

TEST_F(StoreDocumentsTest, OnlyUnnumberedDraftsCanBeSaved)
{
    const QString message = QStringLiteral("Issued invoices cannot be edited. Use a credit document.");
    struct Case
    {
        const char *name;
        std::function<void(Invoice &)> change;
        QString message;
    };
    // Each change alone makes the draft unfit to save. The first four mark it as no longer an open
    // draft and share a message; the last two are faults in the content with messages of their
    // own.
    const std::vector<Case> cases = {
        {"number of spaces", [](Invoice &i) { i.number = QStringLiteral("  "); }, message},
        {"stored PDF", [](Invoice &i) { i.pdfData = QByteArray("%PDF"); }, message},
        {"credit note", [](Invoice &i) { i.isCredit = true; }, message},
        {"issued state", [](Invoice &i) { i.state = DocumentState::issued; }, message},
        {"invalid line", [](Invoice &i) { i.lines[0].quantity = 0; },
         QStringLiteral("Invalid quantity, price, discount or tax rate.")},
        {"pro forma number without its id", [](Invoice &i) { i.sourceProformaNumber = QStringLiteral("INV-PF-2026-001"); },
         QStringLiteral("Invalid pro forma reference.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new valid draft, so one change cannot cause the refusal
        // expected of the next.
        Invoice draft = draftFor(client);
        c.change(draft);
        expectRefusedUnchanged([&] { store->saveDraft(draft); }, c.message);
    }
}

TEST_F(StoreDocumentsTest, StaleDraftOfAnIssuedDocumentIsRefused)
{
    // This copy keeps its draft state and empty number after the stored document is issued.
    // Nothing in it gives it away, so saveDraft has to look at the stored document with the same
    // id.
    const Invoice draft = savedDraft();
    store->issue(draft.id, render);
    expectRefusedUnchanged([&] { store->saveDraft(draft); }, QStringLiteral("This invoice has already been issued."));
}

TEST_F(StoreDocumentsTest, ProformaLinks)
{
    const QString linked = QStringLiteral("This pro forma already has a linked invoice or its reference is invalid.");
    const Invoice proforma = issued(InvoiceKind::proforma);
    const Invoice draftProforma = savedDraft(InvoiceKind::proforma);
    Invoice cancelledProforma = draftFor(client, InvoiceKind::proforma);
    // The state is set in memory only; the document is then put into the payload below without
    // passing through the store's checks.
    cancelledProforma.state = DocumentState::cancelled;
    {
        // A cancelled pro forma can only come from elsewhere, such as a restore.
        AppData data = store->load();
        data.invoices.push_back(cancelledProforma);
        // Writing the payload directly replaces all the data, so it must start from a fresh load
        // or the pro formas made above would be lost.
        RawDatabase database = raw();
        database.setPayload(data.toJson());
    }

    // Builds a draft whose link agrees with its source in both id and number. The cases below
    // begin with such a link and spoil one thing, or point it at a document that cannot be linked.
    const auto linkedTo = [&](const Invoice &source, std::optional<InvoiceKind> kind = InvoiceKind::invoice) {
        Invoice draft = draftFor(client, kind);
        draft.sourceProformaID = source.id;
        draft.sourceProformaNumber = source.number;
        return draft;
    };

    struct Case
    {
        const char *name;
        Invoice draft;
    };
    // The pro forma itself is valid here, so only the number that does not match can be the reason
    // for the refusal.
    Invoice wrongNumber = linkedTo(proforma);
    wrongNumber.sourceProformaNumber = QStringLiteral("INV-PF-2026-002");
    Invoice noNumber = linkedTo(proforma);
    noNumber.sourceProformaNumber.reset();
    Invoice unknown = linkedTo(proforma);
    unknown.sourceProformaID = QUuid::createUuid();
    // These must run before the first valid link is saved. After that the pro forma is taken, and
    // every draft pointing to it would be refused for that reason instead.
    const std::vector<Case> refused = {
        {"draft pro forma", linkedTo(draftProforma)},
        {"cancelled pro forma", linkedTo(cancelledProforma)},
        {"number differs", wrongNumber},
        {"no number", noNumber},
        {"unknown pro forma", unknown},
        {"pro forma draft with a link", linkedTo(proforma, InvoiceKind::proforma)},
        {"link to an invoice", linkedTo(issued())},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        expectRefusedUnchanged([&] { store->saveDraft(c.draft); }, linked);
    }

    // A draft without kind counts as an invoice.
    const Invoice first = linkedTo(proforma, std::nullopt);
    store->saveDraft(first);
    // The search for an existing link must leave out the draft being saved, or no linked draft
    // could be edited after its first save.
    store->saveDraft(first); // re-saving keeps its own link
    // A new draft with a correct link is refused now, because a pro forma can have only one linked
    // invoice at a time.
    expectRefusedUnchanged([&] { store->saveDraft(linkedTo(proforma)); }, linked);

    // A stored draft can neither gain, lose nor change its link.
    const QString fixed = QStringLiteral("The linked pro forma cannot be changed.");
    // Id and number are removed together; with the number left alone the draft would fail the
    // reference check instead.
    Invoice lost = first;
    lost.sourceProformaID.reset();
    lost.sourceProformaNumber.reset();
    expectRefusedUnchanged([&] { store->saveDraft(lost); }, fixed);

    const Invoice plain = savedDraft();
    Invoice gained = plain;
    gained.sourceProformaID = proforma.id;
    gained.sourceProformaNumber = proforma.number;
    // With the pro forma free again, the link being added is valid in itself, so the refusal can
    // only come from the rule that a stored draft's link is fixed.
    store->deleteDraft(first.id); // frees the pro forma
    expectRefusedUnchanged([&] { store->saveDraft(gained); }, fixed);

    // A second pro forma that could be linked, so that the change below moves from one valid link
    // to another.
    const Invoice sent = issued(InvoiceKind::proforma);
    store->markSent(sent.id);
    Invoice changed = linkedTo(proforma);
    store->saveDraft(changed);
    changed.sourceProformaID = sent.id;
    changed.sourceProformaNumber = sent.number;
    expectRefusedUnchanged([&] { store->saveDraft(changed); }, fixed);
}

TEST_F(StoreDocumentsTest, DeleteDraft)
{
    const Invoice first = savedDraft();
    const Invoice proformaDraft = savedDraft(InvoiceKind::proforma);
    const Invoice last = savedDraft();
    // The note adds an event that names this draft, which makes it possible to check below that
    // the event outlives it.
    store->addNote(first.id, QStringLiteral("keep me"));

    // The middle one goes first and then the first, so the one left must be the last; deleting by
    // a wrong position would leave another.
    store->deleteDraft(proformaDraft.id);
    store->deleteDraft(first.id);
    AppData data = store->load();
    ASSERT_EQ(data.invoices.size(), 1u);
    EXPECT_EQ(data.invoices[0].id, last.id);
    EXPECT_EQ(data.audit.back().invoiceID, first.id); // events naming the draft remain

    const Invoice issuedInvoice = issued();
    const QString message = QStringLiteral("Only draft invoices can be deleted.");
    expectRefusedUnchanged([&] { store->deleteDraft(issuedInvoice.id); }, message);
    expectRefusedUnchanged([&] { store->deleteDraft(QUuid::createUuid()); }, message);
}

TEST_F(StoreDocumentsTest, MarkSent)
{
    const Invoice invoice = issued();
    store->markSent(invoice.id);
    AppData data = store->load();
    EXPECT_EQ(stored(data, invoice.id).state, DocumentState::sent);
    EXPECT_EQ(data.audit.back().action, QStringLiteral("invoice.sent"));
    EXPECT_EQ(data.audit.back().invoiceID, invoice.id);
    EXPECT_TRUE(data.audit.back().detail.isEmpty());
    // Marking as sent changes the state and adds an event, but does not count as an edit of the
    // document.
    EXPECT_EQ(stored(data, invoice.id).updatedAt, invoice.updatedAt);

    const Invoice proforma = issued(InvoiceKind::proforma);
    // Pro formas and credit notes can be marked as sent too; the two calls pass if they do not
    // throw.
    store->markSent(proforma.id);
    const Invoice credit = store->createCredit(issued().id, render);
    store->markSent(credit.id);

    const Invoice draft = savedDraft();
    const QString message = QStringLiteral("Only issued invoices can be marked as sent.");
    // The step cannot be repeated: the invoice is already sent, so it no longer counts as issued.
    expectRefusedUnchanged([&] { store->markSent(invoice.id); }, message);
    expectRefusedUnchanged([&] { store->markSent(draft.id); }, message);
    expectRefusedUnchanged([&] { store->markSent(QUuid::createUuid()); }, message);
}

TEST_F(StoreDocumentsTest, ArchiveToggles)
{
    const Invoice draft = savedDraft();
    // Counted before both calls, as neither archiving nor bringing back may add an event.
    const size_t events = store->load().audit.size();
    store->archiveInvoice(draft.id);
    EXPECT_TRUE(stored(store->load(), draft.id).archived);
    // The call takes no target value but turns the flag round, so calling it twice restores the
    // first state.
    store->archiveInvoice(draft.id);
    EXPECT_FALSE(stored(store->load(), draft.id).archived);
    EXPECT_EQ(store->load().audit.size(), events);
    expectRefusedUnchanged([&] { store->archiveInvoice(QUuid::createUuid()); }, QStringLiteral("Invoice not found."));
}

TEST_F(StoreDocumentsTest, Notes)
{
    const Invoice draft = savedDraft();
    const QByteArray before = raw().payload();
    // Text made up of white space alone is dropped without an error and without a write.
    store->addNote(draft.id, QStringLiteral(" \n\t "));
    store->addNote(QUuid::createUuid(), QString()); // blank: nothing is looked up
    EXPECT_EQ(raw().payload(), before);

    store->addNote(draft.id, QStringLiteral("  Called the client \n"));
    const AppData data = store->load();
    EXPECT_EQ(data.audit.back().action, QStringLiteral("note.added"));
    EXPECT_EQ(data.audit.back().invoiceID, draft.id);
    // Trimming serves only to decide whether the note is blank; the text is stored with its spaces
    // and line break.
    EXPECT_EQ(data.audit.back().detail, QStringLiteral("  Called the client \n"));
    // The note lives in the audit list. The document's own notes field stays empty.
    EXPECT_TRUE(stored(data, draft.id).notes.isEmpty());

    expectRefusedUnchanged([&] { store->addNote(QUuid::createUuid(), QStringLiteral("x")); },
                           QStringLiteral("Invoice not found."));
}

TEST_F(StoreDocumentsTest, PaymentsUpToTheBalance)
{
    const Invoice invoice = issued(); // total 120.00
    const QString amountMessage =
        QStringLiteral("Enter a positive payment no greater than the remaining balance, using two decimal places.");
    // Zero and -5 are not positive, 0.001 has more than two decimal places, and 120.01 is one
    // hundredth above the total of 120.
    for (const char *amount : {"0", "-5", "0.001", "120.01"}) {
        SCOPED_TRACE(amount);
        expectRefusedUnchanged([&] { store->recordPayment(payment(invoice, amount)); }, amountMessage);
    }
    Payment notANumber = payment(invoice, "1");
    // NaN needs a case of its own, since it is neither a positive amount nor one above the
    // balance.
    notANumber.amount = Decimal::nan();
    expectRefusedUnchanged([&] { store->recordPayment(notANumber); }, amountMessage);

    // Kept in a variable so that the very same payment can be recorded again further down.
    const Payment first = payment(invoice, "20.50");
    store->recordPayment(first);
    AppData data = store->load();
    EXPECT_EQ(data.payments.back(), first);
    EXPECT_EQ(data.audit.back().action, QStringLiteral("payment.recorded"));
    EXPECT_EQ(data.audit.back().invoiceID, invoice.id);
    // The amount is written without its trailing zero, 20.50 as 20.5, followed by the invoice's
    // currency.
    EXPECT_EQ(data.audit.back().detail, QStringLiteral("20.5 GBP"));

    // The same payment again, while the balance still covers it.
    expectRefusedUnchanged([&] { store->recordPayment(first); }, QStringLiteral("This payment has already been recorded."));

    // After the first payment 120 - 20.50 = 99.50 is left, so 99.51 is too much by one hundredth.
    expectRefusedUnchanged([&] { store->recordPayment(payment(invoice, "99.51")); }, amountMessage);
    store->recordPayment(payment(invoice, "99.50")); // exactly the balance
    data = store->load();
    // Paying in full does not change the state; the balance has to be worked out from the
    // payments.
    EXPECT_EQ(stored(data, invoice.id).state, DocumentState::issued);

    // Fully paid: the amount check comes before the duplicate check.
    expectRefusedUnchanged([&] { store->recordPayment(payment(invoice, "0.01")); }, amountMessage);
    // The same payment was refused as a duplicate above, when 99.50 was still open. Now nothing
    // is, and the amount message comes first.
    expectRefusedUnchanged([&] { store->recordPayment(first); }, amountMessage);
}

TEST_F(StoreDocumentsTest, PaymentsAgainstSentInvoicesInTheirCurrency)
{
    Invoice draft = draftFor(client);
    // The currency is changed before issuing, so the event below must take it from the invoice and
    // not from a fixed default.
    draft.currency = Currency::EUR;
    store->saveDraft(draft);
    const Invoice invoice = store->issue(draft.id, render);
    // Payments are accepted for sent invoices as well as for issued ones.
    store->markSent(invoice.id);
    store->recordPayment(payment(invoice, "10"));
    EXPECT_EQ(store->load().audit.back().detail, QStringLiteral("10 EUR"));
}

TEST_F(StoreDocumentsTest, PaymentsOnlyAgainstIssuedInvoices)
{
    const Invoice proforma = issued(InvoiceKind::proforma);
    const Invoice credited = issued();
    // Crediting gives two cases at once: the credit note itself and the invoice it has turned to
    // the corrected state.
    const Invoice credit = store->createCredit(credited.id, render);
    const Invoice draft = savedDraft();
    Invoice cancelled = issued();
    {
        // The cancelled state is written into the payload directly; only this one invoice is
        // changed and the rest of the data goes back as loaded.
        AppData data = store->load();
        for (Invoice &invoice : data.invoices)
            if (invoice.id == cancelled.id)
                invoice.state = DocumentState::cancelled;
        RawDatabase database = raw();
        database.setPayload(data.toJson());
    }

    const QString message = QStringLiteral("Payments can only be recorded against issued invoices.");
    for (const QUuid &id : {proforma.id, credited.id, credit.id, draft.id, cancelled.id, QUuid::createUuid()}) {
        Payment p;
        p.invoiceID = id;
        // An amount of 1 is positive and far below the invoice total of 120, so the refusal is due
        // to the document and not to the amount.
        p.amount = 1;
        expectRefusedUnchanged([&] { store->recordPayment(p); }, message);
    }
}

} // namespace
