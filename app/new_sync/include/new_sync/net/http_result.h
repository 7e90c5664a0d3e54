#pragma once
// The common check of every cloud file API answer, on the answer model's toJson map.

#include "new_sync/generated/json/json_convert.h"

namespace iw::file_sync {

class Utils {
public:
    // Returns when success is true, or for the codes "E0304", "E0318" and "E0322" (the
    // caller then reads the answer as usual). Otherwise raises: "E0309" NOT_ENOUGH_STORAGE;
    // "E0333" NOT_ENOUGH_STORAGE_WITH_TRASH; "E0078" and "E0109" a SyncHttpException with
    // their translated texts; anything else a SyncHttpException with the answer's code and
    // message, or "file_explorer_sync_please_retry" when it has none. Status -1 throughout.
    static void parseHttpResult(const Json& answer);
};

// The three result fields of an answer model as its toJson map holds them, without encoding
// the rest (a listing may hold a hundred thousand entries).
template <class Answer>
Json resultFields(const Answer& answer) {
    auto text = [](const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(); };
    return Json{{"errorCode", text(answer.errorCode)},
                {"errorMsg", text(answer.errorMsg)},
                {"success", answer.success ? Json(*answer.success) : Json()}};
}

}  // namespace iw::file_sync
