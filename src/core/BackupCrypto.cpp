/*
 * Wraps libcrypto for password-protected backups: a password's bytes become a key through PBKDF2,
 * and that key seals or opens boxes laid out as nonce, ciphertext, tag. Secrets travel in
 * SecretBytes, which cleanses its buffer when released. Whole-box sealing runs on the incremental
 * sealer, which needs its calls in order: construction, the plaintext pieces, then one finish()
 * for the tag. Whole-box opening likewise rests on openAesGcmInto(). Failures in sealing, hashing,
 * random generation or key derivation throw a storage error, while a box that does not open yields
 * an empty optional.
 */
#include "BackupCrypto.h"

#include "TavError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace tavix::BackupCrypto {

namespace {

// Lets unique_ptr release the cipher context on every exit path, including early returns and
// exceptions. EVP_CIPHER_CTX_free also clears the key material held in the context.
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// The non-const data() detaches an array that shares its buffer, so OpenSSL's writes never show up
// in another QByteArray.
unsigned char *bytes(QByteArray &array)
{
    return reinterpret_cast<unsigned char *>(array.data());
}

[[noreturn]] void sealingFailed()
{
    throw TavError::storage(QStringLiteral("Backup encryption failed."));
}

} // namespace

// SecretBytes ---------------------------------------------------------------

SecretBytes::SecretBytes(std::size_t size)
    : m_bytes(size, 0)
{}

SecretBytes::~SecretBytes()
{
    wipe();
}

SecretBytes::SecretBytes(SecretBytes &&other) noexcept
    : m_bytes(std::move(other.m_bytes))
{
    other.m_bytes.clear();
}

SecretBytes &SecretBytes::operator=(SecretBytes &&other) noexcept
{
    if (this != &other) {
        // The old secret has to be cleansed before the move assignment, which may free or hand
        // away its buffer with the contents still in it.
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes.clear();
    }
    return *this;
}

void SecretBytes::wipe()
{
    // OPENSSL_cleanse is used because a plain memset just before release could be optimised away.
    // Clearing afterwards makes a second wipe harmless, and the size check avoids handing over a
    // null pointer.
    if (!m_bytes.empty())
        OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
}

SecretBytes SecretBytes::fromBytes(const QByteArray &source)
{
    // The buffer gets its full size at once, so it never grows and no reallocation can leave part
    // of the secret behind in freed memory.
    SecretBytes secret(std::size_t(source.size()));
    std::copy(source.cbegin(), source.cend(), secret.m_bytes.begin());
    return secret;
}

SecretBytes SecretBytes::fromUtf8(const QString &text)
{
    QByteArray utf8 = text.toUtf8(); // a fresh, unshared buffer
    SecretBytes secret = fromBytes(utf8);
    // The temporary UTF-8 form holds the password too, so it is cleansed once its bytes have been
    // copied. `text` itself is left as it is.
    if (!utf8.isEmpty())
        OPENSSL_cleanse(utf8.data(), std::size_t(utf8.size()));
    return secret;
}

// Primitives ----------------------------------------------------------------

QByteArray randomBytes(qsizetype count)
{
    QByteArray out(count, '\0');
    // RAND_bytes counts in int, so the range is checked before the cast. A count of zero gives an
    // empty array without calling it.
    if (count > INT_MAX || (count > 0 && RAND_bytes(bytes(out), int(count)) != 1))
        throw TavError::storage(QStringLiteral("Secure random generation failed."));
    return out;
}

QByteArray sha256(const QByteArray &input)
{
    QByteArray out(SHA256_DIGEST_LENGTH, '\0');
    unsigned int length = 0;
    if (EVP_Digest(input.constData(), std::size_t(input.size()), bytes(out), &length, EVP_sha256(), nullptr) != 1
        || length != SHA256_DIGEST_LENGTH) {
        throw TavError::storage(QStringLiteral("Could not compute the backup digest."));
    }
    return out;
}

QString sha256Hex(const QByteArray &input)
{
    return QString::fromLatin1(sha256(input).toHex());
}

QString sha256Hex(const char *input, std::size_t size)
{
    return sha256Hex([&](const auto &use) { use(input, size); });
}

// Control is inverted here: `read` runs once and pushes its pieces into the digest in order, and
// the result is taken only after it returns. If `read` throws, the exception passes through and
// the digest is released.
QString sha256Hex(const std::function<void(const std::function<void(const char *, std::size_t)> &)> &read)
{
    Sha256Digest digest;
    read([&](const char *piece, std::size_t size) { digest.put(piece, size); });
    return digest.hex();
}

struct Sha256Digest::Context
{
    struct Free
    {
        void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> digest;
};

namespace {

[[noreturn]] void digestFailed()
{
    throw TavError::storage(QStringLiteral("Could not compute the backup digest."));
}

} // namespace

Sha256Digest::Sha256Digest()
    : m_context(new Context{std::unique_ptr<EVP_MD_CTX, Context::Free>(EVP_MD_CTX_new())})
{
    if (!m_context->digest || EVP_DigestInit_ex(m_context->digest.get(), EVP_sha256(), nullptr) != 1)
        digestFailed();
}

// Defined here, where Context is complete, because unique_ptr cannot delete the type that the
// header only declares.
Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::put(const char *bytes, std::size_t size)
{
    if (EVP_DigestUpdate(m_context->digest.get(), bytes, size) != 1)
        digestFailed();
}

// Finalising ends the digest, so no put() may follow and a second call has no valid state to read.
// With no put() at all, the result is the digest of empty input.
QString Sha256Digest::hex()
{
    QByteArray digest(SHA256_DIGEST_LENGTH, '\0');
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context->digest.get(), bytes(digest), &length) != 1 || length != SHA256_DIGEST_LENGTH)
        digestFailed();
    return QString::fromLatin1(digest.toHex());
}

SecretBytes pbkdf2HmacSha256(const SecretBytes &password, const QByteArray &salt, std::uint32_t iterations,
                             std::size_t length)
{
    SecretBytes key(length);
    // OpenSSL takes these sizes and the iteration count as int, so each is range-checked before
    // the casts below. Zero iterations or a zero-length key is refused, whereas an empty password
    // passes this check.
    const bool fits = password.size() <= INT_MAX && salt.size() <= INT_MAX && iterations >= 1
                      && iterations <= INT_MAX && length >= 1 && length <= INT_MAX;
    if (!fits
        || PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(password.data()), int(password.size()), bytes(salt),
                             int(salt.size()), int(iterations), EVP_sha256(), int(length), key.data())
               != 1) {
        throw TavError::storage(QStringLiteral("Backup key derivation failed."));
    }
    return key;
}

// AesGcmSealer ---------------------------------------------------------------

struct AesGcmSealer::Context
{
    CipherContext cipher;
};

namespace {

// EVP counts in int: larger pieces go in parts.
constexpr std::size_t largestPart = std::size_t(1) << 30;

} // namespace

AesGcmSealer::AesGcmSealer(const SecretBytes &key, const QByteArray &nonce, const QByteArray &associatedData)
    : m_context(new Context{CipherContext(EVP_CIPHER_CTX_new())})
{
    EVP_CIPHER_CTX *cipher = m_context->cipher.get();
    int length = 0;
    // The chain stops at the first failure, so a null context never reaches OpenSSL. Order
    // matters: the cipher is chosen first, then the nonce length, then key and nonce are loaded,
    // and the associated data goes in before any plaintext. A null output pointer marks that data
    // as authenticated only, not encrypted. A nonce must not be used twice with the same key.
    const bool ok = cipher && key.size() == aes256KeySize && nonce.size() == gcmNonceSize
                    && associatedData.size() <= INT_MAX
                    && EVP_EncryptInit_ex(cipher, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_IVLEN, int(gcmNonceSize), nullptr) == 1
                    && EVP_EncryptInit_ex(cipher, nullptr, nullptr, key.data(), bytes(nonce)) == 1
                    && (associatedData.isEmpty()
                        || EVP_EncryptUpdate(cipher, nullptr, &length, bytes(associatedData),
                                             int(associatedData.size()))
                               == 1);
    if (!ok) {
        // A constructor that throws never gets its destructor run, so the raw pointer has to be
        // freed here.
        delete m_context;
        sealingFailed();
    }
}

AesGcmSealer::~AesGcmSealer()
{
    delete m_context;
}

void AesGcmSealer::put(const char *in, std::size_t size, char *out)
{
    while (size > 0) {
        // With parts of at most 2^30 bytes, a piece of 2.5 GiB takes three rounds: 1 GiB, 1 GiB
        // and 0.5 GiB. The split does not affect the ciphertext, since the cipher state carries
        // over.
        const std::size_t part = std::min(size, largestPart);
        int length = 0;
        // GCM is a stream mode: each part comes out as long as it went in.
        if (EVP_EncryptUpdate(m_context->cipher.get(), reinterpret_cast<unsigned char *>(out), &length,
                              reinterpret_cast<const unsigned char *>(in), int(part))
                != 1
            || std::size_t(length) != part) {
            sealingFailed();
        }
        in += part;
        out += part;
        size -= part;
    }
}

QByteArray AesGcmSealer::finish()
{
    unsigned char rest[16];
    int length = 0;
    QByteArray tag(gcmTagSize, '\0');
    // The tag exists only after the final call, so the two steps cannot be swapped. GCM holds back
    // no bytes, hence the expected length of zero.
    if (EVP_EncryptFinal_ex(m_context->cipher.get(), rest, &length) != 1 || length != 0
        || EVP_CIPHER_CTX_ctrl(m_context->cipher.get(), EVP_CTRL_GCM_GET_TAG, int(gcmTagSize), bytes(tag)) != 1) {
        sealingFailed();
    }
    return tag;
}

// Whole boxes -----------------------------------------------------------------

QByteArray sealAesGcm(const SecretBytes &key, const QByteArray &nonce, const QByteArray &plaintext,
                      const QByteArray &associatedData)
{
    AesGcmSealer sealer(key, nonce, associatedData);
    // For 100 bytes of plaintext the box has 128: the nonce at 0 to 11, the ciphertext at 12 to
    // 111 and the tag at 112 to 127.
    QByteArray box(gcmNonceSize + plaintext.size() + gcmTagSize, Qt::Uninitialized);
    std::copy(nonce.cbegin(), nonce.cend(), box.begin());
    sealer.put(plaintext.constData(), std::size_t(plaintext.size()), box.data() + gcmNonceSize);
    const QByteArray tag = sealer.finish();
    std::copy(tag.cbegin(), tag.cend(), box.end() - gcmTagSize);
    return box;
}

std::optional<std::size_t> openAesGcmInto(const SecretBytes &key, const char *box, std::size_t size, char *out,
                                          const QByteArray &associatedData)
{
    // The minimum is 12 + 16 = 28 bytes. Without this check the unsigned subtraction below would
    // wrap round for a shorter box. Exactly 28 bytes is a box of empty plaintext, which returns 0
    // if authentic, distinct from no value.
    if (key.size() != aes256KeySize || size < std::size_t(gcmNonceSize + gcmTagSize)
        || associatedData.size() > INT_MAX) {
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;

    const auto *nonce = reinterpret_cast<const unsigned char *>(box);
    const std::size_t ciphertextSize = size - gcmNonceSize - gcmTagSize;
    // The tag control takes a non-const pointer although it only reads.
    unsigned char tag[gcmTagSize];
    std::copy(box + size - gcmTagSize, box + size, tag);

    int length = 0;
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(gcmNonceSize), nullptr) == 1
              && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1;
    if (ok && !associatedData.isEmpty())
        ok = EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(associatedData), int(associatedData.size())) == 1;

    // The cipher works in place only where output and input start together;
    // a plaintext that lies before its ciphertext goes through a small
    // buffer, each piece written only below the ciphertext still to read.
    const char *in = box + gcmNonceSize;
    // True when the two ranges share bytes but start apart. With `out` equal to `box`, output
    // starts 12 bytes before the ciphertext, so a first piece of 65536 bytes ends 12 bytes below
    // the next unread one. An `out` inside the ciphertext but after its start would overwrite
    // input not yet read.
    const bool overlapping = out < in + ciphertextSize && in < out + ciphertextSize && out != in;
    unsigned char piece[1 << 16];
    for (std::size_t done = 0; ok && done < ciphertextSize;) {
        const std::size_t part = std::min(ciphertextSize - done, overlapping ? sizeof piece : largestPart);
        unsigned char *target = overlapping ? piece : reinterpret_cast<unsigned char *>(out + done);
        ok = EVP_DecryptUpdate(context.get(), target, &length, reinterpret_cast<const unsigned char *>(in + done),
                               int(part))
                 == 1
             && std::size_t(length) == part;
        if (ok && overlapping)
            std::memcpy(out + done, piece, part);
        done += part;
    }
    // The expected tag must be set before the final call, which compares it with the one computed
    // over the associated data and ciphertext. Until then the plaintext already written is
    // unverified.
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(gcmTagSize), tag) == 1;
    // Final checks the tag: only an authentic box gives its plaintext.
    unsigned char rest[16];
    ok = ok && EVP_DecryptFinal_ex(context.get(), rest, &length) == 1 && length == 0;
    if (!ok)
        return std::nullopt;
    return ciphertextSize;
}

std::optional<QByteArray> openAesGcm(const SecretBytes &key, const QByteArray &box,
                                     const QByteArray &associatedData)
{
    // Checked before the subtraction, since a box of 27 bytes would otherwise ask for an array of
    // size -1.
    if (box.size() < gcmNonceSize + gcmTagSize)
        return std::nullopt;
    QByteArray plaintext(box.size() - gcmNonceSize - gcmTagSize, Qt::Uninitialized);
    // The output is a separate buffer, so decryption writes straight into it. On failure the
    // unverified bytes are dropped with the local array and never reach the caller.
    if (!openAesGcmInto(key, box.constData(), std::size_t(box.size()), plaintext.data(), associatedData))
        return std::nullopt;
    return plaintext;
}

} // namespace tavix::BackupCrypto
