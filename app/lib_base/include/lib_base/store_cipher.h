#pragma once
// The encryption of store files: AES-128-CTR with an HMAC-SHA256 over the cipher text.
//
//   key   = PBKDF2-HMAC-SHA256(UTF-8 password, UTF-8 of the password reversed, 1000 rounds, 16 bytes)
//   nonce = 8 random bytes, then 8 zero bytes: the initial counter block. The block counter is
//           the whole 16 bytes as one big-endian number, so the low 64 bits count the blocks
//           and never carry into the random half.
//   mac   = HMAC-SHA256(key, cipher text)
//
// The mac and the key (the same 16 bytes for both) are checked before anything is decrypted.
// Thread-safe: every function works on its arguments only.

#include <QByteArray>
#include <QString>

#include <optional>

namespace iw::store_cipher {

inline constexpr int keyLength = 16;
inline constexpr int nonceLength = 16;
inline constexpr int randomNonceLength = 8;
inline constexpr int macLength = 32;
inline constexpr int pbkdf2Iterations = 1000;

struct Sealed {
    QByteArray nonce;
    QByteArray mac;
    QByteArray cipherText;
};

QByteArray deriveKey(const QString& password);

// Encrypts under a fresh nonce.
Sealed seal(const QByteArray& key, const QByteArray& plainText);

// The plain text, or nothing when the lengths are wrong or the mac does not match.
std::optional<QByteArray> open(const QByteArray& key, const Sealed& sealed);

}  // namespace iw::store_cipher
