#include "oss_client/oss_part.h"

#include <nlohmann/json.hpp>

namespace iw::oss {
namespace {

using Json = nlohmann::ordered_json;

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json parseObject(const QString& text, const char* what) {
    const std::string bytes = text.toStdString();
    Json json = Json::parse(bytes, nullptr, false);
    if (!json.is_object()) throw OssRecordError(QStringLiteral("%1 is not a JSON object").arg(QLatin1String(what)));
    return json;
}

QString requiredText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        throw OssRecordError(QStringLiteral("record field \"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QString> textOrNull(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string())
        throw OssRecordError(QStringLiteral("record field \"%1\" is neither text nor null").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

qint64 requiredNumber(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer())
        throw OssRecordError(QStringLiteral("record field \"%1\" is not a whole number").arg(QLatin1String(key)));
    return found->get<qint64>();
}

}  // namespace

QString OssPart::toEncodeString() const {
    const Json json = {{"partNumber", partNumber},
                       {"partRangeStart", partRangeStart},
                       {"partRangeLength", partRangeLength},
                       {"partETag", optionalText(partETag)}};
    return QString::fromStdString(json.dump());
}

OssPart OssPart::fromJson(const QString& text) {
    const Json json = parseObject(text, "part");
    return OssPart{requiredNumber(json, "partNumber"), requiredNumber(json, "partRangeStart"),
                   requiredNumber(json, "partRangeLength"), textOrNull(json, "partETag")};
}

QString OssPart::text() const {
    return QStringLiteral("partNumber:%1,partRangeStart:%2,partRangeLength:%3,partETag:%4")
        .arg(partNumber)
        .arg(partRangeStart)
        .arg(partRangeLength)
        .arg(partETag.value_or(QStringLiteral("null")));
}

QString OssPartInfo::toEncodeString() const {
    Json partTexts = Json::array();
    for (const OssPart& part : parts) partTexts.push_back(part.toEncodeString().toStdString());
    const Json json = {{"bucket", bucket.toStdString()},
                       {"endpoint", endpoint.toStdString()},
                       {"domain", optionalText(domain)},
                       {"objectPath", objectPath.toStdString()},
                       {"filePath", filePath.toStdString()},
                       {"uploadId", uploadId.toStdString()},
                       {"progress", progress},
                       {"total", total},
                       {"parts", partTexts},
                       {"fileNameSuffix", optionalText(fileNameSuffix)}};
    return QString::fromStdString(json.dump());
}

OssPartInfo OssPartInfo::fromJson(const QString& text) {
    const Json json = parseObject(text, "upload record");
    OssPartInfo record;
    record.bucket = requiredText(json, "bucket");
    record.endpoint = requiredText(json, "endpoint");
    record.domain = textOrNull(json, "domain");
    record.objectPath = requiredText(json, "objectPath");
    record.filePath = requiredText(json, "filePath");
    record.uploadId = requiredText(json, "uploadId");
    const auto progress = json.find("progress");
    record.progress = progress == json.end() || progress->is_null() ? 0 : requiredNumber(json, "progress");
    record.total = requiredNumber(json, "total");
    const auto parts = json.find("parts");
    if (parts == json.end() || !parts->is_array()) throw OssRecordError(QStringLiteral("record field \"parts\" is not a list"));
    for (const Json& part : *parts) {
        if (!part.is_string()) throw OssRecordError(QStringLiteral("a part of the record is not a text"));
        record.parts.push_back(OssPart::fromJson(QString::fromStdString(part.get<std::string>())));
    }
    record.fileNameSuffix = textOrNull(json, "fileNameSuffix");
    return record;
}

QString OssPartInfo::text() const { return QStringLiteral("OssPartInfo(") + toEncodeString() + QLatin1Char(')'); }

}  // namespace iw::oss
