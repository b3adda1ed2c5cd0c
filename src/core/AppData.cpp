#include "AppData.h"

#include "RecordJson.h"

namespace tavix {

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
    return Json::decode<AppData>(std::move(json));
}

} // namespace tavix
