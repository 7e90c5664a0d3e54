// ossUploadMultipart against the fake store: signed initiate, parts and merge, the record after
// every part, resume after a kill (through the front and through resumeUpload), and the mended
// failure paths.

#include "oss_client/oss_upload.h"
#include "oss_client/oss_task_watch.h"
#include "upload_fixture.h"

#include <QCryptographicHash>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

namespace iw::test {
namespace {

using http::CancelToken;
constexpr qint64 mib = 1024 * 1024;
// This key names both the task on the event channel and the stored record; objectKey is the name
// in the store.
const QString uploadKey = QStringLiteral("hash-of-content.hash-of-path");
const QString objectKey = QStringLiteral("notes/big.bin");

// Each test works on one file and one upload key. The helpers sort the requests that the fake
// store recorded by kind, so that a test can tell a resumed upload (no new initiate) from a fresh
// one.
class MultipartUploadTest : public UploadFixture {
protected:
    // One byte over 3 MiB gives four parts, the last a single byte long, so the short final part
    // is covered in every full upload.
    MultipartUploadTest() : bytes(seededBytes(3 * mib + 1)), path(writeFile(QStringLiteral("big.bin"), bytes)) {}

    // Calling this twice in a test with the same keys is how a resume is provoked: the second call
    // finds whatever record the first one left.
    QCoro::Task<std::optional<QString>> upload(CancelToken token = {}, http::ProgressCallback progress = {}) {
        return ossUploadMultipart(testBucket, testEndpoint, QStringLiteral("test-id"), QStringLiteral("test-secret"), objectKey,
                                  path, token, std::move(progress), serverDate, uploadKey);
    }
    std::vector<StoreRequest> initiates() const { return requestsWhere([](const auto& r) { return r.isInitiate(); }); }
    std::vector<StoreRequest> parts() const { return requestsWhere([](const auto& r) { return r.partNumber() > 0; }); }
    std::vector<StoreRequest> completes() const { return requestsWhere([](const auto& r) { return r.isComplete(); }); }
    // The ETag the store gives a part: its MD5 in upper-case hex, quoted.
    std::string etagOfPart(int n) const {
        // Part numbers start at 1, hence n - 1. mid() stops at the end of the data, so part 4
        // hashes just its one byte.
        return "\"" + QCryptographicHash::hash(bytes.mid((n - 1) * mib, mib), QCryptographicHash::Md5).toHex().toUpper().toStdString() + "\"";
    }
    bool storedObjectIsTheFile() const { return store.object("test-bucket", objectKey.toStdString()) == bytes; }

    // Starts the upload in a program of its own, kills it while the store holds the given part,
    // and reads the preferences it left. Returns the number of requests the store saw by then.
    std::size_t killUploadDuringPart(int partNumber) {
        // The stall is set before the program starts, so that the part cannot slip through before
        // the kill.
        store.stallPart(partNumber, 100 * 1024);
        QProcess program;
        program.start(QStringLiteral(IW_OSS_UPLOAD_PROGRAM),
                      {store.origin(), prefsPath(), path, uploadKey, objectKey, serverDate, QStringLiteral("test-id"),
                       QStringLiteral("test-secret")});
        EXPECT_TRUE(program.waitForStarted());
        // The wait ends once the store holds the part; at that moment the earlier parts are
        // finished and recorded, and this one is not.
        EXPECT_TRUE(waitUntil([&] { return store.isStalled(); }, std::chrono::seconds(60)))
            << program.readAllStandardError().toStdString();
        // SIGKILL cannot be caught, so the program gets no chance to tidy up or save anything on
        // its way out.
        EXPECT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
        EXPECT_TRUE(program.waitForFinished());
        prefs::useSharedPreferencesFile(prefsPath());  // read what the killed program stored
        // The count marks the border between the killed program's requests and those of the
        // resume; requestsSince() takes it.
        return store.requests().size();
    }
    std::vector<StoreRequest> requestsSince(std::size_t count) const {
        return {store.requests().begin() + static_cast<std::ptrdiff_t>(count), store.requests().end()};
    }

    // bytes must stay declared before path: members are initialised in this order, and path is
    // made by writing bytes to a file.
    const QByteArray bytes;
    const QString path;
};

TEST_F(MultipartUploadTest, SignsEveryStepStoresTheRecordAfterEachPartAndMergesExactly) {
    std::vector<nlohmann::ordered_json> recordBeforePart;
    // The observer takes a snapshot of the record at each part and at the merge, five in all. It
    // must be set before the upload runs.
    store.setObserver([&](const StoreRequest& request) {
        if (request.partNumber() > 0 || request.isComplete()) recordBeforePart.push_back(storedRecord(uploadKey));
    });

    EXPECT_EQ(runTask(upload()), std::nullopt);

    // One initiate, four parts and one merge.
    ASSERT_EQ(store.requests().size(), 6u);
    for (const StoreRequest& request : store.requests()) EXPECT_EQ(request.status, 200) << request.errorCode;
    const StoreRequest& initiate = store.requests()[0];
    EXPECT_EQ(initiate.method, "POST");
    // The resource is the last line of the signed text, so everything after the final line feed is
    // compared.
    EXPECT_EQ(initiate.stringToSign.substr(initiate.stringToSign.rfind('\n') + 1), "/test-bucket/notes/big.bin?uploads");
    // Snapshot 0 was taken before part 1, when no record existed yet; snapshot 1 is the first that
    // holds an upload id.
    const std::string uploadId = recordBeforePart.at(1)["uploadId"].get<std::string>();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const StoreRequest& part = store.requests()[static_cast<std::size_t>(n)];
        EXPECT_EQ(part.subResource, "?partNumber=" + std::to_string(n) + "&uploadId=" + uploadId);
        EXPECT_FALSE(part.hasHeader("Content-MD5"));
        EXPECT_EQ(part.body, bytes.mid((n - 1) * mib, mib));
    }

    // Before part n the record holds parts 1..n-1 with their ETags and their bytes as progress.
    ASSERT_EQ(recordBeforePart.size(), 5u);
    // Nothing is stored between the initiate and the end of part 1.
    EXPECT_EQ(recordBeforePart[0], nullptr);
    for (std::size_t n = 1; n < recordBeforePart.size(); ++n) {
        SCOPED_TRACE(n);
        const nlohmann::ordered_json& record = recordBeforePart[n];
        std::vector<std::string> keys;
        for (const auto& item : record.items()) keys.push_back(item.key());
        // The items are compared as a list, so the order of the keys in the stored text is checked
        // as well as their names.
        EXPECT_EQ(keys, (std::vector<std::string>{"bucket", "endpoint", "domain", "objectPath", "filePath", "uploadId", "progress",
                                                  "total", "parts", "fileNameSuffix"}));
        // Snapshot 4 is the one before the merge: 4 MiB would exceed the file, so the minimum
        // gives 3 MiB + 1.
        EXPECT_EQ(record["progress"], std::min<qint64>(static_cast<qint64>(n) * mib, 3 * mib + 1));
        EXPECT_EQ(record["total"], 3 * mib + 1);
        // Each entry of "parts" is a string that itself holds JSON, so it needs a second parse.
        const auto part = nlohmann::ordered_json::parse(record["parts"][n - 1].get<std::string>());
        EXPECT_EQ(part["partETag"], etagOfPart(static_cast<int>(n))) << "part " << n;
    }
    // This is the snapshot before part 4: its start is 3 * 1048576 = 3145728, its length 1, and
    // its ETag still null.
    EXPECT_EQ(recordBeforePart[3]["parts"][3], R"({"partNumber":4,"partRangeStart":3145728,"partRangeLength":1,"partETag":null})");

    const StoreRequest& complete = store.requests()[5];
    EXPECT_EQ(complete.header("content-type"), "application/xml");
    EXPECT_TRUE(complete.hasHeader("content-md5"));
    std::string expectedBody = "<CompleteMultipartUpload>";
    for (int n = 1; n <= 4; ++n)
        expectedBody += "\n  <Part>\n    <PartNumber>" + std::to_string(n) + "</PartNumber>\n    <ETag>" +
                        etagOfPart(n) + "</ETag>\n  </Part>";
    expectedBody += "\n</CompleteMultipartUpload>";
    EXPECT_EQ(complete.body.toStdString(), expectedBody);

    EXPECT_TRUE(storedObjectIsTheFile());
    // The merge removes the record, so the same call made again below has nothing to resume and
    // initiates a second upload.
    EXPECT_EQ(storedRecord(uploadKey), nullptr);
    EXPECT_EQ(runTask(upload()), std::nullopt);
    EXPECT_EQ(initiates().size(), 2u);
}

TEST_F(MultipartUploadTest, APartWithoutETagStopsBeforeTheMergeAndTheNextCallGoesOn) {
    // The store accepts the part but gives no ETag back, and without one the part cannot be listed
    // in the merge.
    store.omitETagOfPart(2);
    try {
        runTask(upload());
        FAIL() << "the upload should fail";
    } catch (const OssUploadError& error) {
        EXPECT_EQ(error.result().msg, QStringLiteral("上传失败"));
    }
    EXPECT_TRUE(completes().empty());
    const auto record = storedRecord(uploadKey);
    // Only part 1 counts as done; part 2 stays without an ETag in the record, which is why the
    // next call sends it again.
    EXPECT_EQ(record["progress"], mib);
    EXPECT_EQ(nlohmann::ordered_json::parse(record["parts"][1].get<std::string>())["partETag"], nullptr);

    // An answer that holds the object key, not an empty one, shows that the upload was resumed.
    EXPECT_EQ(runTask(upload()), objectKey);
    EXPECT_EQ(initiates().size(), 1u);
    const auto sent = parts();
    // Parts 1 and 2 from the first call, then 2, 3 and 4 from the second. Index 2 is therefore the
    // repeated part 2.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[2].partNumber(), 2);
    EXPECT_EQ(sent[4].partNumber(), 4);
    EXPECT_TRUE(storedObjectIsTheFile());
}

TEST_F(MultipartUploadTest, AnUploadIdTheStoreForgotStartsOnceAfreshWithinTheCall) {
    // The first call fails on purpose at part 3, to leave a record behind whose upload id the
    // store is then made to forget.
    store.omitETagOfPart(3);
    EXPECT_THROW(runTask(upload()), OssUploadError);
    store.forgetUploads();

    EXPECT_EQ(runTask(upload()), std::nullopt);  // the fresh upload's answer
    // The failed first call made one initiate and the restart within the second call made the
    // other.
    EXPECT_EQ(initiates().size(), 2u);
    EXPECT_TRUE(storedObjectIsTheFile());
    EXPECT_EQ(storedRecord(uploadKey), nullptr);
}

TEST_F(MultipartUploadTest, AFreshUploadThatTheStoreDoesNotKnowFailsWithoutLooping) {
    // The upload is forgotten as soon as it is initiated, so its first part meets an unknown
    // upload id.
    store.setObserver([this](const StoreRequest& request) {
        if (request.isInitiate()) store.forgetUploads();
    });
    EXPECT_THROW(runTask(upload()), OssUploadError);
    // A single initiate shows that the restart is reserved for resumed uploads; a fresh one that
    // meets the same answer fails.
    EXPECT_EQ(initiates().size(), 1u);
}

TEST_F(MultipartUploadTest, AnUnreadableStoredValueIsReplacedByAGoodUpload) {
    // The value is not a record at all, so reading it throws, and the upload has to remove it
    // before it can go on.
    prefs::sharedPreferences().setString(uploadKey, QStringLiteral("garbage"));
    EXPECT_EQ(runTask(upload()), std::nullopt);
    EXPECT_TRUE(storedObjectIsTheFile());
    EXPECT_EQ(storedRecord(uploadKey), nullptr);
}

TEST_F(MultipartUploadTest, ACancelBeforeTheCallSendsNothing) {
    CancelToken token;
    token.cancel();
    try {
        runTask(upload(token));
        FAIL() << "the upload should fail";
    } catch (const OssUploadError& error) {
        EXPECT_EQ(error.result().msg, QStringLiteral("任务取消/暂停"));
    }
    // An empty request list shows that not even the initiate went out.
    EXPECT_TRUE(store.requests().empty());
}

TEST_F(MultipartUploadTest, ACancelDuringAPartEndsTheCallAndALaterCallResumesThere) {
    store.stallPart(2, 100 * 1024);
    CancelToken token;
    std::optional<QString> failure;
    // The lambda keeps its captures for the coroutine, so run must outlive the running task. The
    // error is caught inside it because nothing awaits the task.
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await upload(token);
        } catch (const OssUploadError& error) {
            failure = error.result().msg;
        }
    };
    // A QCoro task starts running when it is called; the waits below let the event loop carry it
    // on.
    [[maybe_unused]] QCoro::Task<> running = run();
    ASSERT_TRUE(waitUntil([&] { return store.isStalled(); }));
    token.cancel();
    // The stalled part never ends: the call ends with the cancel alone.
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure, QStringLiteral("任务取消/暂停"));

    ASSERT_TRUE(waitUntil([&] { return storedRecord(uploadKey) != nullptr; }));
    // The cancel left the record in place, so this call resumes, and part 2 goes out again under
    // the same upload id.
    EXPECT_EQ(runTask(upload()), objectKey);
    const auto sent = parts();
    ASSERT_EQ(sent.size(), 4u);  // part 1, the part 2 that stalled (not counted), parts 2-4
    EXPECT_EQ(sent[1].partNumber(), 2);
    EXPECT_EQ(initiates().size(), 1u);
    EXPECT_TRUE(storedObjectIsTheFile());
}

TEST_F(MultipartUploadTest, AKilledUploadResumesAtThePartItWasSending) {
    const std::size_t sentBefore = killUploadDuringPart(3);
    // The expectations inside the helper only record a failure, so the test has to stop here
    // itself; without this check it would go on with a record that may not exist.
    ASSERT_FALSE(HasFailure());
    const std::string uploadId = storedRecord(uploadKey)["uploadId"].get<std::string>();

    std::vector<std::pair<qint64, qint64>> progress;
    EXPECT_EQ(runTask(upload({}, [&](qint64 done, qint64 total) { progress.emplace_back(done, total); })), objectKey);

    const std::vector<StoreRequest> resumed = requestsSince(sentBefore);
    // Parts 3 and 4 and the merge; parts 1 and 2 are not sent again.
    ASSERT_EQ(resumed.size(), 3u);
    EXPECT_EQ(resumed[0].subResource, "?partNumber=3&uploadId=" + uploadId);
    EXPECT_EQ(resumed[1].subResource, "?partNumber=4&uploadId=" + uploadId);
    EXPECT_TRUE(resumed[2].isComplete());
    ASSERT_FALSE(progress.empty());
    // Progress counts from the start of the file: the first report already includes the 2 MiB
    // stored before the kill, plus some bytes of part 3, but no more than the whole of it.
    EXPECT_GT(progress.front().first, 2 * mib);
    EXPECT_LE(progress.front().first, 3 * mib);
    EXPECT_EQ(progress.front().second, 3 * mib + 1);
    EXPECT_TRUE(storedObjectIsTheFile());
}

TEST_F(MultipartUploadTest, ResumingAKilledUploadSendsItsMissingPartsAndMerges) {
    const std::size_t sentBefore = killUploadDuringPart(2);
    ASSERT_FALSE(HasFailure());
    const std::string uploadId = storedRecord(uploadKey)["uploadId"].get<std::string>();

    // The watch has to exist before resumeUpload() is called, since the outcome arrives as an
    // event on the channel and not as the return value.
    oss::OssTaskWatch watch(uploadKey, [](const oss::OssResult&) {});
    const std::optional<oss::OssPartInfo> record =
        oss::OssClient::instance().resumeUpload(uploadKey, _ossClient(QStringLiteral("test-id"), QStringLiteral("test-secret"), serverDate));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->uploadId.toStdString(), uploadId);
    // Part 2 was under way at the kill, so only the 1 MiB of part 1 counts.
    EXPECT_EQ(record->progress, mib);
    const oss::OssResult result = runTask(watch.finalResult());
    EXPECT_EQ(result.state, oss::OssResultState::success) << result.text().toStdString();

    const std::vector<StoreRequest> resumed = requestsSince(sentBefore);
    ASSERT_EQ(resumed.size(), 4u);
    // Parts 2, 3 and 4 are expected at indexes 0 to 2, hence i + 2; the merge follows at index 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(resumed[i].subResource, "?partNumber=" + std::to_string(i + 2) + "&uploadId=" + uploadId);
    EXPECT_TRUE(resumed[3].isComplete());
    EXPECT_TRUE(storedObjectIsTheFile());
    EXPECT_EQ(storedRecord(uploadKey), nullptr);
}

TEST_F(MultipartUploadTest, ResumingWithoutAStoredRecordFailsOnTheChannelAndSendsNothing) {
    // Here too the watch comes first. The failure may be reported before finalResult() is called,
    // and the watch keeps it until then.
    oss::OssTaskWatch watch(uploadKey, [](const oss::OssResult&) {});
    // An empty return tells the caller that there is no record, while the reason is given on the
    // channel.
    EXPECT_FALSE(oss::OssClient::instance().resumeUpload(uploadKey, {}));
    const oss::OssResult result = runTask(watch.finalResult());
    EXPECT_EQ(result.state, oss::OssResultState::fail);
    EXPECT_EQ(result.msg, QStringLiteral("本地数据不存在,请重新上传"));
    EXPECT_TRUE(store.requests().empty());
}

}  // namespace
}  // namespace iw::test
