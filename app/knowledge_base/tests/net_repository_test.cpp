/*
 * Runs a NetRepository against a loopback HTTP server and checks both directions: the request each
 * operation sends, and how an answer turns into a normal return or an exception. The fixture
 * registers an AuthService with a token and a LinkDeviceStorage, points the shared HttpManager at
 * the server, and has the server reply with what the answer member holds at that moment. A test
 * sets answer, runs a coroutine to its end, then reads the last recorded request or the exception.
 * The registry and the HttpManager are shared by the process, so set-up must come before the first
 * call and tear-down removes the services again.
 */
#include "knowledge_base/sync/core/net_repository.h"
#include "start_up_interceptors.h"

#include "http_client/http_error.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/key_value_store.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/translation.h"
#include "sync_base/utils/sync_errors.h"
#include "test_support/loopback_http_server.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

using iw::test::runTask;
using iw::test::ScriptedResponse;

// folder is declared first and so destroyed last: the services that were given its path are
// released before the directory is deleted.
class NetRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        installStartUpInterceptors();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        auth->setToken(QStringLiteral("tok"));
        links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(folder.path()));
        runTask(links->init());
        HttpManager::_getInstance().setBaseUrl(QString::fromStdString(server.baseUrl()));
        // The handler reads answer at each request instead of holding a copy, so a test changes
        // the next reply by assigning the member.
        server.otherwise([this](const iw::test::RecordedRequest&) { return answer; });
    }
    void TearDown() override {
        // The user box's last save is waited for while the service is still registered and its
        // folder still exists.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
    }
    NetRepository repository() {
        // The callback reads code when it is called, not when the repository is built, so a test
        // can change code and see whether a repository asks for it again.
        return NetRepository([this] { return code; });
    }
    // Needs at least one recorded request, since back() on an empty list is undefined.
    iw::test::RecordedRequest last() const { return server.requests().back(); }
    // With the default code this gives "tok_WINDOWS", the client id, then "_1700000000001". The
    // token part is a literal and does not follow setToken; the code part is read anew at each
    // call.
    QString expectedChannel() const { return QStringLiteral("tok_WINDOWS") + links->_getClientId() + QStringLiteral("_") + code; }

    QTemporaryDir folder;
    iw::test::LoopbackHttpServer server;
    ScriptedResponse answer{200, R"({"success":true})"};
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<LinkDeviceStorage> links;
    QString code = QStringLiteral("1700000000001");
};

TEST_F(NetRepositoryTest, EveryOperationSendsItsMethodPathAndBody) {
    NetRepository net = repository();
    AddSummaryRequestBody added;
    added.content = QStringLiteral("c");
    UpdateSummaryRequestBody changed;
    changed.id = 3;
    UpdateSummaryGroupRequestBody renamed;
    renamed.id = 5;
    const struct {
        const char* name;
        std::function<void()> call;
        const char* method;
        const char* path;
        // Compared as text, so key order and explicit nulls count. An empty string demands an
        // empty body, while nullptr skips the comparison.
        const char* body;
    } rows[] = {
        {"hash", [&] { runTask(net.querySummaryHash(1, 500)); }, "POST", "/file/query/summary/hash",
         R"({"ids":null,"page":1,"parentUniqueIdentifier":null,"size":500})"},
        {"all", [&] { runTask(net.queryAllSummaries()); }, "POST", "/file/query/summary",
         R"({"ids":null,"page":null,"parentUniqueIdentifier":null,"size":null})"},
        {"by id", [&] { runTask(net.querySummaryById(7)); }, "POST", "/file/query/summary/id", R"({"ids":[7]})"},
        {"groups", [&] { runTask(net.queryAllSummaryGroups(2, 500)); }, "POST", "/file/query/summary/group", R"({"page":2,"size":500})"},
        {"tags", [&] { runTask(net.queryAllSummaryTags()); }, "GET", "/file/query/summary/tag", ""},
        {"tag", [&] { runTask(net.addSummaryTag()); }, "POST", "/file/add/summary/tag", "{\"name\":\"\xe6\xb5\x8b\xe8\xaf\x95\xe6\xa0\x87\xe7\xad\xbe\"}"},
        {"group", [&] { runTask(net.addSummaryGroup(QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("u"))); }, "POST",
         "/file/add/summary/group",
         R"({"creationTime":null,"description":null,"lastModifiedTime":null,"md5Hash":"m","name":"n","uniqueIdentifier":"u"})"},
        {"update", [&] { runTask(net.updateSummary(changed)); }, "PUT", "/file/update/summary", nullptr},
        {"update tag", [&] { runTask(net.updateSummaryTag()); }, "PUT", "/file/update/summary/tag", nullptr},
        {"update group", [&] { runTask(net.updateSummaryGroup(renamed)); }, "PUT", "/file/update/summary/group", nullptr},
        {"delete", [&] { runTask(net.deleteSummary(9)); }, "DELETE", "/file/delete/summary", R"({"id":9})"},
        {"delete group", [&] { runTask(net.deleteSummaryGroup(4)); }, "DELETE", "/file/delete/summary/group", R"({"id":4})"},
        {"delete tag", [&] { runTask(net.deleteSummaryTag()); }, "DELETE", "/file/delete/summary/tag", R"({"id":1})"},
        {"add", [&] { runTask(net.addSummary(added)); }, "POST", "/file/add/summary", nullptr},
    };
    // Each row sends one request and waits for it, so a row's index is also the index of its
    // recorded request; the checks after the loop rely on this.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.call();
        const iw::test::RecordedRequest request = last();
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.path, row.path);
        if (row.body) {
            EXPECT_EQ(request.body, row.body);
        }
        EXPECT_EQ(QString::fromStdString(request.header("channel")), expectedChannel());
        EXPECT_EQ(request.header("version"), "202407");
        EXPECT_EQ(request.header("x-access-token"), "tok");
        EXPECT_EQ(QString::fromStdString(request.header("equipmentNo")), QStringLiteral("WINDOWS_") + links->_getClientId());
        EXPECT_FALSE(request.header("platform").empty());
    }
    // The last request belongs to the "add" row and request 7 to the "update" row, counting from
    // 0. Moving or inserting rows means changing these two lookups. The sizes show that unset
    // fields are sent too, as tags is with null.
    const Json addBody = Json::parse(server.requests().back().body);
    EXPECT_EQ(addBody.size(), 15u);
    EXPECT_EQ(addBody.at("content"), "c");
    EXPECT_TRUE(addBody.at("tags").is_null());
    const Json updateBody = Json::parse(server.requests()[7].body);
    EXPECT_EQ(updateBody.size(), 14u);
    EXPECT_EQ(updateBody.at("id"), 3);
}

TEST_F(NetRepositoryTest, ChannelIsKeptForTheRepositorysLife) {
    NetRepository net = repository();
    runTask(net.querySummaryById(1));
    const std::string first = last().header("channel");
    // From here expectedChannel() holds the new code, but the existing repository must go on
    // sending the channel of its first request. Only one built later takes up the change.
    code = QStringLiteral("1700000000999");
    runTask(net.querySummaryById(1));
    EXPECT_EQ(last().header("channel"), first);
    NetRepository later = repository();
    runTask(later.querySummaryById(1));
    EXPECT_EQ(QString::fromStdString(last().header("channel")), expectedChannel());
    // Without a token the part before "_WINDOWS" is empty. The channel is read directly, with no
    // request.
    auth->setToken(std::nullopt);
    NetRepository signedOut = repository();
    EXPECT_TRUE(signedOut.channel().startsWith(QStringLiteral("_WINDOWS")));
}

// Passing values are true, 1, "1" and "true". The strings must match exactly, so "TRUE" and "yes"
// are refused, and so is an answer with no success key.
TEST_F(NetRepositoryTest, AnswersPassOnlyWithATrueSuccess) {
    const struct {
        const char* body;
        bool passes;
    } rows[] = {{R"({"success":true})", true},   {R"({"success":1})", true},       {R"({"success":"1"})", true},
                {R"({"success":"true"})", true}, {R"({"success":false})", false},  {R"({"success":0})", false},
                {R"({"success":"0"})", false},   {R"({"success":"false"})", false}, {R"({"success":"yes"})", false},
                {R"({"success":"TRUE"})", false}, {R"({"errorCode":"E1","errorMsg":"no"})", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        answer = ScriptedResponse(200, row.body);
        NetRepository net = repository();
        if (row.passes) {
            EXPECT_NO_THROW(runTask(net.deleteSummary(1)));
        } else {
            EXPECT_THROW(runTask(net.deleteSummary(1)), sync_base::SyncHttpException);
        }
    }
    // The loop's last row already asserts that this body throws; here the exception's fields are
    // read. The status is -1, although the HTTP status was 200, and the code and message are the
    // server's.
    answer = ScriptedResponse(200, R"({"errorCode":"E1","errorMsg":"no"})");
    NetRepository net = repository();
    try {
        runTask(net.deleteSummary(1));
    } catch (const sync_base::SyncHttpException& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.serverErrorCode(), QStringLiteral("E1"));
        EXPECT_EQ(error.errorMsg(), QStringLiteral("no"));
    }
    // An empty message from the server stays empty; only a missing one is replaced by the
    // translated retry text.
    for (const auto& [body, message] : {std::pair{R"({"errorMsg":""})", QString()},
                                        std::pair{R"({})", iw::tr(QStringLiteral("file_explorer_sync_please_retry"))}}) {
        answer = ScriptedResponse(200, body);
        try {
            runTask(net.deleteSummary(1));
            ADD_FAILURE() << body;
        } catch (const sync_base::SyncHttpException& error) {
            EXPECT_EQ(error.errorMsg(), message) << body;
        }
    }
    // An array has no keys to look up, so it ends in a JSON type error and not in the sync
    // exception.
    answer = ScriptedResponse(200, R"([1])");
    EXPECT_THROW(runTask(net.deleteSummary(1)), JsonTypeError);
    // The HTTP status outranks the body: a 500 fails even when its body says success.
    answer = ScriptedResponse(500, R"({"success":true})");
    EXPECT_THROW(runTask(net.deleteSummary(1)), http::HttpError);
    answer = ScriptedResponse(200, R"({"success":true,"errorMsg":"a longer answer"})");
    // Set after the assignment above, which replaces the whole response and would reset it.
    answer.cutAfter = 10;
    EXPECT_THROW(runTask(net.deleteSummary(1)), http::HttpError) << "a cut answer";
}

TEST_F(NetRepositoryTest, CancelEndsTheRunningRequestsOnly) {
    NetRepository net = repository();
    // A cancel with nothing running must have no later effect: the query below still has to reach
    // the server.
    net.cancel();  // nothing handed out yet
    // The server keeps its reply back, so the request is certainly still running when it is
    // cancelled.
    answer.hold = true;
    std::optional<http::HttpErrorKind> failed;
    bool done = false;
    // The coroutine reads its captures through the lambda, so the lambda must outlive it.
    auto query = [&]() -> QCoro::Task<> {
        try {
            co_await net.querySummaryHash(1, 500);
        } catch (const http::HttpError& error) {
            failed = error.kind();
        }
        // Reached after a normal return as well as after an HttpError, so a cancel that fails
        // nothing shows up as an empty failed, not as a timeout.
        done = true;
    };
    // The coroutine starts at this call and runs to its first suspension; the task is kept while
    // the test waits.
    QCoro::Task<> running = query();
    ASSERT_TRUE(iw::test::waitUntil([&] { return server.heldCount() == 1; }));
    net.cancel();
    ASSERT_TRUE(iw::test::waitUntil([&] { return done; }));
    EXPECT_EQ(failed, http::HttpErrorKind::cancel);
    server.releaseHeld();
    // Must be cleared before the next query, whose reply would otherwise be held as well. That
    // query uses the same repository, which has to stay usable after a cancel.
    answer.hold = false;
    EXPECT_NO_THROW(runTask(net.querySummaryById(1)));
}

}  // namespace
}  // namespace iw::knowledge_base::test
