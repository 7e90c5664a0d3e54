#pragma once
// The file sync's calls to the cloud file API as one endpoint table on the shared HTTP client
// (HttpManager): per call its path, whether it carries the "channel" header, the body keys in
// wire order and the answer model. Every call is a POST to the client's base address of the
// moment (a doubled "/" where the two meet is collapsed); the application-wide interceptor
// adds the identification headers and the token.
//
// Failures reach the caller unchanged: the client's HttpError (transport, non-2xx, cancel, the
// interceptor's sign-out), FileApiAnswerError for an answer without a JSON object, and
// JsonTypeError when the answer cannot be decoded. A refusal (success false) is an answer.
// UI thread; stateless.

#include "http_client/http_client.h"
#include "new_sync/net/model/file_api_models.h"
#include "new_sync/net/model/upload_models.h"

#include <any>
#include <array>
#include <cstddef>

namespace iw::file_sync {

// An answer that holds no JSON object where a model was expected.
class FileApiAnswerError : public IwError {
public:
    using IwError::IwError;
};

enum class FileApi {
    getFileList, getFileListByIdV3, getFileByIdV3, getFileByPathV3, createFolder, renameByIdV3, copyByIdV3,
    deleteByIdV3, queryDownloadByIdV3, synchronizeStart, synchronizeEnd, bindStatus,
};

struct FileEndpoint {
    FileApi api;
    const char* path;
    bool channel;                          // sends the "channel" header (when a channel is given)
    std::array<const char*, 4> bodyKeys;   // in wire order, nullptr-terminated; none: no body at all
    std::any (*decode)(const Json& answer);  // into the answer model
};

inline constexpr std::size_t fileEndpointCount = 12;
const std::array<FileEndpoint, fileEndpointCount>& fileEndpointTable();
const FileEndpoint& fileEndpointFor(FileApi api);

// The answer of an upload application with the response it came in (its "Date" header is the
// server's time, which the transfers sign with).
struct UploadApplyAnswer {
    UploadFileApplyEntity entity;
    http::HttpResponse response;
};

class ApiService {
public:
    using Channel = std::optional<QString>;

    // The body is taken key by key in the table's order; keys it lacks are sent as null.
    QCoro::Task<ListFolderEntity> getFileList(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<ListFolderEntity> getFileListByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<QueryEntityV3> getFileByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<QueryEntityV3> getFileByPathV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<FileModifyEntity> createFolder(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<RenameEntityV3> renameByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<RenameEntityV3> copyByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<FileModifyEntity> deleteByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<DownloadResponseEntityV3> queryDownloadByIdV3(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<SynchronizeStartEntity> synchronizeStart(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<SynchronizeStartEntity> synchronizeEnd(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<BindStatusEntity> bindStatus(http::CancelToken cancel) const;

    // The upload calls (api_service_upload.cpp), each with "channel" and the JSON body as given
    // (the caller builds it in wire order).
    QCoro::Task<UploadApplyAnswer> uploadFileApply(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<UploadFileFinishEntity> uploadFileFinish(Channel channel, Json body, http::CancelToken cancel) const;
    QCoro::Task<GetS3AuthEntity> fileS3Auth(Channel channel, Json body, http::CancelToken cancel) const;

private:
    // POSTs the body (none: no body at all) to the path on the shared client and returns the
    // response with the JSON object it holds (FileApiAnswerError when it holds none).
    QCoro::Task<std::pair<http::HttpResponse, Json>> postForObject(QString path, Channel channel, std::optional<Json> body,
                                                                   http::CancelToken cancel) const;
    template <class M>
    QCoro::Task<M> send(FileApi api, Channel channel, Json body, http::CancelToken cancel) const;
};

// The one service of the process, on HttpManager's client.
const ApiService& apiService();

}  // namespace iw::file_sync
