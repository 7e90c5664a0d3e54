/*
 * Decides from an answer's success flag and error code whether the caller may go on or gets an
 * exception.
 */
#include "new_sync/net/http_result.h"

#include "lib_base/translation.h"
#include "new_sync/utils/sync_errors.h"

namespace iw::file_sync {
namespace {

std::optional<QString> textAt(const Json& answer, const char* key) {
    const auto found = answer.find(key);
    return found == answer.end() ? std::nullopt : jsonConvert().convert<QString>(*found);
}

}  // namespace

void Utils::parseHttpResult(const Json& answer) {
    const auto success = answer.find("success");
    // Only a JSON boolean true counts; a text "true" or a missing field falls through to the
    // codes.
    if (success != answer.end() && success->is_boolean() && success->get<bool>()) return;
    const std::optional<QString> code = textAt(answer, "errorCode");
    // These return normally without success, so callers must still test the flag or the entry, as
    // getFileByPath does.
    if (code == QLatin1String("E0304") || code == QLatin1String("E0318") || code == QLatin1String("E0322")) return;
    if (code == QLatin1String("E0309")) throw SyncException(ErrorCode::NOT_ENOUGH_STORAGE);
    if (code == QLatin1String("E0333")) throw SyncException(ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH);
    if (code == QLatin1String("E0078")) throw SyncHttpException(-1, code, tr(QStringLiteral("file_explorer_sync_other_device_are_syning")));
    if (code == QLatin1String("E0109")) throw SyncHttpException(-1, code, tr(QStringLiteral("file_explorer_sync_sync_relogin_inkwarden")));
    const std::optional<QString> message = textAt(answer, "errorMsg");
    // The server's message wins, and the translated retry text fills in only when none could be
    // read.
    throw SyncHttpException(-1, code, message ? message : tr(QStringLiteral("file_explorer_sync_please_retry")));
}

}  // namespace iw::file_sync
