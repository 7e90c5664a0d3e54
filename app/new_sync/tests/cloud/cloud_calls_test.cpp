// The wire side of the cloud drive client's calls: paths, headers and exact bodies, the answers
// it refuses, cancellation, and the end of a sync after sign-out.

#include "cloud_fixture.h"
#include "test_support/raw_http_capture.h"
#include "test_support/wait_until.h"

#include <QFile>
#include <QProcess>

#include <functional>

namespace iw::file_sync::test {
namespace {

// Runs the call to its end; its outcome does not matter here.
template <class T>
void settle(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception&) {
    }
}

struct EndpointRow {
    const char* name;
    std::function<void(CloudMgr&)> call;
    const char* path;
    bool channel;
    const char* body;  // "<id>" stands for the client id
};

const EndpointRow endpointRows[] = {
    {"listFolder", [](CloudMgr& m) { settle(m.getChildren(QStringLiteral("Note"))); }, "/api/file/2/files/list_folder", true,
     R"({"path":"/NOTE/Note","recursive":true,"equipmentNo":"WINDOWS-<id>"})"},
    {"listFolderByServerId", [](CloudMgr& m) { settle(m.getChildrenById(QStringLiteral("7"))); }, "/api/file/3/files/list_folder_v3", true,
     R"({"id":"7","recursive":true,"equipmentNo":"WINDOWS-<id>"})"},
    {"getFileInfo", [](CloudMgr& m) { settle(m.getFileById(QStringLiteral("7"))); }, "/api/file/3/files/query_v3", true,
     R"({"equipmentNo":"WINDOWS-<id>","id":"7"})"},
    {"getFileByPathV3", [](CloudMgr& m) { settle(m.getFileByPath(QStringLiteral(R"(Note\a.note)"))); }, "/api/file/3/files/query/by/path_v3",
     true, R"({"path":"/NOTE/Note/a.note","equipmentNo":"WINDOWS-<id>"})"},
    {"createFolder", [](CloudMgr& m) { settle(m.createFolder(QStringLiteral(R"(Note\x)"))); }, "/api/file/2/files/create_folder_v2", true,
     R"({"path":"/NOTE/Note/x","isAutorename":true})"},
    {"renameFileById", [](CloudMgr& m) { settle(m.renameById(QStringLiteral("7"), QStringLiteral(R"(Note\b.note)"))); },
     "/api/file/3/files/move_v3", true, R"({"autorename":false,"id":"7","to_path":"/NOTE/Note/b.note","equipmentNo":"WINDOWS-<id>"})"},
    {"copyById", [](CloudMgr& m) { settle(m.copyById(QStringLiteral("7"), QStringLiteral(R"(Note\b.note)"))); }, "/api/file/3/files/copy_v3",
     true, R"({"autorename":false,"id":"7","to_path":"NOTE/Note/b.note","equipmentNo":"WINDOWS-<id>"})"},
    {"deleteById", [](CloudMgr& m) { settle(m.deleteById(QStringLiteral("7"))); }, "/api/file/3/files/delete_folder_v3", true,
     R"({"id":"7","equipmentNo":"WINDOWS-<id>"})"},
    {"queryDownloadById", [](CloudMgr& m) { settle(m.apiClient().queryDownloadById(QStringLiteral("7"))); }, "/api/file/3/files/download_v3",
     true, R"({"id":"7"})"},
    {"synchronizeStart", [](CloudMgr& m) { settle(m.synchronizeStart()); }, "/api/file/2/files/synchronous/start", true,
     R"({"equipmentNo":"WINDOWS-<id>"})"},
    {"synchronizeEnd", [](CloudMgr& m) { settle(m.synchronizeEnd(QStringLiteral("N"))); }, "/api/file/2/files/synchronous/end", true,
     R"({"flag":"N","equipmentNo":"WINDOWS-<id>"})"},
    {"bindStatus", [](CloudMgr& m) { settle(m.checkBindStatus()); }, "/api/equipment/bind/status", false, ""},
};

class CloudCallsTest : public CloudDriveTest {};

TEST_F(CloudCallsTest, EveryCallPostsItsPathChannelAndExactBody) {
    signIn();
    const std::string channel = token + "_WINDOWS" + clientId() + "_code-1";
    for (const EndpointRow& row : endpointRows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = cloud.requests().size();
        row.call(manager);
        ASSERT_EQ(cloud.requests().size(), before + 1);
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, row.path);
        EXPECT_EQ(request.headers.count("channel") + request.headers.count("Channel"), row.channel ? 1u : 0u);
        EXPECT_EQ(request.header("channel"), row.channel ? channel : std::string());
        QString body = QString::fromUtf8(row.body);
        body.replace(QStringLiteral("<id>"), QString::fromStdString(clientId()));
        EXPECT_EQ(request.body, body.toStdString());
    }
}

TEST_F(CloudCallsTest, SignedInCallsCarryTheDeviceHeadersAndTheToken) {
    signIn();
    settle(manager.synchronizeStart());
    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.header("version"), "202407");
    EXPECT_EQ(request.header("equipmentNo"), "WINDOWS_" + clientId());
    EXPECT_EQ(request.header("fVersion"), "1234");
    EXPECT_EQ(request.header("platform"), "WINDOWS");
    EXPECT_EQ(request.header("x-access-token"), token);
    EXPECT_EQ(request.header("channel"), token + "_WINDOWS" + clientId() + "_code-1");
}

TEST_F(CloudCallsTest, SignedOutCallsCarryAnEmptyTokenInTheChannelAndNoTokenHeader) {
    settle(manager.getFileById(QStringLiteral("7")));
    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.header("channel"), "_WINDOWS" + clientId() + "_code-1");
    EXPECT_EQ(request.headers.count("x-access-token"), 0u);
}

TEST_F(CloudCallsTest, OnlyTheStartOfASyncTakesANewChannel) {
    signIn();
    settle(manager.getFileById(QStringLiteral("7")));
    code = QStringLiteral("code-2");
    settle(manager.getFileById(QStringLiteral("7")));
    const std::string first = lastRequest().header("channel");
    EXPECT_EQ(first, token + "_WINDOWS" + clientId() + "_code-1");
    settle(manager.synchronizeStart());
    const std::string second = lastRequest().header("channel");
    settle(manager.getFileById(QStringLiteral("7")));
    EXPECT_EQ(second, token + "_WINDOWS" + clientId() + "_code-2");
    EXPECT_EQ(lastRequest().header("channel"), second);
}

TEST_F(CloudCallsTest, AnswersWithoutTheirEntryFailOrGiveNone) {
    signIn();
    const auto answer = [&](const char* path, const char* body) { cloud.setFault("POST", path, {.body = body}); };

    answer("file/3/files/query/by/path_v3", R"({"success":false,"errorCode":"E0304"})");
    EXPECT_EQ(runTask(manager.getFileByPath(QStringLiteral(R"(Note\a.note)"))), std::nullopt);

    answer("file/3/files/move_v3", R"({"success":true})");
    std::optional<SyncHttpException> moved = failureOf<SyncHttpException>(manager.renameById(QStringLiteral("7"), QStringLiteral(R"(Note\b)")));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->serverErrorCode(), std::nullopt);
    EXPECT_EQ(moved->statusCode(), -1);

    answer("file/3/files/delete_folder_v3", R"({"success":true,"errorCode":"E0322","errorMsg":"gone"})");
    std::optional<SyncHttpException> deleted = failureOf<SyncHttpException>(manager.deleteById(QStringLiteral("7")));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->serverErrorCode(), QStringLiteral("E0322"));
    EXPECT_EQ(deleted->errorMsg(), QStringLiteral("gone"));

    answer("file/2/files/create_folder_v2", R"({"success":true})");
    std::optional<SyncException> created = failureOf<SyncException>(manager.createFolder(QStringLiteral(R"(Note\x)")));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->code(), ErrorCode::UNKNOWN);

    answer("file/2/files/synchronous/start", "");
    EXPECT_TRUE(failureOf<FileApiAnswerError>(manager.synchronizeStart()));

    const std::size_t before = cloud.requests().size();
    EXPECT_EQ(runTask(manager.getFileById(QStringLiteral("1001_delete_b8c37e33defde51cf91e1e03e51657da"))), std::nullopt);
    EXPECT_EQ(cloud.requests().size(), before);
}

TEST_F(CloudCallsTest, ASignOutByTheServerEndsTheCallAndGoesHome) {
    const struct {
        const char* name;
        Fault fault;
        http::HttpErrorKind kind;
        int status;
    } rows[] = {
        {"S0016 in an answer", {.body = R"({"success":false,"errorCode":"S0016"})"}, http::HttpErrorKind::cancel, 200},
        {"401 with the token", {.status = 401}, http::HttpErrorKind::badResponse, 401},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        signIn();
        backToHome = 0;
        cloud.setFault("POST", "file/3/files/query_v3", row.fault);
        const std::optional<http::HttpError> error = failureOf<http::HttpError>(manager.getFileById(QStringLiteral("7")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), row.kind);
        ASSERT_TRUE(error->response());
        EXPECT_EQ(error->response()->statusCode, row.status);
        if (row.kind == http::HttpErrorKind::cancel) {
            EXPECT_EQ(error->message(), QStringLiteral("S0016"));
        }
        EXPECT_EQ(backToHome, 1);
        EXPECT_FALSE(auth->isLogin());
    }
}

TEST_F(CloudCallsTest, CancellingEndsTheTasksCallsButNotTheEndOfTheSync) {
    signIn();
    cloud.setFault("POST", "file/2/files/list_folder", {.stall = true});
    cloud.setFault("POST", "file/2/files/synchronous/end", {.stall = true});
    QCoro::Task<QList<CloudResult>> listing = manager.getChildren(QString());
    QCoro::Task<SynchronizeStartEntity> end = manager.synchronizeEnd(QStringLiteral("N"));
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 2; }));
    EXPECT_EQ(manager.apiClient().cancelTokens().size(), 1u);

    manager.cancelHttpRequest();
    const std::optional<http::HttpError> cancelled = failureOf<http::HttpError>(std::move(listing));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->kind(), http::HttpErrorKind::cancel);
    EXPECT_TRUE(manager.apiClient().cancelTokens().empty());

    cloud.releaseStalled();
    EXPECT_EQ(runTask(std::move(end)).success, true);
    EXPECT_EQ(cloud.withModel([](CloudModel& model) { return model.syncMarks; }), std::vector<std::string>{"end:N"});
}

TEST_F(CloudCallsTest, TheEndAfterSignOutGoesWithItsFewHeadersToTheGivenAddressOnly) {
    iw::test::RawHttpCapture capture(R"({"success":false,"errorCode":"E0401"})");
    const http::HttpResponse response =
        runTask(manager.synchronizeEndByTempToken(capture.baseUrl() + QStringLiteral("/api/"), QStringLiteral("temp-token")));
    EXPECT_EQ(std::get<Json>(response.data)["success"], false);
    ASSERT_EQ(capture.heads().size(), 1);
    QStringList named;
    for (const QString& line : capture.heads()[0].mid(1)) {
        const QString name = line.section(QLatin1Char(':'), 0, 0);
        // The transport's own headers.
        static const QStringList transport{QStringLiteral("Host"), QStringLiteral("Content-Type"), QStringLiteral("Content-Length"),
                                           QStringLiteral("Connection"), QStringLiteral("Accept-Encoding"),
                                           QStringLiteral("Accept-Language"), QStringLiteral("User-Agent")};
        if (!transport.contains(name, Qt::CaseInsensitive)) named << line;
    }
    EXPECT_EQ(capture.heads()[0][0], QStringLiteral("POST /api/file/2/files/synchronous/end HTTP/1.1"));
    const QString channel = QStringLiteral("_WINDOWS") + links->_getClientId() + QStringLiteral("_code-1");
    EXPECT_EQ(named, (QStringList{QStringLiteral("channel: ") + channel, QStringLiteral("x-access-token: temp-token"),
                                  QStringLiteral("fVersion: 1234"), QStringLiteral("platform: WINDOWS")}));
    EXPECT_EQ(capture.bodies()[0], QByteArray(R"({"flag":"N","equipmentNo":"WINDOWS-)") + links->_getClientId().toUtf8() + "\"}");
    EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(CloudCallsTest, FileHashesAreReadAsAStream) {
    EXPECT_EQ(runTask(manager.getMD5(QStringLiteral(R"(Note\missing.note)"))), QString());
    QFile empty(root + QStringLiteral("/empty.pdf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(runTask(manager.getMD5(QStringLiteral("empty.pdf"))), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    const QString big = root + QStringLiteral("/big.bin");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < 5; ++i) {
        for (qsizetype j = 0; j < block.size(); ++j) block[j] = static_cast<char>((j * 31 + i * 7) & 0xff);
        file.write(block);
    }
    file.close();
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {big});
    ASSERT_TRUE(md5sum.waitForFinished());
    const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(expected.size(), 32);
    EXPECT_EQ(runTask(manager.getMD5(big, false)), expected);
}

}  // namespace
}  // namespace iw::file_sync::test
