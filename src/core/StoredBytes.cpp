#include "StoredBytes.h"

#include "Base64.h"

#include <utility>

namespace tavix {

StoredBytes::StoredBytes(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

StoredBytes StoredBytes::fromBase64(const QByteArray &buffer, std::string_view text)
{
    StoredBytes stored;
    stored.m_encoded = std::make_shared<Encoded>();
    stored.m_encoded->buffer = buffer;
    stored.m_encoded->text = text;
    return stored;
}

const QByteArray &StoredBytes::bytes() const
{
    if (!m_encoded)
        return m_bytes;
    Encoded &encoded = *m_encoded;
    // The text was checked when the document was read, so decoding succeeds.
    std::call_once(encoded.decoding, [&] { encoded.bytes = Base64::decode(encoded.text).value_or(QByteArray()); });
    return encoded.bytes;
}

QByteArray StoredBytes::decodedCopy() const
{
    if (!m_encoded)
        return m_bytes;
    // Decoded anew even where bytes() kept them already: another thread may
    // be keeping them at this moment.
    return Base64::decode(m_encoded->text).value_or(QByteArray());
}

bool StoredBytes::startsWith(std::string_view prefix) const
{
    if (!m_encoded)
        return m_bytes.startsWith(QByteArrayView(prefix));
    // Every four characters of the text stand for three bytes.
    const std::size_t characters = (prefix.size() + 2) / 3 * 4;
    const std::string_view text = m_encoded->text;
    if (characters >= text.size())
        return bytes().startsWith(QByteArrayView(prefix));
    const std::optional<QByteArray> start = Base64::decode(text.substr(0, characters));
    return start && start->startsWith(QByteArrayView(prefix));
}

qsizetype StoredBytes::size() const
{
    if (!m_encoded)
        return m_bytes.size();
    const std::string_view text = m_encoded->text;
    const qsizetype padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    return qsizetype(text.size() / 4 * 3) - padding;
}

std::string_view StoredBytes::base64() const
{
    return m_encoded ? m_encoded->text : std::string_view();
}

bool operator==(const StoredBytes &a, const StoredBytes &b)
{
    // Canonical Base64 texts are equal exactly when their bytes are.
    if (a.m_encoded && b.m_encoded)
        return a.m_encoded->text == b.m_encoded->text;
    return a.bytes() == b.bytes();
}

} // namespace tavix
