#pragma once
// NetRepository: what the knowledge sync asks of the summary API. It composes the "channel" at
// its first request and keeps it for its life, hands every request a fresh cancellation token
// that it remembers (cancel ends every one handed out so far), and checks every answer with
// Utils::parseHttpResult on the record's own toJson. UI thread only.

#include "knowledge_base/sync/core/api_service.h"

#include <functional>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

struct Utils {
    // Nothing when "success" is true; else one console line and SyncHttpException (status -1,
    // the answer's "errorCode", its "errorMsg" or the translated "file_explorer_sync_please_retry").
    static void parseHttpResult(const Json& answer);
};

class NetRepository {
public:
    // The push client's random code (the process's socket client unless a test gives another).
    using RandomCodeSource = std::function<QString()>;
    explicit NetRepository(RandomCodeSource randomCode = {});

    QString channel();
    http::CancelToken cancelToken();
    void cancel();

    QCoro::Task<QuerySummaryResponse> querySummaryById(qint64 id);
    QCoro::Task<QuerySummaryResponse> querySummaryByIds(std::vector<qint64> ids);
    QCoro::Task<QueryAllSummariesResponse> queryAllSummaries(std::optional<qint64> page = {}, std::optional<QString> parentUniqueIdentifier = {},
                                                             std::optional<qint64> size = {});
    QCoro::Task<QuerySummaryHashResponse> querySummaryHash(std::optional<qint64> page = {}, std::optional<qint64> size = {});
    QCoro::Task<QueryAllSummaryGroupsResponse> queryAllSummaryGroups(std::optional<qint64> page = {}, std::optional<qint64> size = {});
    QCoro::Task<QueryAllSummaryTagsResponse> queryAllSummaryTags();
    QCoro::Task<AddResponse> addSummary(AddSummaryRequestBody body);
    QCoro::Task<AddResponse> addSummaryGroup(QString md5Hash, QString name, QString uniqueIdentifier,
                                             std::optional<qint64> creationTime = {}, std::optional<QString> description = {},
                                             std::optional<qint64> lastModifiedTime = {});
    QCoro::Task<AddResponse> addSummaryTag();
    QCoro::Task<ModifyResponse> updateSummary(UpdateSummaryRequestBody body);
    QCoro::Task<UpdateSummaryGroupResponse> updateSummaryGroup(UpdateSummaryGroupRequestBody body);
    QCoro::Task<ModifyResponse> updateSummaryTag();
    QCoro::Task<ModifyResponse> deleteSummary(qint64 id);
    QCoro::Task<ModifyResponse> deleteSummaryGroup(qint64 id);
    QCoro::Task<ModifyResponse> deleteSummaryTag();
    QCoro::Task<DownloadSummaryResponse> downloadSummary(qint64 id = 1);
    // The handwriting of the server entry into the mark folder under the last component of the
    // name (file_util::downFile, with the digest checked when given): true when it arrived, false
    // for a name that is no plain file name (logged; nothing asked). An empty name fails with
    // file_util::FileSystemException "empty name"; a 2xx other than 200 and 206, or an address
    // missing from the answer, with SyncHttpException.
    QCoro::Task<bool> downLoadById(qint64 id, std::optional<QString> md5, QString name);
    // Uploads a handwriting file and gives the name the cloud keeps it under ("innerName"). The
    // file must exist (SyncException FILE_NOT_EXIST) and have the digest (MD5_ERROR, nothing
    // asked); a copy in the upload folder is applied for and sent to the store the answer names
    // ("private_cloud" on a private cloud, else "apiServer": "1" S3, "0" the object store; any
    // other UPDATE_SYSTEM); no "fileServer" on the public cloud fails with SERVER_EMPTY. The copy
    // is removed once the transfer ended, whatever its outcome; a non-2xx store answer fails with
    // SyncHttpException of its status.
    QCoro::Task<QString> uploadMarkFile(QString path, QString fileName, QString md5);
    QCoro::Task<ApplyUploadAnswer> applySummaryUpload(QString fileName);

private:
    QCoro::Task<http::HttpResponse> uploadCopy(QString kind, ApplyUploadAnswer answer, QString copy, QString fileName);
    template <class M>
    QCoro::Task<M> checked(SummaryApi api, std::optional<Json> body);

    RandomCodeSource randomCode_;
    std::optional<QString> channel_;
    std::vector<http::CancelToken> cancelTokens_;
};

}  // namespace iw::knowledge_base
