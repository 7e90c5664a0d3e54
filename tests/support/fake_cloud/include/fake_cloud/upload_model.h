#pragma once
// What the fake cloud's upload route set answers and records (upload_routes.cpp): the kinds
// its applications name, the stores they point at, and every signature it gave.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace iw::test::fake_cloud {

// An S3-compatible store the cloud signs requests for (AWS Signature V4, unsigned payload).
struct S3StoreSettings {
    std::string origin;  // "http://127.0.0.1:<port>", as the client will reach it
    std::string bucket;
    std::string accessKeyId;
    std::string secret;
    std::string region = "us-east-1";
};

// An OSS store whose temporary credentials the cloud hands out as they are.
struct OssStoreSettings {
    std::string bucket;
    std::string endpoint;  // "host:port" without scheme
    std::string accessKeyId;
    std::string accessKeySecret;
};

// One file/s3/auth request as the cloud signed it.
struct S3Signing {
    std::string method;
    std::string uri;
    std::map<std::string, std::string> params;
    std::optional<std::string> data;  // the completion XML, when the request carried one
    std::string canonicalRequest;
};

struct UploadModel {
    // The apply answer's "fileServer" (left out when empty) and "apiServer".
    std::string fileServer = "1";
    std::string apiServer = "1";
    S3StoreSettings s3;
    OssStoreSettings oss;
    std::vector<S3Signing> signings;
};

}  // namespace iw::test::fake_cloud
