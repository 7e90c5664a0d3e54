/*
 * Builds the Authorization header for one S3 request from the store's settings and the current
 * time. The request is first written out in canonical form, its hash goes into the string to sign,
 * and a key derived from the secret by chained HMACs signs that string. The caller must send the
 * returned date with the header, since the signature covers it. The body is not covered.
 */
#include "s3_signature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace iw::test::fake_cloud {
namespace {

std::string hex(const unsigned char* bytes, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

std::string hmac(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    // The digest is raw bytes and may contain zeros, so the length is passed explicitly. The raw
    // form is also what the next HMAC in the key chain needs; only the final signature becomes
    // hex.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// Percent-encoding of everything but the unreserved characters (A-Z a-z 0-9 - _ . ~).
std::string uriEncode(const std::string& text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the closing zero. The digits must be upper case, as in
            // "%2F", or the signature will not match.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::string canonicalUri(const std::string& bucket, const std::string& objectKey) {
    std::string uri = "/" + uriEncode(bucket) + "/";
    std::size_t start = 0;
    // Each segment is encoded on its own so that the slashes between them survive: key "a b/c" in
    // bucket "x" gives "/x/a%20b/c".
    for (std::size_t slash = objectKey.find('/'); slash != std::string::npos; slash = objectKey.find('/', start)) {
        uri += uriEncode(objectKey.substr(start, slash - start)) + "/";
        start = slash + 1;
    }
    return uri + uriEncode(objectKey.substr(start));
}

std::string canonicalQuery(const std::map<std::string, std::string>& params) {
    std::string query;
    for (const auto& [name, value] : params) {  // a map is sorted by name
        if (!query.empty()) query += '&';
        query += uriEncode(name) + "=" + uriEncode(value);
    }
    return query;
}

std::string hostOf(const std::string& origin) {
    const std::size_t scheme = origin.find("://");
    return scheme == std::string::npos ? origin : origin.substr(scheme + 3);
}

std::string utcNow(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

}  // namespace

S3SignedRequest signS3Request(const S3StoreSettings& store, const std::string& method, const std::string& objectKey,
                              const std::map<std::string, std::string>& params) {
    const std::string amzDate = utcNow("%Y%m%dT%H%M%SZ");
    // Cut from the same timestamp instead of asking the clock again, so the scope's day cannot
    // differ from the signed date around midnight.
    const std::string day = amzDate.substr(0, 8);
    const std::string signedHeaders = "host;x-amz-content-sha256;x-amz-date";
    // The header lines must stand in the same order as the names in signedHeaders, and the blank
    // line after them is part of the format.
    const std::string canonicalRequest = method + "\n" + canonicalUri(store.bucket, objectKey) + "\n" + canonicalQuery(params) + "\n" +
                                         "host:" + hostOf(store.origin) + "\n" + "x-amz-content-sha256:UNSIGNED-PAYLOAD\n" +
                                         "x-amz-date:" + amzDate + "\n\n" + signedHeaders + "\nUNSIGNED-PAYLOAD";
    const std::string scope = day + "/" + store.region + "/s3/aws4_request";
    const std::string stringToSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + sha256Hex(canonicalRequest);
    // Read from the inside out: day, region, service, then the fixed ending, in the same order as
    // the scope.
    const std::string key = hmac(hmac(hmac(hmac("AWS4" + store.secret, day), store.region), "s3"), "aws4_request");
    const std::string signature = hmac(key, stringToSign);
    const std::string signatureHex = hex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
    return {"AWS4-HMAC-SHA256 Credential=" + store.accessKeyId + "/" + scope + ", SignedHeaders=" + signedHeaders +
                ", Signature=" + signatureHex,
            amzDate, canonicalRequest};
}

}  // namespace iw::test::fake_cloud
