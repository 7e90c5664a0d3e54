// The generic engine's error texts, the sync root hidden in them, and the notices parseError
// shows for each kind of error.

#include "sync_base/utils/error_help.h"
#include "sync_base/utils/string_extension.h"
#include "sync_base/utils/sync_errors.h"

#include "http_client/http_error.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "test_support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace iw::sync_base::test {
namespace {

// Looks up the expected text in the current locale, so the tests compare keys rather than fixed
// wording.
QString t(const char* key) { return tr(QString::fromLatin1(key)); }

TEST(SyncErrors, TextsOfTheGenericEngine) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    // Status 401 gives an empty text even with code, message and path all present.
    EXPECT_EQ(SyncHttpException(401, QStringLiteral("E1"), QStringLiteral("m"), QStringLiteral("p")).toString(), QString());
    // Without a message the text is built from status and code. A message replaces both, and a
    // path is added after a dash; with neither code nor message, the status stands directly before
    // the path.
    EXPECT_EQ(SyncHttpException(500, QStringLiteral("E1")).toString(), QStringLiteral("500-E1"));
    EXPECT_EQ(SyncHttpException(500, QStringLiteral("E1"), QStringLiteral("full")).toString(), QStringLiteral("full"));
    EXPECT_EQ(SyncHttpException(500, QStringLiteral("E1"), QStringLiteral("full"), QStringLiteral("a/b")).toString(),
              QStringLiteral("full-a/b"));
    EXPECT_EQ(SyncHttpException(500, std::nullopt, std::nullopt, QStringLiteral("a")).toString(), QStringLiteral("500-a"));
    // A known code puts its translated text first, and the parts are joined by single spaces.
    // UNKNOWN adds no text of its own, so the path stands alone without a leading space.
    EXPECT_EQ(SyncException(ErrorCode::NETWORK, QStringLiteral("m"), QStringLiteral("p")).toString(),
              t("file_explorer_sync_net_error") + QStringLiteral(" m p"));
    EXPECT_EQ(SyncException(ErrorCode::UNKNOWN, std::nullopt, QStringLiteral("p")).toString(), QStringLiteral("p"));
    EXPECT_EQ(combineString(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

class RootedTest : public ::testing::Test {
protected:
    void SetUp() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        // Both services are registered and initialized on the temporary folder before the root is
        // set; the helpers under test take no root as an argument.
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        iw::test::runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        iw::test::runTask(settings->init());
        root = folder.path() + QStringLiteral("/Sync");
        settings->setRootPath(root);
    }
    void TearDown() override {
        // Waits for the last writes before the services are removed, so that no save is still
        // under way when the temporary folder is deleted.
        iw::test::runTask(settings->settingsBox().lastSave().wait());
        iw::test::runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
    }
    // Declared first and so destroyed last: the folder outlasts the service pointers below it.
    QTemporaryDir folder;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    QString root;
};

TEST_F(RootedTest, TheSyncRootIsCutOnlyFromTheFrontAndPutBackOnRelativePaths) {
    using namespace StringExtension;
    // The separator after the root is cut as well, be it a slash or a backslash, and the rest
    // keeps its own separators.
    EXPECT_EQ(removeAbsoluteRootPath(root + QStringLiteral("/Note/a.note")), QStringLiteral("Note/a.note"));
    EXPECT_EQ(removeAbsoluteRootPath(root + QStringLiteral("\\Note\\a.note")), QStringLiteral("Note\\a.note"));
    // A sibling folder such as ".../Sync2" begins with the same letters as the root but does not
    // lie in it, so the text stays whole.
    EXPECT_EQ(removeAbsoluteRootPath(root + QStringLiteral("2/x")), root + QStringLiteral("2/x"));
    EXPECT_EQ(removeAbsoluteRootPath(QStringLiteral("see ") + root), QStringLiteral("see ") + root);
    // A leading slash does not make a path absolute here; the root is put before it without
    // doubling the slash. A path already under the root is returned unchanged.
    EXPECT_EQ(getAbsoluteRootPath(QStringLiteral("/Note/a")), root + QStringLiteral("/Note/a"));
    EXPECT_EQ(getAbsoluteRootPath(root + QStringLiteral("/x")), root + QStringLiteral("/x"));
}

TEST_F(RootedTest, ParseErrorGivesTheDetailOfEachKindOfError) {
    // Takes the error as its concrete type, so std::make_exception_ptr stores that type and
    // parseError can tell the kinds apart.
    const auto parsed = [](auto error) { return error_help::parseError(std::make_exception_ptr(error)).message; };
    // This error's own text is empty, as tested above, so the notice is the general failure text.
    EXPECT_EQ(parsed(SyncHttpException(401)), t("file_explorer_sync_failed_suffix"));
    EXPECT_EQ(parsed(SyncException(ErrorCode::UPDATE_SYSTEM)), t("file_explorer_sync_update_system"));
    const std::filesystem::filesystem_error missing("gone", std::filesystem::path((root + QStringLiteral("/Note/a.note")).toStdString()),
                                                    std::make_error_code(std::errc::no_such_file_or_directory));
    // The notice takes the path, with the root cut, and the system's message for the code; the
    // text "gone" given to the exception is not shown.
    EXPECT_EQ(parsed(missing), QStringLiteral("Note/a.note ") + QString::fromStdString(missing.code().message()));
    EXPECT_EQ(parsed(http::HttpError(http::HttpErrorKind::connectionError, http::HttpRequest(), QStringLiteral("down"))), t("file_explorer_sync_net_error"));
    // For an error of no special kind the detail "odd" is left out in favour of the general text.
    EXPECT_EQ(parsed(std::runtime_error("odd")), t("file_explorer_sync_failed_suffix"));
}

}  // namespace
}  // namespace iw::sync_base::test
