#pragma once
// The two refusals the assistant shows to users: NetException, a cloud API call answered with
// success false (server code and message), and UploadFileException, a direct file transfer to
// a tablet that answered with an error status. Texts come from the translation tables.

#include "core/iw_error.h"

#include <QString>

#include <optional>

namespace iw::assistant {

class NetException : public IwError {
public:
    NetException(std::optional<QString> errorCode, std::optional<QString> errorMsg);

    const std::optional<QString>& errorCode() const { return errorCode_; }
    const std::optional<QString>& errorMsg() const { return errorMsg_; }

    // The text of the code's key; else the server's message; else "Try again.".
    QString getMessage() const;
    // "ErrorCode: <code or unknown>, <getMessage>".
    QString text() const;

private:
    std::optional<QString> errorCode_;
    std::optional<QString> errorMsg_;
};

class UploadFileException : public IwError {
public:
    explicit UploadFileException(int code);

    int code() const { return code_; }
    const QString& message() const { return message_; }
    // "code:<status> ,msg:<message>".
    QString text() const;

    static QString _getMessageFromCode(int code);

private:
    int code_;
    QString message_;
};

}  // namespace iw::assistant
