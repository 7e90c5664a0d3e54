// The DES cipher of the password transport form: the standard's known answers, the padding
// and key rules, and OpenSSL's DES-ECB with PKCS#7 as its peer on seeded keys and data.

#include "common/des.h"
#include "fake_cloud/legacy_des.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <random>

namespace iw::assistant {
namespace {

DES::Bytes bytesOfHex(const char* hex) {
    const QByteArray raw = QByteArray::fromHex(hex);
    return DES::Bytes(raw.begin(), raw.end());
}

QByteArray hexOf(const DES::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex().toUpper();
}

TEST(DesTest, KnownAnswersPaddingAndKeySize) {
    struct Case {
        const char* key;
        DES::Bytes data;
        bool padded;
        const char* expected;
    };
    const std::string nowIsT = "Now is t";
    const Case cases[] = {
        {"133457799BBCDFF1", bytesOfHex("0123456789ABCDEF"), false, "85E813540F0AB405"},
        {"0123456789ABCDEF", DES::Bytes(nowIsT.begin(), nowIsT.end()), false, "3FA40E8A984D4815"},
        {"0123456789ABCDEF", {}, true, "086F9A1D74C94D4E"},
        {"0123456789ABCDEF", {}, false, ""},
    };
    for (const Case& c : cases) {
        const DES des(bytesOfHex(c.key));
        EXPECT_EQ(hexOf(c.padded ? des.encrypt(c.data) : des.crypt(c.data)), QByteArray(c.expected)) << c.key << " " << c.expected;
    }
    const DES des(bytesOfHex("0123456789ABCDEF"));
    EXPECT_EQ(des.encrypt(DES::Bytes(32, 'a')).size(), 40u);
    EXPECT_EQ(des.encrypt(DES::Bytes(31, 'a')).size(), 32u);
    EXPECT_STREQ(toString(des.mode()), "DESMode.ECB");
    EXPECT_STREQ(toString(des.paddingType()), "DESPaddingType.PKCS7");
    for (std::size_t size : {7u, 9u}) {
        try {
            DES bad(DES::Bytes(size, 1));
            ADD_FAILURE() << "a key of " << size << " bytes was taken";
        } catch (const DESKeyError& error) {
            EXPECT_STREQ(error.what(), "Invalid DES key size. Key must be exactly 8 bytes long.");
        }
    }
}

TEST(DesTest, MatchesOpenSslOnSeededKeysAndData) {
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    for (int round = 0; round < 500; ++round) {
        DES::Bytes key(8);
        for (auto& b : key) b = static_cast<std::uint8_t>(byte(random));
        DES::Bytes data(static_cast<std::size_t>(length(random)));
        for (auto& b : data) b = static_cast<std::uint8_t>(byte(random));
        const std::optional<std::string> peer =
            test::fake_cloud::legacyDesEcb(std::string(key.begin(), key.end()), std::string(data.begin(), data.end()), true);
        ASSERT_TRUE(peer.has_value());
        const DES::Bytes ours = DES(key).encrypt(data);
        ASSERT_EQ(std::string(ours.begin(), ours.end()), *peer) << "round " << round << " key " << hexOf(key).constData();
    }
}

}  // namespace
}  // namespace iw::assistant
