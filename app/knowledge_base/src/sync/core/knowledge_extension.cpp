/*
 * Reads and rewrites the JSON metadata text that knowledge and summary entries carry. Decoding
 * goes through db::parseMetadataObject, so text counts as metadata when that call yields an
 * object. Two ways of failing exist side by side: getMetaFromString throws MetadataFormatError on
 * a wrong shape, while the accessors on an entry fall back to an empty result. parsePage joins the
 * two by catching what the stricter reader throws.
 */
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "knowledge_base/generated/json/summary_records.h"
#include "knowledge_base/sync/core/file_util.h"

#include "lib_base/database/knowledge_pages.h"

namespace iw::knowledge_base {

using Json = nlohmann::ordered_json;

namespace knowledge_extension {

// Missing, empty or undecodable metadata starts from an empty object, so the result then holds
// just the new key. The ordered JSON type keeps the other keys in their order: {"a":1} with key b
// and value 2 becomes {"a":1,"b":2}, and an existing b is replaced in place.
QString setMetaInfo(const Json& value, const QString& key, const std::optional<QString>& metadata) {
    Json object = Json::object();
    if (metadata && !metadata->isEmpty()) {
        if (std::optional<Json> decoded = db::parseMetadataObject(*metadata)) object = std::move(*decoded);
    }
    object[key.toStdString()] = value;
    return QString::fromStdString(object.dump());
}

std::optional<std::int64_t> getMetaFromString(const QString& metadata) {
    QString reason;
    const std::optional<Json> object = db::parseMetadataObject(metadata, &reason);
    if (!object) throw MetadataFormatError(QStringLiteral("metadata: ") + reason);
    const auto found = object->find("document_location_data");
    if (found == object->end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw MetadataFormatError(QStringLiteral("document_location_data is no text"));
    // The locations are JSON text inside a JSON string, hence the second parse. With exceptions
    // turned off, bad text gives a discarded value, which fails the array test below and throws
    // the same error type as the other checks. The text [{"page":4},{"page":9}] yields 4, since
    // the first location decides.
    const Json locations = Json::parse(found->get<std::string>(), nullptr, false);
    if (!locations.is_array()) throw MetadataFormatError(QStringLiteral("document_location_data is no JSON list"));
    if (locations.empty()) return std::nullopt;
    const Json& first = locations.front();
    if (!first.is_object()) throw MetadataFormatError(QStringLiteral("a location is no object"));
    const auto page = first.find("page");
    if (page == first.end() || page->is_null()) return std::nullopt;
    if (!page->is_number_integer()) throw MetadataFormatError(QStringLiteral("a location's page is no integer"));
    return page->get<std::int64_t>();
}

}  // namespace knowledge_extension

namespace {

std::optional<QString> textUnder(const std::optional<QString>& metadata, const char* key) {
    if (!metadata) return std::nullopt;
    const std::optional<Json> object = db::parseMetadataObject(*metadata);
    if (!object) return std::nullopt;
    const auto found = object->find(key);
    if (found == object->end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<std::int64_t> decimal(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

}  // namespace

std::optional<QString> KnowledgeExtension::identifier(const db::KnowledgeData& entry) { return textUnder(entry.metadata, "unique_identifier"); }

std::optional<QString> KnowledgeExtension::author(const db::KnowledgeData& entry) { return textUnder(entry.metadata, "author"); }

std::optional<QString> SummaryEntityMetaExtension::identifier(const SummaryEntity& entry) { return textUnder(entry.metadata, "unique_identifier"); }

Json KnowledgeExtension::metaMap(const db::KnowledgeData& entry) {
    if (!entry.metadata || entry.metadata->isEmpty()) return Json::object();
    return db::parseMetadataObject(*entry.metadata).value_or(Json::object());
}

bool KnowledgeExtension::isNote(const db::KnowledgeData& entry) {
    if (!entry.sourcePath) return false;
    const QString name = entry.sourcePath->section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 demands a name before the suffix: a/b.NOTE is a note, a/.note is not.
    return dot > 0 && name.mid(dot).toLower() == QStringLiteral(".note");
}

QCoro::Task<std::optional<QString>> KnowledgeExtension::markFilePath(db::KnowledgeData entry) {
    if (!entry.commentHandwriteName || entry.commentHandwriteName->isEmpty()) co_return std::nullopt;
    co_return file_util::createKnowledgeMarkTempFile(*entry.commentHandwriteName);
}

std::optional<std::int64_t> KnowledgeExtension::parsePage(const db::KnowledgeData& entry) {
    if (!entry.metadata) return std::nullopt;
    try {
        switch (entry.sourceType) {
        case 1:
            // sourcePage wins when it is a whole decimal number; text such as 12a falls through to
            // the page in the metadata.
            if (entry.sourcePage)
                if (const std::optional<std::int64_t> page = decimal(*entry.sourcePage)) return page;
            return knowledge_extension::getMetaFromString(*entry.metadata);
        case 2: {
            const std::optional<Json> object = db::parseMetadataObject(*entry.metadata);
            if (!object) return std::nullopt;
            const auto found = object->find("note_page");
            if (found == object->end() || found->is_null()) return std::nullopt;
            // A number is dumped to its digits so that 3 and the string "3" take the same path;
            // dumping the string would keep its quotes and fail the conversion. One is then
            // subtracted, so both give 2.
            const QString text = found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString::fromStdString(found->dump());
            const std::optional<std::int64_t> page = decimal(text);
            return page ? std::optional<std::int64_t>(*page - 1) : std::nullopt;
        }
        default: return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace iw::knowledge_base
