#include "BackupCrypto.h"

#include "TavError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace tavix::BackupCrypto {

namespace {

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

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
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes.clear();
    }
    return *this;
}

void SecretBytes::wipe()
{
    if (!m_bytes.empty())
        OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
}

SecretBytes SecretBytes::fromBytes(const QByteArray &source)
{
    SecretBytes secret(std::size_t(source.size()));
    std::copy(source.cbegin(), source.cend(), secret.m_bytes.begin());
    return secret;
}

SecretBytes SecretBytes::fromUtf8(const QString &text)
{
    QByteArray utf8 = text.toUtf8(); // a fresh, unshared buffer
    SecretBytes secret = fromBytes(utf8);
    if (!utf8.isEmpty())
        OPENSSL_cleanse(utf8.data(), std::size_t(utf8.size()));
    return secret;
}

// Primitives ----------------------------------------------------------------

QByteArray randomBytes(qsizetype count)
{
    QByteArray out(count, '\0');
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

SecretBytes pbkdf2HmacSha256(const SecretBytes &password, const QByteArray &salt, std::uint32_t iterations,
                             std::size_t length)
{
    SecretBytes key(length);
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

QByteArray sealAesGcm(const SecretBytes &key, const QByteArray &nonce, const QByteArray &plaintext,
                      const QByteArray &associatedData)
{
    if (key.size() != aes256KeySize || nonce.size() != gcmNonceSize || plaintext.size() > INT_MAX - gcmTagSize
        || associatedData.size() > INT_MAX) {
        sealingFailed();
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        sealingFailed();

    QByteArray box(gcmNonceSize + plaintext.size() + gcmTagSize, '\0');
    std::copy(nonce.cbegin(), nonce.cend(), box.begin());
    unsigned char *ciphertext = bytes(box) + gcmNonceSize;

    int length = 0;
    bool ok = EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(gcmNonceSize), nullptr) == 1
              && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytes(nonce)) == 1;
    if (ok && !associatedData.isEmpty())
        ok = EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(associatedData), int(associatedData.size())) == 1;
    int written = 0;
    if (ok && !plaintext.isEmpty()) {
        ok = EVP_EncryptUpdate(context.get(), ciphertext, &length, bytes(plaintext), int(plaintext.size())) == 1;
        written = length;
    }
    if (ok) {
        ok = EVP_EncryptFinal_ex(context.get(), ciphertext + written, &length) == 1;
        written += length;
    }
    ok = ok && written == plaintext.size()
         && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(gcmTagSize), ciphertext + written) == 1;
    if (!ok)
        sealingFailed();
    return box;
}

std::optional<QByteArray> openAesGcm(const SecretBytes &key, const QByteArray &box,
                                     const QByteArray &associatedData)
{
    if (key.size() != aes256KeySize || box.size() < gcmNonceSize + gcmTagSize || box.size() > INT_MAX
        || associatedData.size() > INT_MAX) {
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;

    const qsizetype ciphertextSize = box.size() - gcmNonceSize - gcmTagSize;
    const unsigned char *nonce = bytes(box);
    const unsigned char *ciphertext = nonce + gcmNonceSize;
    // The tag control takes a non-const pointer although it only reads.
    QByteArray tag = box.right(gcmTagSize);

    QByteArray plaintext(ciphertextSize, '\0');
    int length = 0;
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(gcmNonceSize), nullptr) == 1
              && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1;
    if (ok && !associatedData.isEmpty())
        ok = EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(associatedData), int(associatedData.size())) == 1;
    int written = 0;
    if (ok && ciphertextSize > 0) {
        ok = EVP_DecryptUpdate(context.get(), bytes(plaintext), &length, ciphertext, int(ciphertextSize)) == 1;
        written = length;
    }
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(gcmTagSize), tag.data()) == 1;
    // Final checks the tag: only an authentic box gives its plaintext.
    if (ok) {
        ok = EVP_DecryptFinal_ex(context.get(), bytes(plaintext) + written, &length) == 1;
        written += length;
    }
    if (!ok || written != ciphertextSize)
        return std::nullopt;
    return plaintext;
}

} // namespace tavix::BackupCrypto
