// The upload and download tasks against the fake cloud as API and object store, on a
// temporary app database.

#include "transfer_fixture.h"

#include "lib_base/flavor.h"
#include "lib_base/translation.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace iw::assistant::test {
namespace {

using db::DownloadTaskStatus;

// The i / 7 term keeps the bytes from repeating every 256: byte 0 is 0, while byte 256 is 36. A
// body with a block lost, doubled or swapped is therefore likely to differ. Every byte is written
// by the loop, so the uninitialized start never shows, and a length of 0 gives an empty array.
QByteArray patterned(qsizetype length) {
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 31 + i / 7) & 0xff);
    return bytes;
}

std::string md5Of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString(); }

// Returns the keys in the order the Json type yields them. The upload test expects size, fileName,
// directoryId, md5, which is not alphabetical, so it also relies on a type that keeps the order of
// the text.
std::vector<std::string> keysOf(const std::string& body) {
    std::vector<std::string> keys;
    const Json parsed = Json::parse(body);
    for (const auto& [key, value] : parsed.items()) keys.push_back(key);
    return keys;
}

class WorkManagerTest : public TransferTest {};

// Follows one upload from end to end: the apply request, the two store requests, the finish
// request, then the task row, the watched lists and the drive entry. Each stage is checked against
// the same bytes, so a mix-up between stages shows where it happens.
TEST_F(WorkManagerTest, AnUploadGoesThroughGrantStoreAndFinishIntoTheDrive) {
    signInWithProfile();
    // Watching and recording start before the task is queued, otherwise the change to running
    // could be missed and the expected list of changes would not match.
    watchTasks();
    recordWrites();
    const QByteArray bytes = patterned(3 * 1024 * 1024 + 1);
    const QString path = writeFile(QStringLiteral("a.pdf"), bytes);

    const std::optional<std::int64_t> id = runTask(WorkManager::enqueueUploadTask(path, QStringLiteral("77")));
    ASSERT_TRUE(id.has_value());
    ASSERT_TRUE(waitForStatus(*id, DownloadTaskStatus::complete));
    EXPECT_EQ(row(*id)->total, bytes.size());
    EXPECT_EQ(row(*id)->userId, QStringLiteral("42"));

    const auto apply = requestsTo("POST", "/api/file/upload/apply");
    ASSERT_EQ(apply.size(), 1u);
    EXPECT_EQ(keysOf(apply[0].body), (std::vector<std::string>{"size", "fileName", "directoryId", "md5"}));
    const Json applied = Json::parse(apply[0].body);
    EXPECT_EQ(applied["md5"], md5Of(bytes));
    EXPECT_EQ(applied["size"], bytes.size());

    std::vector<std::string> storeMethods;
    RecordedRequest put;
    for (const RecordedRequest& request : cloud.requests()) {
        // rfind with position 0 tests for a prefix, so this keeps the store requests and skips the
        // API calls made to the same fake cloud.
        if (request.path.rfind("/store/", 0) != 0) continue;
        storeMethods.push_back(request.method);
        if (request.method == "PUT") put = request;
    }
    EXPECT_EQ(storeMethods, (std::vector<std::string>{"OPTIONS", "PUT"}));
    EXPECT_TRUE(put.body == bytes.toStdString());
    // The name in the store links three requests. For a path /store/upload-5 the inner name is
    // upload-5, the expected authorization ends in 5, and the finish request must name upload-5
    // again.
    const std::string innerName = put.path.substr(std::string("/store/").size());
    EXPECT_EQ(put.header("Authorization"), "fake-put-authorization-" + innerName.substr(std::string("upload-").size()));
    EXPECT_EQ(put.header("Content-Type"), "application/pdf");
    // The store gets its own authorization; the access token header must read as empty there.
    EXPECT_EQ(put.header("x-access-token"), "");

    const auto finish = requestsTo("POST", "/api/file/upload/finish");
    ASSERT_EQ(finish.size(), 1u);
    const Json finished = Json::parse(finish[0].body);
    EXPECT_EQ(finished["innerName"], innerName);
    EXPECT_EQ(finished["type"], "1");

    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().at(0).status, DownloadTaskStatus::complete) << "the watch saw the end";
    EXPECT_EQ(statusChanges(*id), (std::vector<DownloadTaskStatus>{DownloadTaskStatus::running, DownloadTaskStatus::complete}))
        << "from enqueued";
    const auto writes = progressWrites(*id);
    ASSERT_FALSE(writes.empty());
    // The limit holds for 3145729 bytes, so progress may not be written to the database for every
    // small piece sent. The last write must still be the full size of the full size.
    EXPECT_LE(writes.size(), 101u);
    EXPECT_EQ(writes.back(), std::make_pair(std::int64_t(bytes.size()), std::int64_t(bytes.size())));

    const auto entry = cloud.withModel([](CloudModel& model) { return model.entries.back(); });
    EXPECT_EQ(entry.md5, md5Of(bytes));
    EXPECT_EQ(entry.size, bytes.size());
    EXPECT_EQ(entry.directoryId, "77");
    // Looks the file up through the API as well, so the entry is shown to be reachable by a search
    // and not just present in the model.
    const SearchResultEntity found = runTask(rest().fileSearch(QStringLiteral("a.pdf")));
    ASSERT_TRUE(found.userFileSearchVOList && found.userFileSearchVOList->size() == 1u);
}

// Each row arranges one answer of the cloud and states how the task ends and how far it got. A
// full transfer counts 2 store requests, OPTIONS and PUT, and an upload stopped at the apply
// counts 0. Both rows with a bad finish expect a single finish request, so it is not repeated
// before the task fails.
TEST_F(WorkManagerTest, UploadOutcomes) {
    signInWithProfile();
    recordWrites();
    struct Row {
        const char* name;
        std::function<void(WorkManagerTest&, const QByteArray& bytes)> arrange;
        const char* fileName;
        qsizetype length;
        DownloadTaskStatus end;
        std::size_t storeRequests;
        std::size_t finishRequests;
    };
    const Row rows[] = {
        {"E0310: the cloud has the content, only the finish goes out",
         [](WorkManagerTest& t, const QByteArray& bytes) {
             // Puts the very bytes of the coming upload into the cloud, which is why arrange is
             // handed them and runs before the task is queued.
             t.cloud.withModel([&](CloudModel& m) { m.addEntry("77", "known.pdf", false, bytes.toStdString()); });
         },
         "known.pdf", 1000, DownloadTaskStatus::complete, 0, 1},
        {"a grant with an empty address sends nothing to the store",
         [](WorkManagerTest& t, const QByteArray&) {
             t.cloud.setFault("POST", "file/upload/apply", {.body = R"({"success":true,"url":""})"});
         },
         "a.pdf", 1000, DownloadTaskStatus::failed, 0, 0},
        {"another refusal code",
         [](WorkManagerTest& t, const QByteArray&) {
             t.cloud.setFault("POST", "file/upload/apply", {.body = R"({"success":false,"errorCode":"E0399"})"});
         },
         "a.pdf", 1000, DownloadTaskStatus::failed, 0, 0},
        {"a finish answered success false",
         [](WorkManagerTest& t, const QByteArray&) {
             t.cloud.setFault("POST", "file/upload/finish", {.body = R"({"success":false,"errorCode":"E0320"})"});
         },
         "a.pdf", 1000, DownloadTaskStatus::failed, 2, 1},
        {"a finish that fails",
         [](WorkManagerTest& t, const QByteArray&) { t.cloud.setFault("POST", "file/upload/finish", {.status = 500}); },
         "a.pdf", 1000, DownloadTaskStatus::failed, 2, 1},
        {"a store that refuses the PUT ends without a finish",
         [](WorkManagerTest& t, const QByteArray&) { t.cloud.setFault("PUT", "/store/", {.status = 403}); },
         "a.pdf", 1000, DownloadTaskStatus::failed, 2, 0},
        {"a file of 0 bytes", [](WorkManagerTest&, const QByteArray&) {}, "empty.pdf", 0, DownloadTaskStatus::complete, 2, 1},
        {"an unknown extension", [](WorkManagerTest&, const QByteArray&) {}, "a.zz9", 10, DownloadTaskStatus::complete, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log still holds the requests of earlier rows, so counting starts from its present
        // length.
        const std::size_t before = cloud.requests().size();
        const QByteArray bytes = patterned(row.length);
        row.arrange(*this, bytes);
        const QString path = writeFile(QString::fromLatin1(row.fileName), bytes);
        const std::int64_t id = runTask(WorkManager::enqueueUploadTask(path, QStringLiteral("77"))).value();
        // Waiting for the final status comes before the counting; a log read sooner could lack the
        // finish request.
        ASSERT_TRUE(waitForStatus(id, row.end));
        std::size_t store = 0, finish = 0;
        std::optional<RecordedRequest> put;
        const auto all = cloud.requests();
        for (std::size_t i = before; i < all.size(); ++i) {
            if (all[i].path.rfind("/store/", 0) == 0) ++store;
            if (all[i].method == "PUT") put = all[i];
            if (all[i].path == "/api/file/upload/finish") ++finish;
        }
        EXPECT_EQ(store, row.storeRequests);
        EXPECT_EQ(finish, row.finishRequests);
        if (row.length == 0) {
            // With a total of 0 there is no share to compute, yet the row still gets its one
            // closing write.
            EXPECT_EQ(progressWrites(id), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}})) << "one write of 0 of 0";
        }
        if (std::string(row.fileName) == "a.zz9") {
            ASSERT_TRUE(put.has_value());
            // With no known type for the extension the header reads as empty, and the upload
            // completes all the same.
            EXPECT_EQ(put->header("Content-Type"), "");
        }
    }
}

// The path lies in the test folder but no file is written there. Queuing still hands out an id,
// and the task fails by itself before the apply request goes out.
TEST_F(WorkManagerTest, AnUnreadableFileEndsFailedInsteadOfRunning) {
    signInWithProfile();
    const std::int64_t id = runTask(WorkManager::enqueueUploadTask(folder.filePath(QStringLiteral("gone.pdf")), QStringLiteral("77"))).value();
    ASSERT_TRUE(waitForStatus(id, DownloadTaskStatus::failed));
    EXPECT_TRUE(requestsTo("POST", "/api/file/upload/apply").empty());
}

// Pausing must hold against an answer that arrives late, and a retry must begin again from the
// first byte under the same task id.
TEST_F(WorkManagerTest, PauseDuringAStalledPutThenRetrySendsTheWholeFileAgain) {
    signInWithProfile();
    const QByteArray bytes = patterned(200000);
    const QString path = writeFile(QStringLiteral("b.pdf"), bytes);
    cloud.setFault("PUT", "/store/", {.stall = true});
    const std::int64_t id = runTask(WorkManager::enqueueUploadTask(path, QStringLiteral("77"))).value();
    // The pause is meant to hit a PUT under way, so the test goes on only once the cloud is
    // holding that request.
    ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));

    runTask(WorkManager::pause(id));
    EXPECT_EQ(status(id), DownloadTaskStatus::paused);
    cloud.releaseStalled();
    // Gives the released answer a chance to be handled. Without these rounds the next checks could
    // pass just because nothing had been processed yet.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(status(id), DownloadTaskStatus::paused);
    EXPECT_TRUE(requestsTo("POST", "/api/file/upload/finish").empty());

    const std::optional<std::int64_t> retried = runTask(WorkManager::retry(row(id).value()));
    EXPECT_EQ(retried, id);
    // No wait is needed here: once the retry's task has finished, the upload has finished with it.
    EXPECT_EQ(status(id), DownloadTaskStatus::complete);
    const auto puts = requestsTo("PUT", "/store/");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_TRUE(puts[1].body == bytes.toStdString());
}

// One task is in flight and one is a bare database row that was never started. Removal must take
// both and count 2, and it must also cancel the running one.
TEST_F(WorkManagerTest, RemovingDuringAPutCancelsItAndDeletesTheRows) {
    signInWithProfile();
    const QString path = writeFile(QStringLiteral("c.pdf"), patterned(5000));
    cloud.setFault("PUT", "/store/", {.stall = true});
    const std::int64_t id = runTask(WorkManager::enqueueUploadTask(path, QStringLiteral("77"))).value();
    const std::int64_t idle = runTask(database->addTask(path, QStringLiteral("c.pdf"), QStringLiteral("{}"), QStringLiteral("77"), QStringLiteral("42")))->id;
    ASSERT_TRUE(waitUntil([&] { return cloud.stalledCount() == 1; }));
    // A task in flight has an entry in the cancel map. The entry outlasts the removal, since it is
    // read again below to see that it was cancelled.
    ASSERT_TRUE(WorkManager::cancelMap().count(id));

    EXPECT_EQ(runTask(WorkManager::removeTasks({id, idle})), 2);
    EXPECT_TRUE(WorkManager::cancelMap().at(id).isCancelled());
    EXPECT_FALSE(row(id).has_value());
    EXPECT_FALSE(row(idle).has_value());
    cloud.releaseStalled();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // The row is gone by the time the stalled PUT is released, so a finish request here would put
    // a removed file into the drive.
    EXPECT_TRUE(requestsTo("POST", "/api/file/upload/finish").empty());
}

// Without a sign-in, rows added with no user belong to the local user id. The third row belongs to
// user 42 and must stay out of the watched list, which is why two rows are expected and not three.
TEST_F(WorkManagerTest, PauseWithNothingInFlightOnlyMarksPausedAndSignedOutWatchesTheLocalRows) {
    watchTasks();
    const std::int64_t older = runTask(database->addTask(QStringLiteral("/x/a.pdf"), QStringLiteral("a.pdf"), QStringLiteral("{}"), QStringLiteral("1")))->id;
    // Moves the clock so that the two rows get different times; with equal times the order "newest
    // first" could not be told.
    clock.advance(std::chrono::seconds(1));
    const std::int64_t newer = runTask(database->addTask(QStringLiteral("/x/b.pdf"), QStringLiteral("b.pdf"), QStringLiteral("{}"), QStringLiteral("1")))->id;
    runTask(database->addTask(QStringLiteral("/x/c.pdf"), QStringLiteral("c.pdf"), QStringLiteral("{}"), QStringLiteral("1"), QStringLiteral("42")));
    runTask(WorkManager::pause(older));
    EXPECT_EQ(status(older), DownloadTaskStatus::paused);
    // Index 1 is the older row, so this waits until the list has both rows and shows the pause as
    // well.
    ASSERT_TRUE(waitUntil([&] { return !lists.empty() && lists.back().size() == 2 && lists.back()[1].status == DownloadTaskStatus::paused; }));
    // The watch began before any row was added, so its first list has to be the empty one.
    EXPECT_EQ(lists.front().size(), 0u);
    EXPECT_EQ(lists.back()[0].id, newer) << "newest first";
    EXPECT_EQ(lists.back()[0].userId, db::AppDatabase::localUserId());
}

// A download row as a test inserts it (the program creates only uploads).
std::int64_t addDownload(TransferTest& t, const QString& fileId, const QString& target) {
    // The fourth argument carries the file id here, where the upload tests pass the directory. The
    // owner 42 is the user id that the signed-in upload test finds on its row.
    const std::int64_t id = runTask(t.database->addTask(target, QFileInfo(target).fileName(), QStringLiteral("{}"), fileId, QStringLiteral("42")))->id;
    runTask(t.database->executor().execute(QStringLiteral("UPDATE download_tasks SET type = 0 WHERE id = ?1"), {id}));
    return id;
}

// The target already holds "old", so the test shows a replacement and not just a new file. For
// task 5 the temporary name would be n.pdf-5.downloading beside the target, and it must be gone at
// the end.
TEST_F(WorkManagerTest, ADownloadLandsOverItsTargetAfterTheMd5Check) {
    signInWithProfile();
    const QByteArray bytes = patterned(150000);
    const std::string fileId = cloud.withModel([&](CloudModel& m) { return m.addEntry("0", "n.pdf", false, bytes.toStdString()).id; });
    const QString target = writeFile(QStringLiteral("n.pdf"), "old");
    const std::int64_t id = addDownload(*this, QString::fromStdString(fileId), target);

    EXPECT_EQ(runTask(WorkManager::retry(row(id).value())), id);
    ASSERT_TRUE(waitForStatus(id, DownloadTaskStatus::complete));
    const auto asked = requestsTo("POST", "/api/file/download/url");
    ASSERT_EQ(asked.size(), 1u);
    // Compares the whole text, so the order of the keys and the quotes around both values count:
    // file 9 gives {"id":"9","type":"0"}.
    EXPECT_EQ(asked[0].body, R"({"id":")" + fileId + R"(","type":"0"})");
    QFile landed(target);
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), bytes);
    EXPECT_EQ(row(id)->total, bytes.size());
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-%1.downloading").arg(id)));
}

// The first row delivers the whole body under a digest that cannot match, the second breaks off
// after 1000 of 90000 bytes. In both the old content of the target must survive.
TEST_F(WorkManagerTest, AFailedDownloadLeavesTheTargetAndNoTemporaryFile) {
    signInWithProfile();
    struct Row {
        const char* name;
        std::function<void(WorkManagerTest&, const std::string& fileId)> arrange;
    } rows[] = {
        {"a wrong md5",
         [](WorkManagerTest& t, const std::string& fileId) {
             t.cloud.withModel([&](CloudModel& m) {
                 for (DriveEntry& e : m.entries)
                     if (e.id == fileId) e.md5 = std::string(32, '0');
             });
         }},
        {"a body dropped midway", [](WorkManagerTest& t, const std::string&) { t.cloud.setFault("GET", "/store/", {.dropAfter = 1000}); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new entry for each row keeps the changed digest of the first row away from the second,
        // whose failure then comes from the dropped body alone.
        const std::string fileId = cloud.withModel([&](CloudModel& m) { return m.addEntry("0", "m.pdf", false, patterned(90000).toStdString()).id; });
        const QString target = writeFile(QStringLiteral("m.pdf"), "old");
        r.arrange(*this, fileId);
        const std::int64_t id = addDownload(*this, QString::fromStdString(fileId), target);
        runTask(WorkManager::retry(row(id).value()));
        ASSERT_TRUE(waitForStatus(id, DownloadTaskStatus::failed));
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("-%1.downloading").arg(id)));
    }
}

// The flavour is global to the process, so it is reset at the end for the tests that run later.
TEST(WorkManagerOutDir, NamesTheFlavoursDisplayName) {
    setFlavor(Flavor::com);
    EXPECT_EQ(WorkManager::outDir(), QStringLiteral("我的iPhone/Inkwarden Tandro"));
    setFlavor(Flavor::cn);
    EXPECT_EQ(WorkManager::outDir(), QStringLiteral("我的iPhone/") +
                                         ApplicationTranslation::instance().text(QStringLiteral("tandro_app_name"), QLocale(QStringLiteral("zh_CN"))));
    setFlavor(std::nullopt);
}

}  // namespace
}  // namespace iw::assistant::test
