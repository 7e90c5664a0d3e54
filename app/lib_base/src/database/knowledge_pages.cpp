/*
 * Works out the page number an entry sorts by, from free source page text or from its metadata
 * JSON, with 0 standing for no usable page. Text is tried first; the metadata is parsed only when
 * the text gives 0, and the source type then selects the field to read.
 */
#include "lib_base/database/knowledge_pages.h"

#include <QRegularExpression>

namespace iw::db {
namespace {

using Json = nlohmann::ordered_json;

// An integer, or text holding a decimal integer; 0 for anything else.
std::int64_t integerOrNumericText(const Json& value) {
    // A JSON 7 and the text "7" both give 7; 7.5, "7a" and text beyond the 64-bit range give 0.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return 0;
    bool ok = false;
    const qlonglong number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? number : 0;
}

std::int64_t firstDocumentPage(const Json& list) {
    if (!list.is_array() || list.empty()) return 0;
    const Json& first = list.front();
    if (!first.is_object() || !first.contains("page")) return 0;
    return integerOrNumericText(first.at("page"));
}

std::int64_t documentPage(const Json& metadata) {
    const auto found = metadata.find("document_location_data");
    if (found == metadata.end() || found->is_null()) return 0;
    if (found->is_array()) return firstDocumentPage(*found);
    if (!found->is_string() || found->get<std::string>().empty()) return 0;
    // The list may also be stored as text that itself holds JSON, such as "[{"page": 7}]", which
    // gives 7. With exceptions turned off, malformed text yields a discarded value instead of
    // throwing.
    const Json list = Json::parse(found->get<std::string>(), nullptr, false);
    return list.is_discarded() ? 0 : firstDocumentPage(list);
}

}  // namespace

std::int64_t firstDecimalNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    // Takes the first run of digits: "12-14" gives 12, and "-3" gives 3 because the sign is not
    // matched.
    const QRegularExpressionMatch match = digits.match(text.trimmed());
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qlonglong number = match.captured().toLongLong(&ok);
    return ok ? number : 0;
}

// Malformed JSON and valid JSON that is no object both return nothing; the reason is written only
// when the caller passes `error`.
std::optional<Json> parseMetadataObject(const QString& metadata, QString* error) {
    try {
        Json parsed = Json::parse(metadata.toStdString());
        if (parsed.is_object()) return parsed;
        if (error) *error = QStringLiteral("not a JSON object");
    } catch (const Json::parse_error& parseError) {
        if (error) *error = QString::fromUtf8(parseError.what());
    }
    return std::nullopt;
}

std::int64_t pageFromMetadata(std::int64_t sourceType, const Json& metadata) {
    switch (sourceType) {
    case 1: return documentPage(metadata);
    case 2: return metadata.contains("note_page") ? integerOrNumericText(metadata.at("note_page")) : 0;
    default: return 0;
    }
}

std::int64_t extractDocPageFromMeta(const QString& metadata) {
    const std::optional<Json> object = parseMetadataObject(metadata);
    return object ? documentPage(*object) : 0;
}

std::int64_t knowledgeSortPage(std::int64_t sourceType, const std::optional<QString>& sourcePage,
                               const std::optional<QString>& metadata) {
    // Unlike the migration's repairOf, this lowers nothing: "4" sorts as 4 for each source type.
    const std::int64_t fromSourcePage = sourcePage ? firstDecimalNumber(*sourcePage) : 0;
    if (fromSourcePage != 0 || !metadata || metadata->isEmpty()) return fromSourcePage;
    const std::optional<Json> object = parseMetadataObject(*metadata);
    return object ? pageFromMetadata(sourceType, *object) : 0;
}

}  // namespace iw::db
