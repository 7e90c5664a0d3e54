// The file step of an entry against the fake cloud and a real app database: what is fetched or
// sent for each pair of row and server record, and what the row holds afterwards.

#include "knowledge_store_fixture.h"
#include "start_up_interceptors.h"

#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/entity/file_sync.h"

#include "core/app_paths.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "sync_base/utils/sync_errors.h"

#include <QCryptographicHash>
#include <QFile>

namespace iw::knowledge_base::test {
namespace {

using namespace iw::test::fake_cloud;

constexpr qint64 kServerTime = 1'700'000'000'000;

class FileStepTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        installStartUpInterceptors();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        const std::string token = cloud.withModel([this](CloudModel& model) {
            const std::int64_t user = model.addUser({.email = "a@b.c", .userName = "Ada"}).userId;
            model.objects["hw-1"] = bytes;
            model.summary.byUser[user].summaries.push_back(Json{{"id", 7}, {"handwriteInnerName", "hw-1"}});
            return model.issueToken(user);
        });
        auth->setToken(QString::fromStdString(token));
        QDir(markFolder()).removeRecursively();
    }
    void TearDown() override {
        QDir(markFolder()).removeRecursively();
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }
    static QString markFolder() { return applicationSupportDir() + QStringLiteral("/default/.mark_file"); }
    SummaryEntity serverRecord(const char* name) const {
        SummaryEntity server;
        server.id = 7;
        server.commentHandwriteName = QString::fromLatin1(name);
        server.handwriteMD5 = md5;
        server.handwriteInnerName = QStringLiteral("hw-1");
        server.lastModifiedTime = kServerTime;
        return server;
    }
    std::size_t downloads() const {
        std::size_t count = 0;
        for (const iw::test::RecordedRequest& request : cloud.requests()) count += request.path.starts_with("/download/");
        return count;
    }

    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    const std::string bytes = "a drawing of the server";
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex());
};

TEST_F(FileStepTest, EachPairFetchesWhatItNeedsAndTheRowTakesTheServersFile) {
    const struct {
        const char* name;
        std::optional<QString> rowName;
        bool serverChanged;  // the row's last synced handwriting digest is not the server's
        bool fileHere;
        std::optional<SummaryEntity> server;
        bool needDelete;
        std::size_t downloads;
        const char* onDisk;  // where the server's file lands, when it is fetched
    } rows[] = {
        {"no server record, no handwriting", std::nullopt, false, false, std::nullopt, false, 0, nullptr},
        {"a changed server file comes under its name", std::nullopt, true, false, serverRecord("d/srv.mark"), false, 1, "srv.mark"},
        {"the row's missing file comes under the row's name", QStringLiteral("mine.mark"), false, false, serverRecord("srv.mark"), false, 1,
         "mine.mark"},
        {"unchanged, the file here", QStringLiteral("mine.mark"), false, true, serverRecord("srv.mark"), false, 0, nullptr},
        {"deleted: the missing file is not fetched", QStringLiteral("mine.mark"), false, false, serverRecord("srv.mark"), true, 0, nullptr},
        {"deleted: a changed server file still comes", QStringLiteral("mine.mark"), true, false, serverRecord("srv.mark"), true, 1, "srv.mark"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(markFolder()).removeRecursively();
        db::KnowledgeData local = add(QStringLiteral("entry"));
        local.commentHandwriteName = row.rowName;
        local.lastSyncHandwriteMD5 = row.serverChanged ? QStringLiteral("old") : md5;
        if (row.fileHere) {
            QDir().mkpath(markFolder());
            QFile file(markFolder() + u'/' + *row.rowName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const std::size_t before = downloads();
        const std::size_t requests = cloud.requests().size();
        FileSync files(std::make_shared<LocalRepository>(), std::make_shared<NetRepository>([] { return QStringLiteral("1"); }));
        EXPECT_EQ(runTask(files.handleFileSync(local, row.server, row.needDelete)), !row.server);
        EXPECT_EQ(downloads() - before, row.downloads);
        if (!row.server) {
            EXPECT_EQ(cloud.requests().size(), requests) << "nothing asked";
        }
        const db::KnowledgeData after = *stored(local.id);
        if (row.onDisk) {
            EXPECT_EQ(runTask(file_util::getMd5(markFolder() + u'/' + QLatin1String(row.onDisk))), md5);
            EXPECT_EQ(after.commentHandwriteName, row.server->commentHandwriteName);
            EXPECT_EQ(after.handwriteMD5, md5);
            EXPECT_EQ(after.lastSyncHandwriteMD5, md5);
            EXPECT_EQ(after.handwriteInnerName, QStringLiteral("hw-1"));
            EXPECT_EQ(after.lastModifiedTime, fromServerMilliseconds(kServerTime));
        } else {
            EXPECT_EQ(after.handwriteInnerName, std::nullopt) << "the row is left alone";
        }
    }
}

TEST_F(FileStepTest, AMissingFileToUploadIsLostAndNothingIsAsked) {
    db::KnowledgeData local = add(QStringLiteral("entry"));
    local.commentHandwriteName = QStringLiteral("gone.mark");
    local.handwriteMD5 = md5;
    const std::size_t requests = cloud.requests().size();
    FileSync files(std::make_shared<LocalRepository>(), std::make_shared<NetRepository>([] { return QStringLiteral("1"); }));
    try {
        runTask(files.handleFileSync(local, std::nullopt));
        ADD_FAILURE() << "a missing file was uploaded";
    } catch (const sync_base::SyncException& error) {
        EXPECT_EQ(error.code(), sync_base::ErrorCode::UploadMarkFileLost);
    }
    EXPECT_EQ(cloud.requests().size(), requests);
}

}  // namespace
}  // namespace iw::knowledge_base::test
