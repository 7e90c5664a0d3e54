/*
 * Builds the texts of the sync exceptions. A general sync error joins the translated text of its
 * code, its message and its path with blanks; an HTTP error has its own rule in toString(), based
 * on the status code.
 */
#include "sync_base/utils/sync_errors.h"

#include "lib_base/translation.h"

namespace iw::sync_base {
namespace {

QString codeText(ErrorCode code) {
    switch (code) {
    case ErrorCode::NETWORK: return tr(QStringLiteral("file_explorer_sync_net_error"));
    case ErrorCode::SERVER_EMPTY: return tr(QStringLiteral("file_explorer_sync_file_server_empty"));
    case ErrorCode::UPDATE_SYSTEM: return tr(QStringLiteral("file_explorer_sync_update_system"));
    case ErrorCode::NAME_TOO_LONG: return tr(QStringLiteral("file_explorer_sync_file_name_toolong"));
    case ErrorCode::ILLEGAL_CHARACTERS: return tr(QStringLiteral("file_explorer_sync_spechars_sync_file"));
    case ErrorCode::FILE_NOT_EXIST: return tr(QStringLiteral("file_explorer_download_file_not_exists"));
    case ErrorCode::MD5_ERROR: return tr(QStringLiteral("file_explorer_sync_error_check_md5"));
    // Codes without a text of their own, HTTP among them, add nothing, so only the message and
    // path remain.
    default: return {};
    }
}

QString messageOf(ErrorCode code, const std::optional<QString>& errorMsg, const std::optional<QString>& path) {
    QString text = combineString(codeText(code), errorMsg.value_or(QString()));
    return combineString(text, path.value_or(QString()));
}

}  // namespace

// An empty part brings no blank with it, so the result has no stray blank at either end from a
// missing part.
QString combineString(const QString& first, const QString& second) {
    if (second.isEmpty()) return first;
    if (first.isEmpty()) return second;
    return first + QLatin1Char(' ') + second;
}

// The base class is initialised first, so messageOf() reads the message and path before the
// members take them over by move.
SyncException::SyncException(ErrorCode code, std::optional<QString> errorMsg, std::optional<QString> path)
    : IwError(messageOf(code, errorMsg, path)), code_(code), errorMsg_(std::move(errorMsg)), path_(std::move(path)) {}

QString SyncException::toString() const { return messageOf(code_, errorMsg_, path_); }

SyncHttpException::SyncHttpException(int statusCode, std::optional<QString> errorCode, std::optional<QString> errorMsg,
                                     std::optional<QString> path)
    : SyncException(ErrorCode::HTTP, std::move(errorMsg), std::move(path)),
      statusCode_(statusCode),
      serverErrorCode_(std::move(errorCode)) {}

// Status 500 with server code "E1" and path "a.txt" gives "500-E1-a.txt". A non-empty message
// replaces both numbers and code: "Disk full" gives "Disk full-a.txt". Status 401 gives an empty
// text, whatever else is set.
QString SyncHttpException::toString() const {
    if (statusCode_ == 401) return {};
    QString text = QString::number(statusCode_);
    if (serverErrorCode_ && !serverErrorCode_->isEmpty()) text += QLatin1Char('-') + *serverErrorCode_;
    if (errorMsg() && !errorMsg()->isEmpty()) text = *errorMsg();
    if (path() && !path()->isEmpty()) text += QLatin1Char('-') + *path();
    return text;
}

}  // namespace iw::sync_base
