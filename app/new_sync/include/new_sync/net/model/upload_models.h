#pragma once
// The models of an upload: the answers that bracket it, the store's signature and multipart
// records, and the progress records, whose keys and order are a stored format ("partStorage").
// Every field starts absent unless its member says otherwise; keys are in wire order, which is
// the order of toJson and of fromJson (see lib_base/json/json_bean.h for the rules).

#include "new_sync/generated/json/json_convert.h"

#include <optional>
#include <tuple>
#include <vector>

namespace iw::file_sync {

// The answer of an upload application: where and how the file goes.
struct UploadFileApplyEntity : JsonBean<UploadFileApplyEntity> {
    static constexpr const char* typeName = "UploadFileApplyEntity";
    std::optional<QString> accessKeyId;
    std::optional<QString> accessKeySecret;
    std::optional<QString> arn;
    std::optional<QString> assumedRoleId;
    std::optional<QString> bucketName;
    std::optional<QString> endpoint;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> expiration;
    std::optional<QString> fileServer;
    std::optional<QString> apiServer;
    std::optional<QString> host;
    std::optional<QString> innerName;
    std::optional<QString> postAuthorization;
    std::optional<QString> postAuthorization2;
    std::optional<QString> putAuthorization;
    std::optional<QString> putAuthorization2;
    std::optional<QString> requestId;
    std::optional<QString> s3Authorization;
    std::optional<QString> securityToken;
    std::optional<bool> success;
    std::optional<QString> url;
    std::optional<QString> xamzDate;
    std::optional<QString> partUploadUrl;
    std::optional<QString> fullUploadUrl;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UploadFileApplyEntity, accessKeyId),
                          IW_FIELD(UploadFileApplyEntity, accessKeySecret),
                          IW_FIELD(UploadFileApplyEntity, arn),
                          IW_FIELD(UploadFileApplyEntity, assumedRoleId),
                          IW_FIELD(UploadFileApplyEntity, bucketName),
                          IW_FIELD(UploadFileApplyEntity, endpoint),
                          IW_FIELD(UploadFileApplyEntity, equipmentNo),
                          IW_FIELD(UploadFileApplyEntity, errorCode),
                          IW_FIELD(UploadFileApplyEntity, errorMsg),
                          IW_FIELD(UploadFileApplyEntity, expiration),
                          IW_FIELD(UploadFileApplyEntity, fileServer),
                          IW_FIELD(UploadFileApplyEntity, apiServer),
                          IW_FIELD(UploadFileApplyEntity, host),
                          IW_FIELD(UploadFileApplyEntity, innerName),
                          IW_FIELD(UploadFileApplyEntity, postAuthorization),
                          IW_FIELD(UploadFileApplyEntity, postAuthorization2),
                          IW_FIELD(UploadFileApplyEntity, putAuthorization),
                          IW_FIELD(UploadFileApplyEntity, putAuthorization2),
                          IW_FIELD(UploadFileApplyEntity, requestId),
                          IW_FIELD(UploadFileApplyEntity, s3Authorization),
                          IW_FIELD(UploadFileApplyEntity, securityToken),
                          IW_FIELD(UploadFileApplyEntity, success),
                          IW_FIELD(UploadFileApplyEntity, url),
                          IW_FIELD(UploadFileApplyEntity, xamzDate),
                          IW_FIELD(UploadFileApplyEntity, partUploadUrl),
                          IW_FIELD(UploadFileApplyEntity, fullUploadUrl)};
    }
};

// The answer of an upload's completion: the stored file's id and size.
struct UploadFileFinishEntity : JsonBean<UploadFileFinishEntity> {
    static constexpr const char* typeName = "UploadFileFinishEntity";
    std::optional<QString> content_hash;
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> path_display;
    std::optional<qint64> size;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(UploadFileFinishEntity, content_hash),
                          IW_FIELD(UploadFileFinishEntity, equipmentNo),
                          IW_FIELD(UploadFileFinishEntity, errorCode),
                          IW_FIELD(UploadFileFinishEntity, errorMsg),
                          IW_FIELD(UploadFileFinishEntity, id),
                          IW_FIELD(UploadFileFinishEntity, name),
                          IW_FIELD(UploadFileFinishEntity, path_display),
                          IW_FIELD(UploadFileFinishEntity, size),
                          IW_FIELD(UploadFileFinishEntity, success)};
    }
};

// The signature of one request to an S3-compatible store.
struct GetS3AuthEntity : JsonBean<GetS3AuthEntity> {
    static constexpr const char* typeName = "GetS3AuthEntity";
    std::optional<QString> equipmentNo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> s3Authorization;
    std::optional<bool> success;
    std::optional<QString> xamzDate;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(GetS3AuthEntity, equipmentNo),
                          IW_FIELD(GetS3AuthEntity, errorCode),
                          IW_FIELD(GetS3AuthEntity, errorMsg),
                          IW_FIELD(GetS3AuthEntity, s3Authorization),
                          IW_FIELD(GetS3AuthEntity, success),
                          IW_FIELD(GetS3AuthEntity, xamzDate)};
    }
};

// The store's answer to the start of a multipart upload (read from its XML).
struct CreateMultipartUploadResult : JsonBean<CreateMultipartUploadResult> {
    static constexpr const char* typeName = "CreateMultipartUploadResult";
    std::optional<qint64> BlkSize;
    std::optional<QString> Bucket;
    std::optional<QString> Key;
    std::optional<QString> UploadId;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CreateMultipartUploadResult, BlkSize),
                          IW_FIELD(CreateMultipartUploadResult, Bucket),
                          IW_FIELD(CreateMultipartUploadResult, Key),
                          IW_FIELD(CreateMultipartUploadResult, UploadId)};
    }
};

// One uploaded part in the completion of a multipart upload.
struct CompleteMultipartPart : JsonBean<CompleteMultipartPart> {
    static constexpr const char* typeName = "CompleteMultipartPart";
    std::optional<QString> PartNumber;
    std::optional<QString> ETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CompleteMultipartPart, PartNumber),
                          IW_FIELD(CompleteMultipartPart, ETag)};
    }
};

// The completion of a multipart upload (sent as XML).
struct CompleteMultipartUpload : JsonBean<CompleteMultipartUpload> {
    static constexpr const char* typeName = "CompleteMultipartUpload";
    std::optional<std::vector<CompleteMultipartPart>> cdList;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CompleteMultipartUpload, cdList)};
    }

    // The store's completion body: <CompleteMultipartUpload>, then per part in list order
    // <Part><PartNumber>n</PartNumber><ETag>e</ETag></Part>, the ETag exactly as the store sent
    // it (quotes kept, nothing escaped); no declaration, no white space. Absent values are empty.
    QString toXml() const;
};

// Registered only.
struct CompleteMultipartUploadResult : JsonBean<CompleteMultipartUploadResult> {
    static constexpr const char* typeName = "CompleteMultipartUploadResult";
    std::optional<QString> Location;
    std::optional<QString> Bucket;
    std::optional<QString> Key;
    std::optional<QString> ETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(CompleteMultipartUploadResult, Location),
                          IW_FIELD(CompleteMultipartUploadResult, Bucket),
                          IW_FIELD(CompleteMultipartUploadResult, Key),
                          IW_FIELD(CompleteMultipartUploadResult, ETag)};
    }
};

// One part of a multipart upload to an S3-compatible store; partETag stays absent until the part is stored.
struct S3Part : JsonBean<S3Part> {
    static constexpr const char* typeName = "S3Part";
    std::optional<qint64> partNumber = 0;
    std::optional<qint64> partRangeStart = 0;
    std::optional<qint64> partRangeLength = 0;
    std::optional<QString> partETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(S3Part, partNumber),
                          IW_FIELD(S3Part, partRangeStart),
                          IW_FIELD(S3Part, partRangeLength),
                          IW_FIELD(S3Part, partETag)};
    }
};

// The stored progress of one multipart upload to an S3-compatible store.
struct S3PartInfo : JsonBean<S3PartInfo> {
    static constexpr const char* typeName = "S3PartInfo";
    std::optional<QString> bucket;
    std::optional<QString> key;
    std::optional<QString> uploadId;
    std::optional<qint64> progress = 0;
    std::optional<std::vector<S3Part>> parts = std::vector<S3Part>{};
    std::optional<QString> filePath;
    std::optional<qint64> total = 0;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(S3PartInfo, bucket),
                          IW_FIELD(S3PartInfo, key),
                          IW_FIELD(S3PartInfo, uploadId),
                          IW_FIELD(S3PartInfo, progress),
                          IW_FIELD(S3PartInfo, parts),
                          IW_FIELD(S3PartInfo, filePath),
                          IW_FIELD(S3PartInfo, total)};
    }
};

// One chunk of a private-cloud upload; partETag is "uploaded" once the server took it.
struct PrivateCloudPart : JsonBean<PrivateCloudPart> {
    static constexpr const char* typeName = "PrivateCloudPart";
    std::optional<qint64> partNumber = 0;
    std::optional<qint64> partRangeStart = 0;
    std::optional<qint64> partRangeLength = 0;
    std::optional<QString> partETag;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(PrivateCloudPart, partNumber),
                          IW_FIELD(PrivateCloudPart, partRangeStart),
                          IW_FIELD(PrivateCloudPart, partRangeLength),
                          IW_FIELD(PrivateCloudPart, partETag)};
    }
};

// The stored progress of one private-cloud chunked upload.
struct PrivateCloudPartInfo : JsonBean<PrivateCloudPartInfo> {
    static constexpr const char* typeName = "PrivateCloudPartInfo";
    std::optional<QString> uploadId;
    std::optional<qint64> progress = 0;
    std::optional<std::vector<PrivateCloudPart>> parts = std::vector<PrivateCloudPart>{};
    std::optional<QString> filePath;
    std::optional<qint64> total = 0;
    std::optional<QString> uploadUrl;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(PrivateCloudPartInfo, uploadId),
                          IW_FIELD(PrivateCloudPartInfo, progress),
                          IW_FIELD(PrivateCloudPartInfo, parts),
                          IW_FIELD(PrivateCloudPartInfo, filePath),
                          IW_FIELD(PrivateCloudPartInfo, total),
                          IW_FIELD(PrivateCloudPartInfo, uploadUrl)};
    }
};
}  // namespace iw::file_sync
