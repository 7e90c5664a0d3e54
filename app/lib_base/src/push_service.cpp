#include "lib_base/push_service.h"

#include "core/clock.h"

#include <QMessageAuthenticationCode>

namespace iw::push_service {

QString deviceType() { return QStringLiteral("WINDOWS"); }

QString channel(const QString& token, const QString& clientId, const QString& randomCode) {
    return token + QLatin1Char('_') + deviceType() + clientId + QLatin1Char('_') + randomCode;
}

QString random() {
    const auto sinceEpoch = clock().now().time_since_epoch();
    return QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

QString signData(const QString& text, const QByteArray& key) {
    const QByteArray digest = QMessageAuthenticationCode::hash(text.toUtf8(), key, QCryptographicHash::Sha256);
    QString signature = QString::fromLatin1(digest.toBase64());
    signature.removeIf([](QChar c) { return !(c.isDigit() || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z') ||
                                              (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z')); });
    return signature;
}

sio::SocketOptions createOps() {
    sio::SocketOptions options;
    options.reconnection = {true, 5, std::chrono::milliseconds(5000), std::chrono::milliseconds(5000), 0.5};
    options.timeout = std::chrono::milliseconds(20000);
    return options;
}

}  // namespace iw::push_service
