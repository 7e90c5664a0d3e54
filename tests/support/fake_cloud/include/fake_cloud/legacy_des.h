#pragma once
// DES in ECB mode with PKCS#7 padding as OpenSSL has it: its legacy provider, loaded into a
// library context of this file's own (the process's default context never gets it). The
// fake cloud decodes the password transport form with it; tests take it as the peer of the
// client's cipher.

#include <optional>
#include <string>

namespace iw::test::fake_cloud {

// The account server's key of the password transport form.
inline constexpr const char* kPasswordTransportKey = "kTq7pVmB";

// The data encrypted (or decrypted) under the 8-byte key; nothing on any failure (a wrong
// key size, bad padding).
std::optional<std::string> legacyDesEcb(const std::string& key, const std::string& data, bool encrypt);

}  // namespace iw::test::fake_cloud
