#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavix {

// Strict standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks,
// no white space): anything else is refused rather than repaired.
namespace Base64 {

QByteArray encode(const QByteArray &bytes);
// Length of the encoded text of `size` bytes.
constexpr std::size_t encodedSize(std::size_t size) { return (size + 2) / 3 * 4; }
// Writes the encoded text of bytes to dest, which holds encodedSize() chars.
void encodeTo(const QByteArray &bytes, char *dest);
std::optional<QByteArray> decode(std::string_view text);
// Whether decode() accepts the text and encoding its bytes gives the text
// back: the unused low bits of a padded last quantum are zero.
bool isCanonical(std::string_view text);

} // namespace Base64

} // namespace tavix
