// The pieces of a multipart upload to an S3-compatible store that need no store: the part
// plan, the completion body, and the reading of the store's initiate answer.

#include "upload_world.h"

#include "test_support/loopback_http_server.h"

namespace iw::file_sync::test {
namespace {

using iw::test::LoopbackHttpServer;
using iw::test::ScriptedResponse;

TEST(S3Parts, PartsCoverTheFileInPartSizeStepsWithoutAnEmptyLastOne) {
    struct Row {
        qint64 length;
        std::vector<std::pair<qint64, qint64>> parts;  // start, length
    };
    // Written out as a number, not asked of the client, so a change of the client's part size
    // shows up as a failure here.
    const qint64 p = 8388608;
    // The exact multiple is the delicate row: 2 * p must give two parts and no third of length 0.
    // In the last row 20971520 - 2 * 8388608 leaves 4194304.
    const Row rows[] = {
        {1, {{0, 1}}},
        {p, {{0, p}}},
        {p + 1, {{0, p}, {p, 1}}},
        {2 * p, {{0, p}, {p, p}}},
        {20 * MiB, {{0, p}, {p, p}, {2 * p, 4194304}}},
    };
    for (const Row& row : rows) {
        const std::vector<S3Part> parts = ApiClient::_calculateParts(row.length, ApiClient::_getUploadSize(QStringLiteral("1")));
        // An assertion, because the loop below indexes the expected parts by the number of actual
        // ones.
        ASSERT_EQ(parts.size(), row.parts.size()) << row.length;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Part numbers count from 1 while the index counts from 0.
            EXPECT_EQ(parts[i].partNumber, static_cast<qint64>(i + 1));
            EXPECT_EQ(parts[i].partRangeStart, row.parts[i].first);
            EXPECT_EQ(parts[i].partRangeLength, row.parts[i].second);
            // The plan leaves the ETag unset; it is known only after the store has answered the
            // part's upload.
            EXPECT_EQ(parts[i].partETag, std::nullopt);
        }
    }
}

TEST(S3Parts, TheCompletionIsOneLineOfPartsWithTheirETagsAsSent) {
    CompleteMultipartUpload completion;
    // The second part is left without an ETag on purpose, to pin that it is written as an empty
    // element and not dropped.
    completion.cdList = std::vector<CompleteMultipartPart>(2);
    (*completion.cdList)[0].PartNumber = QStringLiteral("1");
    (*completion.cdList)[0].ETag = QStringLiteral("\"a&b\"");
    (*completion.cdList)[1].PartNumber = QStringLiteral("2");
    // Compared as a whole string, so the order of the elements, the absence of line breaks and the
    // unchanged quotes and ampersand in the ETag are all part of the expectation.
    EXPECT_EQ(completion.toXml(), QStringLiteral("<CompleteMultipartUpload><Part><PartNumber>1</PartNumber><ETag>\"a&b\"</ETag></Part>"
                                                 "<Part><PartNumber>2</PartNumber><ETag></ETag></Part></CompleteMultipartUpload>"));
}

TEST(S3Parts, TheInitiateAnswerIsReadByItsElementsAndAnythingElseFails) {
    LoopbackHttpServer store;
    // Carries a declaration, a namespace, indentation and an extra element whose value is no
    // number. None of these may disturb the reading of the three fields checked below.
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InitiateMultipartUploadResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">\n"
        "  <Bucket>b</Bucket>\n  <Key>dir/k</Key>\n  <UploadId>u-1</UploadId>\n  <BlkSize>not a number</BlkSize>\n"
        "</InitiateMultipartUploadResult>";
    store.on("POST", "/b/good", ScriptedResponse(200, answer));
    // The status is 200 here too, so success has to be judged by the body. The next answer has the
    // right root element but lacks the upload id, which must fail as well.
    store.on("POST", "/b/error", ScriptedResponse(200, "<Error><Code>InternalError</Code></Error>"));
    store.on("POST", "/b/empty", ScriptedResponse(200, "<InitiateMultipartUploadResult><Bucket>b</Bucket></InitiateMultipartUploadResult>"));
    ApiClient client([] { return QStringLiteral("code-1"); });
    const QString origin = QString::fromStdString(store.baseUrl());
    // The caller supplies the complete address with "?uploads"; the answers above are registered
    // by path alone.
    const CreateMultipartUploadResult read =
        iw::test::runTask(client._createMultipartUpload(origin + QStringLiteral("/b/good?uploads"), QStringLiteral("auth"),
                                                        QStringLiteral("20240305T090701Z"), http::CancelToken()));
    EXPECT_EQ(read.Bucket, QStringLiteral("b"));
    EXPECT_EQ(read.Key, QStringLiteral("dir/k"));
    EXPECT_EQ(read.UploadId, QStringLiteral("u-1"));
    for (const char* path : {"/b/error?uploads", "/b/empty?uploads"}) {
        EXPECT_THROW(iw::test::runTask(client._createMultipartUpload(origin + QString::fromLatin1(path), QStringLiteral("auth"),
                                                                     QStringLiteral("20240305T090701Z"), http::CancelToken())),
                     FileApiAnswerError)
            << path;
    }
    // The good request was sent first, so it is the one at index 0; the two failing ones follow
    // it.
    const std::vector<iw::test::RecordedRequest> requests = store.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].header("Authorization"), "auth");
    // The request declares its body as not covered by the signature, and with nothing to send it
    // still states a length of 0.
    EXPECT_EQ(requests[0].header("x-amz-content-sha256"), "UNSIGNED-PAYLOAD");
    EXPECT_EQ(requests[0].header("Content-Length"), "0");
    EXPECT_TRUE(requests[0].body.empty());
}

}  // namespace
}  // namespace iw::file_sync::test
