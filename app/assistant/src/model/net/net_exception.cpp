#include "assistant/model/net/net_exception.h"

#include "lib_base/app_config.h"
#include "lib_base/translation.h"

namespace iw::assistant {
namespace {

struct ServerCode {
    const char* code;
    const char* key;
    bool withSupportEmail;  // the text ends in the customer-service address
};

constexpr ServerCode serverCodes[] = {
    {"E0101", "assistant_error_0101", false},
    {"E0102", "assistant_error_0102", false},
    {"E0103", "assistant_error_0103", false},
    {"E0104", "assistant_error_0104", false},
    {"E0105", "assistant_error_0105", false},
    {"E0106", "assistant_error_0106", false},
    {"E0501", "assistant_error_0501", true},
    {"E0502", "assistant_error_0502", false},
    {"E0109", "assistant_account_not_exist", false},
    {"E0018", "assistant_account_not_exist", false},
    {"E0503", "assistant_error_0503", false},
    {"E0851", "assistant_error_0851", true},
    {"E1203", "assistant_error_1203", false},
    {"E0019", "assistant_error_0019", false},
    {"E0045", "assistant_account_has_been_locked", false},
    {"E0077", "assistant_device_does_not_match_with_the_users_def", false},
    {"E0115", "assistant_the_account_is_currently_frozen_and_cannot_be_registered_temporarily", false},
    {"E0111", "assistant_error_0111", false},
    {"E1754", "assistant_error_1754", false},
    {"E1755", "assistant_error_1755", false},
};

const ServerCode* findCode(const std::optional<QString>& code) {
    if (!code) return nullptr;
    for (const ServerCode& entry : serverCodes)
        if (*code == QLatin1String(entry.code)) return &entry;
    return nullptr;
}

QString messageOf(const std::optional<QString>& errorCode, const std::optional<QString>& errorMsg) {
    if (const ServerCode* entry = findCode(errorCode)) {
        const QString text = tr(QString::fromLatin1(entry->key));
        return entry->withSupportEmail ? text + AppConfig::text("support.email") : text;
    }
    if (errorMsg) return *errorMsg;
    return tr(QStringLiteral("file_explorer_sync_please_retry"));
}

QString netText(const std::optional<QString>& errorCode, const std::optional<QString>& errorMsg) {
    return QStringLiteral("ErrorCode: ") + errorCode.value_or(QStringLiteral("unknown")) + QStringLiteral(", ") +
           messageOf(errorCode, errorMsg);
}

}  // namespace

NetException::NetException(std::optional<QString> errorCode, std::optional<QString> errorMsg)
    : IwError(netText(errorCode, errorMsg)), errorCode_(std::move(errorCode)), errorMsg_(std::move(errorMsg)) {}

QString NetException::getMessage() const { return messageOf(errorCode_, errorMsg_); }

QString NetException::text() const { return netText(errorCode_, errorMsg_); }

UploadFileException::UploadFileException(int code)
    : IwError(QStringLiteral("code:%1 ,msg:%2").arg(code).arg(_getMessageFromCode(code))), code_(code), message_(_getMessageFromCode(code)) {}

QString UploadFileException::text() const { return QStringLiteral("code:%1 ,msg:%2").arg(code_).arg(message_); }

QString UploadFileException::_getMessageFromCode(int code) {
    switch (code) {
    case 501: return tr(QStringLiteral("assistant_lan_transfer_error_code_501"));
    case 502: return tr(QStringLiteral("assistant_lan_transfer_error_code_502"));
    case 503: return tr(QStringLiteral("assistant_lan_transfer_error_code_503"));
    case 504: return tr(QStringLiteral("assistant_lan_transfer_error_code_504"));
    default: return tr(QStringLiteral("assistant_lan_transfer_error_code_500"));
    }
}

}  // namespace iw::assistant
