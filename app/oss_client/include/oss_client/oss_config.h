#pragma once
// Where a task's object goes, and whose keys sign its requests.

#include <QString>

namespace iw::oss {

struct OssConfig {
    // Drops the first "https://" and then the first "http://" from the endpoint.
    OssConfig(QString bucket, QString endpoint);

    QString bucket;
    QString endpoint;   // a host name suffix without scheme
    QString directory;  // put in front of every object key; always empty here

    // "https://" + bucket + "." + endpoint
    QString baseAddress() const;
    // bucket + "." + endpoint
    QString host() const;
};

// The keys of one task, held in memory only: never logged, never stored, never put into a
// result or an error text.
struct OssCredentials {
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;  // no temporary token is used: always empty
};

}  // namespace iw::oss
