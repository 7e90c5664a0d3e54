#pragma once
// The signature of the log-upload application: HMAC-SHA256 of "<value>|<timestamp>" in
// lower-case hex, keyed with the 44 characters of the setting "logUpload.signingKey" (trimmed,
// used as UTF-8, not decoded). The key is never logged; without it buildHeaders throws the
// ConfigError that names the setting.

#include <QByteArray>
#include <QString>

#include <utility>

namespace iw::assistant {

class LogUploadAuth {
public:
    LogUploadAuth() = delete;

    // (signature, timestamp) for the value, the timestamp being now on iw::clock() in
    // milliseconds since the epoch. Sent as "X-Signature" and "X-Timestamp".
    static std::pair<QString, QString> buildHeaders(const QString& value);
    static QString hmacSha256Hex(const QString& value, const QString& timestamp);
    static QByteArray _secretKeyBytes();
};

}  // namespace iw::assistant
