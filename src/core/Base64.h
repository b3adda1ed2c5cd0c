#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>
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
void encodeTo(const char *bytes, std::size_t size, char *dest);
std::optional<QByteArray> decode(std::string_view text);
// Whether decode() accepts the text and encoding its bytes gives the text
// back: the unused low bits of a padded last quantum are zero.
bool isCanonical(std::string_view text);

// Decodes text into dest and returns the number of bytes written. dest may
// lie in the text's own buffer, at the text's first character or anywhere
// before it, so a large text is decoded without a second buffer.
std::optional<std::size_t> decodeInto(std::string_view text, char *dest);

// Encodes bytes handed over piece by piece, passing the text on in pieces of
// at most `chunkBytes` * 4 / 3 characters: all the pieces together are the
// encoded text of all the bytes together.
class StreamEncoder
{
public:
    using Sink = std::function<void(const char *text, std::size_t size)>;
    explicit StreamEncoder(Sink sink, std::size_t chunkBytes = 3 << 18);

    void put(const char *bytes, std::size_t size);
    // Ends the text: the last one or two bytes, with their padding.
    void finish();

private:
    Sink m_sink;
    std::size_t m_chunkBytes;
    QByteArray m_text;
    char m_carry[3] = {};
    std::size_t m_carried = 0;
};

} // namespace Base64

} // namespace tavix
