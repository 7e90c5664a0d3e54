// The assistant's constants, text checks, masks, formatting and file helpers.

#include "assistant/common/constants.h"
#include "assistant/common/file_utils.h"
#include "assistant/common/format_util.h"
#include "assistant/common/string_utils.h"
#include "cloud_fixture.h"
#include "lib_base/flavor.h"
#include "lib_base/settings_service.h"
#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QStandardPaths>

#include <ctime>

namespace iw::assistant::test {
namespace {

// The script counts before the territory: zh_Hans_TW gives the simplified codes zh and CN, while
// zh_TW without a script gives zh-TW and HK. A language with no codes of its own, here German,
// falls back to English.
TEST(AssistantConstants, LocalesGiveTheNewAndTheOldApiCodes) {
    struct Row {
        const char* locale;
        const char* newCode;
        const char* oldCode;
    } rows[] = {
        {"ja_JP", "ja", "JP"}, {"en_US", "en", "EN"}, {"zh_CN", "zh", "CN"},
        {"zh_Hans_TW", "zh", "CN"}, {"zh_TW", "zh-TW", "HK"}, {"de_DE", "en", "EN"},
    };
    for (const Row& row : rows) {
        setInterfaceLocale(QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(getNewApiLocale(), QString::fromLatin1(row.newCode)) << row.locale;
        EXPECT_EQ(getApiLanguage(), QString::fromLatin1(row.oldCode)) << row.locale;
    }
    // The interface locale is shared by the whole process, so it is put back for the tests that
    // follow.
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
}

class PolicyAddressTest : public CloudTest {};

// Signed in, the chosen public address decides and the flavour is ignored: prodComUrl with flavour
// cn still gives the international pages, and prodCnUrl with com the Chinese site. Signed out, the
// flavour decides. The locale matters on the Chinese site alone, where it picks the En, Cn or Tc
// page.
TEST_F(PolicyAddressTest, ThePagesFollowSignInPublicAddressFlavourAndLocale) {
    const QString site = AppConfig::text("web.legalCnSite");
    struct Row {
        const char* name;
        bool signedIn;
        const char* urlIndex;  // the public address, by its index; "" for the flavour's
        Flavor flavour;
        const char* locale;
        QString privacy;
        QString agreement;
    } rows[] = {
        {"signed out, com", false, "", Flavor::com, "zh_CN", AppConfig::text("web.privacyPolicyIntl"), AppConfig::text("web.userAgreementIntl")},
        {"signed in to the international cloud", true, "prodComUrl", Flavor::cn, "zh_CN", AppConfig::text("web.privacyPolicyIntl"),
         AppConfig::text("web.userAgreementIntl")},
        {"signed in to the Chinese cloud, English", true, "prodCnUrl", Flavor::com, "en_US", site + "/user/PrivacyPolicyEn.html",
         site + "/user/userAgreeEn.html"},
        {"signed out, cn, zh-CN", false, "", Flavor::cn, "zh_CN", site + "/user/PrivacyPolicyCn.html", site + "/user/userAgreeCn.html"},
        {"signed out, cn, zh-HK", false, "", Flavor::cn, "zh_HK", site + "/user/PrivacyPolicyTc.html", site + "/user/userAgreeTc.html"},
    };
    // The base fixture does not register the settings, so this test adds them and has to remove
    // them itself at the end.
    auto settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
    runTask(settings->init());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setFlavor(row.flavour);
        // The rows share one fixture, so each sets all four inputs anew. An empty index is turned
        // into no value, which clears the one left by the row before; the token below works the
        // same way. Both saves are awaited before the addresses are read.
        runTask(settings->setUrlIndex(row.urlIndex[0] ? std::optional<QString>(QString::fromLatin1(row.urlIndex)) : std::nullopt).wait());
        runTask(auth->setToken(row.signedIn ? std::optional<QString>(QStringLiteral("t")) : std::nullopt).wait());
        setInterfaceLocale(QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(privacyPolicyUrl(), row.privacy);
        EXPECT_EQ(userAgreeUrl(), row.agreement);
    }
    setFlavor(std::nullopt);
    DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
}

TEST(AssistantConstants, DeviceCountryCodeAndHobbies) {
    EXPECT_EQ(runTask(getDevice()), QStringLiteral("WINDOWS"));
    setFlavor(Flavor::com);
    EXPECT_EQ(defaultCountryCode(), QStringLiteral("1"));
    setFlavor(Flavor::cn);
    EXPECT_EQ(defaultCountryCode(), QStringLiteral("86"));
    setFlavor(std::nullopt);
    ASSERT_EQ(hobbyMap().size(), 8u);
    // The hobbies are an ordered list of pairs whose keys count from 1 as text, so position 3
    // holds key 4.
    EXPECT_EQ(hobbyMap()[3], std::make_pair(QStringLiteral("4"), QStringLiteral("assistant_select_list_hobby_painting")));
}

// The unit is chosen before rounding: 1048575 is still below 1024 KB, so it stays in KB and rounds
// up to 1024.00KB. The sign plays no part in the choice, so -2048 becomes -2.00KB.
TEST(AssistantFormat, ByteCountsInTheirLargestUnit) {
    const std::pair<std::int64_t, const char*> rows[] = {
        {0, "0.00B"}, {1023, "1023.00B"}, {1024, "1.00KB"}, {1536, "1.50KB"}, {1048575, "1024.00KB"}, {-2048, "-2.00KB"},
        {1152921504606846976LL, "1.00EB"},
    };
    for (const auto& [bytes, text] : rows) EXPECT_EQ(nFormatter(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(AssistantFormat, DatesInLocalTime) {
    const QByteArray saved = qgetenv("TZ");
    // In this notation the sign is reversed, so CST-8 lies eight hours ahead of UTC and the epoch
    // falls at 08:00. The C library takes up a changed TZ reliably after tzset, hence the call
    // here and again after restoring.
    qputenv("TZ", "CST-8");
    tzset();
    EXPECT_EQ(formatToYMD(0), QStringLiteral("1970-01-01"));
    EXPECT_EQ(formatToYMDHms(0), QStringLiteral("1970-01-01 08:00:00"));
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed and not written back as an empty text.
    if (saved.isNull()) qunsetenv("TZ");
    else qputenv("TZ", saved);
    tzset();
}

TEST(AssistantText, ChecksAndMasks) {
    // The address needs text before the @ and a dot after it, but the check is not tied to the end
    // of the input, so trailing words are accepted.
    const std::pair<const char*, bool> emails[] = {
        {"ab@c.de", true}, {"ab@c.de and more", true}, {"ab@cde", false}, {"@c.de", false}, {"", false},
    };
    for (const auto& [text, expected] : emails) EXPECT_EQ(isEmail(QString::fromLatin1(text)), expected) << text;
    // Digits may be separated by spaces, yet a plus sign fails, and so does a text of nothing but
    // a space.
    const std::pair<const char*, bool> phones[] = {{"138 0013", true}, {"+86 138", false}, {" ", false}, {"", false}};
    for (const auto& [text, expected] : phones) EXPECT_EQ(maybePhone(QString::fromLatin1(text)), expected) << text;

    // Three characters at the front and two at the back stay readable. Five characters leave
    // nothing between them and come back unchanged, while eight have three to hide. A null text
    // gives no value instead of an empty mask.
    EXPECT_EQ(maskPhone(QStringLiteral("12345")), QStringLiteral("12345"));
    EXPECT_EQ(maskPhone(QStringLiteral("12345678")), QStringLiteral("123***78"));
    EXPECT_EQ(maskPhone(QString()), std::nullopt);
    EXPECT_EQ(maskEmail(QStringLiteral("ab@x.com")), QStringLiteral("ab@x.com"));
    // The first two characters before the @ stay and each further one becomes a star: abcdef has
    // four more, hence four stars. A part of two characters, or a text without @, is returned as
    // it is.
    EXPECT_EQ(maskEmail(QStringLiteral("abcdef@x.com")), QStringLiteral("ab****@x.com"));
    EXPECT_EQ(maskEmail(QStringLiteral("abc@d@x.com")), QStringLiteral("ab***@x.com")) << "split at the last @";
    EXPECT_EQ(maskEmail(QStringLiteral("no-at-sign")), QStringLiteral("no-at-sign"));
    EXPECT_EQ(maskEmail(std::nullopt), std::nullopt);

    EXPECT_EQ(toSha256(QStringLiteral("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The check ignores case and wants a real extension, so the bare word jpg is not an image
    // name.
    EXPECT_TRUE(isImage(QStringLiteral("PHOTO.JPG")));
    EXPECT_FALSE(isImage(QStringLiteral("jpg")));
}

TEST(AssistantText, PhoneNumbersByTheLibrary) {
    // The number is given without a plus and starts with its calling code, here 86. A text that
    // parses but is no valid number gives false, while one that cannot be parsed throws, so
    // callers have two kinds of failure to handle.
    EXPECT_TRUE(isPhone(QStringLiteral("8613800138000")));
    EXPECT_FALSE(isPhone(QStringLiteral("1555")));
    try {
        isPhone(QStringLiteral("not a number"));
        ADD_FAILURE() << "parsed";
    } catch (const PhoneParseError& error) {
        EXPECT_NE(error.errorType(), 0);
    }
}

TEST(AssistantText, LocalAddresses) {
    // The addresses mark the edges of the private ranges: 172.16 through 172.31 count as local and
    // 172.32 no longer does, just as 192.169 and 11 lie right outside theirs.
    for (const char* local : {"10.1.2.3", "192.168.0.1", "172.16.0.1", "172.31.255.255"})
        EXPECT_TRUE(isLocalAddress(QString::fromLatin1(local))) << local;
    for (const char* remote : {"172.32.0.1", "192.169.0.1", "11.1.1.1"}) EXPECT_FALSE(isLocalAddress(QString::fromLatin1(remote))) << remote;
}

TEST(AssistantFiles, SaveToTempStaysInsideShareTempAndThePickerClearLogs) {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("share_temp"));
    // Starts without the folder, so saveToTemp has to create it and a file from an earlier run
    // cannot satisfy the checks.
    QDir(folder).removeRecursively();
    const QString saved = runTask(saveToTemp(QStringLiteral("héllo"), QStringLiteral("../x/y")));
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QDir(folder).absolutePath());
    // The leading ../ turns into two underscores and the next slash into one more. With no
    // separator left, the name cannot lead out of the folder. An empty name, further down, becomes
    // untitled.
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("__x_y.txt"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("héllo").toUtf8());
    EXPECT_EQ(QFileInfo(runTask(saveToTemp(QStringLiteral("x"), QString()))).fileName(), QStringLiteral("untitled.txt"));

    // The log is watched before the call, so that the line cannot be missed, and the line is
    // waited for because it may come after clearPickerFile has returned.
    iw::test::LogTail log;
    clearPickerFile();
    EXPECT_TRUE(iw::test::waitUntil([&] { return !log.matching(QStringLiteral("FilePickerUtils clear success true")).isEmpty(); }));
}

}  // namespace
}  // namespace iw::assistant::test
