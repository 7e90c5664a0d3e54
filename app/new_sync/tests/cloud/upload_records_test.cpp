// What the transfers share: the move of a private-cloud address onto the signed-in server, and
// the resume records kept in "partStorage".

#include "cloud_fixture.h"
#include "sync_base/transfer/process_upload_url.h"

namespace iw::file_sync::test {
namespace {

TEST(ProcessUploadUrl, MovesPathAndQueryOntoTheBaseOrigin) {
    struct Row {
        const char* name;
        QString url;
        QString base;
        QString expected;
    };
    // Scheme, host and port come from the base and its path is dropped: "/api/" does not appear in
    // the first result. The base's query survives only where the url has none. If either side is
    // empty or lacks a scheme, or the url cannot be parsed, the url comes back unchanged.
    const Row rows[] = {
        {"another host, base with port and path", QStringLiteral("http://inner:9000/up/chunk?a=1&partNumber=9"),
         QStringLiteral("https://cloud.example:8443/api/"), QStringLiteral("https://cloud.example:8443/up/chunk?a=1&partNumber=9")},
        {"no query keeps the base's", QStringLiteral("http://inner/up"), QStringLiteral("http://h:81/x?k=v"),
         QStringLiteral("http://h:81/up?k=v")},
        {"an encoded path stays encoded", QStringLiteral("http://inner/a%20b/c%2Fd"), QStringLiteral("http://h/"),
         QStringLiteral("http://h/a%20b/c%2Fd")},
        {"a url without scheme", QStringLiteral("inner/up?x=1"), QStringLiteral("http://h/"), QStringLiteral("inner/up?x=1")},
        {"a base without scheme", QStringLiteral("http://inner/up"), QStringLiteral("h/api"), QStringLiteral("http://inner/up")},
        {"an empty base", QStringLiteral("http://inner/up"), QString(), QStringLiteral("http://inner/up")},
        {"an empty url", QString(), QStringLiteral("http://h/"), QString()},
        {"an unparsable url", QStringLiteral("http://in ner/%zz"), QStringLiteral("http://h/"), QStringLiteral("http://in ner/%zz")},
    };
    // Compared as strings, so a "%2F" decoded to "/" on the way would be noticed.
    for (const Row& row : rows) EXPECT_EQ(sync_base::processUploadUrl(row.url, row.base), row.expected) << row.name;
}

struct Record {
    QString uploadId;
    qint64 progress = 0;
};

// Throws when a field is missing or has the wrong type: at() fails for {"progress":1}, and get()
// fails for an uploadId of 7. keyStoreRead is expected to turn that into "no record".
Record buildRecord(const Json& json) {
    return {QString::fromStdString(json.at("uploadId").get<std::string>()), json.at("progress").get<qint64>()};
}

class UploadRecordsTest : public CloudDriveTest {};

TEST_F(UploadRecordsTest, ARecordIsSavedToDiskReadBackAndClearedAndAnUnreadableOneReadsAsNone) {
    ApiClient& client = manager.apiClient();
    runTask(client.keyStoreSave(QStringLiteral("k1"), QStringLiteral(R"({"uploadId":"u-1","progress":8388608})")));
    // Has to stand between the save and the new client. With the open stores forgotten, the read
    // below must get the record from the disk and not from memory.
    KeyValueStore::forgetOpenStoresForTests();
    ApiClient reopened;
    const std::optional<Record> read = runTask(reopened.keyStoreRead<Record>(QStringLiteral("k1"), buildRecord));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->uploadId, QStringLiteral("u-1"));
    EXPECT_EQ(read->progress, 8388608);

    const char* unreadable[] = {"not json", "[1,2]", R"({"uploadId":7,"progress":1})", R"({"progress":1})"};
    // Saving takes any text, even one that is not JSON; it is the read that must cope. In turn
    // these fail as JSON, as an object, by a field's type and by a missing field.
    for (const char* text : unreadable) {
        runTask(reopened.keyStoreSave(QStringLiteral("k2"), QString::fromUtf8(text)));
        EXPECT_EQ(runTask(reopened.keyStoreRead<Record>(QStringLiteral("k2"), buildRecord)), std::nullopt) << text;
    }

    // Saving nullopt clears the record. A cleared key and one that was never saved must read
    // alike.
    runTask(reopened.keyStoreSave(QStringLiteral("k1"), std::nullopt));
    EXPECT_EQ(runTask(reopened.keyStoreRead<Record>(QStringLiteral("k1"), buildRecord)), std::nullopt);
    EXPECT_EQ(runTask(reopened.keyStoreRead<Record>(QStringLiteral("never"), buildRecord)), std::nullopt);
}

}  // namespace
}  // namespace iw::file_sync::test
