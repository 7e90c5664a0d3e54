#pragma once
// ICloudManager: what the sync tasks use of the cloud drive. Paths in and out are record paths;
// cloud entries come back as CloudResult values. Failures are SyncException (PATH_ILLEGAL for
// a path outside the roots, the errors of Utils::parseHttpResult), SyncHttpException and the
// HTTP client's HttpError (cancellation included), passed on unchanged.

#include "http_client/http_response.h"
#include "lib_base/bind_status.h"
#include "new_sync/net/cloud_result.h"
#include "new_sync/net/model/file_api_models.h"
#include "new_sync/utils/sync_errors.h"

#include <QList>
#include <qcoro/qcorotask.h>

namespace iw::file_sync {

// What an upload may find at its target in the cloud when it finishes: the drive gives a file
// of the same name the new content, so a version nobody synced would be gone. replacing is the
// content hash of the file the upload means to replace there (none: no file is expected).
struct UploadGuard {
    std::optional<QString> replacing;
};

// The upload's target held a file of other content than its guard expected, checked just
// before the finish: nothing was finished and the cloud file is untouched. found is that file.
class CloudFileChanged : public SyncException {
public:
    explicit CloudFileChanged(CloudResult found)
        : SyncException(ErrorCode::UNKNOWN, found.path, QStringLiteral("the cloud file changed during the upload")), found_(std::move(found)) {}
    const CloudResult& found() const { return found_; }

private:
    CloudResult found_;
};

class ICloudManager {
public:
    virtual ~ICloudManager() = default;

    virtual QString toCloudPath(const QString& localPath) const = 0;
    virtual QString platformPath2CloudPath(const QString& localPath) const = 0;
    virtual QString cloudPath2PlatformPath(const QString& cloudPath) const = 0;
    virtual QString toLocalPath(const QString& cloudPath) const = 0;

    virtual QCoro::Task<std::optional<CloudResult>> getFileByPath(QString localPath) = 0;
    virtual QCoro::Task<std::optional<CloudResult>> getFileById(QString serverId) = 0;
    // The listing is always recursive; the flag is kept for the callers' shape.
    virtual QCoro::Task<QList<CloudResult>> getChildren(QString localPath, bool recursive = true) = 0;
    virtual QCoro::Task<QList<CloudResult>> getChildrenById(QString serverId, bool recursive = true) = 0;
    virtual QCoro::Task<QList<CloudResult>> getAllFiles() = 0;
    virtual QCoro::Task<CloudResult> createFolder(QString localPath) = 0;
    virtual QCoro::Task<CloudResult> renameById(QString serverId, QString newLocalPath) = 0;
    virtual QCoro::Task<CloudResult> copyById(QString serverId, QString localPath) = 0;
    virtual QCoro::Task<CloudResult> deleteById(QString serverId) = 0;
    virtual QCoro::Task<SynchronizeStartEntity> synchronizeStart() = 0;
    virtual QCoro::Task<SynchronizeStartEntity> synchronizeEnd(QString flag) = 0;
    virtual QCoro::Task<http::HttpResponse> synchronizeEndByTempToken(QString baseUrl, QString token) = 0;
    virtual QCoro::Task<BindStatus> checkBindStatus() = 0;
    // relativePath: the path is a record path, made absolute against the sync root.
    virtual QCoro::Task<QString> getMD5(QString path, bool relativePath = true) = 0;
    virtual void cancelHttpRequest() = 0;
    // Brings the cloud file into the temporary file at tempPath (inside the download cache),
    // going on from the bytes it already holds, and checks it against the cloud's content hash.
    // The result has isFile true; progress counts from the file's first byte.
    virtual QCoro::Task<CloudResult> downLoadById(QString serverId, QString tempPath, http::ProgressCallback progress) = 0;
    // Puts the local file (its record path is path) into the cloud folder that path maps to;
    // progress gets (bytes sent, total bytes). With a guard, the file at the target is looked up
    // just before the finish (once more when a push told of a change to it during that look-up):
    // one of other content than the guard's and the file's own throws CloudFileChanged.
    virtual QCoro::Task<CloudResult> uploadFile(QString file, QString path, http::ProgressCallback progress,
                                                std::optional<UploadGuard> guard) = 0;
};

}  // namespace iw::file_sync
