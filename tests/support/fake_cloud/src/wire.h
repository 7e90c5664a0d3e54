#pragma once
// The answer forms of the fake cloud's API: the envelope with "voT", a flat answer with the
// payload beside "success", and a refusal with a server code.

#include "fake_cloud/fake_cloud.h"

namespace iw::test::fake_cloud::wire {

// {"success":true,"errorCode":null,"errorMsg":null,"voT":payload}
ScriptedResponse envelope(Json payload = nullptr);
// {"success":true,"errorCode":null,"errorMsg":null, ...fields}
ScriptedResponse flat(Json fields = Json::object());
// {"success":false,"errorCode":code,"errorMsg":message}
ScriptedResponse refused(const std::string& code, const std::string& message, int status = 200);

// A text field of the body, empty when absent or not text.
std::string text(const Json& body, const char* key);
// A list of texts under the key (absent: empty).
std::vector<std::string> texts(const Json& body, const char* key);
std::int64_t integer(const Json& body, const char* key, std::int64_t fallback = 0);

// The drive entry as the file lists carry it.
Json fileEntity(const DriveEntry& entry);
// "yyyy-MM-dd HH:mm:ss" (UTC) of a time in ms, as the recycle bin shows it.
std::string serverTime(std::int64_t millis);

}  // namespace iw::test::fake_cloud::wire
