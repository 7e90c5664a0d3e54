// Uploads to the real S3-compatible peer (which checks every V4 signature) through the
// recording relay: single and multipart transfers, the completion body, the resume record and
// its faults, and what the store requests carry.

#include "upload_world.h"

#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

#include <QProcess>

#include <signal.h>

namespace iw::file_sync::test {
namespace {

// Drives the client's upload against a real store and judges it by the requests the relay
// recorded, the object the peer holds and the resume record in the client's key store. A test
// writes seeded bytes to a disk path, runs the upload and reads the relay's list; a resume test
// breaks one attempt first, then uploads the same bytes from the same path again. Both must stay
// the same, because the record's key is built from their hashes. Where a test uploads twice, the
// relay's list is cleared in between, so that request counts describe a single call.
const QString bigRecordPath = QStringLiteral("Note\\big.bin");
// 8 MiB. A file of 20 MiB, 20971520 bytes, splits into 8388608, 8388608 and 4194304, and a record
// with two parts done stands at 16777216.
constexpr qint64 partSize = 8388608;

// The helpers share bytes and disk: uploadBig() sends disk, and the record lookups hash both, so a
// test sets the pair before it calls either.
class S3UploadTest : public UploadTest {
public:
    void SetUp() override {
        UploadTest::SetUp();
        // The base set-up comes first because this call writes the store's address into the fake
        // cloud's model. When it returns false, s3Peer and relay are still null; skipping in SetUp
        // keeps the test body, which dereferences them, from running.
        if (!useS3Store()) GTEST_SKIP() << NodeS3Peer::unavailableReason().toStdString();
    }

    std::vector<RelayedRequest> storeRequests() const { return relay->requests(); }

    // Initiate and completion requests have no part number, so the filter leaves the part uploads,
    // in the order the relay lists them.
    std::vector<RelayedRequest> partRequests() const {
        std::vector<RelayedRequest> parts;
        for (const RelayedRequest& request : relay->requests())
            if (request.partNumber() > 0) parts.push_back(request);
        return parts;
    }

    // The key the last finish named, and the bytes the peer holds under it.
    std::string finishedKey() {
        // back() needs an entry, so call this after an upload that reached its finish.
        return cloud.withModel([](CloudModel& model) { return model.entries.back().objectKey; });
    }
    std::optional<QByteArray> storedObject() { return s3Peer->object(finishedKey()); }

    QCoro::Task<CloudResult> uploadBig() { return upload(disk, bigRecordPath); }

    // The 20 MiB file whose first attempt stops at part 3 (as the knob says) and leaves a record.
    void failAtPartThree(const std::function<void()>& knob) {
        bytes = seededBytes(20 * MiB);
        disk = writeFile(bigRecordPath, bytes);
        // The fault is armed after the file is written and before the upload starts, so that it
        // meets the first attempt.
        knob();
        EXPECT_TRUE(failureOf<SyncHttpException>(uploadBig()));
        // The key is the copy's file name: the MD5 of the bytes followed by the MD5 of the disk
        // path. If either changed, the next upload would look under another key and find nothing
        // to resume.
        record = storedRecord(QFileInfo(copyPath(disk, bytes)).fileName());
    }

    QByteArray bytes;
    QString disk;
    // The record as it stood after the failed attempt. A later upload does not refresh it, so new
    // requests can be compared with the old upload id.
    Json record;
};

TEST_F(S3UploadTest, ThePeerRefusesASignatureWithOneChangedDigit) {
    bytes = seededBytes(1000);
    disk = writeFile(QStringLiteral("Note\\small.bin"), bytes);
    ApiClient& client = manager.apiClient();
    const Json body{{"fileName", "small.bin"}, {"path", "NOTE/Note/"}, {"size", 1000}, {"equipmentNo", client.equipmentNo().toStdString()}};
    const UploadApplyAnswer applied = runTask(apiService().uploadFileApply(client.channel(), body, http::CancelToken()));
    const QString authorization = *applied.entity.s3Authorization;
    QString changed = authorization;
    // The last digit is swapped for one that surely differs and is still hexadecimal: a signature
    // ending in 7f becomes 70, one ending in a0 becomes a1.
    changed[changed.size() - 1] = changed.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    // The altered value goes first and the right one second, with the same URL, date and bytes, so
    // the digit alone accounts for the 403. The file is reopened in each round so that each send
    // reads from byte 0.
    for (const QString& signature : {changed, authorization}) {
        QFile file(disk);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const http::HttpResponse response = runTask(client._uploadFileS3(*applied.entity.url, signature, applied.entity.xamzDate, &file,
                                                                          1000, http::CancelToken(), {}));
        if (signature == changed) {
            EXPECT_EQ(response.statusCode, 403);
            EXPECT_TRUE(http::dataText(response.data).contains(QStringLiteral("SignatureDoesNotMatch")));
        } else {
            EXPECT_EQ(response.statusCode, 200);
        }
    }
}

// The boundary is inclusive: 8388608 bytes go in one PUT, 8388609 bytes go as parts of 8388608 and
// 1.
TEST_F(S3UploadTest, UpToOnePartGoesInOnePutAndOneByteMoreInTwoParts) {
    bytes = seededBytes(partSize);
    disk = writeFile(bigRecordPath, bytes);
    runTask(uploadBig());
    std::vector<RelayedRequest> requests = storeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].status, 200);
    // No query string means neither an initiate nor a part request.
    EXPECT_EQ(requests[0].target.find('?'), std::string::npos);
    // In V4 signing this constant takes the place of the body's hash, so the signature does not
    // cover the content; the comparison with the stored object does that here.
    EXPECT_EQ(requests[0].header("x-amz-content-sha256"), "UNSIGNED-PAYLOAD");
    EXPECT_EQ(requests[0].header("Content-Length"), "8388608");
    // rfind with position 0 matches at the start of the string or not at all, so this is a prefix
    // test.
    EXPECT_EQ(requests[0].header("Authorization").rfind("AWS4-HMAC-SHA256 Credential=", 0), 0u);
    EXPECT_FALSE(requests[0].header("x-amz-date").empty());
    EXPECT_EQ(storedObject(), bytes);

    relay->clearRequests();
    // Another seed gives other content, so the comparison below cannot pass on the object left by
    // the first upload.
    bytes = seededBytes(partSize + 1, 8);
    disk = writeFile(bigRecordPath, bytes);
    runTask(uploadBig());
    const std::vector<RelayedRequest> parts = partRequests();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].body.size(), static_cast<std::size_t>(partSize));
    EXPECT_EQ(parts[1].body.size(), 1u);
    EXPECT_EQ(storedObject(), bytes);
}

TEST_F(S3UploadTest, TwentyMiBGoInThreePartsCompletedByTheExactListAndTheRecordIsGone) {
    bytes = seededBytes(20 * MiB);
    disk = writeFile(bigRecordPath, bytes);
    // Must exist before the upload starts, so that the lines logged during the transfer are among
    // those searched.
    const iw::test::LogTail log;
    runTask(uploadBig());

    const std::vector<RelayedRequest> requests = storeRequests();
    ASSERT_EQ(requests.size(), 5u);
    const QString logged = log.lines().join(QLatin1Char('\n'));
    // Without this check an empty log would let every secret test below pass.
    EXPECT_FALSE(logged.isEmpty());
    std::vector<std::string> secrets{token, manager.apiClient().channel().toStdString(), S3TestAccount::secret};
    for (const RelayedRequest& request : requests) {
        const std::string authorization = request.header("Authorization");
        // The signature is the last field of a V4 Authorization header, so the text after the last
        // '=' is the signature itself.
        secrets.push_back(authorization.substr(authorization.rfind('=') + 1));
    }
    for (const std::string& secret : secrets) EXPECT_FALSE(logged.contains(QString::fromStdString(secret))) << secret;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target.substr(requests[0].target.find('?')), "?uploads");
    EXPECT_EQ(requests[0].header("Content-Length"), "0");
    // The id is taken from the first part, and the other parts and the completion are then held to
    // it.
    const std::string uploadId = requests[1].query("uploadId");
    ASSERT_FALSE(uploadId.empty());
    std::string expectedXml = "<CompleteMultipartUpload>";
    const std::size_t sizes[] = {8388608, 8388608, 4194304};
    for (int n = 1; n <= 3; ++n) {
        // Index 0 is the initiate request, so part n sits at index n; this also demands that the
        // parts arrive in ascending order.
        const RelayedRequest& part = requests[n];
        EXPECT_EQ(part.method, "PUT");
        EXPECT_EQ(part.target.substr(part.target.find('?')), "?partNumber=" + std::to_string(n) + "&uploadId=" + uploadId);
        EXPECT_EQ(part.body.size(), sizes[n - 1]);
        std::string etag;
        // Both spellings of the header are accepted. The value goes into the expected XML exactly
        // as the response gave it, so the client has to echo it unaltered.
        for (const auto& [name, value] : part.responseHeaders)
            if (name == "ETag" || name == "etag") etag = value;
        ASSERT_FALSE(etag.empty());
        expectedXml += "<Part><PartNumber>" + std::to_string(n) + "</PartNumber><ETag>" + etag + "</ETag></Part>";
    }
    expectedXml += "</CompleteMultipartUpload>";
    EXPECT_EQ(requests[4].method, "POST");
    EXPECT_EQ(requests[4].target.substr(requests[4].target.find('?')), "?uploadId=" + uploadId);
    EXPECT_EQ(requests[4].body, expectedXml);
    EXPECT_EQ(requests[4].status, 200);
    // The cloud signs each store request: five signings for one initiate, three parts and one
    // completion. The last has to cover the same XML that was sent.
    const std::vector<S3Signing> signings = cloud.withModel([](CloudModel& model) { return model.upload.signings; });
    ASSERT_EQ(signings.size(), 5u);
    EXPECT_EQ(signings.back().data, expectedXml);
    EXPECT_EQ(signings[0].params, (std::map<std::string, std::string>{{"uploads", ""}}));

    for (const RelayedRequest& request : requests)
        for (const char* name : {"x-access-token", "channel", "version", "equipmentNo"})
            EXPECT_FALSE(request.hasHeader(name)) << name << " reached the store";

    // Comparing digests keeps a failure message short, where the bytes themselves would be 20 MiB.
    // A missing object counts as empty and fails the comparison.
    EXPECT_EQ(sha256(storedObject().value_or(QByteArray())), sha256(bytes));
    // Cuts out what lies between the last slash and the '?': "/bucket/abc?partNumber=1" would give
    // "abc".
    const std::string key = requests[1].target.substr(requests[1].target.rfind('/') + 1, requests[1].target.find('?') - requests[1].target.rfind('/') - 1);
    EXPECT_EQ(finishedKey(), key) << "the finish names the object key";
    EXPECT_TRUE(storedRecord(QFileInfo(copyPath(disk, bytes)).fileName()).is_null());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(20 * MiB, 20 * MiB));
    // Equal neighbours are allowed; the count of sent bytes just may not fall.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(S3UploadTest, AFailedThirdPartKeepsTheFirstTwoAndTheNextCallSendsOnlyTheThird) {
    struct Row {
        const char* name;
        std::function<void(S3Relay&)> knob;
        int status;
    };
    // A part answered 200 without an ETag counts as failed too, since the completion list has no
    // value to name for it. The exception then carries 200.
    const Row rows[] = {
        {"answered 500", [](S3Relay& relay) { relay.answerPart(3, 500); }, 500},
        {"stored without an ETag", [](S3Relay& relay) { relay.dropETagOfPart(3); }, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        relay->clearRequests();
        // The status doubles as the seed, so the two rows have different bytes and therefore
        // different record keys; the second row does not meet the first one's record.
        bytes = seededBytes(20 * MiB, row.status);
        disk = writeFile(bigRecordPath, bytes);
        row.knob(*relay);
        const std::optional<SyncHttpException> failure = failureOf<SyncHttpException>(uploadBig());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->statusCode(), row.status);
        record = storedRecord(QFileInfo(copyPath(disk, bytes)).fileName());
        ASSERT_TRUE(record.is_object()) << "the record stays";
        EXPECT_EQ(record["progress"], 16777216);
        EXPECT_FALSE(record["parts"][0]["partETag"].is_null());
        EXPECT_FALSE(record["parts"][1]["partETag"].is_null());
        EXPECT_TRUE(record["parts"][2]["partETag"].is_null());
        EXPECT_EQ(record["filePath"], copyPath(disk, bytes).toStdString());

        // The fault is not armed again and the second call must succeed, so the knob has to act on
        // one request alone.
        relay->clearRequests();
        runTask(uploadBig());
        const std::vector<RelayedRequest> requests = storeRequests();
        // Part 3 and the completion: a resumed upload sends no new initiate.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].partNumber(), 3);
        EXPECT_EQ(requests[0].query("uploadId"), record["uploadId"].get<std::string>());
        const std::string& xml = requests[1].body;
        // Part 1 was not sent in this call, so its ETag can reach the XML only through the record.
        EXPECT_NE(xml.find("<PartNumber>1</PartNumber><ETag>" + record["parts"][0]["partETag"].get<std::string>() + "</ETag>"),
                  std::string::npos) << xml;
        EXPECT_NE(xml.find("<PartNumber>3</PartNumber>"), std::string::npos);
        EXPECT_EQ(sha256(storedObject().value_or(QByteArray())), sha256(bytes));
    }
}

TEST_F(S3UploadTest, AResumedUploadTheStoreForgotStartsOnceAfreshInTheSameCall) {
    failAtPartThree([this] { relay->answerPart(3, 500); });
    const std::string forgotten = record["uploadId"].get<std::string>();
    relay->forgetUpload(forgotten);
    relay->clearRequests();
    runTask(uploadBig());
    const std::vector<RelayedRequest> requests = storeRequests();
    ASSERT_EQ(requests.size(), 6u) << "the forgotten part, then initiate, three parts, completion";
    EXPECT_EQ(requests[0].status, 404);
    EXPECT_NE(requests[1].target.find("?uploads"), std::string::npos);
    // Index 2 is the first part of the fresh upload, after the 404 and the new initiate.
    EXPECT_NE(requests[2].query("uploadId"), forgotten);
    EXPECT_EQ(sha256(storedObject().value_or(QByteArray())), sha256(bytes));
    EXPECT_TRUE(storedRecord(QFileInfo(copyPath(disk, bytes)).fileName()).is_null());
}

TEST_F(S3UploadTest, AFreshUploadTheStoreDoesNotKnowFailsWithoutALoop) {
    failAtPartThree([this] { relay->answerPart(3, 500); });
    relay->forgetUpload(record["uploadId"].get<std::string>());
    // The fresh upload's id is forgotten too: every part request names it.
    relay->forgetEveryUpload();
    relay->clearRequests();
    const std::optional<SyncHttpException> failure = failureOf<SyncHttpException>(uploadBig());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 404);
    std::size_t initiates = 0;
    // Each match adds 1. Part and completion requests do not match, because "?uploadId=" differs
    // from "?uploads" after "?upload".
    for (const RelayedRequest& request : storeRequests()) initiates += request.target.find("?uploads") != std::string::npos;
    EXPECT_EQ(initiates, 1u);
    EXPECT_TRUE(cloudRequests("file/2/files/upload/finish").empty());
}

TEST_F(S3UploadTest, ARecordNamingAnotherFileIsDroppedAndNothingOfItIsSent) {
    failAtPartThree([this] { relay->answerPart(3, 500); });
    const QString key = QFileInfo(copyPath(disk, bytes)).fileName();
    const std::string oldId = record["uploadId"].get<std::string>();
    record["filePath"] = "/etc/hostname";
    // Saved under the unchanged key, so the upload does find the record and has to reject it by
    // its filePath.
    runTask(manager.apiClient().keyStoreSave(key, QString::fromStdString(record.dump())));
    relay->clearRequests();
    runTask(uploadBig());
    const std::vector<RelayedRequest> requests = storeRequests();
    ASSERT_EQ(requests.size(), 5u);
    for (const RelayedRequest& request : requests) EXPECT_NE(request.query("uploadId"), oldId);
    EXPECT_EQ(sha256(storedObject().value_or(QByteArray())), sha256(bytes));
}

// The upload runs in a process of its own because SIGKILL cannot be caught: whatever the resume
// needs must already be stored when the kill comes.
TEST_F(S3UploadTest, AnUploadKilledMidPartResumesUnderTheSameUploadIdWithThatPartOnly) {
    bytes = seededBytes(20 * MiB, 11);
    disk = writeFile(bigRecordPath, bytes);
    // The stall is set at 102400, well inside the 4194304 bytes of part 3, so the kill finds two
    // parts done and one under way.
    relay->stallPart(3, 100 * 1024);
    // The program reads the stores this test wrote.
    runTask(auth->userBox().lastSave().wait());
    runTask(settings->settingsBox().lastSave().wait());
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(IW_UPLOAD_PROGRAM),
                  {cloud.baseUrl(), folder.path(), QCoreApplication::applicationName(), disk, bigRecordPath});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(iw::test::waitUntil([&] { return relay->isStalled(); }, std::chrono::seconds(60)));
    const pid_t pid = static_cast<pid_t>(program.processId());
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    // Qt reports a process ended by a signal as CrashExit; a normal exit would mean the upload had
    // ended before the kill.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    relay->releaseStalled();

    // Another process wrote the record, so the stores opened here are dropped before it is read.
    KeyValueStore::forgetOpenStoresForTests();
    record = storedRecord(QFileInfo(copyPath(disk, bytes)).fileName());
    ASSERT_TRUE(record.is_object()) << "the record of parts 1 and 2 survived the kill";
    EXPECT_EQ(record["progress"], 16777216);
    relay->clearRequests();
    runTask(uploadBig());
    const std::vector<RelayedRequest> requests = storeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].partNumber(), 3);
    EXPECT_EQ(requests[0].query("uploadId"), record["uploadId"].get<std::string>());
    EXPECT_EQ(requests[1].query("uploadId"), record["uploadId"].get<std::string>());
    EXPECT_EQ(sha256(storedObject().value_or(QByteArray())), sha256(bytes));
}

}  // namespace
}  // namespace iw::file_sync::test
