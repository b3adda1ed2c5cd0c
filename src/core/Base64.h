#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

namespace tavix {

// Strict standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks,
// no white space): anything else is refused rather than repaired.
namespace Base64 {

QByteArray encode(const QByteArray &bytes);
std::optional<QByteArray> decode(std::string_view text);

} // namespace Base64

} // namespace tavix
