// F: the addresses that follow from the flavour, the stored server choice and the locale,
// with the hosts of a test configuration file.

#include "config_fixture.h"
#include "store_fixture.h"

#include "lib_base/ext_string.h"
#include "lib_base/flavor.h"
#include "lib_base/interface_locale.h"
#include "lib_base/server_addresses.h"

namespace iw::test {
namespace {

// Each key has its own host, so an address taken from the wrong region or environment fails the
// comparison. The two feed bases end in the middle of a file name: the flavour, a language code
// and .xml are appended to them, as in appcast_ + com + EN + .xml.
const QByteArray testHosts = R"({
  "api.prodCnUrl": "https://api.cn.example/api/",
  "api.prodComUrl": "https://api.com.example/api/",
  "api.testCnUrl": "https://test-api.cn.example/api/",
  "api.testComUrl": "https://test-api.com.example/api/",
  "web.prodCom": "https://web.com.example",
  "web.prodCn": "https://web.cn.example",
  "web.testCom": "https://test-web.com.example",
  "web.testCn": "https://test-web.cn.example",
  "update.comFeedBase": "https://oss.example/windows-update/appcast_",
  "update.cnFeedBase": "https://dl.cn.example/update/windows/appcast_"
})";

// Matches none of the four public API addresses above, which is what makes a sign-in there count
// as private.
const QString privateApi = QStringLiteral("https://my.private.example/api/");

class AddressesTest : public ServicesTest {
protected:
    // The flavour and the interface locale are set through free functions and outlive the fixture,
    // so they are put back here. Without this a later test in the same process would start with
    // the values of the last row.
    void TearDown() override {
        setFlavor(std::nullopt);
        setInterfaceLocale(QLocale::system());
        ServicesTest::TearDown();
    }
    // Sets every input the expected addresses depend on. Absent values are written too, not
    // skipped, so a test can call this repeatedly, as the toggle loop does, without keeping
    // anything from the call before.
    void given(std::optional<Flavor> value, const std::optional<QString>& urlIndex,
               const std::optional<QString>& lastLoginUrl, const std::optional<QString>& privateCloudUrl = {},
               const QString& locale = QStringLiteral("en_US")) {
        setFlavor(value);
        settings->setUrlIndex(urlIndex);
        auth->setLastLoginUrl(lastLoginUrl);
        settings->setPrivateCloudUrl(privateCloudUrl);
        setInterfaceLocale(QLocale(locale));
    }

    // As a member it is in place before SetUp runs and stays until after TearDown, so the test
    // hosts cover the whole life of the services.
    ScopedConfigFile config{testHosts};
};

// The members from flavor to locale are the inputs handed to given(); those from publicBaseUrl on
// are the expected results. The initializers below are positional, so a new member needs a value
// at the same place in each row.
struct Row {
    const char* name;
    std::optional<Flavor> flavor;
    std::optional<QString> urlIndex, lastLoginUrl, privateCloudUrl;
    QString locale;
    QString publicBaseUrl, baseUrl, domain;
    bool isPrivate;
    QString cloudWebUrl, pcUpgradeUrl;
};

// The feed follows the build's flavour, not the server: the cn build signed in on the com server
// has domain com but still reads the cn feed with cnEN. Without a flavour that part of the name is
// empty, giving appcast_EN.xml. Of the locales, ja gives JP, zh_Hant_TW and zh_HK give HK, zh_CN
// and zh_Hans_SG give CN, and en_US and de give EN.
const Row rows[] = {
    {"ComWithNothingStored", Flavor::com, {}, {}, {}, "en_US",
     "https://api.com.example/api/", "https://api.com.example/api/", "com", false,
     "https://web.com.example", "https://oss.example/windows-update/appcast_comEN.xml"},
    {"TestComIndex", Flavor::com, "testComUrl", {}, {}, "ja",
     "https://test-api.com.example/api/", "https://test-api.com.example/api/", "com", false,
     "https://test-web.com.example", "https://oss.example/windows-update/appcast_comJP.xml"},
    {"UnknownIndexLeavesTheAddressToTheFlavourAndTheRegionToCn", Flavor::com, "bogusUrl", {}, {}, "zh_Hant_TW",
     "https://api.com.example/api/", "https://api.com.example/api/", "cn", false,
     "https://web.cn.example", "https://oss.example/windows-update/appcast_comHK.xml"},
    {"DevWithoutIndex", Flavor::dev, {}, {}, {}, "zh_Hans_SG",
     "https://test-api.cn.example/api/", "https://test-api.cn.example/api/", "cn", false,
     "https://test-web.cn.example", "https://dl.cn.example/update/windows/appcast_devCN.xml"},
    {"NoFlavourAtAll", {}, {}, {}, {}, "de",
     "https://test-api.cn.example/api/", "https://test-api.cn.example/api/", "cn", false,
     "https://test-web.cn.example", "https://dl.cn.example/update/windows/appcast_EN.xml"},
    {"CnWithChineseOfChina", Flavor::cn, {}, {}, {}, "zh_CN",
     "https://api.cn.example/api/", "https://api.cn.example/api/", "cn", false,
     "https://web.cn.example", "https://dl.cn.example/update/windows/appcast_cnCN.xml"},
    {"ChineseOfHongKongWithoutScript", Flavor::cn, {}, {}, {}, "zh_HK",
     "https://api.cn.example/api/", "https://api.cn.example/api/", "cn", false,
     "https://web.cn.example", "https://dl.cn.example/update/windows/appcast_cnHK.xml"},
    {"CnBuildSignedInOnTheComServer", Flavor::cn, "prodComUrl", "https://api.com.example/api/", {}, "en_US",
     "https://api.com.example/api/", "https://api.com.example/api/", "com", false,
     "https://web.com.example", "https://dl.cn.example/update/windows/appcast_cnEN.xml"},
    {"PrivateApiWithoutPrivateCloudUrlLosesItsApiSuffix", Flavor::com, {}, privateApi, {}, "en_US",
     "https://api.com.example/api/", privateApi, "com", true,
     "https://my.private.example", "https://oss.example/windows-update/appcast_comEN.xml"},
    {"PrivateCloudUrlLosesItsTwoTrailingSlashes", Flavor::com, {}, privateApi, "https://cloud.private.example//",
     "en_US", "https://api.com.example/api/", privateApi, "com", true,
     "https://cloud.private.example", "https://oss.example/windows-update/appcast_comEN.xml"},
    {"EmptyLastLoginUrlIsThePublicServer", Flavor::com, {}, "", "https://cloud.private.example", "en_US",
     "https://api.com.example/api/", "https://api.com.example/api/", "com", false,
     "https://web.com.example", "https://oss.example/windows-update/appcast_comEN.xml"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row. A
// failure then shows the row's name instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Addresses : public AddressesTest, public ::testing::WithParamInterface<Row> {};

// For a private sign-in publicBaseUrl and baseUrl differ: the first still follows index and
// flavour, the second is the last login address. EXPECT rather than ASSERT lets one run show every
// address a row gets wrong.
TEST_P(Addresses, Follow) {
    const Row& row = GetParam();
    given(row.flavor, row.urlIndex, row.lastLoginUrl, row.privateCloudUrl, row.locale);
    EXPECT_EQ(F::publicBaseUrl(), row.publicBaseUrl);
    EXPECT_EQ(F::baseUrl(), row.baseUrl);
    EXPECT_EQ(F::domain(), row.domain);
    EXPECT_EQ(F::isPrivate(), row.isPrivate);
    EXPECT_EQ(F::getCloudWebUrl(), row.cloudWebUrl);
    EXPECT_EQ(F::pcUpgradeUrl(), row.pcUpgradeUrl);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Addresses, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// E0114 leads to the com server and E0116 to the cn server, whatever region the build belongs to.
// The flavour only decides between the prod and the test index: E0114 gives prodComUrl for com and
// cn, but testComUrl for dev.
TEST_F(AddressesTest, ToggleUrlSwitchesRegionOnlyForTheRegionCodes) {
    struct Toggle {
        const char* code;
        Flavor flavor;
        bool toggled;
        QString index;
    };
    // The first element has to name its type, because the bare braces after it give the compiler
    // nothing to deduce the list's type from.
    for (const Toggle& t : {Toggle{"E0114", Flavor::com, true, "prodComUrl"}, {"E0114", Flavor::cn, true, "prodComUrl"},
                            {"E0114", Flavor::dev, true, "testComUrl"}, {"E0116", Flavor::com, true, "prodCnUrl"},
                            {"E0116", Flavor::cn, true, "prodCnUrl"}, {"E0116", Flavor::dev, true, "testCnUrl"},
                            {"E0115", Flavor::com, false, "kept"}, {"E0115", Flavor::dev, false, "kept"}}) {
        // The index starts as a marker that toggleUrl does not write, so finding it again after
        // E0115 proves the setting was left alone.
        given(t.flavor, QStringLiteral("kept"), {});
        EXPECT_EQ(F::toggleUrl(QLatin1String(t.code)), t.toggled) << t.code;
        EXPECT_EQ(settings->urlIndex(), t.index) << t.code << " " << F::name().toStdString();
    }
}

TEST_F(AddressesTest, ASuccessfulSignInRecordsItsAddressAndPublicIndex) {
    given(Flavor::com, {}, {});
    F::syncLoginUrlOnSuccess(QStringLiteral("https://api.cn.example/api/"));
    EXPECT_EQ(auth->lastLoginUrl(), QStringLiteral("https://api.cn.example/api/"));
    EXPECT_EQ(settings->urlIndex(), QStringLiteral("prodCnUrl"));
    EXPECT_EQ(F::domain(), QStringLiteral("cn"));

    // The private address matches no public index, so only lastLoginUrl changes. The index still
    // names the public server of the sign-in before.
    F::syncLoginUrlOnSuccess(privateApi);
    EXPECT_EQ(auth->lastLoginUrl(), privateApi);
    EXPECT_EQ(settings->urlIndex(), QStringLiteral("prodCnUrl")) << "a private address keeps the index";
    EXPECT_TRUE(F::isPrivate());

    // Logout removes lastLoginUrl with the user's data, while the index lives in the settings and
    // stays. The base address is therefore the one of prodCnUrl, although the flavour is com.
    runTask(auth->logout().wait());
    EXPECT_EQ(F::baseUrl(), QStringLiteral("https://api.cn.example/api/")) << "sign-out falls back to the public server";
}

// The text names the cloud twice, so replacing just the first occurrence would fail.
TEST_F(AddressesTest, ToPrivateNamesThePrivateCloudOnlyWhilePrivate) {
    const QString text = QStringLiteral("Synced to Inkwarden Cloud; Inkwarden Cloud is full");
    given(Flavor::com, {}, {});
    EXPECT_EQ(ExtString::toPrivate(text), text);
    // The private API as last login address is enough to switch the wording; no private cloud URL
    // is stored here.
    given(Flavor::com, {}, privateApi);
    EXPECT_EQ(ExtString::toPrivate(text), QStringLiteral("Synced to Private Cloud; Private Cloud is full"));
}

}  // namespace
}  // namespace iw::test
