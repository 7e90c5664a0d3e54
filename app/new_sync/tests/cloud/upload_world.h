#pragma once
// The world of the upload tests: the cloud drive world signed in, files written into the sync
// folder by record path, the upload call with its progress collected, and the stores the fake
// cloud names: the object-storage test store (OSS, on the test's loop), where Node.js allows
// the real S3-compatible peer behind the recording relay, and the fake cloud as a private cloud.

#include "cloud_fixture.h"
#include "lib_base/key_value_store.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/socket_status_sink.h"
#include "new_sync/utils/md5_text.h"
#include "oss_client/oss_http.h"
#include "s3_relay/s3_relay.h"
#include "test_support/fake_object_store.h"
#include "test_support/node_s3_peer.h"

#include <QCryptographicHash>
#include <QFile>

#include <random>

namespace iw::file_sync::test {

using iw::test::FakeObjectStore;
using iw::test::NodeS3Peer;
using iw::test::RelayedRequest;
using iw::test::S3Relay;
using iw::test::S3TestAccount;

inline constexpr qint64 MiB = 1024 * 1024;

// Bytes from a seeded generator: the same file on every run.
inline QByteArray seededBytes(qint64 size, unsigned seed = 7) {
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>(generator() & 0xff);
    return bytes;
}

inline QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

class UploadTest : public CloudDriveTest {
public:
    void SetUp() override {
        CloudDriveTest::SetUp();
        signIn();
        setSocketStatusSink([this](SocketStatus status, const QString&, const std::optional<ErrorState>&) { statuses.push_back(status); });
    }

    void TearDown() override {
        setSocketStatusSink({});
        oss::OssHttp::setOriginMapForTests({});
        CloudDriveTest::TearDown();
    }

    // The cloud names the OSS test store for every upload, under both kinds.
    void useOssStore() {
        ossStore = std::make_unique<FakeObjectStore>(iw::clock());
        ossStore->addAccessKey("oss-test-id", "oss-test-secret");
        oss::OssHttp::setOriginMapForTests([origin = ossStore->origin()](const QString&) { return origin; });
        cloud.withModel([](CloudModel& model) {
            model.upload.fileServer = model.upload.apiServer = "0";
            model.upload.oss = {"test-bucket", "oss.example.test", "oss-test-id", "oss-test-secret"};
        });
    }

    // The real S3 peer behind the relay; false (the test then skips) without Node.js 20.
    bool useS3Store() {
        if (!NodeS3Peer::available()) return false;
        s3Peer = std::make_unique<NodeS3Peer>();
        relay = std::make_unique<S3Relay>("127.0.0.1", s3Peer->port());
        cloud.withModel([this](CloudModel& model) {
            model.upload.fileServer = model.upload.apiServer = "1";
            model.upload.s3 = {relay->origin(), S3TestAccount::bucket, S3TestAccount::accessKeyId, S3TestAccount::secret};
        });
        return true;
    }

    // A private cloud: the client signed in to the fake cloud itself, whose applications name
    // its form and chunk addresses.
    void usePrivateCloud() {
        runTask(auth->setLastLoginUrl(cloud.baseUrl()).wait());
        cloud.withModel([](CloudModel& model) { model.upload.privateCloud = true; });
    }

    // Writes the file at the record path ("Note\a.bin") and returns its disk path.
    QString writeFile(const QString& recordPath, const QByteArray& bytes) {
        QString disk = root + QLatin1Char('/') + recordPath;
        disk.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QDir().mkpath(QFileInfo(disk).path());
        QFile file(disk);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return disk;
    }

    QCoro::Task<CloudResult> upload(const QString& disk, const QString& recordPath) {
        return manager.uploadFile(disk, recordPath, [this](qint64 sent, qint64 total) { progress.emplace_back(sent, total); }, std::nullopt);
    }

    // The temporary copy's path (and resume key) of the file as it is now.
    QString copyPath(const QString& disk, const QByteArray& bytes) const {
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        return uploadCacheFolder() + QLatin1Char('/') + hash + md5OfCodeUnitLowBytes(disk);
    }

    // The stored resume record under the key, as JSON (null when absent or cleared).
    Json storedRecord(const QString& key) {
        const std::shared_ptr<KeyValueStore> store = runTask(manager.apiClient()._getKeyStore());
        const StoreJson stored = store->read(key);
        return stored.is_string() ? Json::parse(stored.get<std::string>()) : Json();
    }

    std::vector<RecordedRequest> cloudRequests(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path == "/api/" + path) found.push_back(request);
        return found;
    }

    std::unique_ptr<FakeObjectStore> ossStore;
    std::unique_ptr<NodeS3Peer> s3Peer;
    std::unique_ptr<S3Relay> relay;
    std::vector<std::pair<qint64, qint64>> progress;
    std::vector<SocketStatus> statuses;
};

}  // namespace iw::file_sync::test
