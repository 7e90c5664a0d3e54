// The upload pipeline on a private cloud: the answer's kinds are ignored, a small file goes as
// one form and a large one in chunks whose upload id the finish gets, and a source deleted
// during the transfer still finishes.

#include "upload_world.h"

#include "test_support/wait_until.h"

#include <QUrlQuery>

#include <regex>

namespace iw::file_sync::test {
namespace {

// Runs whole uploads against the fake cloud set up as a private one, then looks at the requests it
// recorded, the object it stored and what is left on disk. The fixture's helpers filter those
// requests by path and follow an entry to its stored bytes. The record path has spaces and a
// non-ASCII letter, so each transfer also carries such a file name.
const QString recordPath = QStringLiteral("Note\\a b 年.bin");

class PrivateCloudPipelineTest : public UploadTest {
public:
    // The base has to be set up first, and the model is changed last so that these kinds are the
    // ones in force when a test starts.
    void SetUp() override {
        UploadTest::SetUp();
        usePrivateCloud();
        // Kinds that would fail on the public cloud: a private cloud ignores them.
        cloud.withModel([](CloudModel& model) {
            model.upload.fileServer = "";
            model.upload.apiServer = "7";
        });
    }

    // The path must match as a whole, because the form route is a prefix of the chunk route and
    // would otherwise count the chunks too.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : cloud.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // Reads the latest finish request. Without one, or without the key in its body, the result is
    // empty.
    std::string finishedInnerName() const {
        const std::vector<RecordedRequest> finishes = cloudRequests("file/2/files/upload/finish");
        return finishes.empty() ? std::string() : Json::parse(finishes.back().body).value("innerName", std::string());
    }

    // Goes from the id to the entry, its object key and the bytes. The count comes before the
    // index because indexing a map would add an empty object under a missing key.
    std::string storedBytesOf(const std::string& id) {
        return cloud.withModel([&](CloudModel& model) {
            const DriveEntry* entry = model.entryById(id);
            return entry && model.objects.count(entry->objectKey) ? model.objects[entry->objectKey] : std::string("<none>");
        });
    }
};

// Exactly 8 MiB still goes as one form. Both rows use the same cloud and its requests add up, so
// each row works with differences from the counts taken before its upload.
TEST_F(PrivateCloudPipelineTest, ASmallFileGoesAsOneFormAndALargeOneInChunksWhoseUploadIdTheFinishGets) {
    struct Row {
        const char* name;
        qint64 size;
        std::size_t forms;
        std::size_t chunks;
    };
    const Row rows[] = {{"8 MiB, one form", 8 * MiB, 1, 0}, {"20 MiB, three chunks", 20 * MiB, 0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t formsBefore = requestsTo("/api/private/file/upload").size();
        const std::size_t chunksBefore = requestsTo("/api/private/file/upload/part").size();
        const QByteArray bytes = seededBytes(row.size);
        const QString disk = writeFile(recordPath, bytes);
        // Emptied so that the last progress pair checked below belongs to this row.
        progress.clear();
        const CloudResult result = runTask(upload(disk, recordPath));

        const std::vector<RecordedRequest> forms = requestsTo("/api/private/file/upload");
        const std::vector<RecordedRequest> chunks = requestsTo("/api/private/file/upload/part");
        ASSERT_EQ(forms.size() - formsBefore, row.forms);
        ASSERT_EQ(chunks.size() - chunksBefore, row.chunks);
        for (std::size_t i = chunksBefore; i < chunks.size(); ++i) {
            const QUrlQuery query(QString::fromStdString(chunks[i].query));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("totalChunks")), QStringLiteral("3"));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("partNumber")), QString::number(i - chunksBefore + 1));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("uploadId")).toStdString(), finishedInnerName());
            EXPECT_EQ(chunks[i].parts.at(0).name, "file");
            EXPECT_EQ(chunks[i].parts.at(0).fileName, "a b 年.bin");
        }
        const std::regex uploadId("[0-9]{13}_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
        // Only the chunked upload finishes under a name of 13 digits, an underscore and a version
        // 4 UUID. The form's name must not look like that.
        EXPECT_EQ(std::regex_match(finishedInnerName(), uploadId), row.chunks > 0) << finishedInnerName();
        EXPECT_TRUE(storedBytesOf(result.serverId.value_or(QString()).toStdString()) == bytes.toStdString());
        // After success neither the temporary copy nor the stored record under the copy's file
        // name may remain.
        EXPECT_FALSE(QFileInfo::exists(copyPath(disk, bytes)));
        EXPECT_TRUE(storedRecord(QFileInfo(copyPath(disk, bytes)).fileName()).is_null());
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().first, progress.back().second);
    }
}

TEST_F(PrivateCloudPipelineTest, ASourceDeletedDuringTheTransferStillFinishes) {
    const QByteArray bytes = seededBytes(1000);
    const QString disk = writeFile(recordPath, bytes);
    cloud.setFault("POST", "private/file/upload", Fault{.stall = true});
    QCoro::Task<CloudResult> uploading = upload(disk, recordPath);
    std::optional<CloudResult> result;
    // The lambda is a coroutine that uses its captures after it resumes, so it is kept in a named
    // variable that outlives the running task.
    auto run = [&]() -> QCoro::Task<> { result = co_await std::move(uploading); };
    QCoro::Task<> running = run();
    // The file may be removed only once the request is held at the server, or the deletion could
    // come before the transfer.
    ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
    ASSERT_TRUE(QFile::remove(disk));
    cloud.releaseStalled();
    runTask(std::move(running));
    ASSERT_TRUE(result);
    EXPECT_EQ(cloudRequests("file/2/files/upload/finish").size(), 1u);
    EXPECT_TRUE(storedBytesOf(result->serverId.value_or(QString()).toStdString()) == bytes.toStdString());
}

}  // namespace
}  // namespace iw::file_sync::test
