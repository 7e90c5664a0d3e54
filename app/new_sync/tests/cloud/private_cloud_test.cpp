// Uploads to a private cloud against the fake cloud's form and chunk routes: the chunks and their
// addresses, resuming from the stored record, refusals, expired addresses, and where the token
// may go.

#include "cloud_fixture.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/private_cloud.h"
#include "test_support/log_tail.h"

#include <QFile>
#include <QUrlQuery>

#include <regex>

namespace iw::file_sync::test {
namespace {

// Drives PrivateCloud directly, without the pipeline around it, and checks both ends: the requests
// and objects of the fake cloud, and the stored record and chunk files on this side. The fixture's
// upload starts a resumable transfer under a key, record and saveRecord read and plant what is
// stored under that key, and seededString rebuilds the bytes to compare. Most tests cut a 10-byte
// copy into parts of 4, which gives chunks of 4, 4 and 2 bytes. Signing in and emptying the upload
// folder come before each test.
constexpr qint64 mib = 1024 * 1024;
const std::string chunkPath = "/api/private/file/upload/part";
const std::string formPath = "/api/private/file/upload";

// The same size gives the same bytes in each call, so a test can rebuild the expected content
// instead of keeping it. The multiplication is meant to wrap, which is well defined for an
// unsigned 32-bit state.
std::string seededString(qint64 size) {
    std::string bytes(std::size_t(size), '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return bytes;
}

// A name that is not in the query gives an empty string, so a missing parameter shows up as a
// failed comparison.
std::string queryValue(const RecordedRequest& request, const char* name) {
    return QUrlQuery(QString::fromStdString(request.query)).queryItemValue(QString::fromLatin1(name)).toStdString();
}

class PrivateCloudTest : public CloudDriveTest {
public:
    void SetUp() override {
        CloudDriveTest::SetUp();
        signIn();
        // Chunk files left by an earlier test would be counted by chunkFiles. The removal takes
        // the folder itself away too, so it has to be made again before a copy can be written.
        QDir(uploadCacheFolder()).removeRecursively();
        QDir().mkpath(uploadCacheFolder());
    }

    // A temporary copy in the upload folder, as the upload pipeline makes it.
    QString writeCopy(const QString& name, qint64 size) {
        const QString path = uploadCacheFolder() + u'/' + name;
        QFile file(path);
        // An ASSERT cannot be used here, since it returns without a value and this function has to
        // return the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = seededString(size);
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    static QString partUrl() { return QString::fromStdString(privateCloudUploadUrls("")["partUploadUrl"].get<std::string>()); }

    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // Counts only names like part_*.tmp, so the copies the tests write into the same folder under
    // their hash names do not disturb the number.
    static int chunkFiles() {
        return int(QDir(uploadCacheFolder()).entryList({QStringLiteral("part_*.tmp")}, QDir::Files).size());
    }

    // The arguments are taken by value because the coroutine can still be suspended when the
    // caller's temporaries are gone. The PrivateCloud lives in the coroutine for as long as the
    // transfer runs. Each call builds a new one, so no object is reused between an interrupted
    // upload and the call that continues it.
    QCoro::Task<QString> upload(qint64 partSize, QString url, QString copy, QString key, http::ProgressCallback progress = {},
                                http::CancelToken cancel = {}) {
        PrivateCloud privateCloud(manager.apiClient());
        const QString id = co_await privateCloud.uploadMultiFileResume(partSize, url, copy, QStringLiteral("report 年.pdf"), cancel, key,
                                                                       std::move(progress));
        co_return id;
    }

    // Gives no value when nothing is stored under the key, which is how the tests tell that an
    // upload has cleaned up after itself.
    std::optional<PrivateCloudPartInfo> record(const QString& key) {
        PrivateCloud privateCloud(manager.apiClient());
        return runTask(privateCloud._keyStoreRead(key));
    }

    // Stores the text as it is, without going through the model, so a test can also plant a record
    // that is not valid JSON.
    void saveRecord(const QString& key, const std::string& text) {
        runTask(manager.apiClient().keyStoreSave(key, QString::fromStdString(text)));
    }

    // Looks before it indexes, since indexing would create an empty object, and returns a marker
    // that matches none of the expected contents.
    std::string object(const std::string& key) {
        return cloud.withModel([&](CloudModel& model) { return model.objects.count(key) ? model.objects[key] : std::string("<none>"); });
    }
};

// An empty file has no parts, an exact multiple gets no empty last part, and one byte more adds a
// part of length 1. For 20 MiB the starts are 0, 8 and 16 MiB, and the last part is cut to the
// remaining 4 MiB.
TEST(PrivateCloudParts, CoverTheFileInPartSizedChunksNumberedFromOne) {
    struct Row {
        qint64 length;
        std::vector<std::pair<qint64, qint64>> expected;  // start, length
    };
    const qint64 p = 8 * mib;
    const Row rows[] = {
        {0, {}},
        {1, {{0, 1}}},
        {p, {{0, p}}},
        {p + 1, {{0, p}, {p, 1}}},
        {20 * mib, {{0, p}, {p, p}, {2 * p, 4 * mib}}},
    };
    for (const Row& row : rows) {
        const std::vector<PrivateCloudPart> parts = PrivateCloud::_calculateParts(row.length, p);
        ASSERT_EQ(parts.size(), row.expected.size()) << row.length;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].partNumber, qint64(i + 1));
            EXPECT_EQ(parts[i].partRangeStart, row.expected[i].first);
            EXPECT_EQ(parts[i].partRangeLength, row.expected[i].second);
            // A fresh part has no tag. The tag is what later marks a part as sent, so a part that
            // began with one would look finished.
            EXPECT_EQ(parts[i].partETag, std::nullopt);
        }
    }
}

// Follows a full transfer from the requests to the stored object, then checks that neither a
// record nor a chunk file is left.
TEST_F(PrivateCloudTest, TwentyMiBGoAsThreeChunksOfTheFormFieldFileOneChunkFileAtATime) {
    const QString copy = writeCopy(QStringLiteral("hash20"), 20 * mib);
    std::vector<std::pair<qint64, qint64>> progress;
    int mostChunkFiles = 0;
    const QString id = runTask(upload(8 * mib, partUrl(), copy, QStringLiteral("k20"), [&](qint64 done, qint64 total) {
        progress.emplace_back(done, total);
        // The folder is sampled at each progress call, while the transfer is running. A highest
        // count of exactly 1 shows that chunks do pass through a file and that one is gone before
        // the next appears.
        mostChunkFiles = std::max(mostChunkFiles, chunkFiles());
    }));

    EXPECT_TRUE(std::regex_match(id.toStdString(), std::regex("[0-9]{13}_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id.toStdString();
    const std::vector<RecordedRequest> chunks = requestsTo(chunkPath);
    ASSERT_EQ(chunks.size(), 3u);
    const std::string bytes = seededString(20 * mib);
    const qint64 starts[] = {0, 8 * mib, 16 * mib};
    const qint64 lengths[] = {8 * mib, 8 * mib, 4 * mib};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const RecordedRequest& chunk = chunks[i];
        EXPECT_EQ(queryValue(chunk, "uploadId"), id.toStdString());
        EXPECT_EQ(queryValue(chunk, "totalChunks"), "3");
        EXPECT_EQ(queryValue(chunk, "partNumber"), std::to_string(i + 1));
        ASSERT_EQ(chunk.parts.size(), 1u);
        EXPECT_EQ(chunk.parts[0].name, "file");
        EXPECT_EQ(chunk.parts[0].fileName, "report 年.pdf");
        // Compared inside EXPECT_TRUE so that a mismatch reports the chunk number and does not
        // print megabytes of bytes.
        EXPECT_TRUE(chunk.parts[0].content == bytes.substr(std::size_t(starts[i]), std::size_t(lengths[i]))) << "chunk " << i + 1;
        EXPECT_EQ(chunk.header("x-access-token"), token);
        // A chunk carries the token but not these three headers. The fake request gives an empty
        // string for a header that was not sent.
        for (const char* absent : {"channel", "version", "equipmentNo"}) EXPECT_EQ(chunk.header(absent), "") << absent;
    }
    // The fake cloud files the joined chunks under the upload id, so this checks their order and
    // completeness together.
    EXPECT_TRUE(object(id.toStdString()) == bytes);
    EXPECT_EQ(record(QStringLiteral("k20")), std::nullopt);

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(20 * mib, 20 * mib));
    // Pairs sort by the bytes done first, so the value reported must never step back, not even
    // between two chunks.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(mostChunkFiles, 1);
    EXPECT_EQ(chunkFiles(), 0);
}

TEST_F(PrivateCloudTest, ChunkAddressesKeepTheirQueryOnTheApiOriginWithTheirOwnPath) {
    // The API base has a port and a path of its own; the upload address names another host.
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl() + QStringLiteral("v2/"));
    // Only the path and the query of this address may survive. The request has to arrive at the
    // fake cloud, although the address names another host and port and the base has an extra path
    // segment.
    const QString url = QStringLiteral("https://private-cloud.internal:9443/api/private/file/upload/part?bucket=a%20b&partNumber=9&x=1");
    const QString copy = writeCopy(QStringLiteral("hashQ"), 10);
    runTask(upload(4, url, copy, QStringLiteral("kQ")));

    const std::vector<RecordedRequest> chunks = requestsTo(chunkPath);
    ASSERT_EQ(chunks.size(), 3u);
    // The pattern covers the whole query. The partNumber of 9 is replaced in its place by 1, 2 and
    // 3, the %20 stays encoded, x is kept, and uploadId and totalChunks are added at the end.
    const std::regex form("bucket=a%20b&partNumber=([0-9])&x=1&uploadId=[0-9]{13}_[-0-9a-f]{36}&totalChunks=3");
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(chunks[i].query, match, form)) << chunks[i].query;
        EXPECT_EQ(match[1], std::to_string(i + 1));
    }
}

// The whole-file route, with no record and no chunks. The fake cloud files the object under the
// innerName given in the address.
TEST_F(PrivateCloudTest, AFormUploadSendsTheWholeFileToTheMovedAddress) {
    HttpManager::_getInstance().setBaseUrl(cloud.baseUrl() + QStringLiteral("v2/"));
    const QString copy = writeCopy(QStringLiteral("hashF"), 3000);
    const QString url = QString::fromStdString(privateCloudUploadUrls("inner-7")["fullUploadUrl"].get<std::string>());
    std::pair<qint64, qint64> last;
    // Has to exist before the upload starts, as the log lines checked at the end are written
    // during it.
    const iw::test::LogTail log;
    PrivateCloud privateCloud(manager.apiClient());
    const http::HttpResponse response =
        runTask(privateCloud.uploadFile(url, copy, QStringLiteral("a b.pdf"), [&](qint64 sent, qint64 total) { last = {sent, total}; }));

    EXPECT_EQ(response.statusCode, 200);
    const std::vector<RecordedRequest> forms = requestsTo(formPath);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].query, "innerName=inner-7");
    EXPECT_EQ(forms[0].header("x-access-token"), token);
    ASSERT_EQ(forms[0].parts.size(), 1u);
    EXPECT_EQ(forms[0].parts[0].name, "file");
    EXPECT_EQ(forms[0].parts[0].fileName, "a b.pdf");
    EXPECT_TRUE(object("inner-7") == seededString(3000));
    // The total counts the body with its multipart framing, so it is larger than the 3000 bytes of
    // the file.
    EXPECT_GT(last.second, 3000);
    EXPECT_EQ(last.first, last.second);
    EXPECT_FALSE(log.matching(QStringLiteral("private/file/upload")).isEmpty());
    // The address appears in the log, but the token that goes with the request must not.
    EXPECT_TRUE(log.matching(QString::fromStdString(token)).isEmpty());
}

// None of the three addresses is a full URL: one is relative, one starts with // and names another
// host, one has a host and port but no scheme. Both the form and the chunked route must refuse
// them before sending anything.
TEST_F(PrivateCloudTest, TheTokenGoesNowhereButTheApiOrigin) {
    const QString copy = writeCopy(QStringLiteral("hashS"), 10);
    const QString addresses[] = {QStringLiteral("private/file/upload/part"), QStringLiteral("//evil.example/api/private/file/upload/part"),
                                 QStringLiteral("127.0.0.1:1/api/private/file/upload/part")};
    for (const QString& address : addresses) {
        PrivateCloud privateCloud(manager.apiClient());
        const auto form = failureOf<SyncHttpException>(privateCloud.uploadFile(address, copy, QStringLiteral("a"), {}));
        const auto chunks = failureOf<SyncHttpException>(upload(4, address, copy, QStringLiteral("kS")));
        for (const auto& failure : {form, chunks}) {
            ASSERT_TRUE(failure) << address.toStdString();
            // A status of -1 means the failure did not come from an answer of the server.
            EXPECT_EQ(failure->statusCode(), -1);
            EXPECT_EQ(failure->errorMsg(), tr(QStringLiteral("file_explorer_sync_please_retry")));
        }
    }
    // And with an API base without a scheme, no address is on its origin.
    HttpManager::_getInstance().setBaseUrl(QStringLiteral("127.0.0.1/api/"));
    EXPECT_TRUE(failureOf<SyncHttpException>(upload(4, partUrl(), copy, QStringLiteral("kS"))));
    // Covers all the attempts above at once: no request reached the fake cloud, and the next line
    // shows that no record was stored for them either.
    EXPECT_TRUE(cloud.requests().empty());
    EXPECT_EQ(record(QStringLiteral("kS")), std::nullopt);
}

TEST_F(PrivateCloudTest, AChunkAnswered200WithoutJsonIsAccepted) {
    // Answers each chunk with text that is not JSON. The upload must take the 200 as enough, go
    // through all three chunks and remove its record.
    cloud.setFault("POST", "private/file/upload/part", Fault{.body = "OK"}, Times::always);
    const QString copy = writeCopy(QStringLiteral("hashN"), 10);
    const QString id = runTask(upload(4, partUrl(), copy, QStringLiteral("kN")));
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(requestsTo(chunkPath).size(), 3u);
    EXPECT_EQ(record(QStringLiteral("kN")), std::nullopt);
}

// Three calls share one key and one copy. The first is cancelled after chunk 1, the second is
// refused at chunk 2, and the third finishes under the upload id the first one chose.
TEST_F(PrivateCloudTest, ACancelBeforeAChunkAndARefusedChunkKeepTheRecordAndTheNextCallGoesOnFromThere) {
    const QString copy = writeCopy(QStringLiteral("hashR"), 10);
    const QString key = QStringLiteral("kR");
    http::CancelToken cancel;
    // Cancelled while chunk 1 is sent: it still goes, chunk 2 does not.
    EXPECT_TRUE(failureOf<http::HttpError>(upload(4, partUrl(), copy, key, [&](qint64, qint64) { cancel.cancel(); }, cancel)));
    ASSERT_EQ(requestsTo(chunkPath).size(), 1u);
    const std::optional<PrivateCloudPartInfo> afterCancel = record(key);
    ASSERT_TRUE(afterCancel);
    // Progress counts the bytes of finished chunks: chunk 1 has 4 of the 10, and the second part
    // has no tag because it was never sent.
    EXPECT_EQ(afterCancel->progress, 4);
    EXPECT_EQ((*afterCancel->parts)[0].partETag, QStringLiteral("uploaded"));
    EXPECT_EQ((*afterCancel->parts)[1].partETag, std::nullopt);
    EXPECT_EQ(chunkFiles(), 0);

    cloud.setFault("POST", "private/file/upload/part", Fault{.status = 500, .body = "{}"});
    EXPECT_TRUE(failureOf<http::HttpError>(upload(4, partUrl(), copy, key)));
    // The refused chunk adds nothing, so the record stands where the cancel left it and the next
    // call starts at chunk 2 again.
    EXPECT_EQ(record(key)->progress, 4);
    EXPECT_EQ(chunkFiles(), 0);

    std::vector<qint64> done;
    const QString id = runTask(upload(4, partUrl(), copy, key, [&](qint64 value, qint64 total) {
        done.push_back(value);
        EXPECT_EQ(total, 10);
    }));
    EXPECT_EQ(id, afterCancel->uploadId);
    const std::vector<RecordedRequest> chunks = requestsTo(chunkPath);
    // Four requests over the three calls: chunk 1, chunk 2 refused, chunk 2 again, chunk 3. Chunk
    // 1 is not sent a second time.
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(queryValue(chunks[1], "partNumber"), "2");
    EXPECT_EQ(queryValue(chunks[2], "partNumber"), "2");
    EXPECT_EQ(queryValue(chunks[3], "partNumber"), "3");
    ASSERT_FALSE(done.empty());
    // A resumed upload starts its progress from the recorded 4 bytes, so the value shown does not
    // fall back to zero.
    EXPECT_GE(done.front(), 4);
    EXPECT_EQ(done.back(), 10);
    EXPECT_TRUE(object(id.toStdString()) == seededString(10));
    EXPECT_EQ(record(key), std::nullopt);
}

// The body decides even under a 201. A text message is passed on, a message that is a number
// becomes a parsing error, and a null gives the general retry text.
TEST_F(PrivateCloudTest, ARefusalInA2xxAnswerFailsWithItsMessage) {
    struct Row {
        const char* body;
        QString message;
    };
    const Row rows[] = {
        {R"({"success":false,"errorMsg":"disk full"})", QStringLiteral("disk full")},
        {R"({"success":false,"errorMsg":5})", QStringLiteral("Response parsing error")},
        {R"({"success":false,"errorMsg":null})", tr(QStringLiteral("file_explorer_sync_please_retry"))},
    };
    const QString copy = writeCopy(QStringLiteral("hashM"), 10);
    for (const Row& row : rows) {
        cloud.setFault("POST", "private/file/upload/part", Fault{.status = 201, .body = row.body});
        const auto failure = failureOf<SyncHttpException>(upload(4, partUrl(), copy, QStringLiteral("kM")));
        ASSERT_TRUE(failure) << row.body;
        EXPECT_EQ(failure->statusCode(), 201);
        EXPECT_EQ(failure->errorMsg(), row.message) << row.body;
        // A refusal is not final for the upload: the record stays, so a later call can go on from
        // it.
        EXPECT_TRUE(record(QStringLiteral("kM"))) << row.body;
    }
}

TEST_F(PrivateCloudTest, AnExpiredAddressRestartsWithANewUploadIdAtMostThreeTimes) {
    const QString copy = writeCopy(QStringLiteral("hashE"), 10);
    // One expiry costs one request. Chunk 1 is refused, the upload starts over under a new id and
    // sends all three chunks, which makes four requests.
    cloud.withModel([](CloudModel& model) { model.uploadUrlExpiries = 1; });
    const QString id = runTask(upload(4, partUrl(), copy, QStringLiteral("kE")));
    std::vector<RecordedRequest> chunks = requestsTo(chunkPath);
    ASSERT_EQ(chunks.size(), 4u);
    // The refused request went out under an id that was then dropped. The id returned belongs to
    // the second run, which begins at part 1 again.
    EXPECT_NE(queryValue(chunks[0], "uploadId"), id.toStdString());
    EXPECT_EQ(queryValue(chunks[1], "uploadId"), id.toStdString());
    EXPECT_EQ(queryValue(chunks[1], "partNumber"), "1");
    EXPECT_TRUE(object(id.toStdString()) == seededString(10));

    // With more expiries than the upload will put up with, each run ends at its first chunk. Three
    // further requests go out, and then the call fails with the server's status.
    cloud.withModel([](CloudModel& model) { model.uploadUrlExpiries = 5; });
    const auto failure = failureOf<SyncHttpException>(upload(4, partUrl(), copy, QStringLiteral("kE")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 500);
    EXPECT_EQ(failure->errorMsg(), tr(QStringLiteral("file_explorer_sync_please_retry")));
    EXPECT_EQ(requestsTo(chunkPath).size(), 4u + 3u);
    // The record is removed when the upload gives up, unlike after an ordinary refusal, so the
    // next call does not pick up an id whose address has expired.
    EXPECT_EQ(record(QStringLiteral("kE")), std::nullopt);
    EXPECT_EQ(chunkFiles(), 0);
}

// A stored record is continued only if it names the current copy and an address the upload can
// use. Otherwise it is dropped and the transfer begins under a new id.
TEST_F(PrivateCloudTest, ARecordNotNamingTheCurrentCopyStartsAfreshAndNothingOfItIsSent) {
    const QString copy = writeCopy(QStringLiteral("hashD"), 10);
    const QString gone = uploadCacheFolder() + QStringLiteral("/hashGone");
    // Builds a record with one unsent part of 4 bytes under the id "old". Only the file path and
    // the address vary, so these two alone decide whether it is continued.
    const auto stored = [&](const QString& filePath, const std::string& url) {
        return R"({"uploadId":"old","progress":0,"parts":[{"partNumber":1,"partRangeStart":0,"partRangeLength":4,"partETag":null}],)"
               R"("filePath":")" + filePath.toStdString() + R"(","total":4,"uploadUrl":")" + url + R"("})";
    };
    const std::string url = cloud.origin() + chunkPath;
    // In turn: another existing path, a path in the upload folder that was never written, an
    // address on another host, an empty address, and text that does not parse.
    const std::string rows[] = {
        stored(QStringLiteral("/etc/hostname"), url),
        stored(gone, url),
        stored(copy, "http://elsewhere.example/api/private/file/upload/part"),
        stored(copy, ""),
        "{not json",
    };
    for (const std::string& row : rows) {
        saveRecord(QStringLiteral("kD"), row);
        // The requests of earlier rows stay in the list, so only those from this index on belong
        // to the row.
        const std::size_t before = requestsTo(chunkPath).size();
        const QString id = runTask(upload(4, partUrl(), copy, QStringLiteral("kD")));
        EXPECT_NE(id, QStringLiteral("old")) << row;
        const std::vector<RecordedRequest> chunks = requestsTo(chunkPath);
        ASSERT_EQ(chunks.size(), before + 3) << row;
        std::string sent;
        // The chunks are joined in the order they were sent. They must give exactly the 10 bytes
        // of the copy, so nothing from the path in the record can be among them.
        for (std::size_t i = before; i < chunks.size(); ++i) sent += chunks[i].parts.at(0).content;
        EXPECT_TRUE(sent == seededString(10)) << row;
    }
    // The same record naming the copy itself is continued.
    saveRecord(QStringLiteral("kD"), stored(copy, url));
    // The returned id is the proof: "old" can only come from the stored record.
    EXPECT_EQ(runTask(upload(4, partUrl(), copy, QStringLiteral("kD"))), QStringLiteral("old"));
}

}  // namespace
}  // namespace iw::file_sync::test
