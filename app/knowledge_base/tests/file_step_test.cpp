// The file step of an entry against the fake cloud and a real app database: what is fetched or
// sent for each pair of row and server record, and what the row holds afterwards.

#include "handwriting_cloud_fixture.h"

#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/entity/file_sync.h"

#include "sync_base/utils/sync_errors.h"

#include <QFile>

namespace iw::knowledge_base::test {
namespace {

using FileStepTest = HandwritingCloudTest;

// The rows share one database and one cloud, so requests are compared by difference. Name and
// digest are set only on the in-memory entry handed to handleFileSync(), not in the stored row, so
// what the reread row holds of them afterwards was written by the step.
TEST_F(FileStepTest, EachPairFetchesWhatItNeedsAndTheRowTakesTheServersFile) {
    // One second on either side of the server's time, so that the rule of the later time is tried
    // in both directions.
    constexpr qint64 earlier = kServerTime - 1000;
    constexpr qint64 later = kServerTime + 1000;
    const struct {
        const char* name;
        // Empty means a row without a handwriting name. A row with fileHere set must have one,
        // since the name is dereferenced below.
        std::optional<QString> rowName;
        bool serverChanged;  // the row's last synced handwriting digest is not the server's
        bool fileHere;
        std::optional<SummaryEntity> server;
        bool needDelete;
        std::size_t downloads;
        const char* onDisk;  // where the server's file lands, when it is fetched
        qint64 rowTime;  // the row's modification time, the server's being kServerTime
    } rows[] = {
        {"no server record, no handwriting", std::nullopt, false, false, std::nullopt, false, 0, nullptr, earlier},
        {"a changed server file comes under its name", std::nullopt, true, false, serverRecord("d/srv.mark"), false, 1, "srv.mark", earlier},
        {"the row's missing file comes under the row's name", QStringLiteral("mine.mark"), false, false, serverRecord("srv.mark"), false, 1,
         "mine.mark", earlier},
        {"unchanged, the file here", QStringLiteral("mine.mark"), false, true, serverRecord("srv.mark"), false, 0, nullptr, earlier},
        {"deleted: the missing file is not fetched", QStringLiteral("mine.mark"), false, false, serverRecord("srv.mark"), true, 0, nullptr, earlier},
        {"deleted: a changed server file still comes", QStringLiteral("mine.mark"), true, false, serverRecord("srv.mark"), true, 1, "srv.mark",
         earlier},
        {"a row edited after the server's change keeps its later time", std::nullopt, true, false, serverRecord("srv.mark"), false, 1,
         "srv.mark", later},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the mine.mark of one row would still be there for the next, and the deleted
        // row with a missing file would no longer miss it.
        QDir(markFolder()).removeRecursively();
        // Set before add(), because the new row takes its modification time from the clock.
        clock.setNow(fromServerMilliseconds(row.rowTime));
        db::KnowledgeData local = add(QStringLiteral("entry"));
        local.commentHandwriteName = row.rowName;
        local.lastSyncHandwriteMD5 = row.serverChanged ? QStringLiteral("old") : md5;
        if (row.fileHere) {
            QDir().mkpath(markFolder());
            // The file stays empty, so its content does not match the server's digest. No download
            // is expected all the same: the file's presence and the last synced digest decide, not
            // its content.
            QFile file(markFolder() + u'/' + *row.rowName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const std::size_t before = downloads();
        const std::size_t requests = cloud.requests().size();
        FileSync files(std::make_shared<LocalRepository>(), std::make_shared<NetRepository>([] { return QStringLiteral("1"); }));
        // True comes back only for the row without a server record; with a record the result is
        // false, whether a file was fetched or not.
        EXPECT_EQ(runTask(files.handleFileSync(local, row.server, row.needDelete)), !row.server);
        EXPECT_EQ(downloads() - before, row.downloads);
        if (!row.server) {
            EXPECT_EQ(cloud.requests().size(), requests) << "nothing asked";
        }
        const db::KnowledgeData after = *stored(local.id);
        if (row.onDisk) {
            // The folder part of a server name is dropped on disk: d/srv.mark lands as srv.mark,
            // while the row keeps the whole name. A file that was only missing lands as mine.mark,
            // yet the row takes over srv.mark.
            EXPECT_EQ(runTask(file_util::getMd5(markFolder() + u'/' + QLatin1String(row.onDisk))), md5);
            EXPECT_EQ(after.commentHandwriteName, row.server->commentHandwriteName);
            EXPECT_EQ(after.handwriteMD5, md5);
            EXPECT_EQ(after.lastSyncHandwriteMD5, md5);
            EXPECT_EQ(after.handwriteInnerName, QStringLiteral("hw-1"));
            // A row at kServerTime - 1000 ends at kServerTime; one at kServerTime + 1000 keeps its
            // own time.
            EXPECT_EQ(after.lastModifiedTime, fromServerMilliseconds(std::max(row.rowTime, kServerTime))) << "the later time";
        } else {
            EXPECT_EQ(after.handwriteInnerName, std::nullopt) << "the row is left alone";
        }
    }
}

// A name and a digest without a server record lead to the upload side of the step, which needs the
// local file.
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
    // The loss is noticed before the cloud hears of the upload, so no application for it is left
    // there.
    EXPECT_EQ(cloud.requests().size(), requests);
}

}  // namespace
}  // namespace iw::knowledge_base::test
