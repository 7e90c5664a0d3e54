#pragma once
// The errors of the file sync. Every failure the sync recognises is a SyncException carrying an
// ErrorCode; failures the cloud file API reports are its subclass SyncHttpException. The generic
// engine of the knowledge base has namesakes of its own in app/sync_base; the two never mix.
// UI thread only (the user text reads the sync root and the translation tables).

#include "core/iw_error.h"

#include <QString>

#include <optional>

namespace iw::file_sync {

// Declared in this order; the text form is "ErrorCode." + the member's name.
enum class ErrorCode {
    SERVER_EMPTY,
    NAME_TOO_LONG,
    ILLEGAL_CHARACTERS,
    NETWORK,
    HTTP,
    UPDATE_SYSTEM,
    FILE_NOT_EXIST,
    FILE_IN_USE,
    SYSTEM_DELETE_ERROR,
    SQL_ERROR,
    PATH_ILLEGAL,
    UNBIND,
    MD5_ERROR,
    NOT_ENOUGH_STORAGE,
    NOT_ENOUGH_STORAGE_WITH_TRASH,
    UNKNOWN,
};

QString errorCodeName(ErrorCode code);  // "ILLEGAL_CHARACTERS"
QString errorCodeText(ErrorCode code);  // "ErrorCode.ILLEGAL_CHARACTERS"
// The translation key of the code's user text.
QString errorCodeKey(ErrorCode code);

class SyncException : public IwError {
public:
    explicit SyncException(ErrorCode code, std::optional<QString> path = std::nullopt,
                           std::optional<QString> errorMsg = std::nullopt);
    static SyncException errorCode(ErrorCode code) { return SyncException(code); }

    ErrorCode code() const { return code_; }
    const std::optional<QString>& path() const { return path_; }
    const std::optional<QString>& errorMsg() const { return errorMsg_; }

    // The text for the user: the code's text (none for ILLEGAL_CHARACTERS with a message), the
    // message, and the path relative to the sync root (never for the two storage codes), one
    // per line. Throws SyncRootNotSetError when there is a path and no sync root.
    QString toString() const;

private:
    ErrorCode code_;
    std::optional<QString> path_;
    std::optional<QString> errorMsg_;
};

// A failure the cloud file API reported; its code is always HTTP.
class SyncHttpException : public SyncException {
public:
    SyncHttpException(int statusCode, std::optional<QString> serverErrorCode, std::optional<QString> errorMsg = std::nullopt,
                      std::optional<QString> path = std::nullopt);

    // The HTTP status of a failed transfer, or -1 when the server answered with an error.
    int statusCode() const { return statusCode_; }
    // The server's error code ("E0078").
    const std::optional<QString>& serverErrorCode() const { return serverErrorCode_; }

private:
    int statusCode_;
    std::optional<QString> serverErrorCode_;
};

// The last sync error as the sync manager publishes it.
struct ErrorState {
    QString message;
    std::optional<ErrorCode> errorCode;
    std::optional<QString> url;  // the cloud drive's management page, for a full drive
    bool operator==(const ErrorState&) const = default;
};

// The two texts with a line break between them; an empty one is left out with its break.
QString combineString(const QString& first, const QString& second);

// A path made relative to the sync root for display: the root and one separator after it are
// cut from the front; a text outside the root is returned unchanged. Throws
// SyncRootNotSetError when no sync root is set.
QString removeAbsoluteRootPath(const QString& text);

}  // namespace iw::file_sync
