/*
 * Encrypts or decrypts a string with single DES in ECB mode through OpenSSL's EVP calls. The
 * cipher is fetched from a separate library context, because OpenSSL 3 keeps DES in its legacy
 * provider, which is not loaded by default. That context is made on first use and kept for the
 * life of the process; a wrong key length or a failing cipher step gives nullopt.
 */
#include "fake_cloud/legacy_des.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

namespace iw::test::fake_cloud {
namespace {

// The context with the legacy and default providers, made once for the process.
OSSL_LIB_CTX* legacyContext() {
    static OSSL_LIB_CTX* context = [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(made, "legacy");
        OSSL_PROVIDER_load(made, "default");
        return made;
    }();
    return context;
}

}  // namespace

std::optional<std::string> legacyDesEcb(const std::string& key, const std::string& data, bool encrypt) {
    if (key.size() != 8) return std::nullopt;
    const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(EVP_CIPHER_fetch(legacyContext(), "DES-ECB", nullptr),
                                                                         &EVP_CIPHER_free);
    if (!cipher) return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex2(context.get(), cipher.get(), keyBytes, nullptr, encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;
    // Padding is on by default and can add a whole block: 5 bytes encrypt to 8, but 8 bytes to 16.
    std::string out(data.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1)
        return std::nullopt;
    // When decrypting, this fails on input that is not whole blocks or ends in wrong padding.
    if (EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace iw::test::fake_cloud
