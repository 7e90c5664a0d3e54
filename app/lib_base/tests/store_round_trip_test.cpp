// What a store writes is read back by a fresh store, and by the openssl command line alone.

#include "store_fixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

namespace iw::test {
namespace {

// Saves a map with many kinds of JSON value and reads it back in two independent ways: through a
// second store object that has to load the files, and through openssl commands that derive the
// key, check the mac and decrypt without the store's code. Along the way it pins the envelope's
// fields, the nonce's layout and the permissions of files and folder. A last test shows that a
// store opened without a password keeps bare JSON text.
StoreJson everyKind() {
    StoreJson map = StoreJson::object();
    map["text"] = "Grüße, 世界 — a text long enough to span several cipher blocks of sixteen bytes";
    map["integer"] = -42;
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would bring
    // back ...992.
    map["big"] = 9007199254740993LL;
    // Exact in binary, so it can be compared for equality after the round trip.
    map["fraction"] = 0.25;
    map["yes"] = true;
    map["no"] = false;
    map["list"] = StoreJson::array({"a", 1, false, StoreJson::array()});
    map["map"] = StoreJson{{"userId", 42}, {"nested", StoreJson{{"deep", "x"}}}};
    return map;
}

int modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // The mask drops the file type bits and keeps the permissions. If stat fails, the zeroed
    // struct gives 0, which matches none of the expected modes.
    return static_cast<int>(status.st_mode & 0777);
}

StoreJson envelopeOf(const QString& path) { return StoreJson::parse(readBytes(path).toStdString()); }

// Needs openssl on the search path and allows it 30 seconds. A failure is recorded but does not
// stop the caller, which may get empty output back.
QByteArray run(const QStringList& arguments) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    EXPECT_TRUE(openssl.waitForFinished(30000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return openssl.readAllStandardOutput();
}

class StoreRoundTrip : public StoreTest {};

TEST_F(StoreRoundTrip, EveryJsonKindComesBackInAFreshStoreFromTwoPrivateEnvelopes) {
    // This folder does not exist yet, so the store has to create it, and the mode checked at the
    // end is the one the store gave it.
    const QString folder = dir.path() + QStringLiteral("/support");
    auto store = openStore(QStringLiteral("settings"), folder, testPassword);
    // Kept in a variable because items() only refers to the map; called on a temporary it would
    // dangle during the loop.
    const StoreJson values = everyKind();
    for (const auto& [key, value] : values.items()) store->write(QString::fromStdString(key), value);
    runTask(store->lastSave().wait());

    KeyValueStore::forgetOpenStoresForTests();
    auto fresh = openStore(QStringLiteral("settings"), folder, testPassword);
    // The old store is still held here, so its address cannot have been reused and a different
    // pointer means a different object.
    EXPECT_NE(fresh.get(), store.get());
    EXPECT_EQ(fresh->snapshot(), everyKind());

    const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]+$"));
    for (const char* suffix : {".gs", ".bak"}) {
        const QString path = folder + QStringLiteral("/settings") + QLatin1String(suffix);
        const StoreJson envelope = envelopeOf(path);
        ASSERT_TRUE(envelope.is_object()) << suffix;
        EXPECT_EQ(envelope.size(), 3u);
        for (const char* field : {"nonce", "mac", "cipherText"}) {
            ASSERT_TRUE(envelope.contains(field) && envelope[field].is_string()) << field;
            EXPECT_TRUE(lowerHex.match(QString::fromStdString(envelope[field].get<std::string>())).hasMatch()) << field;
        }
        const std::string nonce = envelope["nonce"];
        EXPECT_EQ(nonce.size(), 32u) << "16 bytes";
        EXPECT_EQ(nonce.substr(16), std::string(16, '0')) << "the block counter half starts at zero";
        EXPECT_EQ(modeOf(path), 0600) << suffix;
    }
    // Both files hold the same map under the same key. In counter mode a repeated nonce would
    // repeat the key stream, so each file needs its own.
    EXPECT_NE(envelopeOf(folder + QStringLiteral("/settings.gs"))["nonce"],
              envelopeOf(folder + QStringLiteral("/settings.bak"))["nonce"])
        << "the backup is encrypted afresh";
    EXPECT_EQ(modeOf(folder), 0700);
}

TEST_F(StoreRoundTrip, TheOpensslCommandLineAloneChecksAndDecryptsAStoreFile) {
    auto store = openStore(QStringLiteral("settings"), dir.path(), testPassword);
    const StoreJson values = everyKind();
    for (const auto& [key, value] : values.items()) store->write(QString::fromStdString(key), value);
    runTask(store->lastSave().wait());

    QString reversed = testPassword;
    // The salt of the key derivation is the password spelled backwards.
    std::reverse(reversed.begin(), reversed.end());
    // openssl prints the 16 bytes as hex pairs with colons, so AB:CD turns into abcd and the whole
    // key into 32 digits.
    const QString key = QString::fromLatin1(run({"kdf", "-keylen", "16", "-kdfopt", "digest:SHA256", "-kdfopt",
                                                 "pass:" + testPassword, "-kdfopt", "salt:" + reversed, "-kdfopt",
                                                 "iter:1000", "PBKDF2"}))
                            .trimmed()
                            .remove(QLatin1Char(':'))
                            .toLower();
    ASSERT_EQ(key.size(), 32);

    const StoreJson envelope = envelopeOf(dir.path() + QStringLiteral("/settings.gs"));
    const QString cipherFile = dir.path() + QStringLiteral("/cipher.bin");
    // The mac covers the raw cipher bytes and not their hex text, so they are decoded before
    // openssl reads them.
    writeBytes(cipherFile, QByteArray::fromHex(QByteArray::fromStdString(envelope["cipherText"].get<std::string>())));

    const QString digest = QString::fromLatin1(
        run({"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + key, cipherFile}));
    // openssl prints a label, "= " and then the digest, so the part after the separator is the one
    // to compare.
    EXPECT_EQ(digest.section(QStringLiteral("= "), 1).trimmed().toStdString(), envelope["mac"].get<std::string>());

    const QByteArray plain = run({"enc", "-d", "-aes-128-ctr", "-K", key, "-iv",
                                  QString::fromStdString(envelope["nonce"].get<std::string>()), "-in", cipherFile});
    // Counter mode adds no padding, so the plain bytes must equal the compact JSON text exactly.
    EXPECT_EQ(plain.toStdString(), everyKind().dump());
}

TEST_F(StoreRoundTrip, APlainStoreHoldsItsJsonText) {
    auto store = openStore(QStringLiteral("link_devices"), dir.path(), std::nullopt);
    store->write(QStringLiteral("client_id"), "abc");
    runTask(store->lastSave().wait());
    EXPECT_EQ(readBytes(dir.path() + QStringLiteral("/link_devices.gs")), QByteArray(R"({"client_id":"abc"})"));
    EXPECT_EQ(readBytes(dir.path() + QStringLiteral("/link_devices.bak")), QByteArray(R"({"client_id":"abc"})"));
}

}  // namespace
}  // namespace iw::test
