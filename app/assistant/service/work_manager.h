#pragma once
// The uploads and downloads that the user starts from the cloud pages, one file each. A task is
// a row of the app database's download_tasks (the AppDatabase in the dependency registry); the
// row is the only record of a task and the transfer list watches it.
//
// - Uploads: the file is hashed on a worker (MD5, read in 1 MiB chunks), the cloud grants an
//   object address ("E0310": the cloud has the file already, so only the finish is sent), the
//   file is streamed from disk to that address by downloadClient, then the finish is sent; the
//   row is complete only when the finish answers success.
// - Downloads: the cloud names the object and its MD5; the body streams into
//   "<name>-<id>.downloading" beside the target, is checked, and is moved over the target by
//   the durable rule. A failure deletes the temporary file and leaves the target untouched.
// - A task's cancel token is entered in cancelMap before its first wait, so pause and remove
//   reach every transfer in flight; a cancelled transfer leaves the row to the canceller.
// - Progress is written when it advances by more than 1 % of the file, and at the end.
// Everything runs on the UI thread; any number of tasks run at once.

#include "http_client/cancel_token.h"
#include "lib_base/database/app_database.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace iw::assistant {

class WorkManager {
public:
    WorkManager() = delete;

    // Inserts an upload of the file at path into the cloud folder and starts it without
    // waiting; the new id, or none when no row was inserted.
    static QCoro::Task<std::optional<std::int64_t>> enqueueUploadTask(QString path, QString directoryId);
    // Starts the row again by its type; the id, or none after a failure (the row then failed).
    // A direct row only gets a new token and its file's length read.
    static QCoro::Task<std::optional<std::int64_t>> retry(db::DownloadTask task);
    // Cancels the task's transfer, if any, with the reason "pause" and marks it paused.
    static QCoro::Task<> pause(std::int64_t id);
    // Cancels the tasks' transfers and deletes their rows; the number deleted, or none.
    static QCoro::Task<std::optional<std::int64_t>> removeTasks(std::vector<std::int64_t> ids);
    // The signed-in user's rows (the database's local user's when signed out), newest first,
    // now and after every change; the subscription ends when the result is destroyed.
    static std::unique_ptr<db::WatchedQuery> registerCallback(std::function<void(const std::vector<db::DownloadTask>&)> callback);
    // The output folder the transfer list names: "我的iPhone/" and the flavour's display name.
    static QString outDir();

    // Task id to the token of its latest transfer; entries are replaced, never removed.
    static std::map<std::int64_t, http::CancelToken>& cancelMap();

    // The transfer bodies. The upload throws a failure before its transfer step (the file
    // cannot be read, the grant fails) to its caller; everything after it ends in the row.
    static QCoro::Task<> _newHttpUploadTask(QString path, QString fileName, QString directoryId, std::int64_t id);
    static QCoro::Task<> _newHttpDownload(QString fileId, QString savedDir, std::int64_t id);
};

}  // namespace iw::assistant
