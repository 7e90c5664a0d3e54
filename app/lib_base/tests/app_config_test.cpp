// The built-in configuration and the user file that overrides it key by key.

#include "config_fixture.h"

#include <QDir>
#include <QStandardPaths>

namespace iw::test {
namespace {

TEST(AppConfig, BuiltInDefaultsHoldEveryConfiguredValue) {
    for (const char* key : {"store.password", "api.prodCnUrl", "api.prodComUrl", "api.testCnUrl", "api.testComUrl",
                            "web.prodCom", "web.prodCn", "web.testCom", "web.testCn", "update.comFeedBase",
                            "update.cnFeedBase", "web.privacyPolicyIntl", "web.userAgreementIntl", "web.legalCnSite"})
        EXPECT_FALSE(AppConfig::text(key).isEmpty()) << key;
    EXPECT_TRUE(AppConfig::text("update.comFeedBase").endsWith(QStringLiteral("/windows-update/appcast_")));
    EXPECT_TRUE(AppConfig::text("update.cnFeedBase").endsWith(QStringLiteral("/update/windows/appcast_")));
    // An unknown key throws instead of giving an empty text, so a mistyped key does not pass for
    // an empty setting.
    EXPECT_THROW(AppConfig::text("no.such.key"), ConfigError);
}

TEST(AppConfig, TheNamedFileOverridesKeyByKeyAndABrokenOneIsIgnored) {
    // Read before any override, so the later checks compare with the built-in value without
    // spelling it out.
    const QString builtInPassword = AppConfig::text(config_keys::storePassword);
    {
        ScopedConfigFile config(R"({"api.prodCnUrl": "https://api.cn.example/api/"})");
        EXPECT_EQ(AppConfig::text("api.prodCnUrl"), QStringLiteral("https://api.cn.example/api/"));
        EXPECT_EQ(AppConfig::text(config_keys::storePassword), builtInPassword) << "keys it lacks keep their default";
    }
    {
        // Malformed JSON must neither throw nor disturb the defaults.
        ScopedConfigFile config("{ not json");
        EXPECT_EQ(AppConfig::text(config_keys::storePassword), builtInPassword);
    }
}

TEST(AppConfig, TheUserFileInTheConfigFolderAppliesWhenNoFileIsNamed) {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/inkwarden/inkwarden_tandro.json");
    // An assertion, because the test writes to this path and later removes it; going on with a
    // different path would test nothing.
    ASSERT_EQ(AppConfig::userFilePath(), path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"web.testCn": "https://mine.example"})");
    // Closing writes out buffered data, which the reload below would otherwise miss.
    file.close();
    // AppConfig may have loaded its values before the file existed, so it has to read them again.
    AppConfig::reload();
    EXPECT_EQ(AppConfig::text("web.testCn"), QStringLiteral("https://mine.example"));
    {
        // Sets the same key as the user file, so the value shows which of the two is used.
        ScopedConfigFile named(R"({"web.testCn": "https://named.example"})");
        EXPECT_EQ(AppConfig::text("web.testCn"), QStringLiteral("https://named.example")) << "the named file wins";
    }
    // Removed first and reloaded second; the other way round, the file's value would stay in
    // effect for later tests.
    QFile::remove(path);
    AppConfig::reload();
}

}  // namespace
}  // namespace iw::test
