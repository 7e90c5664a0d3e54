// A sync folder's files of every size that matters (empty, one byte, exactly one part, a byte
// more, several parts; spaces and multi-byte names) go up through each store the cloud may
// name and come back down checked against the drive; the log keeps none of the secrets that
// travelled.

#include "upload_world.h"

#include "new_sync/file_manager/file_manager.h"
#include "sync_tree/sync_tree.h"
#include "test_support/log_tail.h"

#include <set>

namespace iw::file_sync::test {
namespace {

// The suite's parameter. A new value needs its own case in SetUp, which brings the store up, in
// storedObject, which looks into it, and in the name function at the end of the file.
enum class Store { s3, oss, privateCloud };

// One file of the tree. The sizes sit around the 8 MiB part: 8 MiB fills one part, 8 MiB + 1 needs
// a second part of one byte, and 20 MiB splits into 8, 8 and 4 MiB.
struct TreeFile {
    const char* relative;   // below the sync root, "/" separated
    const char* cloudPath;  // where the drive keeps it
    qint64 size;
};

// The folders below the roots do not exist on the drive: the pipeline creates them.
const TreeFile treeFiles[] = {
    {"Note/empty 空.txt", "/NOTE/Note/empty 空.txt", 0},
    {"Document/one byte ñ.bin", "/DOCUMENT/Document/one byte ñ.bin", 1},
    {"Note/Trip 旅行/one part.bin", "/NOTE/Note/Trip 旅行/one part.bin", 8 * MiB},
    {"Document/Reports 報告 😀/one part and a byte.pdf", "/DOCUMENT/Document/Reports 報告 😀/one part and a byte.pdf", 8 * MiB + 1},
    {"INBOX/big 日本 file.bin", "/INBOX/big 日本 file.bin", 20 * MiB},
};

QString md5Of(const QByteArray& bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()); }

// A file that cannot be opened reads as a marker instead of as nothing; otherwise a download that
// left no file would pass for the empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class TransferEndToEndTest : public UploadTest, public ::testing::WithParamInterface<Store> {
public:
    // The shared fixture is set up first, then the store under test is put in place on top of it.
    void SetUp() override {
        UploadTest::SetUp();
        switch (GetParam()) {
        case Store::s3:
            // The S3 peer is an outside program that may be unavailable. A skip in SetUp also
            // keeps the test body from running, so that machine reports a skip with its reason and
            // not a failure.
            if (!useS3Store()) GTEST_SKIP() << NodeS3Peer::unavailableReason().toStdString();
            break;
        case Store::oss: useOssStore(); break;
        case Store::privateCloud: usePrivateCloud(); break;
        }
    }

    // The bytes the store holds under the drive entry's object key.
    std::optional<QByteArray> storedObject(const std::string& key) {
        switch (GetParam()) {
        case Store::s3: return s3Peer->object(key);
        case Store::oss: return ossStore->object("test-bucket", key);
        case Store::privateCloud: break;
        }
        // The private cloud has no store of its own here: its objects lie in the cloud model, so
        // the switch breaks out to this lookup. A missing key gives nullopt, which stays distinct
        // from an object of zero bytes.
        return cloud.withModel([&](CloudModel& model) -> std::optional<QByteArray> {
            const auto found = model.objects.find(key);
            if (found == model.objects.end()) return std::nullopt;
            return QByteArray::fromStdString(found->second);
        });
    }

    // The values that must never reach the log: the sign-in token, every "channel" sent, the
    // stores' secrets and every signature a store request carried.
    std::set<std::string> secrets() {
        // Collected after the transfers, because the signatures and the sent channels are known
        // only from the recorded requests.
        std::set<std::string> found{token, manager.apiClient().channel().toStdString(), S3TestAccount::secret, "oss-test-secret"};
        for (const RecordedRequest& request : cloud.requests())
            if (const std::string channel = request.header("channel"); !channel.empty()) found.insert(channel);
        if (relay)
            for (const RelayedRequest& request : relay->requests()) {
                // The signature is what follows the last '=', so "..., Signature=abc" gives "abc".
                // Without a '=' rfind returns npos, npos + 1 wraps to 0, and the whole header
                // counts as the secret.
                const std::string authorization = request.header("Authorization");
                found.insert(authorization.substr(authorization.rfind('=') + 1));
            }
        if (ossStore)
            for (const iw::test::StoreRequest& request : ossStore->requests()) {
                const std::string authorization = request.header("Authorization");
                // This header has the form "OSS id:signature", so the cut is at the last ':'.
                found.insert(authorization.substr(authorization.rfind(':') + 1));
            }
        // A text contains the empty string at all times, so an empty entry from a request without
        // the header would fail the log check for no reason.
        found.erase("");
        return found;
    }
};

TEST_P(TransferEndToEndTest, ATreeGoesUpThroughTheStoreAndComesBackDownCheckedWithNoSecretInTheLog) {
    const iw::test::LogTail log;
    iw::test::SyncTree tree(root);
    std::uint32_t seed = 1;
    for (const TreeFile& file : treeFiles) {
        SCOPED_TRACE(file.relative);
        const QString relative = QString::fromUtf8(file.relative);
        // replace() changes its string in place, hence the copy: relative is still needed with "/"
        // for the name and the disk path. "Note/Trip 旅行/one part.bin" becomes "Note\Trip 旅行\one
        // part.bin", with the name "one part.bin".
        const QString recordPath = QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QString name = relative.section(QLatin1Char('/'), -1);
        const QByteArray bytes = iw::test::SyncTree::seededBytes(file.size, seed);
        // Takes the same seed as the line before, so the bytes in memory are those on the disk,
        // and moves on only afterwards, which gives the five files seeds 1 to 5.
        const QString disk = tree.file(relative, file.size, seed++);
        const QString md5 = md5Of(bytes);

        const CloudResult uploaded = runTask(upload(disk, recordPath));
        ASSERT_TRUE(uploaded.serverId);
        const QString id = *uploaded.serverId;
        // Serves twice: the upload and the later download must report the same result.
        const CloudResult expected{id, recordPath, name, md5, file.size, true};
        EXPECT_EQ(uploaded, expected);
        // Copied out of the model so that no pointer to an entry outlives the callback. If the id
        // is unknown the strings stay empty and the comparisons below fail.
        std::string cloudPath, entryMd5, objectKey;
        cloud.withModel([&](CloudModel& model) {
            if (const DriveEntry* entry = model.entryById(id.toStdString())) {
                cloudPath = model.pathOf(*entry);
                entryMd5 = entry->md5;
                objectKey = entry->objectKey;
            }
        });
        EXPECT_EQ(cloudPath, file.cloudPath);
        EXPECT_EQ(entryMd5, md5.toStdString()) << "the drive's content_hash is the local file's";
        const std::optional<QByteArray> stored = storedObject(objectKey);
        ASSERT_TRUE(stored) << "no object under " << objectKey;
        EXPECT_EQ(md5Of(*stored), md5) << "the store holds the file";
        // The temporary copy that the upload reads from must be gone once it has finished.
        EXPECT_FALSE(QFileInfo::exists(copyPath(disk, bytes)));
        // The drive's download address serves what the store holds.
        if (GetParam() != Store::privateCloud)
            cloud.withModel([&](CloudModel& model) { model.objects[objectKey] = stored->toStdString(); });

        const QString temp = runTask(createDownloadTempFile(recordPath, md5));
        // Just the path is wanted. With the file removed, the bytes read back below can come from
        // nowhere but this download.
        QFile::remove(temp);
        // The list belongs to the fixture and would still hold the previous file's steps.
        progress.clear();
        const CloudResult downloaded =
            runTask(manager.downLoadById(id, temp, [this](qint64 done, qint64 total) { progress.emplace_back(done, total); }));
        EXPECT_EQ(downloaded, expected);
        const QByteArray received = readAll(temp);
        EXPECT_EQ(received.size(), bytes.size());
        // Compared as a bool so that a mismatch does not print up to 20 MiB of bytes.
        EXPECT_TRUE(received == bytes) << "the downloaded bytes differ from the source";
        EXPECT_EQ(md5Of(received), QString::fromStdString(entryMd5));
        // An empty file may finish without reporting progress. For the others the list must be
        // non-empty before back() is called, and the last report must be the full size out of the
        // full size.
        if (file.size > 0) {
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), std::make_pair(file.size, file.size));
        }
        QFile::remove(temp);
    }

    const QString logged = log.lines().join(QLatin1Char('\n'));
    // Shows that the log was really captured; with an empty log the search for secrets would pass
    // without proving anything.
    EXPECT_TRUE(logged.contains(QStringLiteral("download complete")));
    for (const std::string& secret : secrets()) EXPECT_FALSE(logged.contains(QString::fromStdString(secret))) << secret;
}

INSTANTIATE_TEST_SUITE_P(EachStore, TransferEndToEndTest, ::testing::Values(Store::s3, Store::oss, Store::privateCloud),
                         [](const ::testing::TestParamInfo<Store>& info) {
                             switch (info.param) {
                             case Store::s3: return std::string("S3ThroughTheRealPeer");
                             case Store::oss: return std::string("OssToTheObjectStore");
                             case Store::privateCloud: return std::string("PrivateCloud");
                             }
                             // Satisfies the return type for a value outside the enum. The names
                             // above must be unique and made of letters, digits or underscores, as
                             // googletest requires.
                             return std::string();
                         });

}  // namespace
}  // namespace iw::file_sync::test
