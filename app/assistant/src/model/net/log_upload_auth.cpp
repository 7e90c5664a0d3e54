#include "assistant/model/net/log_upload_auth.h"

#include "core/clock.h"
#include "lib_base/app_config.h"

#include <QMessageAuthenticationCode>

#include <chrono>

namespace iw::assistant {

std::pair<QString, QString> LogUploadAuth::buildHeaders(const QString& value) {
    using namespace std::chrono;
    const QString timestamp = QString::number(duration_cast<milliseconds>(clock().now().time_since_epoch()).count());
    return {hmacSha256Hex(value, timestamp), timestamp};
}

QString LogUploadAuth::hmacSha256Hex(const QString& value, const QString& timestamp) {
    const QByteArray message = (value + QLatin1Char('|') + timestamp).toUtf8();
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, _secretKeyBytes(), QCryptographicHash::Sha256).toHex());
}

QByteArray LogUploadAuth::_secretKeyBytes() { return AppConfig::text("logUpload.signingKey").trimmed().toUtf8(); }

}  // namespace iw::assistant
