#pragma once
// Two tasks beside the ordinary single-file ones:
// - FromCloudCopyTask applies a copy made in the cloud: a file copy is made by copying the local
//   file of the copied item (no download) through an ignored sibling moved onto a free name,
//   a folder copy syncs every entry of the new subtree with a cloud task, parents first.
// - FirstSyncTask is the on-demand download of one file for the file browser: it always
//   downloads the record's cloud entry, then makes sure the file ends at the requested path. A
//   local change not yet synced is never replaced: a file whose size or time differs from its
//   record stays as it is and the next sync settles both versions.
// Paths are record paths ("Note\a.note"); cloud-given paths are checked before any local use.

#include "new_sync/task/from_tasks.h"

namespace iw::file_sync {

class FromCloudCopyTask final : public SyncRunnable, public std::enable_shared_from_this<FromCloudCopyTask> {
public:
    FromCloudCopyTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                      std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString sourceId, QString copyId,
                      QString copyPath);

    QCoro::Task<> run() override;
    // Cancels the client's pending requests and reports auto_canceled; a running run ends with
    // the failure of its cancelled request.
    void cancel() override;
    QString typeName() const override { return QStringLiteral("FromCloudCopyTask"); }

private:
    QCoro::Task<> _copyLocalFile(QString source, CloudResult copy);
    QCoro::Task<> runCloudTask(QString serverId, SharedCloudListing listing);

    QString sourceId_;
    QString copyId_;
    QString copyPath_;
};

class FirstSyncTask final : public SingleSyncTask {
public:
    FirstSyncTask(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store, SharedCloudListing listing,
                  std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback, QString path);
    QString typeName() const override { return QStringLiteral("FirstSyncTask"); }

protected:
    // The record of the path and the cloud entry of its server id; an error without either.
    QCoro::Task<> initData() override;
    // Downloads whatever the compare matrix would say, then moves the file to the path.
    QCoro::Task<> execute(db::FileEventType local, db::FileEventType cloud) override;
    // The asked path when the cloud's differs from it only in letter case: the file browser gives
    // a companion its document's case ("Book.PDF.MARK" beside "Book.pdf" comes down as
    // "Book.pdf.mark"), and the cloud takes that name after the download.
    QString downloadPlace(const QString& cloudPath) const override;

private:
    QString path_;
};

}  // namespace iw::file_sync
