#pragma once
// The records of a handwriting upload: the application's answer and the private-cloud chunk progress. Field tables on the shared codec (lib_base/json/json_bean.h): every
// key in its wire order, read leniently, written with null for an unset field.

#include "knowledge_base/generated/json/json_convert.h"

#include <QString>

#include <vector>

namespace iw::knowledge_base {

// One chunk of a private-cloud upload.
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

// The answer to an upload application: what the server issues for one upload.
struct ApplySummaryUploadResponse : JsonBean<ApplySummaryUploadResponse> {
    static constexpr const char* typeName = "ApplySummaryUploadResponse";
    std::optional<QString> accessKeyId;
    std::optional<QString> accessKeySecret;
    std::optional<QString> apiServer;
    std::optional<QString> arn;
    std::optional<QString> assumedRoleId;
    std::optional<QString> bucketName;
    std::optional<QString> endpoint;
    std::optional<QString> errorCode;
    std::optional<QString> errorMsg;
    std::optional<QString> expiration;
    std::optional<QString> fileServer;
    std::optional<QString> host;
    std::optional<QString> innerName;
    std::optional<QString> postAuthorization;
    std::optional<QString> postAuthorization2;
    std::optional<QString> putAuthorization;
    std::optional<QString> putAuthorization2;
    std::optional<QString> requestId;
    std::optional<QString> s3Authorization;
    std::optional<QString> s3Url;
    std::optional<QString> securityToken;
    std::optional<bool> success;
    std::optional<QString> ufileUrl;
    std::optional<QString> xamzDate;
    std::optional<QString> fullUploadUrl;

    static constexpr auto fields() {
        return std::tuple{IW_FIELD(ApplySummaryUploadResponse, accessKeyId),
                          IW_FIELD(ApplySummaryUploadResponse, accessKeySecret),
                          IW_FIELD(ApplySummaryUploadResponse, apiServer),
                          IW_FIELD(ApplySummaryUploadResponse, arn),
                          IW_FIELD(ApplySummaryUploadResponse, assumedRoleId),
                          IW_FIELD(ApplySummaryUploadResponse, bucketName),
                          IW_FIELD(ApplySummaryUploadResponse, endpoint),
                          IW_FIELD(ApplySummaryUploadResponse, errorCode),
                          IW_FIELD(ApplySummaryUploadResponse, errorMsg),
                          IW_FIELD(ApplySummaryUploadResponse, expiration),
                          IW_FIELD(ApplySummaryUploadResponse, fileServer),
                          IW_FIELD(ApplySummaryUploadResponse, host),
                          IW_FIELD(ApplySummaryUploadResponse, innerName),
                          IW_FIELD(ApplySummaryUploadResponse, postAuthorization),
                          IW_FIELD(ApplySummaryUploadResponse, postAuthorization2),
                          IW_FIELD(ApplySummaryUploadResponse, putAuthorization),
                          IW_FIELD(ApplySummaryUploadResponse, putAuthorization2),
                          IW_FIELD(ApplySummaryUploadResponse, requestId),
                          IW_FIELD(ApplySummaryUploadResponse, s3Authorization),
                          IW_FIELD(ApplySummaryUploadResponse, s3Url),
                          IW_FIELD(ApplySummaryUploadResponse, securityToken),
                          IW_FIELD(ApplySummaryUploadResponse, success),
                          IW_FIELD(ApplySummaryUploadResponse, ufileUrl),
                          IW_FIELD(ApplySummaryUploadResponse, xamzDate),
                          IW_FIELD(ApplySummaryUploadResponse, fullUploadUrl)};
    }
};

}  // namespace iw::knowledge_base
