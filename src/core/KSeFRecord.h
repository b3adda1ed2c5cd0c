#pragma once

#include "Field.h"
#include "Timestamp.h"

#include <QString>

#include <optional>

namespace tavix {

// What the user recorded about the external KSeF process of a document.
// Tavix never submits anything; it keeps, checks and prints these facts.
struct KSeFRecord
{
    bool required = false;
    bool applicabilityReviewed = false;
    QString nonApplicableReason;
    QString reference;
    QString transmissionStatus = QStringLiteral("notSubmitted");
    QString verificationURL;
    std::optional<Timestamp> acceptedAt;

    static constexpr auto fields()
    {
        return std::tuple{
            field("required", &KSeFRecord::required),
            field("applicabilityReviewed", &KSeFRecord::applicabilityReviewed),
            field("nonApplicableReason", &KSeFRecord::nonApplicableReason),
            field("reference", &KSeFRecord::reference),
            field("transmissionStatus", &KSeFRecord::transmissionStatus),
            field("verificationURL", &KSeFRecord::verificationURL),
            field("acceptedAt", &KSeFRecord::acceptedAt),
        };
    }

    friend bool operator==(const KSeFRecord &a, const KSeFRecord &b) { return Records::equal(a, b); }
};

} // namespace tavix
