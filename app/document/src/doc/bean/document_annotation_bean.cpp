/*
 * Reads one stored annotation record from JSON into a bean and throws RecordError at the first
 * field that does not fit. The small readers at the top build on one another: required finds the
 * key, and integer, number and array add the type check before fromJson uses the value. The text
 * and rnRectList may be missing or null; the other fields must be there, and no partly filled bean
 * reaches the caller.
 */
#include "document/doc/bean/document_annotation_bean.h"

#include "document/doc/bean/record_error.h"

namespace iw::document {
namespace {

using Json = nlohmann::ordered_json;

// The reference points into the object, so it is good only while that object lives. A key holding
// null counts as found here and fails in the caller's type check.
const Json& required(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) throw RecordError(QStringLiteral("annotation record without \"%1\"").arg(QLatin1String(key)));
    return *found;
}

// A number written as 3.0 is refused, since the parser keeps it as a float.
std::int64_t integer(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_number_integer()) throw RecordError(QStringLiteral("\"%1\" is no integer").arg(QLatin1String(key)));
    return value.get<std::int64_t>();
}

// Takes whole numbers too, so a coordinate may be written 12 or 12.0.
double number(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_number()) throw RecordError(QStringLiteral("\"%1\" is no number").arg(QLatin1String(key)));
    return value.get<double>();
}

const Json& array(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_array()) throw RecordError(QStringLiteral("\"%1\" is no array").arg(QLatin1String(key)));
    return value;
}

}  // namespace

DocumentAnnotationBean DocumentAnnotationBean::fromJson(const Json& json) {
    if (!json.is_object()) throw RecordError(QStringLiteral("annotation record is no object"));
    DocumentAnnotationBean bean;
    const auto content = json.find("annotationContent");
    if (content != json.end() && !content->is_null()) {
        if (!content->is_string()) throw RecordError(QStringLiteral("\"annotationContent\" is no text"));
        bean.annotationContent = QString::fromStdString(content->get<std::string>());
    }
    bean.annotationType = static_cast<int>(integer(json, "annotationType"));
    bean.colorType = static_cast<int>(integer(json, "colorType"));
    for (const Json& rect : array(json, "mupdfRectList")) {
        if (!rect.is_object()) throw RecordError(QStringLiteral("a rectangle of \"mupdfRectList\" is no object"));
        bean.mupdfRectList.append(fz_rect{static_cast<float>(number(rect, "x0")), static_cast<float>(number(rect, "y0")),
                                          static_cast<float>(number(rect, "x1")), static_cast<float>(number(rect, "y1"))});
    }
    const auto rn = json.find("rnRectList");
    if (rn != json.end() && !rn->is_null()) {
        if (!rn->is_array()) throw RecordError(QStringLiteral("\"rnRectList\" is no array"));
        for (const Json& rect : *rn) {
            if (!rect.is_object()) throw RecordError(QStringLiteral("a rectangle of \"rnRectList\" is no object"));
            // The record gives edges, not a size: left 10 and right 30 become a width of 20.
            const double left = number(rect, "left"), top = number(rect, "top");
            bean.rnRectList.append(QRectF(QPointF(left, top), QPointF(number(rect, "right"), number(rect, "bottom"))));
        }
    }
    bean.page = static_cast<int>(integer(json, "page"));
    bean.time = integer(json, "time");
    return bean;
}

}  // namespace iw::document
