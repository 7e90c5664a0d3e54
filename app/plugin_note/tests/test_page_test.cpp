// The developer's test page: it exists only in developer builds; there it signs the configured
// test user in, sends and restores the test token, and opens the configured note.

#include <plugin_note/note_routes.h>

#include <gtest/gtest.h>

#ifdef IW_DEVELOPER_PAGES
#include "note_open_fixture.h"

#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/activity/controllers/note_page_show_controller.h>
#include <plugin_note/activity/pages/note_main_page.h>
#include <plugin_note/activity/pages/test_page.h>
#include <plugin_note/activity/states/current_page_state.h>
#include <plugin_note/activity/states/note_window_state.h>
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <core/app_paths.h>
#include <lib_base/app_config.h>
#include <lib_base/auth_service.h>
#include <lib_base/database/app_database.h>
#include <lib_base/flavor.h>
#include <lib_base/http_manager.h>
#include <lib_base/key_value_store.h>
#include <lib_base/routing/page_navigation.h>
#include <lib_base/settings_service.h>
#include <note_fixture/paged_note.h>
#include <test_support/log_tail.h>
#include <test_support/loopback_http_server.h>
#include <test_support/run_task.h>
#include <test_support/wait_until.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#endif

namespace iw::plugin_note {
namespace {

TEST(TestPageRoute, IsInTheNoteTableExactlyInDeveloperBuilds) {
    const bool found = routing::findRoute(notePages(), QStringLiteral("/testView")) != nullptr;
#ifdef IW_DEVELOPER_PAGES
    EXPECT_TRUE(found);
#else
    EXPECT_FALSE(found);
#endif
}

#ifdef IW_DEVELOPER_PAGES

class NoDatabase : public note::DBRepository {
public:
    QCoro::Task<std::optional<note::UpgradedNoteEntity>> getUpgradedNoteBypath(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveFinalNotePage(QString, int) override { co_return; }
};

const QString testToken = QStringLiteral("test-page-token-of-this-test");

class TestPageTest : public note::test_open::NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        savedFlavor = flavor();
        setFlavor(Flavor::com);
        notePath = path("My Notes/a&b=c#d%e?f é.note");
        QDir().mkpath(path("My Notes"));
        test::PagedNotePlan plan;
        plan.pages.resize(3);
        test::buildPagedNote(plan).file.writeFile(notePath.toStdString());
        configure(true);
    }
    void TearDown() override {
        delete notePage;
        auto& registry = DependencyRegistry::instance();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        drain();
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
        note::LoadingOverlayExt::reset();
        if (registry.isRegistered<db::AppDatabase>()) {
            test::runTask(registry.find<db::AppDatabase>()->close());
            registry.remove<db::AppDatabase>({}, RemoveMode::force);
        }
        if (registry.isRegistered<AuthService>()) test::runTask(registry.find<AuthService>()->userBox().lastSave().wait());
        registry.remove<AuthService>({}, RemoveMode::force);
        registry.remove<SettingsService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        QFile::remove(AppConfig::userFilePath());
        AppConfig::reload();
        routing::installPageNavigation({});
        setFlavor(savedFlavor);
        NoteOpenTest::TearDown();
    }

    // The test's configuration file, with or without the token.
    void configure(bool withToken) {
        QJsonObject values{{QLatin1String(test_page_keys::notePath), notePath},
                           {QLatin1String(test_page_keys::myscriptPath), path("myscript")},
                           {QLatin1String(test_page_keys::noteRootPath), path("My Notes")}};
        if (withToken) values.insert(QLatin1String(test_page_keys::accessToken), testToken);
        QDir().mkpath(QFileInfo(AppConfig::userFilePath()).path());
        QFile file(AppConfig::userFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
        file.close();
        AppConfig::reload();
    }
    std::shared_ptr<AuthService> auth() { return DependencyRegistry::instance().find<AuthService>(); }

    std::optional<Flavor> savedFlavor;
    QString notePath;
    QWidget* notePage = nullptr;
};

TEST_F(TestPageTest, SignsTheTestUserInSendsTheTokenAndRestoresItOnA401) {
    http::HttpClient& client = HttpManager::_getInstance().client();
    const std::size_t interceptors = client.interceptorCount();
    test::LogTail log;
    test::runTask(initSetting());
    EXPECT_EQ(auth()->userBox().read(auth_keys::user), (StoreJson{{"userId", 1111}}));
    EXPECT_EQ(auth()->token(), testToken);
    EXPECT_EQ(flavor(), Flavor::cn);
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<SettingsService>());
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<db::AppDatabase>());
    EXPECT_EQ(client.interceptorCount(), interceptors + 2);
    test::runTask(initSetting());  // the page built again
    EXPECT_EQ(client.interceptorCount(), interceptors + 2) << "installed once per process";

    test::LoopbackHttpServer server;
    server.on("GET", "/me", test::ScriptedResponse(200, "{}"));
    server.on("GET", "/expired", test::ScriptedResponse(401, "{}"));
    const QString savedBase = client.options().baseUrl;
    HttpManager::_getInstance().setBaseUrl(QString::fromStdString(server.baseUrl()));
    test::runTask(client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("/me"))));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("x-access-token"), testToken.toStdString());

    auth()->setToken(QStringLiteral("overwritten"));
    std::optional<QString> tokenWhenTheErrorArrived;
    test::runTask([](http::HttpClient& client, std::shared_ptr<AuthService> auth,
                     std::optional<QString>* seen) -> QCoro::Task<> {
        try {
            co_await client.send(client.prepare(QStringLiteral("GET"), QStringLiteral("/expired")));
        } catch (const http::HttpError&) {
            *seen = auth->token();
        }
    }(client, auth(), &tokenWhenTheErrorArrived));
    HttpManager::_getInstance().setBaseUrl(savedBase);
    EXPECT_EQ(tokenWhenTheErrorArrived, testToken);
    EXPECT_EQ(server.requests().back().header("x-access-token"), "overwritten");
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(testToken)) << line.toStdString();
}

TEST_F(TestPageTest, WithoutATokenNobodyIsSignedInAndOneLineSaysWhy) {
    configure(false);
    test::LogTail log;
    test::runTask(initSetting());
    EXPECT_TRUE(auth()->userBox().read(auth_keys::user).is_null());
    EXPECT_FALSE(auth()->token().has_value());
    EXPECT_EQ(log.matching(QStringLiteral("test page: ")).size(), 1);
    EXPECT_EQ(flavor(), Flavor::com);
}

TEST_F(TestPageTest, PageOpensTheConfiguredNoteInTheNoteMainPage) {
    QStringList pushes;
    routing::installPageNavigation(
        {.push = [&](int, const QString& name, const QVariant&) { pushes << name; }, .close = {}});
    TestPage page;
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(test::waitUntil([] { return flavor() == Flavor::cn; })) << "the page's settings are made";
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = page.grab().toImage();
    EXPECT_EQ(shot.size(), page.size() * page.devicePixelRatio());
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/note_test_page.png")));

    auto* button = page.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Page"));
    button->click();
    ASSERT_EQ(pushes.size(), 1);
    const routing::RouteSettings route = routing::parseRoute(pushes[0]);
    EXPECT_EQ(route.path, QStringLiteral("/noteMainView"));
    EXPECT_EQ(route.parameter(QStringLiteral("notePath")), notePath);
    EXPECT_EQ(route.parameter(QStringLiteral("myscriptPath")), path("myscript"));
    EXPECT_EQ(route.parameter(QStringLiteral("noteRootPath")), path("My Notes"));

    auto& registry = DependencyRegistry::instance();
    const auto note = registry.put(std::make_shared<NoteController>(repository));
    registry.put(std::make_shared<NotePageShowController>(repository, std::make_shared<NoDatabase>()));
    notePage = buildNoteMainPage(route);
    notePage->resize(1000, 1048);
    notePage->show();
    test::waitUntil([&] { return !note->noteState()->notePath.isEmpty(); }, std::chrono::seconds(30));
    EXPECT_EQ(note->noteState()->notePath, notePath);
    EXPECT_EQ(note->noteState()->totalPageNum(), 3);
}

#endif

}  // namespace
}  // namespace iw::plugin_note
