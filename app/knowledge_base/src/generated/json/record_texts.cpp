// The text forms of the records that have one.

#include "knowledge_base/generated/json/response_records.h"
#include "knowledge_base/generated/json/summary_records.h"

#include "lib_base/util.h"

namespace iw::knowledge_base {
namespace {

// Missing and empty text both become the string "null", not a JSON null.
Json shortened(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? Json(util::truncateContent(*text).toStdString()) : Json("null");
}

}  // namespace

QString AddResponse::toString() const { return QString::fromStdString(toJson().dump()); }

// Shortens the two long texts in a JSON copy; the record keeps its full values, and the other
// fields are printed as toJson gives them.
QString SummaryEntity::toString() const {
    Json json = toJson();
    json["content"] = shortened(content);
    json["commentStr"] = shortened(commentStr);
    return QString::fromStdString(json.dump());
}

}  // namespace iw::knowledge_base
