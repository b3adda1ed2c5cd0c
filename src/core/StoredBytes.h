#pragma once

#include <QByteArray>

#include <memory>
#include <mutex>
#include <string_view>

namespace tavix {

// Bytes that the business document stores as Base64 text and that are read
// far less often than the document is loaded: the PDF of an issued document.
// Loading keeps the text where the loaded document holds it, sharing that
// buffer instead of copying or decoding it; the bytes are decoded when first
// asked for, once for every copy. Writing the document copies the text back
// as it stands, which is exactly what encoding the bytes would give.
//
// Copies are cheap and may be read from any thread.
class StoredBytes
{
public:
    StoredBytes() = default;
    StoredBytes(QByteArray bytes); // implicit, like the plain bytes it stands for

    // Canonical Base64 text (Base64::isCanonical) at text, which lies inside
    // `buffer`; the buffer is shared, never changed.
    static StoredBytes fromBase64(const QByteArray &buffer, std::string_view text);

    // The bytes, decoded on first use.
    const QByteArray &bytes() const;
    operator const QByteArray &() const { return bytes(); }
    // The bytes for a use that does not keep them: text not decoded yet is
    // decoded for this use alone and not kept either (writing the PDF copies
    // of thousands of documents would otherwise hold them all at once).
    QByteArray decodedCopy() const;
    // Decodes only as much of the text as the prefix needs.
    bool startsWith(std::string_view prefix) const;

    // The number of bytes, without decoding them.
    qsizetype size() const;
    // The Base64 text while the bytes are still only held encoded, else empty.
    std::string_view base64() const;

    friend bool operator==(const StoredBytes &a, const StoredBytes &b);
    friend bool operator==(const StoredBytes &a, const QByteArray &b) { return a.bytes() == b; }

private:
    struct Encoded
    {
        QByteArray buffer; // shares the loaded document's text
        std::string_view text;
        std::once_flag decoding;
        QByteArray bytes;
    };
    std::shared_ptr<Encoded> m_encoded; // null when the bytes are held plainly
    QByteArray m_bytes;
};

} // namespace tavix
