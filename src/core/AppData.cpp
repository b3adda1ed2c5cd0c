#include "AppData.h"

#include "RecordJson.h"
#include "TavError.h"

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

// The same counts in a parsed document, before any record is built. Members
// of the wrong kind are left to the reading, which refuses them.
void checkDocumentCounts(const JsonValue &root)
{
    if (root.kind() != JsonValue::Kind::Object)
        return;
    std::size_t sequences = 0;
    if (const std::optional<JsonValue> member = root.member("sequences");
        member && member->kind() == JsonValue::Kind::Object)
        sequences = member->size();
    std::size_t clientPrices = 0;
    if (const std::optional<JsonValue> services = root.member("services");
        services && services->kind() == JsonValue::Kind::Array) {
        for (const JsonValue service : *services) {
            if (service.kind() != JsonValue::Kind::Object)
                continue;
            if (const std::optional<JsonValue> prices = service.member("clientPrices");
                prices && prices->kind() == JsonValue::Kind::Object)
                clientPrices += prices->size();
        }
    }
    checkCounts(sequences, clientPrices);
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
    const JsonDocument document = Json::parse(std::move(json));
    checkDocumentCounts(document.root());
    AppData data;
    Json::readValue(document.root(), data);
    return data;
}

} // namespace tavix
