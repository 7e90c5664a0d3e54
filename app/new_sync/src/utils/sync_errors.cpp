/*
 * Gives each sync error two texts. The one built in the constructor goes to the logs and carries
 * the code's name, the message and the path; toString() builds the one to show, from a translated
 * key, the message and the path without the sync root. Both start from a single table that is
 * looked up by error code.
 */
#include "new_sync/utils/sync_errors.h"

#include "new_sync/utils/sync_paths.h"

#include "lib_base/log_safe.h"
#include "lib_base/translation.h"
#include "sync_base/utils/string_extension.h"

#include <array>

namespace iw::file_sync {
namespace {

struct CodeInfo {
    const char* name;
    const char* key;
};

constexpr const char* unsyncedFiles = "file_explorer_sync_there_are_has_unsync_files";

// Looked up by position, so the rows must keep the order of ErrorCode. A new code needs its row at
// the same place and a larger array size, or later codes would take each other's texts.
constexpr std::array<CodeInfo, 16> codes{{
    {"SERVER_EMPTY", "file_explorer_sync_file_server_empty"},
    {"NAME_TOO_LONG", "file_explorer_sync_file_name_toolong"},
    {"ILLEGAL_CHARACTERS", "file_explorer_sync_spechars_sync_file"},
    {"NETWORK", "file_explorer_sync_net_error"},
    {"HTTP", unsyncedFiles},
    {"UPDATE_SYSTEM", "file_explorer_sync_update_system"},
    {"FILE_NOT_EXIST", "file_explorer_download_file_not_exists"},
    {"FILE_IN_USE", "file_explorer_sync_error_file_in_use"},
    {"SYSTEM_DELETE_ERROR", unsyncedFiles},
    {"SQL_ERROR", unsyncedFiles},
    {"PATH_ILLEGAL", unsyncedFiles},
    {"UNBIND", unsyncedFiles},
    {"MD5_ERROR", "file_explorer_sync_error_check_md5"},
    {"NOT_ENOUGH_STORAGE", "file_explorer_sync_inkwarden_not_enough_storage"},
    {"NOT_ENOUGH_STORAGE_WITH_TRASH", "file_explorer_sync_cloud_storage_full"},
    {"UNKNOWN", unsyncedFiles},
}};

// There is no range check: the code must be one of the table's 16 rows.
const CodeInfo& info(ErrorCode code) { return codes[static_cast<std::size_t>(code)]; }

// With a message and a path the result reads SyncException(ErrorCode.NETWORK, message, path); an
// absent part is left out together with its comma.
QString describe(ErrorCode code, const std::optional<QString>& path, const std::optional<QString>& message) {
    QString text = QStringLiteral("SyncException(") + errorCodeText(code);
    if (message) text += QStringLiteral(", ") + *message;
    if (path) text += QStringLiteral(", ") + *path;
    // The text goes into log lines: the path and message may hold names a server chose.
    return logSafe(text + u')');
}

bool isStorageCode(ErrorCode code) {
    return code == ErrorCode::NOT_ENOUGH_STORAGE || code == ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH;
}

}  // namespace

QString errorCodeName(ErrorCode code) { return QString::fromLatin1(info(code).name); }
QString errorCodeText(ErrorCode code) { return QStringLiteral("ErrorCode.") + errorCodeName(code); }
QString errorCodeKey(ErrorCode code) { return QString::fromLatin1(info(code).key); }

// The base class is initialised first, so describe() reads the path and message before they are
// moved into the members.
SyncException::SyncException(ErrorCode code, std::optional<QString> path, std::optional<QString> errorMsg)
    : IwError(describe(code, path, errorMsg)), code_(code), path_(std::move(path)), errorMsg_(std::move(errorMsg)) {}

QString SyncException::toString() const {
    const bool hasMessage = errorMsg_ && !errorMsg_->isEmpty();
    // For illegal characters the message replaces the translated heading, since
    // hasIllegalCharacters() already passes a translated sentence that says what is wrong with the
    // name. Other codes keep their heading and add the message below it.
    QString text = code_ == ErrorCode::ILLEGAL_CHARACTERS && hasMessage ? QString() : tr(errorCodeKey(code_));
    if (hasMessage) text = combineString(text, *errorMsg_);
    // A full storage does not concern one file, so the path is left out for the two storage codes.
    if (path_ && !path_->isEmpty() && !isStorageCode(code_)) text = combineString(text, removeAbsoluteRootPath(*path_));
    return text;
}

// The code is always HTTP; the status and the server's own error code are kept beside it for
// callers that need to tell failures apart.
SyncHttpException::SyncHttpException(int statusCode, std::optional<QString> serverErrorCode, std::optional<QString> errorMsg,
                                     std::optional<QString> path)
    : SyncException(ErrorCode::HTTP, std::move(path), std::move(errorMsg)),
      statusCode_(statusCode),
      serverErrorCode_(std::move(serverErrorCode)) {}

// An empty part adds no line break, so toString() can chain calls without leaving blank lines.
QString combineString(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + u'\n' + second;
}

QString removeAbsoluteRootPath(const QString& text) { return sync_base::StringExtension::removeRootPrefix(text, rootPath()); }

}  // namespace iw::file_sync
