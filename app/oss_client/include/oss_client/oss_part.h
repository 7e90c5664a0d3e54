#pragma once
// The record of one multipart upload, as the shared preferences keep it under its upload key
// between runs. Its stored form is compact JSON with a fixed key order, and each part is itself
// stored as a JSON text inside the "parts" array:
//   {"bucket":…,"endpoint":…,"domain":…,"objectPath":…,"filePath":…,"uploadId":…,
//    "progress":…,"total":…,"parts":["{\"partNumber\":1,…}",…],"fileNameSuffix":null}
// The record holds no credentials.

#include "core/iw_error.h"

#include <QString>

#include <optional>
#include <vector>

namespace iw::oss {

// A stored record that cannot be read back.
class OssRecordError : public IwError {
public:
    using IwError::IwError;
};

struct OssPart {
    qint64 partNumber = 0;  // from 1
    qint64 partRangeStart = 0;
    qint64 partRangeLength = 0;
    std::optional<QString> partETag;  // set once the store accepted the part

    // {"partNumber":n,"partRangeStart":s,"partRangeLength":l,"partETag":"…" or null}
    QString toEncodeString() const;
    // Throws OssRecordError unless the three numbers are present and the ETag is text or null.
    static OssPart fromJson(const QString& text);
    // "partNumber:n,partRangeStart:s,partRangeLength:l,partETag:etag"
    QString text() const;

    bool operator==(const OssPart&) const = default;
};

struct OssPartInfo {
    QString bucket;
    QString endpoint;  // without scheme
    std::optional<QString> domain;  // the bucket's base address when the upload was initiated
    QString objectPath;
    QString filePath;
    QString uploadId;
    qint64 progress = 0;  // bytes of the accepted parts
    qint64 total = 0;     // file size
    std::vector<OssPart> parts;
    std::optional<QString> fileNameSuffix;  // never set by this client

    QString toEncodeString() const;
    // Throws OssRecordError for anything but a record of the stored form; a missing or null
    // "progress" reads as 0.
    static OssPartInfo fromJson(const QString& text);
    // "OssPartInfo(" + stored form + ")"
    QString text() const;

    bool operator==(const OssPartInfo&) const = default;
};

}  // namespace iw::oss
