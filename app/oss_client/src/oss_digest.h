#pragma once
// The digests of the store protocol (OpenSSL): Content-MD5 and the HMAC-SHA1 signature, both
// as standard Base64.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace iw::oss {

QString base64(const QByteArray& bytes);
QString md5Base64(const QByteArray& bytes);
// Reads the device from where it stands to its end. Throws IwError when reading fails.
QString md5Base64(QIODevice& device);
QString hmacSha1Base64(const QByteArray& key, const QByteArray& message);

}  // namespace iw::oss
