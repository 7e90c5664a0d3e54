/*
 * Checks how the JSON records are read, written and printed, with no network or database involved.
 * Records come from short literals, or from an empty object so that nothing is set, and are then
 * compared as single values, key lists or text. The last test works on the shared converter behind
 * jsonConvert(), so it has to detach its console callback before it ends.
 */
#include "knowledge_base/generated/json/auto_message_entity.h"
#include "knowledge_base/generated/json/json_convert.h"
#include "knowledge_base/generated/json/meta_records.h"
#include "knowledge_base/generated/json/request_records.h"
#include "knowledge_base/generated/json/response_records.h"
#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/generated/json/upload_records.h"
#include "knowledge_base/sync/core/source_type_count.h"

#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

// Keeps the order in which the object holds its keys, so a test can pin the order a record writes
// them in and not just which ones it writes.
QStringList keysOf(const Json& json) {
    QStringList keys;
    for (const auto& item : json.items()) keys << QString::fromStdString(item.key());
    return keys;
}

TEST(SummaryRecords, LenientIntegersAndTruthValues) {
    // Text holding a number is read as that number, a fraction is cut and not rounded (42.9 gives
    // 42), and text that is no number leaves the value unset instead of throwing.
    const struct {
        const char* json;
        std::optional<qint64> id;
    } ids[] = {{R"({"id":"42"})", 42}, {R"({"id":42.9})", 42}, {R"({"id":"abc"})", std::nullopt}, {R"({"id":7})", 7}};
    for (const auto& row : ids) EXPECT_EQ(SummaryEntity::fromJson(Json::parse(row.json)).id, row.id) << row.json;

    // Of these inputs only 1, "1", true and "true" read as true. The match on text is exact, so
    // "TRUE" is false like "yes", and only the missing key leaves the value unset.
    const struct {
        const char* json;
        std::optional<bool> success;
    } flags[] = {{R"({"success":1})", true},     {R"({"success":"1"})", true},   {R"({"success":"true"})", true},
                 {R"({"success":true})", true},  {R"({"success":0})", false},    {R"({"success":"0"})", false},
                 {R"({"success":"yes"})", false}, {R"({"success":"TRUE"})", false}, {R"({})", std::nullopt}};
    for (const auto& row : flags) EXPECT_EQ(ModifyResponse::fromJson(Json::parse(row.json)).success, row.success) << row.json;
}

TEST(SummaryRecords, ListsAndEmptyRecords) {
    // A missing list stays unset and does not become an empty one, whereas a null element inside a
    // list is an error.
    EXPECT_EQ(QuerySummaryResponse::fromJson(Json::object()).summaryDOList, std::nullopt);
    EXPECT_THROW(QuerySummaryResponse::fromJson(Json::parse(R"({"summaryDOList":[null]})")), JsonTypeError);
    EXPECT_EQ(QuerySummaryResponse::fromJson(Json::parse(R"({"summaryDOList":[{"id":3}]})")).summaryDOList->at(0).id, 3);

    // Unset fields are still written, as nulls, so even an entry made from nothing carries its
    // full set of 23 keys.
    const Json entry = SummaryEntity::fromJson(Json::object()).toJson();
    EXPECT_EQ(entry.size(), 23u);
    EXPECT_EQ(keysOf(entry).first(), QStringLiteral("commentHandwriteName"));
    EXPECT_EQ(keysOf(entry).last(), QStringLiteral("userId"));
    for (const auto& item : entry.items()) EXPECT_TRUE(item.value().is_null()) << item.key();
    const Json base = QueryAllSummaryGroupsResponseSummaryDOList::fromJson(Json::object()).toJson();
    EXPECT_EQ(base.size(), 22u);
    // The two records spell a similar key differently: this one must not write "handwriteMD5",
    // while the hash record below writes "handwriteMd5".
    EXPECT_FALSE(base.contains("handwriteMD5"));
    EXPECT_EQ(keysOf(QuerySummaryHashResponseSummaryInfoVOList::fromJson(Json::object()).toJson()),
              (QStringList{"id", "md5Hash", "userId", "handwriteMd5"}));

    // Some records fall back to defaults instead of staying unset: the source type becomes 4, its
    // name is empty, and the parts are written as an empty array, not as null.
    const SourceTypeCount count = SourceTypeCount::fromJson(Json::object());
    EXPECT_EQ(count.sourceType, 4);
    EXPECT_EQ(count.sourceName, QString());
    EXPECT_EQ(PrivateCloudPartInfo::fromJson(Json::object()).toJson().at("parts"), Json::array());
    EXPECT_EQ(AddSummaryRequestBody::fromJson(Json::object()).toJson().size(), 15u);
    EXPECT_EQ(UpdateSummaryRequestBody::fromJson(Json::object()).toJson().size(), 14u);
}

TEST(SummaryRecords, TextForms) {
    SummaryEntity entry;
    // Sixteen letters are cut to the first ten plus three dots, while exactly ten, as set below,
    // are printed whole. An unset field shows up as the text "null" in this form.
    entry.content = QStringLiteral("abcdefghijklmnop");
    const Json shown = Json::parse(entry.toString().toStdString());
    EXPECT_EQ(shown.at("content"), "abcdefghij...");
    EXPECT_EQ(shown.at("commentStr"), "null");
    entry.content = QStringLiteral("abcdefghij");
    EXPECT_EQ(Json::parse(entry.toString().toStdString()).at("content"), "abcdefghij");
    AddResponse added;
    added.id = 5;
    // This record prints plain JSON instead, where unset fields are real nulls.
    EXPECT_EQ(added.toString(), QStringLiteral(R"({"errorCode":null,"errorMsg":null,"id":5,"success":null})"));
}

TEST(SummaryRecords, RegistryOrderAndUnknownLists) {
    QStringList names;
    for (const auto& entry : jsonConvert().convertFuncMap.convertFuncMap()) names << entry.name;
    // The whole list is compared in order, so adding, renaming or moving a registration means
    // changing it here as well.
    EXPECT_EQ(names, (QStringList{"DocumentCount", "DocumentLocationEntity", "MetaInfoEntity", "NoteMetaDataEntity", "SourceTypeCount",
                                  "AutoMessageEntity", "PrivateCloudPartInfo", "PrivateCloudPart", "AddSummaryRequestBody",
                                  "UpdateSummaryGroupRequestBody", "UpdateSummaryRequestBody", "AddResponse", "ApplySummaryUploadResponse",
                                  "DownloadSummaryResponse", "ModifyResponse", "QueryAllSummariesResponse",
                                  "QueryAllSummariesResponseSummaryTagDOList", "QueryAllSummaryGroupsResponse",
                                  "QueryAllSummaryGroupsResponseSummaryDOList", "QueryAllSummaryTagsResponse",
                                  "QueryAllSummaryTagsResponseSummaryTagDOList", "QuerySummaryHashResponse",
                                  "QuerySummaryHashResponseSummaryInfoVOList", "QuerySummaryResponse", "SummaryEntity",
                                  "UpdateSummaryGroupResponse", "UpdateSummaryResponse"}));

    QStringList console;
    jsonConvert().setConsole([&](const QString& line) { console << line; });
    // An unregistered element type gives no value and no exception; the one line sent to the
    // console is the only trace of it.
    EXPECT_EQ(JsonConvert::fromJsonAsT<std::vector<QString>>(Json::parse(R"([{"a":1}])")), std::nullopt);
    // The callback refers to a local list, and the converter outlives this test, so it must be
    // detached before the list goes away.
    jsonConvert().setConsole({});
    ASSERT_EQ(console.size(), 1);
    EXPECT_TRUE(console[0].endsWith(QStringLiteral(" not found"))) << console[0].toStdString();
    const auto rows = JsonConvert::fromJsonAsT<std::vector<SummaryEntity>>(Json::parse(R"([{"id":1},{"id":"2"}])"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(1).id, 2);
}

}  // namespace
}  // namespace iw::knowledge_base::test
