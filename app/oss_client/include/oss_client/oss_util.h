#pragma once
// The store protocol's small pieces: the header signature, the request date, the part layout,
// the record store and the object address.

#include "http_client/http_request.h"
#include "oss_client/oss_config.h"
#include "oss_client/oss_part.h"

#include <QString>

#include <optional>
#include <vector>

namespace iw::oss {

class OssUtil {
public:
    // The "Authorization" value "OSS " + id + ":" + Base64(HMAC-SHA1(secret, string to sign)).
    static QString sign(const OssCredentials& credentials, const QString& bucket, const http::HttpHeaders& headers,
                        const QString& objectKey, const QString& httpMethod = QStringLiteral("PUT"));
    // The six lines that are signed: method, Content-MD5, Content-Type, Date, the canonical
    // x-oss- headers and the canonical resource.
    static QString stringToSign(const QString& bucket, const http::HttpHeaders& headers, const QString& objectKey,
                                const QString& httpMethod);
    // The x-oss- headers (the security token always empty), keys lower-cased and trimmed,
    // values trimmed, sorted by key, "key:value" joined by line feeds.
    static QString canonicalizedOssHeaders(const http::HttpHeaders& headers);
    // "/" + bucket + "/" + object key with its sub-resource ("/" when both are empty).
    static QString canonicalizedResource(const QString& bucket, const QString& objectKey);

    // The "Date" header for a request sent now, on the corrected clock.
    static QString requestTime();

    // 1 MiB parts below 1000 MiB, else parts of size div 999; the last part holds the rest.
    static std::vector<OssPart> calculateParts(qint64 fileSize);

    // The record store: one text per upload key in the shared preferences.
    static void keyStoreSave(const QString& uploadKey, const OssPartInfo& record);
    static std::optional<QString> keyStoreGet(const QString& uploadKey);
    static void keyStoreRemove(const QString& uploadKey);
    // The stored record, or nothing when no value or an empty text is stored. Throws
    // OssRecordError for a value that is not a record.
    static std::optional<OssPartInfo> getPartInfo(const QString& uploadKey);

    // With a suffix, the address with the suffix put in front of its last "."; else unchanged.
    static QString addSuffix(const QString& address, const std::optional<QString>& suffix);
};

}  // namespace iw::oss
