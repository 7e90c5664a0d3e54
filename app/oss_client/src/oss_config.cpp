#include "oss_client/oss_config.h"

namespace iw::oss {
namespace {

QString withoutFirst(QString text, const QString& part) {
    const qsizetype at = text.indexOf(part);
    if (at >= 0) text.remove(at, part.size());
    return text;
}

}  // namespace

OssConfig::OssConfig(QString bucket, QString endpoint)
    : bucket(std::move(bucket)),
      endpoint(withoutFirst(withoutFirst(std::move(endpoint), QStringLiteral("https://")), QStringLiteral("http://"))) {}

QString OssConfig::baseAddress() const { return QStringLiteral("https://") + host(); }

QString OssConfig::host() const { return bucket + QLatin1Char('.') + endpoint; }

}  // namespace iw::oss
