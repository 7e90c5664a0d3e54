// The file sync's 35 models and its registry: order, defaults, key order, byte-exact round
// trips, and the conversion rules on the values the cloud sends.

#include "new_sync/msg/message_bean.h"
#include "new_sync/net/model/file_api_models.h"
#include "new_sync/net/model/upload_models.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <unordered_set>

namespace iw::file_sync {
namespace {

// Runs each model in AllModels through two decodes, an empty object and a filled sample, and holds
// the JSON it writes to the tables of key order and starting values. checkAll unpacks the type
// list and runs ModelChecks once per type, and the names it gives back in list order are then
// compared with the registry. Later tests decode single values of other JSON kinds while
// DebugLines gathers what the converter prints through its one shared console hook. The last tests
// cover lists of messages and the equality of messages.
template <class... B>
struct ModelList {};
// The registry's order.
using AllModels = ModelList<MessageBean, PrivateCloudPartInfo, PrivateCloudPart, FileModifyEntity, FileModifyMetadata, UserInfo,
                            UploadFileFinishEntity, UploadFileApplyEntity, SynchronizeStartEntity, RenameEntityV3, RenameEntriesVO,
                            RecycleListEntity, RecycleListRecycleFileVOList, QueryEntityV3, QueryEntriesVO, ListFolderEntity,
                            ListFolderEntries, GetSpaceUsageEntity, GetSpaceUsageAllocationVO, GetS3AuthEntity, DownloadEntity,
                            CapacityResultEntity, BindStatusEntity, BaseEntity, AddFileEntity, DownloadResponseEntityV3, S3PartInfo,
                            S3Part, CreateMultipartUploadResult, CompleteMultipartUploadResult, CompleteMultipartUpload,
                            CompleteMultipartPart, UpdateServerResponse, FileServerResultEntity, FileServerResultFileServerList>;

// These shared runs of keys are plain char pointers, which cannot be added to a literal, so a row
// joining one with more text wraps one side in std::string first. SynchronizeStartEntity, for
// example, becomes "equipmentNo errorCode errorMsg success fileServer".
const char* const result = "errorCode errorMsg success";
// Shared by RenameEntriesVO and QueryEntriesVO. ListFolderEntries has a row of its own because it
// puts name between id and path_display and ends with lastUpdateTime.
const char* const entryKeys = "_downloadable content_hash id path_display size tag";
// S3Part and PrivateCloudPart are held to the same layout through this one string, so a key
// changed in one model alone fails its row.
const char* const partKeys = "partNumber partRangeStart partRangeLength partETag";

// The wire keys in order: a stored and sent format.
const std::map<std::string, std::string> expectedKeys = {
    {"MessageBean", "messageType fileType id originalName newName md5 newId size directoryId goDirectoryId originalPath newPath "
                    "timestamp deviceSerialNumber"},
    {"PrivateCloudPartInfo", "uploadId progress parts filePath total uploadUrl"},
    {"PrivateCloudPart", partKeys},
    {"FileModifyEntity", "equipmentNo errorCode errorMsg metadata success"},
    {"FileModifyMetadata", "id name path_display tag"},
    {"UserInfo", "address avatarsUrl birthday countryCode education email errorCode errorMsg fileServer hobby job personalSign sex "
                 "success telephone totalCapacity userId userName"},
    {"UploadFileFinishEntity", "content_hash equipmentNo errorCode errorMsg id name path_display size success"},
    {"UploadFileApplyEntity", "accessKeyId accessKeySecret arn assumedRoleId bucketName endpoint equipmentNo errorCode errorMsg "
                              "expiration fileServer apiServer host innerName postAuthorization postAuthorization2 "
                              "putAuthorization putAuthorization2 requestId s3Authorization securityToken success url xamzDate "
                              "partUploadUrl fullUploadUrl"},
    {"SynchronizeStartEntity", std::string("equipmentNo ") + result + " fileServer"},
    {"RenameEntityV3", std::string("entriesVO equipmentNo ") + result},
    {"RenameEntriesVO", entryKeys},
    {"RecycleListEntity", "errorCode errorMsg recycleFileVOList success total"},
    {"RecycleListRecycleFileVOList", "fileId fileName isFolder size updateTime"},
    {"QueryEntityV3", std::string("entriesVO equipmentNo ") + result},
    {"QueryEntriesVO", entryKeys},
    {"ListFolderEntity", std::string("entries equipmentNo ") + result},
    {"ListFolderEntries", "_downloadable content_hash id name path_display size tag lastUpdateTime"},
    {"GetSpaceUsageEntity", std::string("allocationVO equipmentNo ") + result + " used"},
    {"GetSpaceUsageAllocationVO", "allocated tag"},
    {"GetS3AuthEntity", "equipmentNo errorCode errorMsg s3Authorization success xamzDate"},
    {"DownloadEntity", "errorCode errorMsg md5 success url"},
    {"CapacityResultEntity", std::string(result) + " totalCapacity usedCapacity"},
    {"BindStatusEntity", std::string("bindStatus ") + result + " bindValue"},
    {"BaseEntity", result},
    {"AddFileEntity", "createTime directoryId errorCode errorMsg fileName id isFolder md5 size success updateTime"},
    {"DownloadResponseEntityV3", "_downloadable content_hash equipmentNo errorCode errorMsg id path_display size success url"},
    {"S3PartInfo", "bucket key uploadId progress parts filePath total"},
    {"S3Part", partKeys},
    {"CreateMultipartUploadResult", "BlkSize Bucket Key UploadId"},
    {"CompleteMultipartUploadResult", "Location Bucket Key ETag"},
    {"CompleteMultipartUpload", "cdList"},
    {"CompleteMultipartPart", "PartNumber ETag"},
    {"UpdateServerResponse", std::string("fileServer ") + result},
    {"FileServerResultEntity", "errorCode errorMsg fileServerList success"},
    {"FileServerResultFileServerList", "id name opTime opUser remark value valueCn valueEn"},
};

// The fields that do not start absent.
const std::map<std::string, Json> initialValues = {
    {"S3Part.partNumber", 0},           {"S3Part.partRangeStart", 0},           {"S3Part.partRangeLength", 0},
    {"PrivateCloudPart.partNumber", 0}, {"PrivateCloudPart.partRangeStart", 0}, {"PrivateCloudPart.partRangeLength", 0},
    {"S3PartInfo.progress", 0},         {"S3PartInfo.parts", Json::array()},    {"S3PartInfo.total", 0},
    {"PrivateCloudPartInfo.progress", 0}, {"PrivateCloudPartInfo.parts", Json::array()}, {"PrivateCloudPartInfo.total", 0},
};

// A value of every field type, different per key so a swapped pair of fields shows.
template <class T>
Json sampleValue(const std::string& key) {
    // Scalars are derived from the key path: text is the path after "v-", an integer is its length
    // times 1000003, a flag is true for an even length. S3Part.partNumber has 17 characters and
    // gives 17000051. A list gets two elements, the second built from the path with "2" added, so
    // the order of elements is tested too.
    if constexpr (std::is_same_v<T, QString>) return "v-" + key;
    else if constexpr (std::is_same_v<T, qint64>) return static_cast<qint64>(key.size()) * 1000003;
    else if constexpr (std::is_same_v<T, bool>) return key.size() % 2 == 0;
    else if constexpr (json::IsList<T>::value) return Json::array({sampleValue<typename T::value_type>(key), sampleValue<typename T::value_type>(key + "2")});
    else {
        // A type that is none of the above is taken to be a model with a static fields() tuple.
        // Nested models come back through this branch, and the path grows by a dot and a key at
        // each level.
        Json object = Json::object();
        // The comma fold visits the tuple from left to right, so keys are added in the order of
        // fields(). Dereferencing the member inside decltype yields the type the field holds, and
        // the reference has to be stripped or none of the is_same tests above would match. declval
        // is never evaluated, so no model is built here.
        std::apply([&](const auto&... field) {
            ((object[field.key] = sampleValue<typename std::remove_reference_t<decltype(*(std::declval<T>().*field.member))>>(key + "." + field.key)), ...);
        }, T::fields());
        return object;
    }
}

// One object serves all the models, so names grows in the order check is called, and that order is
// what the registry is compared with.
struct ModelChecks {
    std::vector<QString> names;

    // B needs typeName, fromJson, toJson and fields(). The first half looks at what a model writes
    // when nothing was read, the second at whether a full object survives the round trip.
    template <class B>
    void check() {
        const std::string name = B::typeName;
        names.push_back(QString::fromStdString(name));
        SCOPED_TRACE(name);

        // An absent field is written as null and not left out, so decoding an empty object and
        // writing it back shows the model's whole key list along with its starting values.
        const Json empty = B::fromJson(Json::object()).toJson();
        std::string keys;
        for (auto it = empty.begin(); it != empty.end(); ++it) {
            keys += (keys.empty() ? "" : " ") + it.key();
            // The lookup key is type and field joined by a dot. A field without an entry must be
            // null: S3PartInfo.parts is expected to be [], while S3PartInfo.bucket, which is not
            // in the table, is expected to be null. A model field given a new default needs an
            // entry there.
            const auto initial = initialValues.find(name + "." + it.key());
            EXPECT_EQ(*it, initial == initialValues.end() ? Json() : initial->second) << it.key();
        }
        // at() throws for a name that is not in the table, so a model added to AllModels without a
        // row fails the test and cannot slip through unchecked.
        EXPECT_EQ(keys, expectedKeys.at(name));

        const Json filled = sampleValue<B>(name);
        // The texts are compared, so the order of the keys and the way each value is written
        // count, not only what the values mean.
        EXPECT_EQ(B::fromJson(filled).toJson().dump(), filled.dump());
    }
};

// The argument carries no data. It is there so that the compiler can deduce the pack B from the
// type of the list.
template <class... B>
std::vector<QString> checkAll(ModelList<B...>) {
    // Created once, outside the fold, because the names must add up over all the types. The fold
    // runs from left to right, which keeps them in list order.
    ModelChecks checks;
    (checks.template check<B>(), ...);
    return checks.names;
}

// The models are checked first, then the two name lists are compared element by element. A model
// that is registered but not listed, listed but not registered, or in another position fails the
// comparison.
TEST(FileModels, EveryRegisteredModelDecodesItsTableAndRoundTripsByteExact) {
    const std::vector<QString> names = checkAll(AllModels{});
    std::vector<QString> registered;
    for (const auto& entry : jsonConvert().convertFuncMap.convertFuncMap()) registered.push_back(entry.name);
    EXPECT_EQ(registered, names);
    // The comparison above would still hold if a model were dropped from both the list and the
    // registry, so the count is fixed as well.
    EXPECT_EQ(registered.size(), 35u);
}

// Collects the registry's debug lines for the object's life.
class DebugLines {
public:
    // The hook keeps a pointer to this object, so the collector has to stay where it was built and
    // must not be copied or moved while it listens.
    DebugLines() {
        jsonConvert().setConsole([this](const QString& line) { lines << line; });
    }
    // Without this the hook would append to a destroyed list at the next debug line. It leaves an
    // empty console, not the one set before, so two collectors must not overlap: the end of one
    // would silence the other.
    ~DebugLines() { jsonConvert().setConsole({}); }
    QStringList lines;
};

Json parse(const char* text) { return Json::parse(text); }

// The check makes its own expectations, and the loop in the test then judges the debug output. A
// null line demands silence, so a row whose decode prints something must say how that line starts.
struct ConversionRow {
    const char* name;
    std::function<void()> check;
    const char* line = nullptr;  // the start of the one debug line expected, or none
};

// The rows fix three outcomes for a value of the wrong kind. Scalars are converted or left at
// their starting value, a nested model given text stays absent with a debug line, and a list field
// given an object, or a list holding null, throws.
TEST(FileModels, ValuesOfAnotherKindConvertOrStayAbsent) {
    const ConversionRow rows[] = {
        {"a size as digits", [] { EXPECT_EQ(ListFolderEntries::fromJson(parse(R"({"size":"1024"})")).size, 1024); }},
        {"a size as 1.9 is cut to 1", [] { EXPECT_EQ(ListFolderEntries::fromJson(parse(R"({"size":1.9})")).size, 1); }},
        {"a size as -2.7 is cut to -2", [] { EXPECT_EQ(ListFolderEntries::fromJson(parse(R"({"size":-2.7})")).size, -2); }},
        {"a size of letters stays absent", [] { EXPECT_EQ(ListFolderEntries::fromJson(parse(R"({"size":"abc"})")).size, std::nullopt); }},
        {"a size as a flag stays absent", [] { EXPECT_EQ(ListFolderEntries::fromJson(parse(R"({"size":true})")).size, std::nullopt); }},
        {"success as 1, \"1\" and \"true\"",
         [] {
             for (const char* answer : {R"({"success":"1"})", R"({"success":1})", R"({"success":"true"})"})
                 EXPECT_EQ(BaseEntity::fromJson(parse(answer)).success, true) << answer;
         }},
        {"success as 0, \"0\" and \"yes\"",
         [] {
             // Unknown text such as "yes" gives a present false, unlike null in the next row,
             // which leaves the field absent.
             for (const char* answer : {R"({"success":"0"})", R"({"success":0})", R"({"success":"yes"})"})
                 EXPECT_EQ(BaseEntity::fromJson(parse(answer)).success, false) << answer;
         }},
        {"success null stays absent", [] { EXPECT_EQ(BaseEntity::fromJson(parse(R"({"success":null})")).success, std::nullopt); }},
        {"an id as a number becomes its digits",
         [] { EXPECT_EQ(QueryEntriesVO::fromJson(parse(R"({"id":12345})")).id, QStringLiteral("12345")); }},
        {"entries missing, null or empty",
         [] {
             // A missing key and a null both leave the field absent, but [] gives a present list
             // of size 0, so a caller can tell the two cases apart.
             EXPECT_EQ(ListFolderEntity::fromJson(parse("{}")).entries, std::nullopt);
             EXPECT_EQ(ListFolderEntity::fromJson(parse(R"({"entries":null})")).entries, std::nullopt);
             EXPECT_EQ(ListFolderEntity::fromJson(parse(R"({"entries":[]})")).entries->size(), 0u);
         }},
        {"entries as an object fails the decode",
         [] { EXPECT_THROW(ListFolderEntity::fromJson(parse(R"({"entries":{"id":"1"}})")), JsonTypeError); }},
        {"entries with a null fails the decode",
         [] { EXPECT_THROW(ListFolderEntity::fromJson(parse(R"({"entries":[{"id":"1"},null]})")), JsonTypeError); }},
        {"entriesVO as text stays absent", [] { EXPECT_EQ(QueryEntityV3::fromJson(parse(R"({"entriesVO":"x"})")).entriesVO, std::nullopt); },
         "asT<QueryEntriesVO> "},
        {"parts as an object fails a progress record",
         [] { EXPECT_THROW(S3PartInfo::fromJson(parse(R"({"parts":{}})")), JsonTypeError); }},
        {"a progress written as digits",
         [] {
             // The digits become the number 8388608. The "x" cannot be converted and leaves total
             // at its starting 0, and parts, which is not in the text, keeps its empty list.
             const PrivateCloudPartInfo info = PrivateCloudPartInfo::fromJson(parse(R"({"progress":"8388608","total":"x"})"));
             EXPECT_EQ(info.progress, 8388608);
             EXPECT_EQ(info.total, 0);
             EXPECT_EQ(info.parts->size(), 0u);
         }},
        {"a message id as digits", [] { EXPECT_EQ(MessageBean::fromJson(parse(R"({"id":"77"})")).id, 77); }},
        {"an empty ListFolderEntity writes five nulls",
         [] { EXPECT_EQ(ListFolderEntity().toJson().dump(), R"({"entries":null,"equipmentNo":null,"errorCode":null,"errorMsg":null,"success":null})"); }},
    };
    for (const ConversionRow& row : rows) {
        // A new collector for each row, made before the check runs, so that a line printed by one
        // row is not counted against the next.
        DebugLines debug;
        row.check();
        if (row.line) {
            // This has to stop the test, as the next line reads the first element.
            ASSERT_EQ(debug.lines.size(), 1) << row.name;
            EXPECT_TRUE(debug.lines[0].startsWith(QLatin1String(row.line))) << row.name << ": " << debug.lines[0].toStdString();
        } else {
            // Rows that expect a throw pass through here too, so a decode that fails with an
            // exception must not have printed a line either.
            EXPECT_TRUE(debug.lines.isEmpty()) << row.name << ": " << debug.lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// Covers the top-level decode of a list: null and a single object give no value, an empty array
// gives a present empty list, and a wrong element throws.
TEST(FileModels, AListOfMessagesDecodesOnlyFromAListOfObjects) {
    using Messages = std::vector<MessageBean>;
    // One collector spans all the calls, so the count of one at the end also shows that the null,
    // the empty array and the failing array print nothing.
    DebugLines debug;
    EXPECT_EQ(JsonConvert::fromJsonAsT<Messages>(Json()), std::nullopt);
    EXPECT_EQ(JsonConvert::fromJsonAsT<Messages>(parse(R"({"id":1})")), std::nullopt);
    EXPECT_EQ(JsonConvert::fromJsonAsT<Messages>(Json::array()), Messages{});
    // One wrong element fails the whole list. The valid message before the 2 is not handed back as
    // a partial result.
    EXPECT_THROW(JsonConvert::fromJsonAsT<Messages>(parse(R"([{"id":1},2])")), JsonTypeError);
    const std::optional<Messages> two = JsonConvert::fromJsonAsT<Messages>(parse(R"([{"id":1},{"newPath":"/INBOX"}])"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].newPath, QStringLiteral("/INBOX"));
    // The single object asked as a list has no registered name.
    ASSERT_EQ(debug.lines.size(), 1);
    EXPECT_TRUE(debug.lines[0].startsWith(QLatin1String("asT<List<MessageBean>> "))) << debug.lines[0].toStdString();
}

// Equality leaves out newPath, newName and timestamp, while originalPath takes part in it. Code
// that keeps messages in a set therefore holds one entry for such a pair.
TEST(FileModels, MessagesDifferingOnlyInWhereTheyWentAreOneChange) {
    const MessageBean a = MessageBean::fromJson(parse(R"({"messageType":"MOVE","id":7,"md5":"m","newPath":"/INBOX","timestamp":1})"));
    MessageBean b = a;
    b.newPath = QStringLiteral("/EXPORT");
    b.timestamp = 2;
    b.newName = QStringLiteral("other");
    EXPECT_EQ(a, b);
    // Equal messages must hash alike, or a hash set could look in different buckets and keep both.
    // A field added to the comparison or taken out of it has to be weighed for the hash as well.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::unordered_set<MessageBean>({a, b}).size(), 1u);
    // Only b gets a source path, while in a it stays absent, and that one difference is enough to
    // make them unequal.
    b.originalPath = QStringLiteral("/NOTE/Note");
    EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace iw::file_sync
