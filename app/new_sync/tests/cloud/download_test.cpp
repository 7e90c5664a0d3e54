// Resumable downloads against the fake cloud's ranged store route: where a download starts from
// the temporary file, what a server that ignores ranges, cuts the body or lost the file leaves
// behind, the content check, cancellation, and the paths a download may write to.

#include "cloud_fixture.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "test_support/log_tail.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <functional>

namespace iw::file_sync::test {
namespace {

// Downloads from the fake cloud's store route and compares the result or exception, the bytes left
// in the temporary file and the GETs that reached the store. A test typically seeds a file, takes
// a fresh path from tempPath, sets the model's download knobs or a fixed answer, and then calls
// the client. The temporary file carries state from one call to the next, since its length decides
// where the next request starts, so the order of writing, removing and downloading matters.
std::string contentOf(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 31 alone would repeat after 256 bytes. The second term shifts the pattern every 977
    // bytes: byte 1024 is 1, not 0 like byte 0. Bytes written at a wrong offset therefore show up
    // in a comparison.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 977) % 256);
    return bytes;
}

std::string readFile(const QString& path) {
    QFile file(path);
    // The marker text keeps a missing file from passing for an empty one.
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

// The file is closed on return, so its bytes are on disk before a download looks at its length. A
// failed ASSERT ends only this helper.
void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

using Progress = std::vector<std::pair<qint64, qint64>>;

// Signs a user in and keeps what the comparisons need: the seeded bytes and the progress reports.
class DownloadTest : public CloudDriveTest {
public:
    void SetUp() override {
        CloudDriveTest::SetUp();
        signIn();
    }

    // A cloud file at /NOTE/Note/Trip/a.pdf; returns its server id.
    QString seed(const std::string& bytes) {
        content = bytes;
        return cloud.withModel([&](CloudModel& model) { return QString::fromStdString(model.addFileAt("/NOTE/Note/Trip/a.pdf", bytes).id); });
    }

    // The download cache outlives a test: each starts without the file.
    QString tempPath() {
        const QString path = runTask(createDownloadTempFile(QStringLiteral(R"(Note\Trip\a.pdf)"), QStringLiteral("hash")));
        // Calling this between two downloads drops a partial file, so the tests that resume keep
        // the path from their first call.
        QFile::remove(path);
        return path;
    }

    CloudResult download(const QString& id, const QString& temp) {
        // Reports are appended; a test that downloads more than once clears progress itself.
        return runTask(manager.downLoadById(id, temp, [this](qint64 done, qint64 total) { progress.emplace_back(done, total); }));
    }

    // The GETs the store route received.
    std::vector<RecordedRequest> storeGets() const {
        std::vector<RecordedRequest> gets;
        for (const RecordedRequest& request : cloud.requests())
            if (request.method == "GET" && request.path.rfind("/download/", 0) == 0) gets.push_back(request);
        return gets;
    }

    // A change stays in the model until the next one, so a knob set for a failing download has to
    // be reset before one that should succeed.
    void knobs(std::function<void(DownloadKnobs&)> change) {
        cloud.withModel([&](CloudModel& model) { change(model.download); });
    }

    // Set by seed, and the reference for both the partial files a test writes and the finished
    // download.
    std::string content;
    Progress progress;
};

struct StartRow {
    const char* name;
    std::optional<std::size_t> tempBytes;  // the temporary file's bytes before the call (none: no file)
    bool ignoreRange;
    std::optional<std::string> range;  // the Range the store sees; none: no Range; "-": no request at all
};

// The cloud file has 5000 bytes in each row. A shorter temporary file is resumed, one of equal
// length needs no request, and a longer one cannot be a beginning of the file, so it is fetched
// again from byte 0.
const StartRow startRows[] = {
    {"no temporary file", std::nullopt, false, std::nullopt},
    {"a fifth already there", 1000, false, "bytes=1000-"},
    {"the whole file already there", 5000, false, "-"},
    {"a temporary file longer than the cloud file starts over", 7000, false, std::nullopt},
    {"a range answered with the whole file rewrites it", 1000, true, "bytes=1000-"},
};

TEST_F(DownloadTest, ADownloadStartsFromWhatTheTemporaryFileHoldsAndEndsChecked) {
    const QString id = seed(contentOf(5000));
    const QString temp = tempPath();
    for (const StartRow& row : startRows) {
        SCOPED_TRACE(row.name);
        // The row before has left a complete file, which would spare this row its request.
        QFile::remove(temp);
        // A partial file holds the first bytes of the cloud file; a longer one holds other bytes.
        if (row.tempBytes) writeFile(temp, *row.tempBytes <= 5000 ? content.substr(0, *row.tempBytes) : std::string(*row.tempBytes, 'x'));
        // Set in each row, also to false, so that no row inherits the knob.
        knobs([&](DownloadKnobs& k) { k.ignoreRange = row.ignoreRange; });
        progress.clear();
        // The cloud's request list grows over the rows, so each row checks the difference.
        const std::size_t getsBefore = storeGets().size();

        const CloudResult result = download(id, temp);
        EXPECT_EQ(result, (CloudResult{id, QStringLiteral(R"(Note\Trip\a.pdf)"), QStringLiteral("a.pdf"),
                                       QString::fromStdString(md5Hex(content)), 5000, true}));
        EXPECT_EQ(readFile(temp), content);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), std::make_pair(qint64(5000), qint64(5000)));

        const std::vector<RecordedRequest> gets = storeGets();
        // Nothing is fetched, yet the caller still gets one closing report of 5000 of 5000.
        if (row.range == "-") {
            EXPECT_EQ(gets.size(), getsBefore);
            EXPECT_EQ(progress, (Progress{{5000, 5000}}));
            continue;
        }
        ASSERT_EQ(gets.size(), getsBefore + 1);
        EXPECT_EQ(gets.back().header("Range"), row.range.value_or(""));
        // Progress counts from the file's first byte, past what it held when the range was kept.
        const qint64 kept = row.range && !row.ignoreRange ? qint64(*row.tempBytes) : 0;
        EXPECT_GT(progress.front().first, kept);
        for (const auto& report : progress) EXPECT_EQ(report.second, 5000);
    }
}

TEST_F(DownloadTest, ARangedAnswerIs206WithTheRestOfTheFile) {
    const QString id = seed(contentOf(5000));
    const QString temp = tempPath();
    writeFile(temp, content.substr(0, 1000));
    // Calls downFile directly because downLoadById returns a CloudResult, which does not show the
    // status and headers.
    const http::HttpResponse response =
        runTask(manager.apiClient().downFile(temp, QString::fromStdString(cloud.origin()) + QStringLiteral("/download/object-") + id, 5000,
                                             QStringLiteral(R"(Note\Trip\a.pdf)"), [this](qint64 done, qint64 total) {
                                                 progress.emplace_back(done, total);
                                             }));
    EXPECT_EQ(response.statusCode, 206);
    // Both ends are inclusive: 1000 to 4999 are the 4000 bytes still lacking.
    EXPECT_EQ(response.header("Content-Range"), QStringLiteral("bytes 1000-4999/5000"));
    EXPECT_EQ(readFile(temp), content);
    EXPECT_EQ(progress.back(), std::make_pair(qint64(5000), qint64(5000)));
}

TEST_F(DownloadTest, ACutBodyLeavesTheBytesBeforeTheCutAndTheNextCallCompletes) {
    const QString id = seed(contentOf(300000));
    const QString temp = tempPath();
    // An odd number well inside the 300000 bytes, so that the kept length does not fall on a round
    // buffer size.
    knobs([](DownloadKnobs& k) { k.cutAfter = 123457; });
    const std::optional<http::HttpError> cut = failureOf<http::HttpError>(manager.downLoadById(id, temp, {}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind(), http::HttpErrorKind::connectionError);
    // What arrived before the break has to be written out and nothing after it, because the next
    // call trusts the file's length.
    EXPECT_EQ(readFile(temp), content.substr(0, 123457));

    knobs([](DownloadKnobs& k) { k.cutAfter.reset(); });
    EXPECT_EQ(download(id, temp).md5, QString::fromStdString(md5Hex(content)));
    // Bytes 0 to 123456 are there, so the next one wanted is 123457.
    EXPECT_EQ(storeGets().back().header("Range"), "bytes=123457-");
    EXPECT_EQ(readFile(temp), content);
}

TEST_F(DownloadTest, AMissingCloudFileIs404WithItsLocalPath) {
    const QString id = seed(contentOf(5000));
    knobs([](DownloadKnobs& k) { k.missing = true; });
    const std::optional<SyncHttpException> missing = failureOf<SyncHttpException>(manager.downLoadById(id, tempPath(), {}));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode(), 404);
    // The caller gets the translated text, and with it the record path, since the call itself was
    // made with just an id.
    EXPECT_EQ(missing->errorMsg(), tr(QStringLiteral("file_explorer_download_file_not_exists")));
    EXPECT_EQ(missing->path(), QStringLiteral(R"(Note\Trip\a.pdf)"));
}

TEST_F(DownloadTest, AContentThatDoesNotFitTheHashIsDeleted) {
    const QString id = seed(contentOf(5000));
    const QString temp = tempPath();
    for (const bool upperCase : {false, true}) {
        SCOPED_TRACE(upperCase ? "the right hash in upper case" : "another hash");
        // The comparison is case-sensitive: the right hash in upper case is refused like a wrong
        // one.
        knobs([&](DownloadKnobs& k) { k.contentHash = upperCase ? QString::fromStdString(md5Hex(content)).toUpper().toStdString() : md5Hex("x"); });
        const std::optional<SyncException> mismatch = failureOf<SyncException>(manager.downLoadById(id, temp, {}));
        ASSERT_TRUE(mismatch);
        EXPECT_EQ(mismatch->code(), ErrorCode::MD5_ERROR);
        // The file has its full length. Were it left behind, the next call would find nothing to
        // fetch and meet the same bad bytes again.
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
}

TEST_F(DownloadTest, ACancelledDownloadLeavesAFileTheNextCallResumes) {
    // Large enough that a cancel from a progress report comes before the transfer is over; with a
    // small file the size check below could fail.
    const QString id = seed(contentOf(6 * 1024 * 1024));
    const QString temp = tempPath();
    const std::optional<http::HttpError> cancelled =
        failureOf<http::HttpError>(manager.downLoadById(id, temp, [this](qint64, qint64) { manager.cancelHttpRequest(); }));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->kind(), http::HttpErrorKind::cancel);
    const std::string kept = readFile(temp);
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), content.size());
    // Resuming relies on this: whatever a cancel leaves must be an exact beginning of the file.
    EXPECT_EQ(kept, content.substr(0, kept.size()));

    // The same manager is used again, so a cancel must end the running request without blocking
    // later ones.
    EXPECT_EQ(download(id, temp).size, qint64(content.size()));
    EXPECT_EQ(storeGets().back().header("Range"), "bytes=" + std::to_string(kept.size()) + "-");
    EXPECT_EQ(readFile(temp), content);
}

TEST_F(DownloadTest, UnsafePathsFailBeforeAnyByteIsWritten) {
    const QString id = seed(contentOf(5000));
    const QString temp = tempPath();
    // The address works and the hash fits, so the path alone is the reason for the refusal, and a
    // request sent by mistake would show in storeGets.
    const std::string address = cloud.origin() + "/download/object-" + id.toStdString();

    // The server's path leaves the roots.
    cloud.setFault("POST", "file/3/files/download_v3",
                   {.body = R"({"success":true,"id":")" + id.toStdString() + R"(","path_display":"/NOTE/Note/../../etc/a.pdf","size":5000,)"
                            R"("content_hash":")" + md5Hex(content) + R"(","url":")" + address + R"("})"});
    const std::optional<SyncException> escaping = failureOf<SyncException>(manager.downLoadById(id, temp, {}));
    ASSERT_TRUE(escaping);
    EXPECT_EQ(escaping->code(), ErrorCode::PATH_ILLEGAL);

    // The temporary file lies outside the download cache.
    for (const QString& outside : {folder.filePath(QStringLiteral("a.pdf")), downloadCacheFolder() + QStringLiteral("/../a.pdf")}) {
        SCOPED_TRACE(outside.toStdString());
        const std::optional<SyncException> refused = failureOf<SyncException>(
            manager.apiClient().downFile(outside, QString::fromStdString(address), 5000, QStringLiteral(R"(Note\a.pdf)"), {}));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code(), ErrorCode::PATH_ILLEGAL);
        EXPECT_FALSE(QFileInfo::exists(outside));
    }
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(storeGets().empty());
}

TEST_F(DownloadTest, ABodyPastTheAnnouncedSizeFailsTheContentCheckAndLeavesNoTemporaryFile) {
    const qint64 announced = 200000;
    const QString id = seed(contentOf(10 * announced));
    // The path is taken once, and both rounds rely on the client having removed the file in
    // between.
    const QString temp = tempPath();
    const std::string address = cloud.origin() + "/download/object-" + id.toStdString();
    cloud.setFault("POST", "file/3/files/download_v3",
                   {.body = R"({"success":true,"id":")" + id.toStdString() + R"(","path_display":"/NOTE/Note/Trip/a.pdf","size":)" +
                            std::to_string(announced) + R"(,"content_hash":")" + md5Hex(content.substr(0, announced)) +
                            R"(","url":")" + address + R"("})"},
                   Times::always);
    // The announced hash is that of the first 200000 bytes, so cutting the surplus off would
    // produce a file that passes. A body that runs on must fail instead, from byte 0 as well as
    // after 1000 good bytes.
    for (const bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "resumed" : "from the first byte");
        if (resumed) writeFile(temp, content.substr(0, 1000));
        progress.clear();
        const std::optional<SyncException> refused = failureOf<SyncException>(manager.downLoadById(id, temp, [this](qint64 done, qint64 total) {
            progress.emplace_back(done, total);
        }));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code(), ErrorCode::MD5_ERROR);
        // The client may overshoot by up to 64 KiB before it stops, so reports end at 265536 at
        // most, far below the 2000000 bytes on offer.
        for (const auto& [done, total] : progress) EXPECT_LE(done, announced + 64 * 1024);
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
}

TEST_F(DownloadTest, ASizeTheClientCannotUseFailsBeforeAnyRequestForTheBytes) {
    const QString id = seed(contentOf(5000));
    const std::string address = cloud.origin() + "/download/object-" + id.toStdString();
    // size is the whole field with its trailing comma, so an empty string leaves the field out of
    // the answer.
    const auto answerWith = [&](const std::string& size) {
        return R"({"success":true,"id":")" + id.toStdString() + R"(","path_display":"/NOTE/Note/Trip/a.pdf",)" + size +
               R"("content_hash":")" + md5Hex(content) + R"(","url":")" + address + R"("})";
    };
    // The default limit is 64 GiB, 64 times 2^30 bytes.
    ASSERT_EQ(settings->maxDownloadBytes(), qint64(64) << 30);
    // Each row leaves one reason to refuse. 9223372036854775808 is 2^63, one more than qint64
    // holds; 5000 is one above a limit of 4999; and 2^61 stays under its limit of 2^62, so that
    // only the free disk space stands against it.
    const struct {
        const char* name;
        std::string size;
        qint64 limit;
    } rows[] = {
        {"none", "", 5000},
        {"past 2^63 - 1", R"("size":9223372036854775808,)", 5000},
        {"below 0", R"("size":-1,)", 5000},
        {"above the limit", R"("size":5000,)", 4999},
        {"more than the disk has free", R"("size":2305843009213693952,)", qint64(1) << 62},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settings->setMaxDownloadBytes(row.limit);
        cloud.setFault("POST", "file/3/files/download_v3", {.body = answerWith(row.size)});
        const std::optional<SyncException> refused = failureOf<SyncException>(manager.downLoadById(id, tempPath(), {}));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->path(), QStringLiteral(R"(Note\Trip\a.pdf)"));
    }
    settings->setMaxDownloadBytes(-1);
    // Has to come before the last download, which does send a GET. That download shows that the
    // file itself was never the obstacle.
    EXPECT_TRUE(storeGets().empty());
    EXPECT_EQ(download(id, tempPath()).size, 5000);
}

TEST_F(DownloadTest, TheCacheFoldersAndAPartialFileAreTheOwnersAloneAndAVerifiedFileIsTheUsers) {
    const QString id = seed(contentOf(300000));
    // Called for its effect: it makes the cache folders whose modes are widened next.
    tempPath();
    // Folders an older version made with the umask's mode: the next download's folders are set again.
    const auto wide = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (const QString& made : {syncCacheFolder(), downloadCacheFolder()}) ASSERT_TRUE(QFile::setPermissions(made, wide));
    const QString temp = runTask(createDownloadTempFile(QStringLiteral(R"(Note\Trip\a.pdf)"), QStringLiteral("hash")));
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        // 01000 lies outside the 0777 mask, so a failed stat matches none of the expected modes.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 01000;
    };
    for (const QString& made : {syncCacheFolder(), downloadCacheFolder()}) EXPECT_EQ(modeOf(made), 0700u) << made.toStdString();

    // The break leaves a partial file behind whose mode can be looked at.
    knobs([](DownloadKnobs& k) { k.cutAfter = 2000; });
    ASSERT_TRUE(failureOf<http::HttpError>(manager.downLoadById(id, temp, {})));
    EXPECT_EQ(modeOf(temp), 0600u) << "a partial copy";

    knobs([](DownloadKnobs& k) { k.cutAfter.reset(); });
    download(id, temp);
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this is 0644.
    EXPECT_EQ(modeOf(temp), 0666u & ~mask) << "verified, it goes into the sync folder as a file of the user";
}

TEST_F(DownloadTest, APrivateCloudsAddressIsMovedOntoTheSignInAddress) {
    const QString id = seed(contentOf(5000));
    auth->setLastLoginUrl(cloud.baseUrl());
    ASSERT_TRUE(F::isPrivate());
    // Names under .invalid never resolve, so the download can succeed only if host and port are
    // replaced by those of the sign-in address.
    cloud.setFault("POST", "file/3/files/download_v3",
                   {.body = R"({"success":true,"id":")" + id.toStdString() + R"(","path_display":"/NOTE/Note/Trip/a.pdf","size":5000,)"
                            R"("content_hash":")" + md5Hex(content) + R"(","url":"http://files.inner.invalid:9/download/object-)" +
                            id.toStdString() + R"(?t=1"})"});
    EXPECT_EQ(download(id, tempPath()).size, 5000);
    ASSERT_EQ(storeGets().size(), 1u);
    // Path and query must survive the move: the GET is found under /download/ and still carries
    // t=1.
    EXPECT_EQ(storeGets()[0].query, "t=1");
}

TEST_F(DownloadTest, TheLogTellsWhereADownloadResumedAndWhereItStopped) {
    const iw::test::LogTail log;
    const QString id = seed(contentOf(300000));
    const QString temp = tempPath();
    writeFile(temp, content.substr(0, 1000));
    knobs([](DownloadKnobs& k) { k.cutAfter = 2000; });
    // The returned error is not needed, but failureOf still fails the test when the call ends in
    // another way.
    failureOf<http::HttpError>(manager.downLoadById(id, temp, {}));
    EXPECT_FALSE(log.matching(QStringLiteral("downFile downloadingFile ") + temp).isEmpty());
    EXPECT_FALSE(log.matching(QStringLiteral("Resuming download from byte 1000")).isEmpty());
    // The position is a place in the file, not a count of this call's bytes: the 1000 bytes from
    // before are part of the 2000.
    EXPECT_FALSE(log.matching(QStringLiteral("Download interrupted. Truncating to last valid position: 2000")).isEmpty());
}

}  // namespace
}  // namespace iw::file_sync::test
