#pragma once
// AWS Signature Version 4 of one request to an S3-compatible store with an unsigned payload,
// written from the published rules: canonical request (method, URI, sorted query, the headers
// host, x-amz-content-sha256 and x-amz-date), string to sign, derived key, signature.

#include "fake_cloud/upload_model.h"

#include <map>
#include <string>

namespace iw::test::fake_cloud {

struct S3SignedRequest {
    std::string authorization;  // the "Authorization" header value
    std::string amzDate;        // the "x-amz-date" value, yyyyMMddTHHmmssZ
    std::string canonicalRequest;
};

// objectKey: the key below the bucket; params: the query, text to text (an empty value is
// signed as "name="). The time is the real UTC now.
S3SignedRequest signS3Request(const S3StoreSettings& store, const std::string& method, const std::string& objectKey,
                              const std::map<std::string, std::string>& params);

}  // namespace iw::test::fake_cloud
