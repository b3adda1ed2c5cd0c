#include "DraftDocument.h"

#include "model/AppModel.h"
#include "EditorRules.h"

#include <algorithm>

namespace tavix {

DraftDocument::DraftDocument(AppModel &model, Invoice invoice, QObject *parent)
    : QObject(parent), m_model(model), m_edit(std::move(invoice))
{
    m_wasStored = Records::find(m_model.data().invoices, m_edit.record.id) != nullptr;
}

void DraftDocument::edit(const std::function<void(Invoice &)> &change)
{
    Invoice &copy = m_edit.record;
    const Invoice before = copy;
    const auto announce = [&] {
        if (copy.currency != before.currency)
            copy.bank = EditorRules::bankForCurrency(m_model.data().business.banks, copy.currency);
        if (!(copy == before))
            emit changed();
    };
    try {
        change(copy);
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

void DraftDocument::selectClient(const std::optional<QUuid> &id)
{
    if (!id)
        return;
    const auto &clients = m_model.data().clients;
    const auto found = std::find_if(clients.begin(), clients.end(), [&](const Client &c) { return c.id == *id; });
    if (found != clients.end())
        selectClient(*found);
}

void DraftDocument::selectClient(const Client &client)
{
    edit([&](Invoice &draft) { EditorRules::applyClient(draft, client); });
}

void DraftDocument::add(const Service &service)
{
    edit([&](Invoice &draft) { draft.lines.push_back(InvoiceLine::fromService(service, draft.clientID)); });
}

void DraftDocument::addCopy(const InvoiceLine &line)
{
    InvoiceLine copy = line;
    copy.id = QUuid::createUuid();
    edit([&](Invoice &draft) { draft.lines.push_back(copy); });
}

void DraftDocument::removeLine(const QUuid &lineID)
{
    edit([&](Invoice &draft) {
        std::erase_if(draft.lines, [&](const InvoiceLine &line) { return line.id == lineID; });
    });
}

DraftDocument::Followed DraftDocument::follow(const std::vector<Invoice> &stored)
{
    Followed followed;
    // Issuing changes the stored document too, but the editor closes then.
    if (const Invoice *current = Records::find(stored, m_edit.record.id); current && isDraft())
        followed.changedElsewhere = changedElsewhere(*current);
    const bool wasRemoved = m_removed;
    followed.shownChanged = Records::follow(stored, m_edit, m_wasStored, m_removed);
    followed.removedNow = m_removed && !wasRemoved;
    return followed;
}

bool DraftDocument::changedElsewhere(const Invoice &stored) const
{
    // The store stamps every write with its time and works the totals out
    // from the lines itself: neither tells of a change made elsewhere.
    const auto known = [&](Invoice copy) {
        copy.updatedAt = stored.updatedAt;
        copy.totals = stored.totals;
        return copy == stored;
    };
    return !known(m_edit.base) && !(m_edit.saving && known(*m_edit.saving)) && !(m_landed && known(*m_landed));
}

bool DraftDocument::unsaved() const
{
    if (m_removed)
        return true;
    const Edits edits = Records::edits(m_edit);
    return !edits.fields.empty() || !edits.entries.empty();
}

DraftDocument::Submitted DraftDocument::submit()
{
    Records::submit(m_edit);
    ++m_savesRunning;
    return {m_edit, m_wasStored};
}

void DraftDocument::saveLanded(const Invoice &written)
{
    // The draft is stored again, should it have been removed.
    m_wasStored = true;
    m_removed = false;
    m_landed = written;
}

void DraftDocument::meetLanded()
{
    if (m_landed)
        Records::moveOnto(*m_landed, m_edit);
}

void DraftDocument::saveEnded()
{
    m_landed.reset();
    // Saves end in the order they started. While a later one still runs, what
    // it submitted stays what the copy is measured against besides the base,
    // which the reload after each save has already moved onto the store.
    if (--m_savesRunning > 0)
        return;
    Records::saveEnded(m_edit);
}

} // namespace tavix
