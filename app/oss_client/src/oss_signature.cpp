// The store's header signature (HMAC-SHA1 over six lines) and the request date.

#include "oss_client/date_util.h"
#include "oss_client/oss_util.h"
#include "oss_digest.h"

#include <QStringList>

#include <algorithm>

namespace iw::oss {
namespace {

// The name is kept in lower case because canonicalizedOssHeaders() compares it with names it has
// already lowered.
const QString securityTokenKey = QStringLiteral("x-oss-security-token");

// The value under the first of the names that the table holds (names compare exactly).
QString firstOf(const http::HttpHeaders& headers, std::initializer_list<const char*> names) {
    // The order of the names outranks the order of the table: with both "date" and "Date" present,
    // the value under "date" is taken even if "Date" stands first.
    for (const char* name : names)
        for (const auto& [key, value] : headers)
            if (key == QLatin1String(name)) return value;
    return {};
}

}  // namespace

QString OssUtil::canonicalizedOssHeaders(const http::HttpHeaders& headers) {
    std::vector<std::pair<QString, QString>> entries;
    for (const auto& [key, value] : headers) {
        const QString lowered = key.toLower().trimmed();
        // Token entries are dropped in whatever case they were written, so that exactly one token
        // line remains after the empty one is added.
        if (lowered != securityTokenKey) entries.emplace_back(lowered, value.trimmed());
    }
    // Whatever the table held, the signed token is the empty one that goes on the wire.
    entries.emplace_back(securityTokenKey, QString());
    // Sorting runs on the lowered names, and the stable sort keeps repeated names in table order;
    // each of them gets a line of its own.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QStringList lines;
    for (const auto& [key, value] : entries)
        if (key.startsWith(QLatin1String("x-oss-"))) lines.append(key + QLatin1Char(':') + value);
    return lines.join(QLatin1Char('\n'));
}

QString OssUtil::canonicalizedResource(const QString& bucket, const QString& objectKey) {
    // The lone slash needs both to be empty. A bucket without a key gives "/bucket/", with the
    // closing slash.
    if (bucket.isEmpty() && objectKey.isEmpty()) return QStringLiteral("/");
    return QLatin1Char('/') + bucket + QLatin1Char('/') + objectKey;
}

QString OssUtil::stringToSign(const QString& bucket, const http::HttpHeaders& headers, const QString& objectKey,
                              const QString& httpMethod) {
    // A header that is not in the table still contributes an empty field, so the later fields keep
    // their positions. Without an MD5, for example, the text begins "PUT", an empty line, then the
    // content type.
    return QStringList{httpMethod,
                       firstOf(headers, {"content-md5", "Content-MD5", "Content-Md5"}),
                       firstOf(headers, {"content-type", "Content-Type"}),
                       firstOf(headers, {"date", "Date"}),
                       canonicalizedOssHeaders(headers),
                       canonicalizedResource(bucket, objectKey)}
        .join(QLatin1Char('\n'));
}

QString OssUtil::sign(const OssCredentials& credentials, const QString& bucket, const http::HttpHeaders& headers,
                      const QString& objectKey, const QString& httpMethod) {
    // The secret is the HMAC key and never appears in the result; only the key id and the
    // signature do.
    const QString signature = hmacSha1Base64(credentials.accessKeySecret.toUtf8(),
                                             stringToSign(bucket, headers, objectKey, httpMethod).toUtf8());
    return QStringLiteral("OSS ") + credentials.accessKeyId + QLatin1Char(':') + signature;
}

QString OssUtil::requestTime() { return DateUtil::formatHttpDate(DateUtil::getFixedSkewedTimeMillis()); }

}  // namespace iw::oss
