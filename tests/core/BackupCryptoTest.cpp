/*
 * Checks the key derivation, AES-256-GCM sealing and SHA-256 hashing behind backups, first against
 * published answers and then against each other. A password becomes a SecretBytes, which
 * pbkdf2HmacSha256 stretches into a key of the requested length. Sealing with such a key gives a
 * box of nonce, ciphertext and tag in that order, and opening needs the same key and the same
 * additional data. The streaming and in-place variants must agree byte for byte with the calls
 * that take the whole input.
 */
#include "BackupCrypto.h"

#include "TavError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavix;
using namespace tavix::BackupCrypto;

namespace {

// Lets the vectors stay readable as text; two digits make one byte, so a 64-digit key becomes 32
// bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Copies the secret into a plain array, which can be compared and printed. That suits test values,
// not real keys.
QByteArray toArray(const SecretBytes &secret)
{
    return QByteArray(reinterpret_cast<const char *>(secret.data()), qsizetype(secret.size()));
}

} // namespace

// PBKDF2-HMAC-SHA256 vectors: RFC 7914 section 11, and the widely published
// RFC 6070-style vectors for SHA-256.
TEST(BackupCrypto, Pbkdf2HmacSha256KnownAnswers)
{
    // The 64-byte keys need two blocks of the 32-byte hash, so they also cover the joining of
    // blocks. Two iterations are the smallest count at which the rounds have to be combined.
    const struct
    {
        const char *password;
        const char *salt;
        std::uint32_t iterations;
        const char *key;
    } cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const auto &c : cases) {
        const QByteArray expected = hex(c.key);
        // The length asked for follows from the expected key, so a vector of another length needs
        // no further change.
        const SecretBytes key = pbkdf2HmacSha256(SecretBytes::fromUtf8(QString::fromUtf8(c.password)),
                                                 QByteArray(c.salt), c.iterations, std::size_t(expected.size()));
        EXPECT_EQ(toArray(key).toHex(), expected.toHex()) << c.password << " / " << c.iterations;
    }
}

TEST(BackupCrypto, PasswordIsTakenAsItsUtf8BytesAsTyped)
{
    // Precomposed and decomposed forms are different passwords, and no
    // white space is trimmed.
    const QString composed = QString::fromUtf8("h\u00e9llo");
    // The two look alike on screen but differ in bytes: the composed form encodes to 6 bytes, the
    // decomposed one to 7, because the accent follows the letter e as a character of its own.
    const QString decomposed = QString::fromUtf8("he\u0301llo");
    EXPECT_EQ(toArray(SecretBytes::fromUtf8(composed)), composed.toUtf8());
    EXPECT_EQ(toArray(SecretBytes::fromUtf8(QStringLiteral(" pass "))), QByteArray(" pass "));
    const QByteArray salt(16, 'x');
    // One iteration is enough, since the test is about different input and not about strength.
    EXPECT_NE(toArray(pbkdf2HmacSha256(SecretBytes::fromUtf8(composed), salt, 1, 32)),
              toArray(pbkdf2HmacSha256(SecretBytes::fromUtf8(decomposed), salt, 1, 32)));
}

// After a move the source must be empty, so that key material has a single owner. Assigning over
// an object that already holds bytes must replace them completely.
TEST(BackupCrypto, SecretBytesMoveLeavesNothingBehind)
{
    SecretBytes a = SecretBytes::fromBytes(QByteArray("key material"));
    SecretBytes b = std::move(a);
    EXPECT_TRUE(a.empty()); // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_EQ(toArray(b), QByteArray("key material"));
    b = SecretBytes::fromBytes(QByteArray("other"));
    EXPECT_EQ(toArray(b), QByteArray("other"));
}

// AES-256-GCM vectors: test cases 13 to 16 of the original GCM paper
// (McGrew and Viega), as used in NIST's GCM validation.
TEST(BackupCrypto, AesGcmKnownAnswers)
{
    const char *key15 = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
    const char *plain15 = "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                          "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255";
    const char *cipher15 = "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                           "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad";
    // Case 13 seals nothing at all, so its box is just nonce and tag, 28 bytes. Case 16 cuts the
    // text to 60 bytes, three full 16-byte blocks and 12 bytes more, and adds additional data,
    // which covers the partial last block.
    const struct
    {
        const char *name;
        QByteArray key, nonce, plaintext, aad, ciphertext, tag;
    } cases[] = {
        {"13", QByteArray(32, '\0'), QByteArray(12, '\0'), {}, {}, {}, hex("530f8afbc74536b9a963b4f1c4cb738b")},
        {"14", QByteArray(32, '\0'), QByteArray(12, '\0'), QByteArray(16, '\0'), {},
         hex("cea7403d4d606b6e074ec5d3baf39d18"), hex("d0d1c8a799996bf0265b98b5d48ab919")},
        {"15", hex(key15), hex("cafebabefacedbaddecaf888"), hex(plain15), {}, hex(cipher15),
         hex("b094dac5d93471bdec1a502270e3cc6c")},
        {"16", hex(key15), hex("cafebabefacedbaddecaf888"), hex(plain15).left(60),
         hex("feedfacedeadbeeffeedfacedeadbeefabaddad2"), hex(cipher15).left(60),
         hex("76fc6ece0f4e1768cddf8853bb2d551b")},
    };
    for (const auto &c : cases) {
        const SecretBytes key = SecretBytes::fromBytes(c.key);
        const QByteArray box = sealAesGcm(key, c.nonce, c.plaintext, c.aad);
        // The additional data is authenticated but not part of the box, so whoever opens it must
        // supply it again.
        EXPECT_EQ(box.toHex(), (c.nonce + c.ciphertext + c.tag).toHex()) << "case " << c.name;
        EXPECT_EQ(openAesGcm(key, box, c.aad), c.plaintext) << "case " << c.name;
    }
}

TEST(BackupCrypto, AesGcmRefusesEveryAlteration)
{
    const SecretBytes key = SecretBytes::fromBytes(QByteArray(32, '\x42'));
    const QByteArray aad("Tavix Backup 1");
    const QByteArray box = sealAesGcm(key, QByteArray(12, '\x07'), QByteArray("manifest json"), aad);
    // 12 bytes of nonce, 13 of text and 16 of tag make 41. The loop below relies on this layout to
    // reach all three parts.
    ASSERT_EQ(box.size(), 12 + 13 + 16);

    for (qsizetype i = 0; i < box.size(); ++i) {
        QByteArray changed = box;
        // Flipping a single bit is the smallest possible change, and it must be noticed wherever
        // it falls.
        changed[i] = char(changed[i] ^ 0x01);
        EXPECT_FALSE(openAesGcm(key, changed, aad)) << "byte " << i;
    }
    EXPECT_FALSE(openAesGcm(SecretBytes::fromBytes(QByteArray(32, '\x43')), box, aad));
    EXPECT_FALSE(openAesGcm(key, box, QByteArray("Tavix Backup 2")));
    EXPECT_FALSE(openAesGcm(key, box.left(box.size() - 1), aad));
    // Nonce and tag alone take 28 bytes, so 27 cannot be a box. The length must be checked before
    // the parts are split off, and the same goes for the empty array.
    EXPECT_FALSE(openAesGcm(key, box.left(27), aad));
    EXPECT_FALSE(openAesGcm(key, QByteArray(), aad));
    EXPECT_FALSE(openAesGcm(SecretBytes::fromBytes(QByteArray(16, '\x42')), box, aad)); // not a 256-bit key
}

// AES also knows 16-byte keys and GCM other nonce lengths, but here both sizes are fixed: 32 bytes
// and 12 bytes. Opening depends on that, as the box does not record its nonce length. Both cases
// must end in the same storage error.
TEST(BackupCrypto, SealRefusesAWrongKeyOrNonceSize)
{
    const auto expectFailure = [](const QByteArray &key, const QByteArray &nonce) {
        try {
            sealAesGcm(SecretBytes::fromBytes(key), nonce, QByteArray("x"), QByteArray());
            // Reached when no exception came; without this line a seal that wrongly succeeded
            // would pass unnoticed.
            ADD_FAILURE() << "sealed with key " << key.size() << " nonce " << nonce.size();
        } catch (const TavError &error) {
            EXPECT_EQ(error, TavError::storage(QStringLiteral("Backup encryption failed.")));
        }
    };
    expectFailure(QByteArray(16, '\0'), QByteArray(12, '\0'));
    expectFailure(QByteArray(32, '\0'), QByteArray(16, '\0'));
}

// The hexadecimal form is lower case with 64 digits, while sha256 returns the 32 raw bytes. Empty
// input is valid and has a digest of its own.
TEST(BackupCrypto, Sha256KnownAnswers)
{
    EXPECT_EQ(sha256Hex(QByteArray()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(sha256Hex(QByteArray("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha256(QByteArray("abc")).size(), 32);
}

// Two equal draws of 16 bytes have a chance of 1 in 2^128, so a match means the source repeats
// itself. Asking for 0 bytes is allowed and gives an empty array.
TEST(BackupCrypto, RandomBytesAreFreshEachTime)
{
    const QByteArray a = randomBytes(16);
    const QByteArray b = randomBytes(16);
    EXPECT_EQ(a.size(), 16);
    EXPECT_NE(a, b);
    EXPECT_TRUE(randomBytes(0).isEmpty());
}

// A plaintext sealed piece by piece, in place, gives the box of the whole;
// a box opens in place, to its own start, as it opens into a new buffer.
TEST(BackupCrypto, AesGcmPieceByPieceAndInPlace)
{
    const SecretBytes key = SecretBytes::fromBytes(QByteArray(32, '\x42'));
    const QByteArray nonce(12, '\x07');
    const QByteArray aad("Tavix Backup 1");
    QByteArray plaintext;
    // The second term keeps the pattern from repeating every 256 bytes: index 0 gives 0 and index
    // 256 gives 1, where i * 7 alone would give 0 both times. Misplaced pieces therefore show up.
    for (int i = 0; i < 300000; ++i)
        plaintext.append(char(i * 7 + i / 251));
    const QByteArray box = sealAesGcm(key, nonce, plaintext, aad);

    // Pieces of 1 and 15 bytes end inside a 16-byte cipher block, so the sealer must carry its
    // position over between calls. With 70000 the last piece is shorter, 20000 bytes.
    for (const qsizetype piece : {qsizetype(1), qsizetype(15), qsizetype(4096), qsizetype(70000)}) {
        AesGcmSealer sealer(key, nonce, aad);
        QByteArray pieces = plaintext;
        for (qsizetype done = 0; done < pieces.size(); done += piece) {
            // The non-const data() gives pieces its own memory, so sealing in place leaves
            // plaintext intact for the next size.
            char *at = pieces.data() + done;
            sealer.put(at, std::size_t(std::min(piece, pieces.size() - done)), at);
        }
        // The nonce is put in front by hand, as put yields just the ciphertext; finish then
        // supplies the tag and must come after the last piece.
        EXPECT_EQ(nonce + pieces + sealer.finish(), box) << "pieces of " << piece;
    }

    QByteArray buffer = box;
    const std::optional<std::size_t> opened =
        openAesGcmInto(key, buffer.constData(), std::size_t(buffer.size()), buffer.data(), aad);
    ASSERT_TRUE(opened);
    // The buffer keeps its full 300028 bytes, so the returned length tells how much of it is
    // plaintext.
    EXPECT_EQ(buffer.left(qsizetype(*opened)), plaintext);

    QByteArray damaged = box;
    // This byte lies well inside the ciphertext. The tag covers the whole box, so opening must
    // report failure even though the bytes before it are unchanged.
    damaged[200000] = char(damaged[200000] ^ 0x01);
    EXPECT_FALSE(openAesGcmInto(key, damaged.constData(), std::size_t(damaged.size()), damaged.data(), aad));
}

// The overloads taking a pointer and a feeding function must match the one for a whole array.
// Pieces of 777 bytes do not line up with the 64-byte blocks of SHA-256, and the last one has 544
// bytes, so partial blocks must be carried from one piece to the next.
TEST(BackupCrypto, Sha256OfPiecesIsThatOfTheWhole)
{
    const QByteArray bytes(100000, 'x');
    const QString whole = sha256Hex(bytes);
    EXPECT_EQ(sha256Hex(bytes.constData(), std::size_t(bytes.size())), whole);
    EXPECT_EQ(sha256Hex([&](const auto &use) {
                  for (qsizetype done = 0; done < bytes.size(); done += 777)
                      use(bytes.constData() + done, std::size_t(std::min<qsizetype>(777, bytes.size() - done)));
              }),
              whole);
}
