/*
 * Builds a store request by completing the header table, signing it and attaching it to a prepared
 * request. The date must be in the table before signing, because the signature reads it from
 * there.
 */
#include "signed_request.h"

#include "oss_client/oss_http.h"
#include "oss_client/oss_util.h"

namespace iw::oss {

http::HttpRequest signedRequest(const http::HttpClient& client, const QString& method, const OssConfig& config,
                                const OssCredentials& credentials, const QString& objectKey, const QString& subResource,
                                http::HttpHeaders headers) {
    headers.emplace_back(QStringLiteral("Date"), OssUtil::requestTime());
    headers.emplace_back(QStringLiteral("Host"), config.host());
    // Sent with an empty value: the store signs the headers it receives.
    headers.emplace_back(QStringLiteral("x-oss-security-token"), credentials.securityToken);
    // The sub-resource is signed as part of the key, for example "notes/big.bin?uploads", while
    // the address gets the two separately.
    const QString signedKey = subResource.isEmpty() ? objectKey : objectKey + QLatin1Char('?') + subResource;
    // The same table that is signed is sent, so a header changed after this point could make the
    // signature wrong.
    const QString authorization = OssUtil::sign(credentials, config.bucket, headers, signedKey, method);
    headers.emplace_back(QStringLiteral("Authorization"), authorization);

    http::HttpRequest request = client.prepare(method, OssHttp::requestAddress(config, objectKey, subResource));
    request.headers = std::move(headers);
    return request;
}

}  // namespace iw::oss
