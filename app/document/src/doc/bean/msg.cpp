/*
 * Converts a message of id, index and name to and from JSON, and prints it as text. Reading has no
 * defaults: a field that is missing, null or of another type throws RecordError.
 */
#include "document/doc/bean/msg.h"

#include "document/doc/bean/record_error.h"

namespace iw::document {

using Json = nlohmann::ordered_json;

// All three fields are checked before the first is converted, so the get calls below meet only the
// types they expect.
Msg Msg::fromJson(const Json& json) {
    if (!json.is_object()) throw RecordError(QStringLiteral("message is no object"));
    const auto id = json.find("id");
    const auto index = json.find("index");
    const auto name = json.find("name");
    if (id == json.end() || !id->is_string()) throw RecordError(QStringLiteral("message without a text \"id\""));
    // An index written as 2.0 is refused as well.
    if (index == json.end() || !index->is_number_integer())
        throw RecordError(QStringLiteral("message without an integer \"index\""));
    if (name == json.end() || !name->is_string()) throw RecordError(QStringLiteral("message without a text \"name\""));
    return {QString::fromStdString(id->get<std::string>()), index->get<int>(), QString::fromStdString(name->get<std::string>())};
}

Json Msg::toJson() const { return Json{{"id", id.toStdString()}, {"index", index}, {"name", name.toStdString()}}; }

QString Msg::toString() const { return QStringLiteral("{id: %1, index: %2, name: %3}").arg(id).arg(index).arg(name); }

}  // namespace iw::document
