#pragma once
// CloudMgr: the file sync's view of the cloud drive (ICloudManager). It maps record paths to
// cloud paths and back (cloud_path_mapping.h), makes the file and folder calls through its own
// ApiClient, checks every answer with Utils::parseHttpResult before reading it, and returns
// entries as CloudResult values with record paths.
//
// One per sync task (and the tasks it runs inline); cancelHttpRequest cancels this client's
// pending calls only, never the end of a sync. Listings leave out an entry whose cloud path
// is unsafe as a record path (an empty, "." or ".." segment, a "\" or a control character),
// log it as a warning and keep it in illegalEntries, so the full sync can report it skipped.
// UI thread; getMD5 reads the file on a worker, downloads write it on one.

#include "new_sync/net/api_client.h"
#include "new_sync/net/i_cloud_manager.h"

namespace iw::file_sync {

// A listed entry whose cloud path has no safe record form.
struct IllegalCloudEntry {
    std::optional<QString> serverId;
    QString cloudPath;
    bool operator==(const IllegalCloudEntry&) const = default;
};

class CloudMgr : public ICloudManager {
public:
    explicit CloudMgr(ApiClient::RandomCodeSource randomCode = {});

    QString toCloudPath(const QString& localPath) const override;
    QString platformPath2CloudPath(const QString& localPath) const override;
    QString cloudPath2PlatformPath(const QString& cloudPath) const override;
    QString toLocalPath(const QString& cloudPath) const override;

    QCoro::Task<std::optional<CloudResult>> getFileByPath(QString localPath) override;
    QCoro::Task<std::optional<CloudResult>> getFileById(QString serverId) override;
    QCoro::Task<QList<CloudResult>> getChildren(QString localPath, bool recursive = true) override;
    QCoro::Task<QList<CloudResult>> getChildrenById(QString serverId, bool recursive = true) override;
    QCoro::Task<QList<CloudResult>> getAllFiles() override;
    QCoro::Task<CloudResult> createFolder(QString localPath) override;
    QCoro::Task<CloudResult> renameById(QString serverId, QString newLocalPath) override;
    QCoro::Task<CloudResult> copyById(QString serverId, QString localPath) override;
    QCoro::Task<CloudResult> deleteById(QString serverId) override;
    QCoro::Task<SynchronizeStartEntity> synchronizeStart() override;
    QCoro::Task<SynchronizeStartEntity> synchronizeEnd(QString flag) override;
    QCoro::Task<http::HttpResponse> synchronizeEndByTempToken(QString baseUrl, QString token) override;
    QCoro::Task<BindStatus> checkBindStatus() override;
    // A missing file gives "". A read error of an existing file throws SyncException.
    QCoro::Task<QString> getMD5(QString path, bool relativePath = true) override;
    void cancelHttpRequest() override;
    // The download answer's path_display becomes a record path first (an unsafe one fails with
    // PATH_ILLEGAL before any byte is written). A finished file whose MD5 (lower-case hex,
    // compared as text) differs from content_hash is deleted: SyncException MD5_ERROR. A success
    // status other than 200 and 206 is SyncHttpException with that status.
    QCoro::Task<CloudResult> downLoadById(QString serverId, QString tempPath, http::ProgressCallback progress) override;
    // cloud_mgr_upload.cpp
    QCoro::Task<CloudResult> uploadFile(QString file, QString path, http::ProgressCallback progress,
                                        std::optional<UploadGuard> guard) override;

    // The entries of a checked whole-drive or folder listing by path, as getChildren returns
    // them: full path by the private rule (path_display) or the public one (path_display, "/"
    // and name); entries outside the roots left out silently, unsafe ones noted.
    QList<CloudResult> listedEntries(const ListFolderEntity& answer, bool privateRule);

    ApiClient& apiClient() { return apiClient_; }
    const QList<IllegalCloudEntry>& illegalEntries() const { return illegalEntries_; }

private:
    // The entry's record path, or none (noted in illegalEntries) when its cloud path is unsafe.
    std::optional<QString> listedLocalPath(const std::optional<QString>& serverId, const QString& cloudPath);
    // The guard's check of an upload's target (cloud_mgr_upload.cpp).
    QCoro::Task<> checkUploadTarget(QString path, QString contentHash, UploadGuard guard);

    ApiClient apiClient_;
    QList<IllegalCloudEntry> illegalEntries_;
};

}  // namespace iw::file_sync
