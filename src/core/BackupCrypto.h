#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavix {

// The primitives of encrypted backups, on OpenSSL's libcrypto: secure random
// bytes, SHA-256, PBKDF2-HMAC-SHA256 and AES-256-GCM.
namespace BackupCrypto {

// Bytes that must not outlive their use (a password's UTF-8 form, a derived
// key). Never copied; wiped when released, so no stale copy stays in memory.
class SecretBytes
{
public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();

    SecretBytes(SecretBytes &&other) noexcept;
    SecretBytes &operator=(SecretBytes &&other) noexcept;
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    // The text's UTF-8 bytes exactly as typed (no trimming, no normalisation).
    static SecretBytes fromUtf8(const QString &text);
    static SecretBytes fromBytes(const QByteArray &bytes);

    unsigned char *data() { return m_bytes.data(); }
    const unsigned char *data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }

private:
    void wipe();

    std::vector<unsigned char> m_bytes;
};

// `count` bytes from the system's secure random source. Throws
// TavError::storage "Secure random generation failed.".
QByteArray randomBytes(qsizetype count);

// The SHA-256 of bytes, and the same as 64 lower-case hexadecimal digits.
QByteArray sha256(const QByteArray &bytes);
QString sha256Hex(const QByteArray &bytes);
QString sha256Hex(const char *bytes, std::size_t size);
// The same of bytes read piece by piece by `read`, which hands each piece to
// the function it is given.
QString sha256Hex(const std::function<void(const std::function<void(const char *, std::size_t)> &)> &read);

// The same of bytes handed over piece by piece, where they come from
// elsewhere: put() each piece, then hex() once.
class Sha256Digest
{
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest &) = delete;
    Sha256Digest &operator=(const Sha256Digest &) = delete;

    void put(const char *bytes, std::size_t size);
    QString hex();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// PBKDF2 with HMAC-SHA-256. Throws TavError::storage
// "Backup key derivation failed.".
SecretBytes pbkdf2HmacSha256(const SecretBytes &password, const QByteArray &salt, std::uint32_t iterations,
                             std::size_t length);

constexpr qsizetype gcmNonceSize = 12;
constexpr qsizetype gcmTagSize = 16;
constexpr std::size_t aes256KeySize = 32;

// AES-256-GCM with a 96-bit nonce and a 128-bit tag. Returns the combined
// box: nonce, ciphertext (as long as the plaintext), tag. Throws
// TavError::storage "Backup encryption failed.".
QByteArray sealAesGcm(const SecretBytes &key, const QByteArray &nonce, const QByteArray &plaintext,
                      const QByteArray &associatedData);

// Opens a combined box; nothing when it is too short, the key is wrong or
// any byte of the box or the associated data differs.
std::optional<QByteArray> openAesGcm(const SecretBytes &key, const QByteArray &box,
                                     const QByteArray &associatedData);

// The same box of a plaintext handed over piece by piece, for data too large
// to hold twice: put() encrypts each piece (`out` may be `in`), finish()
// gives the tag that ends the box. Throws TavError::storage
// "Backup encryption failed.".
class AesGcmSealer
{
public:
    AesGcmSealer(const SecretBytes &key, const QByteArray &nonce, const QByteArray &associatedData);
    ~AesGcmSealer();
    AesGcmSealer(const AesGcmSealer &) = delete;
    AesGcmSealer &operator=(const AesGcmSealer &) = delete;

    void put(const char *in, std::size_t size, char *out);
    QByteArray finish();

private:
    struct Context;
    Context *m_context;
};

// Opens the box that lies at `box` (size bytes) in place: the plaintext is
// written from `out`, which may be `box` itself or lie before it in the same
// buffer. Returns the plaintext's size, or nothing as openAesGcm() does; the
// bytes written are then worthless and must not be used.
std::optional<std::size_t> openAesGcmInto(const SecretBytes &key, const char *box, std::size_t size, char *out,
                                          const QByteArray &associatedData);

} // namespace BackupCrypto

} // namespace tavix
