// The sign-in, settings and link-device services over their stores, one named scenario a row.

#include "store_fixture.h"

#include "lib_base/alog.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "lib_base/local_paths.h"
#include "lib_base/log_writer.h"

#include <QRegularExpression>

namespace iw::test {
namespace {

// The name becomes the test name, so it must be unique and alphanumeric. Writing class Services
// inside the parameter list also declares that class in this namespace, which lets the struct
// stand before its definition.
struct Scenario {
    const char* name;
    std::function<void(class Services& t)> run;
};

// The scenarios are plain lambdas and not members of the fixture, so what they use from it is made
// public here. GoogleTest builds a new object for each row, so no row sees another's services.
class Services : public ServicesTest, public ::testing::WithParamInterface<Scenario> {
public:
    using ServicesTest::auth;
    using ServicesTest::links;
    using ServicesTest::settings;
    using ServicesTest::signInAs;
    QString folder() const { return dir.path(); }
};

const Scenario scenarios[] = {
    {"IsLoginNeedsANonEmptyToken",
     [](Services& t) {
         EXPECT_FALSE(t.auth->isLogin()) << "absent";
         t.auth->setToken(QString());
         EXPECT_FALSE(t.auth->isLogin()) << "empty";
         t.auth->setToken(QStringLiteral("t"));
         EXPECT_TRUE(t.auth->isLogin());
         EXPECT_EQ(t.auth->token(), QStringLiteral("t"));
     }},
    {"BindValueReadsBindUnlessUOrN",
     [](Services& t) {
         EXPECT_EQ(t.auth->bindValue(), BindStatus::bind) << "absent";
         for (auto [stored, expected] : {std::pair{"X", BindStatus::bind}, {"N", BindStatus::none},
                                         {"U", BindStatus::unbind}, {"B", BindStatus::bind}}) {
             // Written straight to the box, past the setter, to store letters the setter might not
             // produce. X shows that an unknown letter reads as bind, just like an absent one.
             t.auth->userBox().write(auth_keys::bindValue, stored);
             EXPECT_EQ(t.auth->bindValue(), expected) << stored;
         }
         // Checks the other direction: the setter has to store the letter that the reader
         // understands.
         t.auth->setBindValue(BindStatus::none);
         EXPECT_EQ(t.auth->userBox().read(auth_keys::bindValue), "N");
     }},
    {"IsAutoSyncOpenIsTrueUntilSwitchedOff",
     [](Services& t) {
         EXPECT_TRUE(t.settings->isAutoSyncOpen());
         t.settings->setIsAutoSyncOpen(false);
         EXPECT_FALSE(t.settings->isAutoSyncOpen());
     }},
    {"LogoutTellsTokenAndUserOnceAndEmptiesOnlyUsers",
     [](Services& t) {
         // Fills the user store with more than the sign-in itself writes, so that the empty
         // snapshot below means something.
         t.signInAs(42);
         t.auth->setLastLoginUrl(QStringLiteral("https://private.example/api/"));
         t.auth->setBindValue(BindStatus::none);
         t.auth->setUserSearch(QStringList{"a", "b"});
         t.auth->setMergeTodo();
         t.settings->setPrivateCloudUrl(QStringLiteral("https://private.example"));
         std::vector<std::pair<QString, StoreJson>> heard;
         // The listeners are added after the values are set, so they hear only what logout
         // reports. Six keys are watched, but only two may speak, token before user; the other
         // four are emptied without a word.
         for (const QString& key : {auth_keys::token, auth_keys::user, auth_keys::bindValue, auth_keys::lastLoginUrl,
                                    auth_keys::searchHistory, auth_keys::mergeTodo})
             t.auth->listenKey(key, [&heard, key](const StoreJson& value) { heard.emplace_back(key, value); });
         runTask(t.auth->logout().wait());
         // Stops the scenario here on a wrong count, since the next lines index into the list.
         ASSERT_EQ(heard.size(), 2u);
         EXPECT_EQ(heard[0], (std::pair<QString, StoreJson>{auth_keys::token, nullptr}));
         EXPECT_EQ(heard[1], (std::pair<QString, StoreJson>{auth_keys::user, nullptr}));
         EXPECT_EQ(t.auth->userBox().snapshot(), StoreJson::object());
         EXPECT_FALSE(t.auth->isLogin());
         EXPECT_EQ(t.auth->bindValue(), BindStatus::bind);
         EXPECT_EQ(t.auth->lastLoginUrl(), std::nullopt);
         EXPECT_EQ(t.auth->mergeTodo(), std::nullopt);
         // The private cloud URL is in the settings store, which logout does not empty.
         EXPECT_EQ(t.settings->privateCloudUrl(), QStringLiteral("https://private.example")) << "settings stay";
     }},
    {"ClientIdIsMadeOnceAsALowercaseV4Uuid",
     [](Services& t) {
         int writes = 0;
         // Opening the store under the same name and folder reaches the one the link-device
         // service writes to, so this listener counts the service's own writes. Two calls and one
         // write show that the second call reads the stored id.
         auto box = runTask(KeyValueStore::open(linkDevicesStoreName, t.folder(), std::nullopt));
         box->listenKey(link_device_keys::clientId, [&](const StoreJson&) { ++writes; });
         const QString first = t.links->_getClientId();
         const QString second = t.links->_getClientId();
         EXPECT_EQ(first, second);
         EXPECT_EQ(writes, 1);
         // The fixed 4 is the UUID version, and one of 8, 9, a or b must open the fourth group as
         // its variant. Upper case letters fail the match.
         EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                            "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                         .match(first)
                         .hasMatch())
             << first.toStdString();
         // Saving is asynchronous, so the file is complete only after the last save has been
         // awaited.
         runTask(box->lastSave().wait());
         EXPECT_EQ(readBytes(t.folder() + QStringLiteral("/link_devices.gs")),
                   QByteArray("{\"client_id\":\"") + first.toUtf8() + "\"}")
             << "a plain store";
     }},
    {"PerUserKeysFollowTheSignedInUser",
     [](Services& t) {
         // Nobody is signed in yet, so the value goes under the key with the suffix _default.
         t.settings->setRootPath(QStringLiteral("/signed/out"));
         t.settings->setSyncDirConfirmed();
         EXPECT_EQ(t.settings->settingsBox().read(QStringLiteral("rootPath_default")), "/signed/out");
         // From here the same getters read keys ending in _42. Those do not exist yet, so the
         // signed-out values are hidden but not lost.
         t.signInAs(42);
         EXPECT_EQ(t.settings->rootPath(), std::nullopt);
         EXPECT_FALSE(t.settings->syncDirConfirmed());
         t.settings->setRootPath(QStringLiteral("/user/42"));
         t.settings->setSyncDirIsCustom(true);
         EXPECT_EQ(t.settings->settingsBox().read(QStringLiteral("rootPath_42")), "/user/42");
         EXPECT_EQ(t.settings->settingsBox().read(QStringLiteral("syncDirIsCustom_42")), true);
         EXPECT_EQ(t.settings->settingsBox().read(QStringLiteral("rootPath_default")), "/signed/out");
         // Without a user the suffix is _default again, and the values from before the sign-in
         // come back.
         runTask(t.auth->logout().wait());
         EXPECT_EQ(t.settings->rootPath(), QStringLiteral("/signed/out"));
         EXPECT_TRUE(t.settings->syncDirConfirmed());
     }},
    {"AlignModeReadsGridForAnyNonZeroNumber",
     [](Services& t) {
         EXPECT_EQ(t.settings->alignMode(), AlignMode::list) << "absent";
         // 7 is no value the setter is shown to write; it proves that the reader tests for
         // non-zero and does not compare with 1.
         t.settings->settingsBox().write(settings_keys::alignMode, 7);
         EXPECT_EQ(t.settings->alignMode(), AlignMode::grid);
         t.settings->settingsBox().write(settings_keys::alignMode, 0);
         EXPECT_EQ(t.settings->alignMode(), AlignMode::list);
         t.settings->setAlignMode(AlignMode::grid);
         EXPECT_EQ(t.settings->settingsBox().read(settings_keys::alignMode), 1);
     }},
    {"SortKeysReadTheirAbsentMeanings",
     [](Services& t) {
         // These are the meanings of absent keys. Changing one would change the order shown to
         // users who have no stored choice.
         EXPECT_EQ(t.settings->sortMode(), QStringLiteral("name"));
         EXPECT_EQ(t.settings->orderMode(), QStringLiteral("asc"));
         EXPECT_EQ(t.settings->knowledgeSortType(), 3);
         EXPECT_EQ(t.settings->knowledgeSortOrder(), 2);
         EXPECT_EQ(t.settings->knowledgePageSortOrder(), 1);
         t.settings->settingsBox().write(settings_keys::sortMode, "size");
         t.settings->settingsBox().write(settings_keys::orderMode, "desc");
         EXPECT_EQ(t.settings->sortMode(), QStringLiteral("size"));
         EXPECT_EQ(t.settings->orderMode(), QStringLiteral("desc"));
         // An unknown word in the store reads like an absent key, so the getter returns name and
         // not the stored text.
         t.settings->settingsBox().write(settings_keys::sortMode, "colour");
         EXPECT_EQ(t.settings->sortMode(), QStringLiteral("name"));
     }},
    {"ValuesSurviveAFreshStart",
     [](Services& t) {
         t.signInAs(7);
         t.settings->setLanguage(QStringLiteral("zh-Hant-TW"));
         // Both stores must have reached the disk before they are forgotten, because the new
         // services have only the files to read from.
         runTask(t.auth->userBox().lastSave().wait());
         runTask(t.settings->settingsBox().lastSave().wait());
         // Without this the new services would be handed the stores that are still open in memory,
         // and the test would pass without reading a file.
         KeyValueStore::forgetOpenStoresForTests();
         AuthService freshAuth(t.folder());
         SettingsService freshSettings(t.folder());
         runTask(freshAuth.init());
         runTask(freshSettings.init());
         EXPECT_EQ(freshAuth.token(), QStringLiteral("token-7"));
         EXPECT_EQ(freshSettings.language(), QStringLiteral("zh-Hant-TW"));
     }},
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// One body serves all rows. The scenarios return void, as ASSERT needs, and a failed ASSERT leaves
// only the lambda.
TEST_P(Services, Scenario) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Rows, Services, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Flushes first, so that lines still held by the writer are in the file before it is read. The
// file name follows from the clock's current time.
QString todaysLog() {
    LogWriter::instance().flush();
    return QString::fromUtf8(readBytes(LogWriter::fileNameFor({}, clock().now())));
}

TEST_F(StoreTest, SettingsInitRunsTheLogUpkeepAndLogsItsFailure) {
    QStringList tidied;
    // The co_return, though not reached, makes this lambda a coroutine. Its exception is therefore
    // kept in the task and comes out where init awaits it, not at the call itself.
    SettingsService settings(dir.path(), [&](const QString& logFolder) -> QCoro::Task<> {
        tidied << logFolder;
        throw IwError(std::string("disk full"));
        co_return;
    });
    runTask(settings.init());
    EXPECT_EQ(tidied, QStringList{dir.path() + QStringLiteral("/log")});
    EXPECT_TRUE(todaysLog().contains(QStringLiteral("SettingsService init() e disk full")));
    // A failed upkeep is logged and swallowed: init still completes and the settings can be read.
    EXPECT_TRUE(settings.isAutoSyncOpen()) << "the store is open all the same";
}

}  // namespace
}  // namespace iw::test
