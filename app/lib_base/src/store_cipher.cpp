/*
 * Derives a key from a password and uses it to encrypt and authenticate byte arrays. seal encrypts
 * under a new nonce and then computes the MAC over the cipher text; open checks that MAC before it
 * decrypts. A library failure throws IwError, while data that does not match gives nullopt.
 */
#include "lib_base/store_cipher.h"

#include "core/iw_error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace iw::store_cipher {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
// The non-const data() detaches a shared QByteArray, so writing through this pointer does not
// change other copies.
unsigned char* bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

// CTR mode is its own inverse: the same call encrypts and decrypts.
QByteArray applyCtr(const QByteArray& key, const QByteArray& nonce, const QByteArray& input) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // CTR adds no padding, so the output is exactly as long as the input and no final call is
    // needed. Empty input skips the update and gives empty output.
    QByteArray output(input.size(), '\0');
    int written = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_ctr(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        (!input.isEmpty() &&
         EVP_EncryptUpdate(context.get(), bytes(output), &written, bytes(input), static_cast<int>(input.size())) != 1))
        throw IwError(std::string("AES-128-CTR failed"));
    return output;
}

QByteArray macOf(const QByteArray& key, const QByteArray& cipherText) {
    QByteArray mac(macLength, '\0');
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()), bytes(cipherText),
              static_cast<size_t>(cipherText.size()), bytes(mac), &length) ||
        length != macLength)
        throw IwError(std::string("HMAC-SHA256 failed"));
    return mac;
}

}  // namespace

// The salt is the password reversed, so "ab1" is salted with "1ba". Nothing random goes in: the
// same password gives the same key again, which lets an existing store be reopened without saving
// a salt.
QByteArray deriveKey(const QString& password) {
    // Reversed by characters (code points), not by UTF-16 units, so no surrogate pair splits.
    QList<uint> characters = password.toUcs4();
    std::reverse(characters.begin(), characters.end());
    const QByteArray salt = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                              characters.size())
                                .toUtf8();
    const QByteArray secret = password.toUtf8();
    QByteArray key(keyLength, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()), bytes(salt),
                          static_cast<int>(salt.size()), pbkdf2Iterations, EVP_sha256(), keyLength,
                          bytes(key)) != 1)
        throw IwError(std::string("PBKDF2 failed"));
    return key;
}

Sealed seal(const QByteArray& key, const QByteArray& plainText) {
    Sealed sealed;
    sealed.nonce = QByteArray(nonceLength, '\0');
    // Only the first randomNonceLength bytes are random; bytes after them keep the zeros from the
    // line above.
    if (RAND_bytes(bytes(sealed.nonce), randomNonceLength) != 1) throw IwError(std::string("no random bytes"));
    sealed.cipherText = applyCtr(key, sealed.nonce, plainText);
    sealed.mac = macOf(key, sealed.cipherText);
    return sealed;
}

std::optional<QByteArray> open(const QByteArray& key, const Sealed& sealed) {
    // The lengths come first because the comparison reads macLength bytes and the cipher reads a
    // full nonce.
    if (sealed.nonce.size() != nonceLength || sealed.mac.size() != macLength) return std::nullopt;
    const QByteArray expected = macOf(key, sealed.cipherText);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike memcmp.
    if (CRYPTO_memcmp(expected.constData(), sealed.mac.constData(), macLength) != 0) return std::nullopt;
    return applyCtr(key, sealed.nonce, sealed.cipherText);
}

}  // namespace iw::store_cipher
