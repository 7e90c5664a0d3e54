// The protocol's pure pieces: signature, request date, configuration, part layout, records.

#include "oss_client/oss_upload.h"
#include "oss_client/date_util.h"
#include "oss_client/oss_util.h"
#include "store_xml.h"
#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

namespace iw::oss {
namespace {

using test::FakeClock;

// The clock and the server time offset are global, so the fixture sets the clock for each test and
// puts both back afterwards.
class ProtocolTest : public testing::Test {
protected:
    ProtocolTest() { clock.install(); }
    ~ProtocolTest() override {
        DateUtil::setCurrentServerTime(std::nullopt);
        // The destructor body runs before the members are destroyed, so the global clock is
        // released while the fake one still exists.
        setClock(nullptr);
    }
    FakeClock clock;  // 2024-03-05 09:07:01 UTC
};

TEST_F(ProtocolTest, SignsTheSixLinesWithTheSecret) {
    // Content-Length and Host are in the table to show that they leave no trace in the signed
    // text, which takes only the MD5, the type, the date and the "x-oss-" headers.
    const http::HttpHeaders headers = {{QStringLiteral("Content-Type"), QStringLiteral("text/plain")},
                                       {QStringLiteral("Content-Length"), QStringLiteral("5")},
                                       {QStringLiteral("Content-MD5"), QStringLiteral("XUFAKrxLKna5cZ2REBfFkg==")},
                                       {QStringLiteral("Date"), OssUtil::requestTime()},
                                       {QStringLiteral("Host"), QStringLiteral("test-bucket.oss.example.test")},
                                       {QStringLiteral("x-oss-security-token"), QString()}};
    // The empty token still has its line, "x-oss-security-token:", between the date and the
    // resource. The sign() call below leaves out the method and expects the signature of this PUT
    // text.
    EXPECT_EQ(OssUtil::stringToSign(QStringLiteral("test-bucket"), headers, QStringLiteral("notes/a.txt"), QStringLiteral("PUT")),
              QStringLiteral("PUT\nXUFAKrxLKna5cZ2REBfFkg==\ntext/plain\nTue, 05 Mar 2024 09:07:01 GMT\n"
                             "x-oss-security-token:\n/test-bucket/notes/a.txt"));
    // The expected value was computed with the openssl command line over the text above.
    EXPECT_EQ(OssUtil::sign({QStringLiteral("test-id"), QStringLiteral("test-secret"), {}}, QStringLiteral("test-bucket"),
                            headers, QStringLiteral("notes/a.txt")),
              QStringLiteral("OSS test-id:MwGhbGQEDXYnICqlS1KPTqc+t1E="));
}

TEST_F(ProtocolTest, CanonicalHeadersAreTheTrimmedLowerCasedOssHeadersInKeyOrder) {
    // The table mixes spaces, capitals and reversed order on purpose, and holds a token with a
    // value.
    const http::HttpHeaders headers = {{QStringLiteral(" X-OSS-Meta-B "), QStringLiteral(" 2 ")},
                                       {QStringLiteral("x-oss-meta-a"), QStringLiteral("1")},
                                       {QStringLiteral("X-Other"), QStringLiteral("z")},
                                       {QStringLiteral("Content-Type"), QStringLiteral("text/plain")},
                                       {QStringLiteral("X-OSS-Security-Token"), QStringLiteral("held")}};
    // " X-OSS-Meta-B " is trimmed, lowered and sorted after "x-oss-meta-a". "X-Other" lacks the
    // prefix and drops out, and the held token is signed as empty.
    EXPECT_EQ(OssUtil::canonicalizedOssHeaders(headers),
              QStringLiteral("x-oss-meta-a:1\nx-oss-meta-b:2\nx-oss-security-token:"));
    EXPECT_EQ(OssUtil::canonicalizedResource({}, {}), QStringLiteral("/"));
    // A sub-resource needs no handling of its own; it arrives as part of the key and is kept as it
    // is.
    EXPECT_EQ(OssUtil::canonicalizedResource(QStringLiteral("b"), QStringLiteral("k?uploads")), QStringLiteral("/b/k?uploads"));
}

TEST_F(ProtocolTest, TheServerDateMovesTheRequestDateUntilTheNextCall) {
    // The rows build on each other: a row expecting offset 0 follows one with another offset,
    // which shows that an absent or unreadable date clears the old value. From 09:07:01 to
    // 09:08:31 is 90 s, or 90000 ms; one day back is -86400000 ms. A numeric zone and the 31st of
    // February both count as unreadable.
    const struct {
        const char* name;
        std::optional<QString> serverTime;
        qint64 offset;
        const char* date;
    } rows[] = {
        {"server ahead by 90 s", QStringLiteral("Tue, 05 Mar 2024 09:08:31 GMT"), 90000, "Tue, 05 Mar 2024 09:08:31 GMT"},
        {"no server time", std::nullopt, 0, "Tue, 05 Mar 2024 09:07:01 GMT"},
        {"server ahead again", QStringLiteral("Tue, 05 Mar 2024 09:08:31 GMT"), 90000, "Tue, 05 Mar 2024 09:08:31 GMT"},
        {"numeric zone", QStringLiteral("Tue, 05 Mar 2024 09:08:31 +0000"), 0, "Tue, 05 Mar 2024 09:07:01 GMT"},
        {"server behind", QStringLiteral("Mon, 04 Mar 2024 09:07:01 GMT"), -86400000, "Mon, 04 Mar 2024 09:07:01 GMT"},
        {"no such day", QStringLiteral("Tue, 31 Feb 2024 09:07:01 GMT"), 0, "Tue, 05 Mar 2024 09:07:01 GMT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DateUtil::setCurrentServerTime(row.serverTime);
        EXPECT_EQ(DateUtil::offsetMillis(), row.offset);
        // The date in the request has to follow the offset, so both are checked for each row.
        EXPECT_EQ(OssUtil::requestTime(), QLatin1String(row.date));
    }
}

TEST_F(ProtocolTest, TheConfigurationStripsSchemeAndBucketFromTheEndpoint) {
    // The bucket is taken out of the endpoint and put back by baseAddress(), so it does not appear
    // twice in the address.
    const OssConfig config = _ossConfig(QStringLiteral("test-bucket"), QStringLiteral("https://test-bucket.oss.example.test"));
    EXPECT_EQ(config.endpoint, QStringLiteral("oss.example.test"));
    EXPECT_EQ(config.baseAddress(), QStringLiteral("https://test-bucket.oss.example.test"));
    // An endpoint with the other scheme and without the bucket loses its scheme alone.
    EXPECT_EQ(_ossConfig(QStringLiteral("b"), QStringLiteral("http://oss.example.test")).endpoint, QStringLiteral("oss.example.test"));
}

TEST(PartLayout, PartsAreOneMebibyteBelow1000MebibytesAndAThousandthAbove) {
    constexpr qint64 mib = 1024 * 1024;
    // The rows lie on both sides of each edge: an exact multiple, one byte more, a file smaller
    // than a part, and the sizes around the 1000 MiB switch. At 1000 MiB, 1048576000 / 999 rounds
    // down to 1049625; 999 such parts cover 1048575375 bytes and leave 625.
    const struct {
        const char* name;
        qint64 size;
        std::size_t parts;
        qint64 partSize;
        qint64 lastLength;
    } rows[] = {
        {"3 MiB", 3 * mib, 3, mib, mib},
        {"3 MiB + 1", 3 * mib + 1, 4, mib, 1},
        {"1 byte", 1, 1, 1, 1},
        {"999 MiB", 999 * mib, 999, mib, mib},
        {"1000 MiB", 1000 * mib, 1000, 1049625, 625},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<OssPart> parts = OssUtil::calculateParts(row.size);
        ASSERT_EQ(parts.size(), row.parts);
        // next is where the coming part has to start. Comparing it each time, and with the file
        // size at the end, shows that the parts leave no gap and do not overlap.
        qint64 next = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].partNumber, static_cast<qint64>(i + 1));
            EXPECT_EQ(parts[i].partRangeStart, next);
            // The last part may be shorter, so it is left out here and checked against lastLength
            // after the loop.
            if (i + 1 < parts.size()) {
                EXPECT_EQ(parts[i].partRangeLength, row.partSize);
            }
            next += parts[i].partRangeLength;
        }
        EXPECT_EQ(parts.back().partRangeLength, row.lastLength);
        EXPECT_EQ(next, row.size);
    }
}

TEST(UploadRecord, TheStoredFormKeepsItsKeyOrderAndReadsBack) {
    // The first part has an ETag with its quotes and the second has none, so both forms are
    // written and read back.
    OssPartInfo record{QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("https://b.e"), QStringLiteral("k"),
                       QStringLiteral("/f"), QStringLiteral("id"), 1, 2,
                       {{1, 0, 1, QStringLiteral("\"E\"")}, {2, 1, 1, std::nullopt}}, std::nullopt};
    const QString text = record.toEncodeString();
    // The parts are JSON strings inside JSON, so their quotes are escaped once, and the quotes of
    // the ETag twice more. Stored records have to stay readable, so the exact text matters, key
    // order included.
    EXPECT_EQ(text, QStringLiteral(R"({"bucket":"b","endpoint":"e","domain":"https://b.e","objectPath":"k","filePath":"/f",)"
                                   R"("uploadId":"id","progress":1,"total":2,"parts":["{\"partNumber\":1,\"partRangeStart\":0,)"
                                   R"(\"partRangeLength\":1,\"partETag\":\"\\\"E\\\"\"}","{\"partNumber\":2,\"partRangeStart\":1,)"
                                   R"(\"partRangeLength\":1,\"partETag\":null}"],"fileNameSuffix":null})"));
    EXPECT_EQ(OssPartInfo::fromJson(text), record);
    EXPECT_EQ(record.parts[0].text(), QStringLiteral("partNumber:1,partRangeStart:0,partRangeLength:1,partETag:\"E\""));
}

TEST(UploadRecord, AMissingProgressReadsAsZeroAndOtherDamageIsAnError) {
    const QString withoutProgress = QStringLiteral(
        R"({"bucket":"b","endpoint":"e","domain":null,"objectPath":"k","filePath":"/f","uploadId":"id","total":2,"parts":[],"fileNameSuffix":null})");
    // Progress is the one field removed from this otherwise full record, and its absence is read
    // as 0.
    EXPECT_EQ(OssPartInfo::fromJson(withoutProgress).progress, 0);
    // The damage goes from text that is not JSON, through a bucket of the wrong type, to a part
    // that is an object instead of a string and a part string without its range. Each must give
    // OssRecordError, the type that the upload catches to discard a record.
    for (const char* damaged : {"garbage", R"({"bucket":1})",
                                R"({"bucket":"b","endpoint":"e","objectPath":"k","filePath":"/f","uploadId":"id","total":2,"parts":[{}]})",
                                R"({"bucket":"b","endpoint":"e","objectPath":"k","filePath":"/f","uploadId":"id","total":2,"parts":["{\"partNumber\":1}"]})"}) {
        SCOPED_TRACE(damaged);
        EXPECT_THROW(OssPartInfo::fromJson(QString::fromUtf8(damaged)), OssRecordError);
    }
}

TEST(MergeBody, ListsEveryPartWithItsETagExactlyAsSent) {
    // The second ETag holds all three characters that get escaped, while the quotes around both
    // have to come through unchanged.
    const std::vector<OssPart> parts = {{1, 0, 1, QStringLiteral("\"A1\"")}, {2, 1, 1, QStringLiteral("\"a&b<c>\"")}};
    EXPECT_EQ(mergeBody(parts), QByteArray("<CompleteMultipartUpload>\n  <Part>\n    <PartNumber>1</PartNumber>\n"
                                           "    <ETag>\"A1\"</ETag>\n  </Part>\n  <Part>\n    <PartNumber>2</PartNumber>\n"
                                           "    <ETag>\"a&amp;b&lt;c&gt;\"</ETag>\n  </Part>\n</CompleteMultipartUpload>"));
}

}  // namespace
}  // namespace iw::oss
