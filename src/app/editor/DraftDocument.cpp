#include "DraftDocument.h"

#include "model/AppModel.h"
#include "EditorRules.h"

#include <algorithm>

namespace tavix {

DraftDocument::DraftDocument(AppModel &model, Invoice invoice, QObject *parent)
    : QObject(parent), m_model(model), m_invoice(std::move(invoice))
{
}

void DraftDocument::edit(const std::function<void(Invoice &)> &change)
{
    const Invoice before = m_invoice;
    const auto announce = [&] {
        if (m_invoice.currency != before.currency)
            m_invoice.bank = EditorRules::bankForCurrency(m_model.data().business.banks, m_invoice.currency);
        if (!(m_invoice == before))
            emit changed();
    };
    try {
        change(m_invoice);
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

} // namespace tavix
