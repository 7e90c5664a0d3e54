// The upload of a handwriting file to each store the cloud can name: the S3 test store behind the
// relay (its signature check), the object-store test store, a private cloud; and the refusals
// that end it before a transfer. No copy is left, and no log holds a secret.

#include "summary_cloud_fixture.h"

#include "knowledge_base/sync/core/file_util.h"

#include "lib_base/settings_service.h"
#include "oss_client/oss_http.h"
#include "s3_relay/s3_relay.h"
#include "sync_base/transfer/digests.h"
#include "sync_base/utils/sync_errors.h"
#include "test_support/fake_object_store.h"
#include "test_support/log_tail.h"
#include "test_support/node_s3_peer.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace iw::knowledge_base::test {
namespace {

using sync_base::ErrorCode;

// Each test uploads the same file, h.mark, and differs in which store the cloud's model names. In
// this model "0" leads to the object store and "1" to S3; a private cloud is switched on by its
// own flag.
class HandwritingUploadTest : public SummaryCloudTest {
protected:
    void SetUp() override {
        SummaryCloudTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        path = folder.path() + QStringLiteral("/h.mark");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    void TearDown() override {
        // The origin map is static and would send the requests of later tests to a store that is
        // gone.
        oss::OssHttp::setOriginMapForTests({});
        // The last save has to end before the service is removed, as it writes into the test's
        // folder.
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        SummaryCloudTest::TearDown();
    }
    void useOssStore() {
        // The store takes the app's clock, so its date check compares the request's date with the
        // same time the client used.
        ossStore = std::make_unique<iw::test::FakeObjectStore>(iw::clock());
        ossStore->addAccessKey("oss-test-id", "oss-test-secret");
        // Whatever host the client asks for, it is sent to the local store, so the made-up
        // oss.example.test never has to be resolved.
        oss::OssHttp::setOriginMapForTests([origin = ossStore->origin()](const QString&) { return origin; });
        cloud.withModel([](CloudModel& model) {
            model.upload.fileServer = model.upload.apiServer = "0";
            model.upload.oss = {"test-bucket", "oss.example.test", "oss-test-id", "oss-test-secret"};
        });
    }
    // The upload works on a copy named by the content's digest followed by the digest of the
    // source path's text, with nothing between them. Tests look here to see whether the copy was
    // removed.
    QString copyPath() const { return file_util::getUploadTempPath() + u'/' + md5 + sync_base::md5OfCodeUnitLowBytes(path); }
    // An application is the request that asks the cloud where to send the file, so this tells a
    // refusal before it from one after it.
    std::size_t applications() const {
        std::size_t count = 0;
        for (const iw::test::RecordedRequest& request : cloud.requests()) count += request.path == "/api/file/upload/apply/summary";
        return count;
    }
    // Empty means the upload succeeded. An exception of another type is not caught and fails the
    // test, so the caller checks the type by choosing E.
    template <class E>
    std::optional<E> failureOf(QCoro::Task<QString> task) {
        try {
            runTask(std::move(task));
        } catch (const E& error) {
            return error;
        }
        return std::nullopt;
    }

    // 3009 bytes; S3 has to see exactly this number as the Content-Length.
    const QByteArray bytes = QByteArray(3000, 'm') + "a drawing";
    QString path;
    QString md5;
    NetRepository net{[] { return QStringLiteral("1700000000001"); }};
    std::unique_ptr<iw::test::FakeObjectStore> ossStore;
    std::shared_ptr<SettingsService> settings;
};

// The relay stands between client and store: it records the request as it was sent, while the
// store behind it checks the signature. The test is skipped where that store cannot run.
TEST_F(HandwritingUploadTest, S3GetsOneSignedPutOfTheFile) {
    if (!iw::test::NodeS3Peer::available()) GTEST_SKIP() << iw::test::NodeS3Peer::unavailableReason().toStdString();
    // Both tails are opened before the upload, so that they cover all it writes.
    const iw::test::LogTail log;
    const iw::test::LogTail knowledgeLog(QStringLiteral("knowledge"));
    iw::test::NodeS3Peer peer;
    iw::test::S3Relay relay("127.0.0.1", peer.port());
    cloud.withModel([&](CloudModel& model) {
        model.upload.fileServer = model.upload.apiServer = "1";
        // The cloud names the relay as the store's address, so the client never talks to the peer
        // directly.
        model.upload.s3 = {relay.origin(), iw::test::S3TestAccount::bucket, iw::test::S3TestAccount::accessKeyId, iw::test::S3TestAccount::secret};
    });
    const QString innerName = runTask(net.uploadMarkFile(path, QStringLiteral("h.mark"), md5));
    ASSERT_TRUE(innerName.startsWith(QStringLiteral("objects/summary-")));
    // The inner name carries a prefix that is not part of the store's key: objects/summary-x is
    // kept under summary-x.
    const std::string key = innerName.mid(QStringLiteral("objects/").size()).toStdString();

    ASSERT_EQ(relay.requests().size(), 1u);
    const iw::test::RelayedRequest put = relay.requests()[0];
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.status, 200) << "the store's signature check passed";
    // The body is left out of the signature, so the store cannot notice changed bytes by it; the
    // comparison of the stored object below covers that.
    EXPECT_EQ(put.header("x-amz-content-sha256"), "UNSIGNED-PAYLOAD");
    EXPECT_EQ(put.header("Content-Length"), std::to_string(bytes.size()));
    EXPECT_FALSE(put.header("x-amz-date").empty());
    EXPECT_TRUE(put.header("Authorization").starts_with("AWS4-HMAC-SHA256"));
    EXPECT_EQ(peer.object(key), bytes);
    EXPECT_FALSE(QFile::exists(copyPath()));
    for (const iw::test::LogTail* tail : {&log, &knowledgeLog}) {
        EXPECT_TRUE(tail->matching(QString::fromStdString(token)).isEmpty());
        EXPECT_TRUE(tail->matching(QString::fromStdString(iw::test::S3TestAccount::secret)).isEmpty());
        // The signature is what follows the last equals sign of the header. It is searched for
        // alone, since a log line could hold it without the rest.
        EXPECT_TRUE(tail->matching(QString::fromStdString(put.header("Authorization")).section(u'=', -1)).isEmpty()) << "the signature";
    }
}

TEST_F(HandwritingUploadTest, TheObjectStoreAndAPrivateCloudTakeTheFile) {
    const iw::test::LogTail log;
    useOssStore();
    const QString innerName = runTask(net.uploadMarkFile(path, QStringLiteral("h.mark"), md5));
    EXPECT_EQ(ossStore->object("test-bucket", innerName.toStdString()), bytes) << "the store's signature and date checks passed";
    EXPECT_FALSE(QFile::exists(copyPath()));
    EXPECT_TRUE(log.matching(QStringLiteral("oss-test-secret")).isEmpty());

    runTask(auth->setLastLoginUrl(cloud.baseUrl()).wait());
    cloud.withModel([](CloudModel& model) {
        model.upload.privateCloud = true;
        // A private cloud needs no file server; without the flag the same empty value ends the
        // upload with SERVER_EMPTY.
        model.upload.fileServer.clear();
    });
    runTask(net.uploadMarkFile(path, QStringLiteral("h.mark"), md5));
    // The form is the last request of the upload, after the application.
    const iw::test::RecordedRequest form = cloud.requests().back();
    EXPECT_EQ(form.path, "/api/private/file/upload");
    // The form carries the user's token, so it matters which host the address leads to.
    EXPECT_EQ(form.header("x-access-token"), token);
    ASSERT_EQ(form.parts.size(), 1u);
    EXPECT_EQ(form.parts[0].name, "file");
    EXPECT_EQ(form.parts[0].fileName, "h.mark");
    EXPECT_FALSE(QFile::exists(copyPath()));

    // An address on another origin: refused before any request, so no token leaves.
    cloud.setFault("POST", "file/upload/apply/summary",
                   Fault{.body = R"({"success":true,"innerName":"x","fullUploadUrl":"//evil.example/api/private/file/upload"})"});
    // An address that begins with two slashes names a host of its own, here evil.example, although
    // its path is the one of a real private upload. A check of the path alone would let it
    // through.
    const std::size_t sent = cloud.requests().size();
    EXPECT_TRUE(failureOf<sync_base::SyncHttpException>(net.uploadMarkFile(path, QStringLiteral("h.mark"), md5)));
    EXPECT_EQ(cloud.requests().size(), sent + 1) << "only the application";
    EXPECT_FALSE(QFile::exists(copyPath()));
}

TEST_F(HandwritingUploadTest, RefusalsEndTheUploadBeforeATransfer) {
    // A working store is in place, so a transfer that should not happen would succeed and show up
    // in its requests.
    useOssStore();
    const struct {
        const char* name;
        std::string fileServer;
        std::string apiServer;
        // Empty stands for the file's real digest, which is filled in at the call.
        QString md5;
        ErrorCode code;
        // 0 means the refusal comes before the cloud is asked: the digest is checked first. The
        // other two depend on the cloud's answer and so cost one application.
        std::size_t applications;
        // Without a file server the copy stays on disk; the other two refusals leave none.
        bool copyLeft;
    } rows[] = {
        {"a digest that is not the file's", "0", "0", QString(32, u'0'), ErrorCode::MD5_ERROR, 0, false},
        {"no file server", "", "0", {}, ErrorCode::SERVER_EMPTY, 1, true},
        {"a store this version does not know", "0", "2", {}, ErrorCode::UPDATE_SYSTEM, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes away a copy left by the row before, so that copyLeft speaks of this row only.
        QFile::remove(copyPath());
        cloud.withModel([&](CloudModel& model) {
            model.upload.fileServer = row.fileServer;
            model.upload.apiServer = row.apiServer;
        });
        const std::size_t before = applications();
        const std::optional<sync_base::SyncException> failure =
            failureOf<sync_base::SyncException>(net.uploadMarkFile(path, QStringLiteral("h.mark"), row.md5.isEmpty() ? md5 : row.md5));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), row.code);
        EXPECT_EQ(applications() - before, row.applications);
        EXPECT_EQ(QFile::exists(copyPath()), row.copyLeft);
    }
    // Holds for all the rows together: none of them reached the store.
    EXPECT_TRUE(ossStore->requests().empty());
    // The digest passed is a correct one, so the error can only come from the path.
    const std::optional<sync_base::SyncException> missing =
        failureOf<sync_base::SyncException>(net.uploadMarkFile(path + QStringLiteral(".gone"), QStringLiteral("h.mark"), md5));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), ErrorCode::FILE_NOT_EXIST);
}

}  // namespace
}  // namespace iw::knowledge_base::test
