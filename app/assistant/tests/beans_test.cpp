/*
 * Runs every bean type of the JSON registry through the same checks, driven by each bean's own
 * typeName and fields(). A type list is expanded at compile time, and each type is decoded from an
 * empty object, from a generated full object and, if it has a list field, from one with a null
 * list element. What an empty decode should give comes from two tables, one of wire keys and one
 * of starting values. The names gathered on the way are compared with the registry at the end, so
 * type list and registry must agree in content and order. A new bean therefore needs its place in
 * the type list, a row of keys, a starting value for each field that is not null at first, and a
 * higher total.
 */
#include "assistant/model/bean/account_beans.h"
#include "assistant/model/bean/device_entity.h"
#include "assistant/model/bean/drive_beans.h"
#include "assistant/model/bean/file_list_beans.h"

#include <gtest/gtest.h>

#include <map>

namespace iw::assistant {
namespace {

// Every bean of the registry, in the registry's order.
template <class... B>
struct BeanList {};
using AllBeans = BeanList<
    AvatarUploadResult,
    BindStatusResultEntity,
    DeviceEntity,
    SendFeedbackInfoRequest,
    UploadLogFileApplyResponse,
    CapacityResultEntity,
    DownloadResultEntity,
    FileListResultEntity,
    FileEntity,
    FileQueryEntity,
    FoldListResultEntity,
    FolderEntity,
    NoteToPdfResultEntity,
    NoteToPngResultEntity,
    NoteToPngPage,
    RecycleListResultEntity,
    RecycleListResultRecycleFileVOList,
    SearchResultEntity,
    UploadApplyResultEntity,
    FileServerResultFileServerList,
    FileServerResultEntity,
    LoginResultEntity,
    RandomCodeEntity,
    RecognitionFileEntity,
    LoginParamsEntity,
    MailValidCodeParamsEntity,
    RegisterParamsEntity,
    SmsLoginParamsEntity,
    SmsValidCodeParamsEntity,
    SimpleEntity,
    SimpleResult,
    SimpleVoList,
    UserInfoEntity,
    ValidCodeResultEntity,
    VersionUpgradeEntity,
    SynchronizeStartResponse,
    ListFolderResponse,
    Entry,
    ListFolderRequest,
    RenameRequest,
    RenameResponse,
    UpdateServerResponse,
    FileModifyResponse,
    MetadataBean,
    UploadFileApplyResponse,
    UploadFileFinishResponse,
    GetS3AuthRequest,
    GetS3AuthResponse,
    CreateMultipartUploadResult,
    CompleteMultipartUploadResult,
    CompleteMultipartUpload,
    CompleteMultipartPart,
    AddFileResponse,
    QueryResponse>;

// The wire keys of every bean, in declared order.
const std::map<std::string, std::string> expectedKeys = {
    {"AvatarUploadResult", "avatarsUrl success errorCode errorMsg"},
    {"BindStatusResultEntity", "bindStatus bindValue"},
    {"DeviceEntity", "deviceName address port sn version token"},
    {"SendFeedbackInfoRequest", "email equipmentNo language logId message picture source type"},
    {"UploadLogFileApplyResponse", "authorization errorCode errorMsg xamzDate success url accessKeyId accessKeySecret endpoint bucketName innerName"},
    {"CapacityResultEntity", "errorCode errorMsg success totalCapacity usedCapacity"},
    {"DownloadResultEntity", "errorCode errorMsg md5 success url"},
    {"FileListResultEntity", "errorCode errorMsg success total userFileVOList"},
    {"FileEntity", "createTime directoryId fileName id isFolder md5 size updateTime isLocal"},
    {"FileQueryEntity", "directoryId order pageNo pageSize sequence"},
    {"FoldListResultEntity", "errorCode errorMsg folderVOList success"},
    {"FolderEntity", "directoryId empty fileName id"},
    {"NoteToPdfResultEntity", "errorCode errorMsg success url"},
    {"NoteToPngResultEntity", "errorCode errorMsg pngPageVOList success"},
    {"NoteToPngPage", "pageNo url"},
    {"RecycleListResultEntity", "errorCode errorMsg recycleFileVOList success total"},
    {"RecycleListResultRecycleFileVOList", "fileId fileName isFolder size updateTime"},
    {"SearchResultEntity", "errorCode errorMsg success total userFileSearchVOList"},
    {"UploadApplyResultEntity", "errorCode errorMsg postAuthorization postAuthorization2 putAuthorization putAuthorization2 s3Authorization url success fileServer xamzDate"},
    {"FileServerResultFileServerList", "id description fileServer language sequence"},
    {"FileServerResultEntity", "errorCode errorMsg fileServerList success"},
    {"LoginResultEntity", "avatarsUrl counts isBind isBindEquipment lastUpdateTime soldOutCount token userName"},
    {"RandomCodeEntity", "errorCode errorMsg randomCode success timestamp"},
    {"RecognitionFileEntity", "url md5 size"},
    {"LoginParamsEntity", "account equipment loginMethod password countryCode equipmentNo timestamp browser language devices"},
    {"MailValidCodeParamsEntity", "email language"},
    {"RegisterParamsEntity", "password countryCode telephone email userName"},
    {"SmsLoginParamsEntity", "countryCode equipment telephone validCode validCodeKey devices email"},
    {"SmsValidCodeParamsEntity", "nationcode telephone redisKey verifycode equipment"},
    {"SimpleEntity", "errorCode errorMsg success"},
    {"SimpleResult", "pages size total voList"},
    {"SimpleVoList", "appEnvironment appName appVersion auditingFlag deployFlag fileName id opTime opUser packageName updateFlag versionNo"},
    {"UserInfoEntity", "address avatarsUrl birthday countryCode education email errorCode errorMsg fileServer hobby job personalSign sex success telephone totalCapacity userId userName"},
    {"ValidCodeResultEntity", "validCodeKey"},
    {"VersionUpgradeEntity", "appEnvironment appVersion downloadUrl flag versionFixPoint versionNo"},
    {"SynchronizeStartResponse", "equipmentNo errorCode errorMsg success"},
    {"ListFolderResponse", "entries equipmentNo errorCode errorMsg success"},
    {"Entry", "_downloadable content_hash id name path_display size tag"},
    {"ListFolderRequest", "equipmentNo path recursive"},
    {"RenameRequest", "autorename equipmentNo from_path to_path"},
    {"RenameResponse", "entriesVO equipmentNo errorCode errorMsg success"},
    {"UpdateServerResponse", "fileServer errorCode errorMsg success"},
    {"FileModifyResponse", "metadata errorCode errorMsg success"},
    {"MetadataBean", "id name path_display tag"},
    {"UploadFileApplyResponse", "success errorCode errorMsg equipmentNo postAuthorization postAuthorization2 putAuthorization putAuthorization2 url s3Authorization fileServer requestId arn assumedRoleId accessKeyId accessKeySecret expiration securityToken host endpoint bucketName innerName xamzDate"},
    {"UploadFileFinishResponse", "content_hash equipmentNo errorCode errorMsg id name path_display size success"},
    {"GetS3AuthRequest", "awsHeaders data equipmentNo method params uri fileServer"},
    {"GetS3AuthResponse", "equipmentNo errorCode errorMsg s3Authorization success xamzDate"},
    {"CreateMultipartUploadResult", "BlkSize Bucket Key UploadId"},
    {"CompleteMultipartUploadResult", "Location Bucket Key ETag"},
    {"CompleteMultipartUpload", "cdList"},
    {"CompleteMultipartPart", "PartNumber ETag"},
    {"AddFileResponse", "createTime directoryId errorCode errorMsg fileName id isFolder md5 size success updateTime"},
    {"QueryResponse", "entriesVO equipmentNo errorCode errorMsg success"},
};

// The fields that do not start unset.
const std::map<std::string, Json> initialValues = {
    {"QueryResponse.success", false},         {"UploadLogFileApplyResponse.success", false},
    {"LoginParamsEntity.equipment", 2},       {"SmsLoginParamsEntity.equipment", 2},
    {"BindStatusResultEntity.bindStatus", false}, {"CapacityResultEntity.totalCapacity", 0},
    {"CapacityResultEntity.usedCapacity", 0}, {"FileEntity.isLocal", false},
};

// A value of every field type, different per key so a swapped pair of fields shows.
template <class T>
Json sampleValue(const std::string& key) {
    // The key is the whole path to the field, which makes the texts distinct, while numbers and
    // flags depend on its length. FileEntity.size has 15 characters, so a number there would be
    // 15000045 and a flag false. A text map carries a null entry that has to survive the round
    // trip, and a list gets two elements, the second made from the key with a 2 appended. A type
    // outside these branches is taken for a bean and must offer fields(), or the code does not
    // compile.
    if constexpr (std::is_same_v<T, QString>) return "v-" + key;
    else if constexpr (std::is_same_v<T, qint64>) return static_cast<qint64>(key.size()) * 1000003;
    else if constexpr (std::is_same_v<T, bool>) return key.size() % 2 == 0;
    else if constexpr (std::is_same_v<T, TextMap>) return Json{{"x-amz-date", "d"}, {"empty", nullptr}};
    else if constexpr (IsList<T>::value) return Json::array({sampleValue<typename T::value_type>(key), sampleValue<typename T::value_type>(key + "2")});
    else {
        Json object = Json::object();
        // The fold visits the fields in declared order, so the object is built with its keys in
        // that order. Each member is dereferenced to get at the type it wraps, and that type picks
        // the branch of the nested call. Nested beans recurse with a longer path; a bean that held
        // itself, directly or through a list, would recurse without end.
        std::apply([&](const auto&... field) { ((object[field.key] = sampleValue<typename std::remove_reference_t<decltype(*(std::declval<T>().*field.member))>>(key + "." + field.key)), ...); }, T::fields());
        return object;
    }
}

// Starts the path with the bean's own name, so the same field key in two beans still gives
// different texts.
template <class B>
Json filledObject() { return sampleValue<B>(B::typeName); }

// Answers from the types alone, without building a bean. It looks at the bean's own fields and not
// into nested beans, which matches the check that uses it: that one breaks top-level arrays only.
template <class B>
bool hasListField() {
    return std::apply([](const auto&... field) { return (IsList<std::remove_reference_t<decltype(*(std::declval<B>().*field.member))>>::value || ...); }, B::fields());
}

// Carries the names across the calls of check, one call for each type. They are kept in call order
// because the final comparison with the registry is ordered.
struct BeanChecks {
    std::vector<QString> names;

    template <class B>
    void check() {
        const std::string name = B::typeName;
        names.push_back(QString::fromStdString(name));
        SCOPED_TRACE(name);

        // An unset field must be written as null and not left out, so decoding an empty object and
        // encoding it again lists all the keys of the bean.
        const Json empty = B::fromJson(Json::object()).toJson();
        std::string keys;
        for (auto it = empty.begin(); it != empty.end(); ++it) {
            keys += (keys.empty() ? "" : " ") + it.key();
            // Fields without a row in the table are expected to be null. QueryResponse.success has
            // a row and must be false, while QueryResponse.errorCode has none and must be null.
            const auto initial = initialValues.find(name + "." + it.key());
            EXPECT_EQ(*it, initial == initialValues.end() ? Json() : initial->second) << it.key();
        }
        // The keys are joined in iteration order, so a reordered field fails just as a renamed one
        // does. A bean without a row makes at() throw, which ends the whole test instead of
        // passing unnoticed.
        EXPECT_EQ(keys, expectedKeys.at(name));

        Json filled = filledObject<B>();
        // The extra key must be dropped in decoding and cause no error. It is erased again before
        // the comparison, since the encoded bean cannot contain it.
        filled["notAKey"] = "ignored";
        const std::string dumped = B::fromJson(filled).toJson().dump();
        filled.erase("notAKey");
        // Compares the dumped texts and not the values, so key order and the spelling of numbers
        // count too.
        EXPECT_EQ(dumped, filled.dump());

        if (hasListField<B>()) {
            Json broken = filledObject<B>();
            // A null for a whole field means unset, but a null inside a list must be refused. The
            // elements are taken by reference because the arrays are changed in place. Without the
            // condition around this, a bean with no list would stay unbroken and the expected
            // exception would not come.
            for (auto& value : broken)
                if (value.is_array()) value.push_back(nullptr);
            EXPECT_THROW(B::fromJson(broken), JsonTypeError);
        }
    }
};

// The argument carries no data and serves to deduce the types. The comma fold runs from left to
// right, so the names come back in the order of the type list.
template <class... B>
std::vector<QString> checkAll(BeanList<B...>) {
    BeanChecks checks;
    (checks.template check<B>(), ...);
    return checks.names;
}

TEST(Beans, EveryRegisteredBeanDecodesItsTableAndRoundTripsByteExact) {
    const std::vector<QString> names = checkAll(AllBeans{});
    std::vector<QString> registered;
    for (const auto& entry : jsonConvert().convertFuncMap.convertFuncMap()) registered.push_back(entry.name);
    // Comparing ordered lists catches a bean missing on either side as well as one registered in
    // another position. The fixed total below also catches a bean removed from both sides at once.
    EXPECT_EQ(registered, names);
    EXPECT_EQ(registered.size(), 54u);
}

}  // namespace
}  // namespace iw::assistant
