/*
 * Checks how JSON from the server becomes typed beans and goes back to text. A table of small
 * checks covers scalar conversion, the response envelope and the console line that some failed
 * conversions write; one test runs the rows in turn. Around each row a ConsoleLines object listens
 * to the shared converter, so an unexpected line fails the row as surely as a wrong value. Two
 * further tests cover the values derived from file names and ids, and the restoring of a disguised
 * avatar address.
 */
#include "assistant/generated/json/base_http_response.h"
#include "assistant/model/bean/account_beans.h"
#include "assistant/model/bean/drive_beans.h"
#include "assistant/model/bean/file_list_beans.h"

#include <gtest/gtest.h>

#include <functional>

namespace iw::assistant {
namespace {

// Collects the registry's console lines for the test's life.
class ConsoleLines {
public:
    // Hooks the one shared converter with a lambda that holds this, so the destructor must unhook
    // it. Two objects alive at once would not work: the later one replaces the earlier.
    ConsoleLines() {
        jsonConvert().setConsole([this](const QString& line) { lines << line; });
    }
    ~ConsoleLines() { jsonConvert().setConsole({}); }
    QStringList lines;
};

Json parse(const char* text) { return Json::parse(text); }

// One table entry: the name labels failures and check does the asserting. An ASSERT inside check
// leaves only that lambda, and the console comparison still runs.
struct Row {
    const char* name;
    std::function<void()> check;
    const char* line = nullptr;  // the start of the one console line expected, or none
};

const Row rows[] = {
    {"success as text 1, number 1 and true is true",
     [] {
         for (const char* answer : {R"({"success":"1"})", R"({"success":1})", R"({"success":true})"})
             EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(answer)).success, true) << answer;
     }},
    {"success as 0, false, TRUE and number 0 is false",
     [] {
         // TRUE in capitals counts as false, not as unset: text that is not recognised gives a
         // definite false.
         for (const char* answer : {R"({"success":"0"})", R"({"success":"false"})", R"({"success":"TRUE"})", R"({"success":0})"})
             EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(answer)).success, false) << answer;
     }},
    {"an errorCode number becomes its digits",
     [] { EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(R"({"errorCode":1001})")).errorCode, QStringLiteral("1001")); }},
    {"integer text and a cut float become integers",
     [] {
         EXPECT_EQ(SimpleVoList::fromJson(parse(R"({"id":"12"})")).id, 12);
         // The fraction is cut, not rounded: 12.9 gives 12.
         EXPECT_EQ(SimpleVoList::fromJson(parse(R"({"id":12.9})")).id, 12);
     }},
    {"integer from letters stays unset without a line",
     [] { EXPECT_EQ(SimpleVoList::fromJson(parse(R"({"id":"abc"})")).id, std::nullopt); }},
    {"an integer beyond 64 bits stays unset with a line",
     [] { EXPECT_EQ(SimpleVoList::fromJson(parse(R"({"id":18446744073709551616})")).id, std::nullopt); }, "asT<int> "},
    {"a nested bean given text stays unset with a line",
     [] { EXPECT_EQ(QueryResponse::fromJson(parse(R"({"entriesVO":"x"})")).entriesVO, std::nullopt); }, "asT<Entry> "},
    {"text fields take numbers, flags, objects and arrays as text",
     [] {
         // No kind of value is refused for a text field. Scalars become their usual spelling, and
         // an object becomes compact JSON with the inner number 2.5 unchanged.
         const auto entity = UserInfoEntity::fromJson(parse(R"({"totalCapacity":1024,"email":true,"job":{"a":[1,2.5]},"hobby":12.5})"));
         EXPECT_EQ(entity.totalCapacity, QStringLiteral("1024"));
         EXPECT_EQ(entity.email, QStringLiteral("true"));
         EXPECT_EQ(entity.job, QStringLiteral(R"({"a":[1,2.5]})"));
         EXPECT_EQ(entity.hobby, QStringLiteral("12.5"));
     }},
    {"voList of objects with a list payload gives the beans in order",
     [] {
         // voT is present but null, so the payload is taken from voList.
         const auto answer = BaseHttpResponse<std::vector<FolderEntity>>::fromJson(
             parse(R"({"success":true,"voT":null,"voList":[{"id":"1"},{"id":"2"}]})"));
         ASSERT_TRUE(answer.data);
         ASSERT_EQ(answer.data->size(), 2u);
         EXPECT_EQ((*answer.data)[1].id, QStringLiteral("2"));
     }},
    {"voList with a single bean payload leaves data unset",
     [] { EXPECT_EQ(BaseHttpResponse<FolderEntity>::fromJson(parse(R"({"voList":[{"id":"1"}]})")).data, std::nullopt); },
     "FolderEntity not found"},
    {"a number inside voList fails the decoding",
     [] {
         // One bad element fails the whole answer; it is neither skipped nor left as a gap in the
         // list.
         EXPECT_THROW(BaseHttpResponse<std::vector<FolderEntity>>::fromJson(parse(R"({"voList":[{"id":"1"},3]})")), JsonTypeError);
     }},
    {"an open payload is the raw JSON of voT, voList or the answer",
     [] {
         // The payload is voT if there is one, else voList, else the whole answer. Key b stays
         // ahead of a, so the order of the input is kept.
         EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(R"({"voT":{"b":1,"a":2}})")).data->dump(), R"({"b":1,"a":2})");
         EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(R"({"voList":[3,"x"]})")).data->dump(), R"([3,"x"])");
         EXPECT_EQ(BaseHttpResponse<>::fromJson(parse(R"({"success":true})")).data->dump(), R"({"success":true})");
     }},
    {"UpdateServerResponse is read from a flat answer",
     [] {
         // Without voT or voList the bean is read from the outer object itself, which is why
         // success turns up both in the envelope and in the data.
         const auto answer = BaseHttpResponse<UpdateServerResponse>::fromJson(parse(R"({"success":true,"fileServer":"aws"})"));
         EXPECT_EQ(answer.success, true);
         EXPECT_EQ(answer.data->fileServer, QStringLiteral("aws"));
         EXPECT_EQ(answer.data->success, true);
     }},
    {"PartNumber 3 is the text 3 and goes back as text",
     [] {
         const auto part = CompleteMultipartPart::fromJson(parse(R"({"PartNumber":3})"));
         EXPECT_EQ(part.PartNumber, QStringLiteral("3"));
         // A number read into a text field is written back with quotes, and the unset ETag is
         // written as null instead of being left out.
         EXPECT_EQ(part.toJson().dump(), R"({"PartNumber":"3","ETag":null})");
     }},
    {"awsHeaders keeps a null and turns 5 into text, in order",
     [] {
         const auto request = GetS3AuthRequest::fromJson(parse(R"({"awsHeaders":{"b":null,"a":5}})"));
         ASSERT_TRUE(request.awsHeaders);
         // A null value keeps its key, which is different from the key being absent; 5 becomes the
         // text 5.
         EXPECT_EQ(Json(request.toJson()["awsHeaders"]).dump(), R"({"b":null,"a":"5"})");
         EXPECT_THROW(GetS3AuthRequest::fromJson(parse(R"({"params":[1]})")), JsonTypeError);
     }},
    {"_downloadable is true for 1 and true only",
     [] {
         EXPECT_EQ(Entry::fromJson(parse(R"({"_downloadable":"1"})"))._downloadable, true);
         // Text that is not recognised gives false here too, so the field is set and not empty.
         EXPECT_EQ(Entry::fromJson(parse(R"({"_downloadable":"yes"})"))._downloadable, false);
     }},
    {"usedCapacity 12.7 as text is 12, a missing one 0",
     [] {
         // The text is read as a decimal and then cut, 12.7 to 12. A missing capacity is 0 and not
         // unset, so callers can calculate with it directly.
         const auto capacity = CapacityResultEntity::fromJson(parse(R"({"success":true,"usedCapacity":"12.7"})"));
         EXPECT_EQ(capacity.usedCapacity, 12);
         EXPECT_EQ(capacity.totalCapacity, 0);
     }},
    {"userId 42 as text is the integer 42",
     [] { EXPECT_EQ(UserInfoEntity::fromJson(parse(R"({"userId":"42"})")).userId, 42); }},
    {"an SMS code body with two values still has five keys",
     [] {
         SmsValidCodeParamsEntity body;
         body.nationcode = QStringLiteral("86");
         body.telephone = QStringLiteral("139");
         // Unset fields stay in the body as null, and the keys have a fixed order, because the
         // comparison is on the exact text.
         EXPECT_EQ(body.toJson().dump(), R"({"nationcode":"86","telephone":"139","redisKey":null,"verifycode":null,"equipment":null})");
     }},
    {"a list given as an object fails, given as null stays unset",
     [] {
         // Lists are stricter than nested beans: a value of the wrong kind throws, where a bean
         // given text is left unset with a console line.
         EXPECT_THROW(SearchResultEntity::fromJson(parse(R"({"userFileSearchVOList":{}})")), JsonTypeError);
         EXPECT_EQ(SearchResultEntity::fromJson(parse(R"({"userFileSearchVOList":null})")).userFileSearchVOList, std::nullopt);
         // An empty array gives a list of size 0, distinct from the unset list that null gives.
         EXPECT_EQ(ListFolderResponse::fromJson(parse(R"({"entries":[]})")).entries->size(), 0u);
     }},
    {"an unregistered name is unimplemented",
     [] { EXPECT_EQ(jsonConvert().convert<std::vector<QString>>(parse("[1]")), std::nullopt); },
     "asT<List<String>> List<String> unimplemented,you can try running the app again"},
    {"DateTime reads ISO 8601 with and without fraction and offset",
     [] {
         EXPECT_EQ(jsonConvert().convert<QDateTime>(Json("2024-03-05T09:07:01Z"))->toMSecsSinceEpoch(), 1709629621000);
         // 10:07:01.250 at +01:00 is 09:07:01.250 in UTC, so the result is the value above plus
         // 250 ms.
         EXPECT_EQ(jsonConvert().convert<QDateTime>(Json("2024-03-05T10:07:01.250+01:00"))->toMSecsSinceEpoch(), 1709629621250);
     }},
};

TEST(JsonConvert, ConversionsAndEnvelope) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Created anew for each row, so lines from one check cannot count towards the next.
        ConsoleLines console;
        row.check();
        if (row.line) {
            ASSERT_EQ(console.lines.size(), 1) << console.lines.join(QLatin1Char('\n')).toStdString();
            // Only the start is compared, so a row need not spell out the rest of the message.
            EXPECT_TRUE(console.lines[0].startsWith(QString::fromUtf8(row.line))) << console.lines[0].toStdString();
        } else {
            // A row without an expected line demands silence; a conversion that succeeds but still
            // writes to the console fails here.
            EXPECT_EQ(console.lines, QStringList());
        }
    }
}

TEST(FileEntity, DerivedValuesEqualityAndHash) {
    // The rows pin the edges. Both slash kinds end a directory part and the last dot splits the
    // name, so a\b/report.final.PDF gives report.final and PDF. A leading dot starts no suffix, so
    // .profile keeps its full name. Only a capital Y marks a folder, and its icon then wins over
    // that of the suffix.
    struct Case {
        std::optional<QString> fileName;
        std::optional<QString> isFolder;
        std::optional<QString> name;
        QString suffix;
        QString icon;
        bool isDir;
    } cases[] = {
        {QStringLiteral("Meeting.note"), QStringLiteral("N"), QStringLiteral("Meeting"), QStringLiteral("NOTE"),
         QStringLiteral("assets/images/thumbnail_note.webp"), false},
        {QStringLiteral("Scans.pdf"), QStringLiteral("Y"), QStringLiteral("Scans"), QStringLiteral("PDF"),
         QStringLiteral("assets/images/ic_fold.webp"), true},
        {QStringLiteral("Scans.pdf"), QStringLiteral("y"), QStringLiteral("Scans"), QStringLiteral("PDF"),
         QStringLiteral("assets/images/ic_pdf.webp"), false},
        {QStringLiteral("a\\b/report.final.PDF"), std::nullopt, QStringLiteral("report.final"), QStringLiteral("PDF"),
         QStringLiteral("assets/images/ic_pdf.webp"), false},
        {QStringLiteral("photo.jpeg"), std::nullopt, QStringLiteral("photo"), QStringLiteral("JPEG"),
         QStringLiteral("assets/images/ic_file_default.webp"), false},
        {QStringLiteral(".profile"), std::nullopt, QStringLiteral(".profile"), QString(),
         QStringLiteral("assets/images/ic_file_default.webp"), false},
        {std::nullopt, std::nullopt, std::nullopt, QString(), QStringLiteral("assets/images/ic_file_default.webp"), false},
    };
    for (const Case& c : cases) {
        FileEntity entity;
        entity.fileName = c.fileName;
        entity.isFolder = c.isFolder;
        SCOPED_TRACE(c.fileName.value_or(QStringLiteral("<unset>")).toStdString());
        EXPECT_EQ(entity.name(), c.name);
        EXPECT_EQ(entity.suffix(), c.suffix);
        EXPECT_EQ(entity.icon(), c.icon);
        EXPECT_EQ(entity.isDir(), c.isDir);
    }
    EXPECT_EQ(fileSuffix(QStringLiteral("archive")), QString());
    // A trailing slash is ignored, and the suffix keeps its case here, while the entity's suffix()
    // returns capitals.
    EXPECT_EQ(fileSuffix(QStringLiteral("dir.d/")), QStringLiteral("d"));

    FileEntity a, b;
    // Equality and hash go by id: two entities with different names and the same id are equal, and
    // must hash alike to work as keys in a hash container.
    a.id = b.id = QStringLiteral("7");
    a.fileName = QStringLiteral("x.note");
    b.fileName = QStringLiteral("y.pdf");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.id = QStringLiteral("8");
    EXPECT_NE(a, b);

    // The JSON has no value for selected, so it starts as false. The suffix still comes from the
    // name although the entry is a folder.
    const auto entry = RecycleListResultRecycleFileVOList::fromJson(parse(R"({"fileId":"1","fileName":"n.note","isFolder":"Y"})"));
    EXPECT_FALSE(entry.selected);
    EXPECT_TRUE(entry.isDir());
    EXPECT_EQ(entry.suffix(), QStringLiteral("NOTE"));
}

TEST(UserInfoEntity, UrlDropsTheEightInsertedCharactersAndDecodesLatin1) {
    // Builds the stored form that url() must undo: the address in Base64 with eight extra
    // characters after the first ten.
    auto disguise = [](const QByteArray& address) {
        const QString base64 = QString::fromLatin1(address.toBase64());
        return base64.left(10) + QStringLiteral("XXXXXXXX") + base64.mid(10);
    };
    // Besides two round trips, the rows cover input that is returned as it stands: text too short
    // to hold the inserted part, and text that is not Base64 even without characters 10 to 17. The
    // single byte E9 must come back as é, which requires Latin-1, since on its own it is not valid
    // UTF-8.
    struct Case {
        std::optional<QString> stored;
        std::optional<QString> url;
    } cases[] = {
        {disguise("https://cdn.example/a/avatar.png"), QStringLiteral("https://cdn.example/a/avatar.png")},
        {disguise("https://cdn.example/caf\xe9.png"), QStringLiteral("https://cdn.example/caf\u00e9.png")},
        {QStringLiteral("short"), QStringLiteral("short")},
        {QStringLiteral("0123456789abcdefgh!!!not base64"), QStringLiteral("0123456789abcdefgh!!!not base64")},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        UserInfoEntity user;
        user.avatarsUrl = c.stored;
        EXPECT_EQ(user.url(), c.url) << c.stored.value_or(QStringLiteral("<unset>")).toStdString();
    }
}

}  // namespace
}  // namespace iw::assistant
