#pragma once
// The answer envelope of the account and file API: success, errorCode, errorMsg and the
// payload T, read from "voT", else "voList", else the whole answer object. T may be left open
// (Json): data is then the raw JSON value.

#include "assistant/generated/json/json_convert.h"

namespace iw::assistant {

template <class T = Json>
struct BaseHttpResponse {
    std::optional<bool> success;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<T> data;

    // Throws JsonTypeError when an array payload holds something that is no T element.
    static BaseHttpResponse fromJson(const Json& json) {
        const JsonConvert& registry = jsonConvert();
        auto valueOf = [&](const char* key) {
            const auto found = json.find(key);
            return found == json.end() ? Json() : *found;
        };
        BaseHttpResponse response;
        response.errorCode = registry.convert<QString>(valueOf("errorCode"));
        response.errorMsg = registry.convert<QString>(valueOf("errorMsg"));
        response.success = registry.convert<bool>(valueOf("success"));
        Json source = valueOf("voT");
        if (source.is_null()) source = valueOf("voList");
        if (source.is_null()) source = json;
        response.data = JsonConvert::fromJsonAsT<T>(source);
        return response;
    }

    // "BaseHttpResponse<T>{success: true, errorCode: E0109, errorMsg: null}", for log lines.
    QString text() const {
        auto orNull = [](const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); };
        return QStringLiteral("BaseHttpResponse<%1>{success: %2, errorCode: %3, errorMsg: %4}")
            .arg(jsonTypeName<T>(), success ? (*success ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"),
                 orNull(errorCode), orNull(errorMsg));
    }
};

}  // namespace iw::assistant
