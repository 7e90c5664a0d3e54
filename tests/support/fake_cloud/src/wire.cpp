/*
 * Builds the JSON answers the routes return and reads fields out of request bodies. The readers
 * never throw for a field that is missing or of the wrong type; they give an empty value or the
 * fallback, so a handler can check the value alone. Two helpers turn model data into the form the
 * client sees.
 */
#include "wire.h"

#include <ctime>

namespace iw::test::fake_cloud::wire {

ScriptedResponse envelope(Json payload) {
    Json answer{{"success", true}, {"errorCode", nullptr}, {"errorMsg", nullptr}, {"voT", std::move(payload)}};
    return ScriptedResponse(200, answer.dump());
}

ScriptedResponse flat(Json fields) {
    Json answer{{"success", true}, {"errorCode", nullptr}, {"errorMsg", nullptr}};
    // Fields are copied over the three standard ones, so a payload key such as "errorMsg" would
    // replace the null set above.
    for (auto it = fields.begin(); it != fields.end(); ++it) answer[it.key()] = it.value();
    return ScriptedResponse(200, answer.dump());
}

ScriptedResponse refused(const std::string& code, const std::string& message, int status) {
    return ScriptedResponse(status, Json{{"success", false}, {"errorCode", code}, {"errorMsg", message}}.dump());
}

std::string text(const Json& body, const char* key) {
    // A body that is an array or a plain value has no fields and reads as empty.
    if (!body.is_object()) return {};
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<std::string> texts(const Json& body, const char* key) {
    std::vector<std::string> values;
    if (!body.is_object() || !body.contains(key) || !body[key].is_array()) return values;
    // Entries that are not texts are skipped, so the result can be shorter than the list sent.
    for (const Json& value : body[key])
        if (value.is_string()) values.push_back(value.get<std::string>());
    return values;
}

std::int64_t integer(const Json& body, const char* key, std::int64_t fallback) {
    if (!body.is_object()) return fallback;
    const auto found = body.find(key);
    if (found == body.end()) return fallback;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    // Numbers sent as text count too: "12" gives 12. Text without leading digits or beyond 64 bits
    // gives the fallback, as does a number with a fraction.
    if (found->is_string()) {
        try {
            return std::stoll(found->get<std::string>());
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return fallback;
}

Json fileEntity(const DriveEntry& entry) {
    return Json{{"createTime", entry.createTime}, {"directoryId", entry.directoryId}, {"fileName", entry.fileName},
                {"id", entry.id}, {"isFolder", entry.isFolder ? "Y" : "N"}, {"md5", entry.md5},
                {"size", entry.size}, {"updateTime", entry.updateTime}};
}

std::string serverTime(std::int64_t millis) {
    // Whole seconds only: 1999 ms becomes second 1.
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

}  // namespace iw::test::fake_cloud::wire
