/*
 * Reads the recogniser's JSON text into content, elements and words. parse turns the text into a
 * JSON document and the fromJson functions descend through it, using the small helpers to fetch
 * and check each value. A missing required key or a value of the wrong kind throws
 * RecognitionLayoutError, an absent optional key leaves its field unset, and unknown keys are
 * ignored.
 */
#include "note_ffi/utils/jiix_content.h"

#include <nlohmann/json.hpp>

namespace iw {
namespace {

using nlohmann::json;

RecognitionLayoutError wrongKind(const char* key, const char* kind) {
    return RecognitionLayoutError(QStringLiteral("JIIX key \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

// The object check comes first because find on any other kind of value just finds nothing, which
// would be reported as a missing key. The returned reference points into the document and is valid
// only as long as that is.
const json& required(const json& object, const char* key) {
    if (!object.is_object()) throw RecognitionLayoutError(QStringLiteral("JIIX value holding \"%1\" is not an object").arg(QLatin1String(key)));
    const auto found = object.find(key);
    if (found == object.end()) throw RecognitionLayoutError(QStringLiteral("JIIX key \"%1\" is missing").arg(QLatin1String(key)));
    return *found;
}

const json* optional(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

QString text(const json& value, const char* key) {
    if (!value.is_string()) throw wrongKind(key, "a text");
    return QString::fromStdString(value.get<std::string>());
}

double number(const json& object, const char* key) {
    const json& value = required(object, key);
    if (!value.is_number()) throw wrongKind(key, "a number");
    return value.get<double>();
}

const json& array(const json& value, const char* key) {
    if (!value.is_array()) throw wrongKind(key, "an array");
    return value;
}

// Absent and null differ: without the key the result is nullopt, but a null value is not a string
// and throws.
std::optional<QString> optionalText(const json& object, const char* key) {
    const json* value = optional(object, key);
    if (!value) return std::nullopt;
    return text(*value, key);
}

}  // namespace

BoundingBox BoundingBox::fromJson(const json& json) {
    return BoundingBox{number(json, "x"), number(json, "y"), number(json, "width"), number(json, "height")};
}

Word Word::fromJson(const json& json) {
    // Without this check a bare 5 in the list would pass as a word with no label and no box.
    if (!json.is_object()) throw wrongKind("words", "a list of objects");
    Word word;
    word.label = optionalText(json, "label");
    if (const auto* box = optional(json, "bounding-box")) word.boundingBox = BoundingBox::fromJson(*box);
    return word;
}

// A bounding box on the element itself is not read; splitElement later derives one from the words.
Element Element::fromJson(const json& json) {
    Element element;
    element.type = text(required(json, "type"), "type");
    element.label = optionalText(json, "label");
    if (const auto* words = optional(json, "words"))
        for (const auto& word : array(*words, "words")) element.words.append(Word::fromJson(word));
    return element;
}

JiixRawContent JiixRawContent::fromJson(const json& json) {
    JiixRawContent content;
    content.type = text(required(json, "type"), "type");
    for (const auto& element : array(required(json, "elements"), "elements")) {
        if (!element.is_object()) throw wrongKind("elements", "a list of objects");
        content.elements.append(Element::fromJson(element));
    }
    return content;
}

JiixRawContent JiixRawContent::parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and can be reported as this code's own error type.
    const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded()) throw RecognitionLayoutError(QStringLiteral("The JIIX text is not JSON"));
    return fromJson(document);
}

}  // namespace iw
