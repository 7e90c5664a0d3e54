#pragma once
// The errors of the generic sync engine (the knowledge base's sync). The file sync has
// namesakes of its own (new_sync/utils/sync_errors.h); the two never mix.

#include "core/iw_error.h"

#include <QString>

#include <optional>

namespace iw::sync_base {

enum class ErrorCode {
    DATA_FORMAT_ERROR,
    FILE_NOT_EXIST,
    HTTP,
    ILLEGAL_CHARACTERS,
    MD5_ERROR,
    NAME_TOO_LONG,
    NETWORK,
    PATH_ILLEGAL,
    SERVER_EMPTY,
    SQL_ERROR,
    UNKNOWN,
    UPDATE_SYSTEM,
    UploadMarkFileLost,
};

// The two texts joined by one blank; an empty one is left out.
QString combineString(const QString& first, const QString& second);

class SyncException : public IwError {
public:
    explicit SyncException(ErrorCode code, std::optional<QString> errorMsg = std::nullopt,
                           std::optional<QString> path = std::nullopt);
    static SyncException errorCode(ErrorCode code) { return SyncException(code); }

    ErrorCode code() const { return code_; }
    const std::optional<QString>& errorMsg() const { return errorMsg_; }
    const std::optional<QString>& path() const { return path_; }

    // The code's translated text (for the codes that have one), the message and the path,
    // joined by blanks.
    virtual QString toString() const;

private:
    ErrorCode code_;
    std::optional<QString> errorMsg_;
    std::optional<QString> path_;
};

class SyncHttpException : public SyncException {
public:
    SyncHttpException(int statusCode, std::optional<QString> errorCode = std::nullopt,
                      std::optional<QString> errorMsg = std::nullopt, std::optional<QString> path = std::nullopt);

    // The HTTP status, or -1 when the server answered with an error code.
    int statusCode() const { return statusCode_; }
    const std::optional<QString>& serverErrorCode() const { return serverErrorCode_; }

    // "" for 401; else the status and "-" the server's code, or the message alone when there
    // is one; then "-" and the path when there is one.
    QString toString() const override;

private:
    int statusCode_;
    std::optional<QString> serverErrorCode_;
};

// What parseError made of an error: the notice's detail text.
struct ErrorState {
    QString message;
    bool operator==(const ErrorState&) const = default;
};

}  // namespace iw::sync_base
