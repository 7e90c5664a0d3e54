// The upload calls of the cloud file API: the application, the finish and the signature of one
// request to an S3-compatible store.

#include "new_sync/net/api_service.h"

namespace iw::file_sync {

// Gives the caller both halves of the answer, the raw HTTP response and the parsed entity, where
// the finish and signature calls return the entity alone.
QCoro::Task<UploadApplyAnswer> ApiService::uploadFileApply(Channel channel, Json body, http::CancelToken cancel) const {
    QCoro::Task<std::pair<http::HttpResponse, Json>> posting =
        postForObject(QStringLiteral("file/3/files/upload/apply"), std::move(channel), std::move(body), std::move(cancel));
    // Not const, unlike in the two calls below, because its response is moved out into the result.
    std::pair<http::HttpResponse, Json> answer = co_await std::move(posting);
    UploadApplyAnswer applied;
    applied.entity = UploadFileApplyEntity::fromJson(answer.second);
    applied.response = std::move(answer.first);
    co_return applied;
}

// Makes no success check of its own: the entity goes back as parsed, and CloudMgr::uploadFile runs
// parseHttpResult on the UploadFileFinishEntity it receives.
QCoro::Task<UploadFileFinishEntity> ApiService::uploadFileFinish(Channel channel, Json body, http::CancelToken cancel) const {
    QCoro::Task<std::pair<http::HttpResponse, Json>> posting =
        postForObject(QStringLiteral("file/2/files/upload/finish"), std::move(channel), std::move(body), std::move(cancel));
    const std::pair<http::HttpResponse, Json> answer = co_await std::move(posting);
    co_return UploadFileFinishEntity::fromJson(answer.second);
}

// Drops the HTTP response once the body is parsed, so a caller cannot read the status code or the
// headers from the result.
QCoro::Task<GetS3AuthEntity> ApiService::fileS3Auth(Channel channel, Json body, http::CancelToken cancel) const {
    QCoro::Task<std::pair<http::HttpResponse, Json>> posting =
        postForObject(QStringLiteral("file/s3/auth"), std::move(channel), std::move(body), std::move(cancel));
    const std::pair<http::HttpResponse, Json> answer = co_await std::move(posting);
    co_return GetS3AuthEntity::fromJson(answer.second);
}

}  // namespace iw::file_sync
