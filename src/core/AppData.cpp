#include "AppData.h"

#include "RecordJson.h"
#include "TavError.h"

#include <optional>
#include <vector>

namespace tavix {

namespace {

void checkCounts(std::size_t sequences, std::size_t clientPrices)
{
    if (sequences > AppData::maxSequences)
        throw TavError::invalid(
            QStringLiteral("The business data holds more than 10,000 number series, more than Tavix can keep."));
    if (clientPrices > AppData::maxClientPrices)
        throw TavError::invalid(
            QStringLiteral("The business data holds more than 100,000 client prices, more than Tavix can keep."));
}

} // namespace

void AppData::checkBounds() const
{
    std::size_t clientPrices = 0;
    for (const Service &service : services)
        clientPrices += service.clientPrices.size();
    checkCounts(sequences.size(), clientPrices);
}

QByteArray AppData::toJson() const
{
    // The stored PDFs are most of the document; the rest is small per record.
    std::size_t hint = 64 * 1024 + std::size_t(clients.size() + services.size() + payments.size() + audit.size()) * 1024;
    if (business.logoData)
        hint += Base64::encodedSize(std::size_t(business.logoData->size()));
    for (const Invoice &invoice : invoices) {
        hint += 8 * 1024 + std::size_t(invoice.lines.size()) * 512;
        if (invoice.pdfData)
            hint += Base64::encodedSize(std::size_t(invoice.pdfData->size()));
        if (invoice.issuer.logoData)
            hint += Base64::encodedSize(std::size_t(invoice.issuer.logoData->size()));
    }
    return Json::encode(*this, hint);
}

AppData AppData::fromJson(QByteArray json)
{
    // The series and client prices are counted while the text is read, so
    // that a document of millions of them is refused at the first one too
    // many, before the rest is read and any record is built.
    static const std::vector<Json::MemberBound> bounds = {
        {{"sequences"}, maxSequences},
        {{"services", "[]", "clientPrices"}, maxClientPrices},
    };
    std::optional<JsonDocument> document;
    try {
        document.emplace(Json::parse(std::move(json), bounds));
    } catch (const Json::BoundExceeded &exceeded) {
        if (exceeded.bound == 0)
            checkCounts(maxSequences + 1, 0);
        checkCounts(0, maxClientPrices + 1);
    }
    AppData data;
    Json::readValue(document->root(), data);
    return data;
}

} // namespace tavix
