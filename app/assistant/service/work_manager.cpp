/*
 * Drives uploads and downloads as coroutines that pair a database row with a cancel token.
 * enqueueUploadTask inserts a row and starts a detached upload; retry runs a transfer body again
 * for a row that exists. The bodies wait in turn for hashing, the cloud client and the store
 * client, and write progress and the final state to the row. pause and removeTasks act from
 * outside: they cancel through the shared cancelMap first and then change the rows, so a transfer
 * ended by its token writes no final state.
 */
#include "assistant/service/work_manager.h"

#include "assistant/model/net/rest_client.h"
#include "assistant/service/download_client.h"
#include "assistant/service/service_helper.h"
#include "assistant/service/transfer_files.h"
#include "lib_base/alog.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/flavor.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "oss_client/mime_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace iw::assistant {
namespace {

using db::AppDatabase;

std::shared_ptr<AppDatabase> appDatabase() { return DependencyRegistry::instance().find<AppDatabase>(); }

// Turns a write that yields a count into a task without a result; the parameter keeps the write
// alive until it ends.
QCoro::Task<> discardCount(QCoro::Task<std::int64_t> write) { co_await std::move(write); }

// The 1 % rule: a transfer's progress is written when it moved on by more than 1 % of the
// whole since the last write, and when it is done. Copies share the mark.
http::ProgressCallback progressWriter(std::shared_ptr<AppDatabase> database, std::int64_t id) {
    auto mark = std::make_shared<qint64>(0);
    // With a total of 1000, 10 is exactly 1 % and is skipped, 11 is written and moves the mark to
    // 11, and the next write comes at 22 or at the end.
    return [database, id, mark](qint64 done, qint64 total) {
        // An empty transfer reports 0 of 0 and counts as finished; the total > 0 test below keeps
        // it out of the division.
        const bool finished = done == total;
        const bool advanced = total > 0 && static_cast<double>(done - *mark) / static_cast<double>(total) > 0.01;
        if (!finished && !advanced) return;
        *mark = done;
        startDetached(discardCount(database->updateTask(done, total, id)));
    };
}

// Rethrows to reach the type behind the pointer, so failure must hold an exception; rethrowing an
// empty pointer is undefined. Callers ask only after a catch has filled it.
bool isCancel(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const http::HttpError& error) {
        return error.kind() == http::HttpErrorKind::cancel;
    } catch (...) {
        return false;
    }
}

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const http::HttpError& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Preflight and PUT of the file to the granted object. True when the store took it; any
// failure ends the task here (marked failed unless it was a cancellation).
QCoro::Task<bool> sendToStore(std::shared_ptr<AppDatabase> database, std::int64_t id, QString path, std::int64_t length,
                              QString url, QString authorization, http::CancelToken cancel) {
    // A handler can't contain co_await, so the exception is kept here and the row is updated after
    // the catch.
    std::exception_ptr failure;
    try {
        http::HttpRequest preflight = downloadClient().prepare(QStringLiteral("OPTIONS"), url);
        preflight.responseType = http::ResponseType::plain;
        preflight.cancelToken = cancel;
        QCoro::Task<http::HttpResponse> preflighting = downloadClient().send(preflight);
        co_await std::move(preflighting);

        // The body below holds only a pointer to this file, so it must stay open in this scope
        // until the PUT has been awaited.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw IwError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        http::HttpRequest put = downloadClient().prepare(QStringLiteral("PUT"), url);
        put.responseType = http::ResponseType::plain;
        put.setHeader(QStringLiteral("Authorization"), authorization);
        if (const std::optional<QString> type = oss::knownMimeType(path)) put.setHeader(QStringLiteral("Content-Type"), *type);
        // An empty file goes without a body: only a bodiless request reports its 0 of 0.
        if (length > 0) put.body = http::StreamBody{&file, length};
        put.cancelToken = cancel;
        put.onSendProgress = progressWriter(database, id);
        QCoro::Task<http::HttpResponse> putting = downloadClient().send(put);
        co_await std::move(putting);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Whoever cancelled sets the row, so marking it failed here would overwrite a pause.
    if (isCancel(failure)) co_return false;
    ALog(QStringLiteral("upload task %1 failed: %2").arg(id).arg(failureText(failure)), ALogMode::error);
    co_await database->failedTask(id);
    co_return false;
}

// The finish; the task is complete only when the cloud answers success.
QCoro::Task<> finishUpload(std::shared_ptr<AppDatabase> database, std::int64_t id, QString directoryId, QString fileName,
                           FileDigest digest, std::optional<QString> innerName) {
    // Stays false after a refusal and after an exception, so both end in the one failedTask below.
    bool accepted = false;
    try {
        QCoro::Task<BaseHttpResponse<>> finishing =
            NetClient::_getInstance().client.uploadFinish(directoryId, fileName, digest.length, innerName, digest.md5);
        const BaseHttpResponse<> answer = co_await std::move(finishing);
        accepted = answer.success == true;
        if (!accepted) ALog(QStringLiteral("upload task %1: the finish was refused").arg(id), ALogMode::error);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("upload task %1: the finish failed: %2").arg(id).arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
    if (accepted) {
        co_await database->completeTask(id, digest.length);
    } else {
        co_await database->failedTask(id);
    }
}

// An upload started without waiting: a failure before its transfer marks the row failed
// instead of leaving it running.
QCoro::Task<> runDetachedUpload(QString path, QString fileName, QString directoryId, std::int64_t id) {
    // Nothing awaits this coroutine's result, so it is the last place where an early upload
    // failure can reach the log and the row.
    std::exception_ptr failure;
    try {
        QCoro::Task<> uploading = WorkManager::_newHttpUploadTask(path, fileName, directoryId, id);
        co_await std::move(uploading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    ALog(QStringLiteral("upload task %1 failed: %2").arg(id).arg(failureText(failure)), ALogMode::error);
    co_await appDatabase()->failedTask(id);
}

QString displayName() {
    switch (flavor().value_or(Flavor::dev)) {
    case Flavor::cn:
    case Flavor::dev: return ApplicationTranslation::instance().text(QStringLiteral("tandro_app_name"), QLocale(QStringLiteral("zh_CN")));
    case Flavor::com: return QStringLiteral("Inkwarden Tandro");
    }
    return QStringLiteral("title");
}

}  // namespace

std::map<std::int64_t, http::CancelToken>& WorkManager::cancelMap() {
    static std::map<std::int64_t, http::CancelToken> tokens;
    return tokens;
}

QString WorkManager::outDir() { return QStringLiteral("我的iPhone/") + displayName(); }

QCoro::Task<std::optional<std::int64_t>> WorkManager::enqueueUploadTask(QString path, QString directoryId) {
    try {
        const QString fileName = QFileInfo(path).fileName();
        const std::optional<qint64> userId = service_helper::userId();
        // Left empty when nobody is signed in. registerCallback derives its owner the same way;
        // the two must stay in step or new rows would not show in the list.
        std::optional<QString> owner;
        if (userId) owner = QString::number(*userId);
        QCoro::Task<std::optional<db::DownloadTask>> adding =
            appDatabase()->addTask(path, fileName, QStringLiteral("{}"), directoryId, owner);
        const std::optional<db::DownloadTask> added = co_await std::move(adding);
        if (!added) co_return std::nullopt;
        // QCoro tasks run at once up to their first wait, so the token is already in cancelMap
        // when the caller receives the id.
        startDetached(runDetachedUpload(path, fileName, directoryId, added->id));
        co_return added->id;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("enqueueUploadTask failed: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    co_return std::nullopt;
}

QCoro::Task<> WorkManager::_newHttpUploadTask(QString path, QString fileName, QString directoryId, std::int64_t id) {
    // Entered before the first wait, so a pause or removal from now on reaches this transfer.
    const http::CancelToken cancel;
    // Replaces the token of an earlier run of this id. The map's copy and the local one must share
    // their state, as the checks below read only the local one.
    cancelMap()[id] = cancel;
    const std::shared_ptr<AppDatabase> database = appDatabase();
    QCoro::Task<FileDigest> digesting = digestFile(path);
    const FileDigest digest = co_await std::move(digesting);
    // Hashing doesn't take the token, so a cancellation during it shows only here. Stopping before
    // resumeTask keeps a paused row from being set running again.
    if (cancel.isCancelled()) co_return;
    co_await database->resumeTask(id);

    QCoro::Task<UploadApplyResultEntity> applying =
        NetClient::_getInstance().client.uploadApply(digest.length, fileName, directoryId, digest.md5);
    const UploadApplyResultEntity grant = co_await std::move(applying);
    // uploadApply isn't given the token either; without this check a cancelled task would go on to
    // the store.
    if (cancel.isCancelled()) co_return;
    const QString url = grant.url.value_or(QString());
    const bool alreadyStored = grant.success != true && grant.errorCode == QStringLiteral("E0310");
    if (!alreadyStored) {
        if (grant.success != true || url.isEmpty()) {
            ALog(QStringLiteral("upload task %1: the upload was not granted (%2)").arg(id).arg(grant.errorCode.value_or(QString())),
                 ALogMode::error);
            co_await database->failedTask(id);
            co_return;
        }
        QCoro::Task<bool> sending =
            sendToStore(database, id, path, digest.length, url, grant.putAuthorization2.value_or(QString()), cancel);
        // False means sendToStore has already settled the row or met a cancellation, so no finish
        // may follow.
        if (!co_await std::move(sending)) co_return;
    }
    std::optional<QString> innerName;
    // Takes what follows the last slash: "a/b/c.bin" gives "c.bin". Without a slash lastIndexOf
    // gives -1, mid starts at 0 and the whole text is used.
    if (grant.url) innerName = grant.url->mid(grant.url->lastIndexOf(QLatin1Char('/')) + 1);
    co_await finishUpload(database, id, directoryId, fileName, digest, innerName);
}

QCoro::Task<> WorkManager::_newHttpDownload(QString fileId, QString savedDir, std::int64_t id) {
    const http::CancelToken cancel;
    cancelMap()[id] = cancel;
    const std::shared_ptr<AppDatabase> database = appDatabase();
    startDetached(discardCount(database->resumeTask(id)));

    const QFileInfo target(savedDir);
    // Beside the target, so the final rename stays within one folder; the id keeps two tasks with
    // the same target from writing to one temporary file.
    const QString temporary = target.dir().filePath(QStringLiteral("%1-%2.downloading").arg(target.fileName()).arg(id));
    std::exception_ptr failure;
    try {
        QCoro::Task<BaseHttpResponse<DownloadResultEntity>> asking = NetClient::_getInstance().client.downloadUrl(fileId, cancel);
        const BaseHttpResponse<DownloadResultEntity> answer = co_await std::move(asking);
        const QString url = answer.data && answer.data->url ? *answer.data->url : QString();
        if (answer.success != true || url.isEmpty())
            throw IwError(QStringLiteral("no download address (%1)").arg(answer.errorCode.value_or(QString())));

        // Declared inside the try so that an exception closes it before the removal below.
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw IwError(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
        http::HttpRequest get = downloadClient().prepare(QStringLiteral("GET"), url);
        get.responseType = http::ResponseType::bytes;
        get.receiveDevice = &file;
        get.cancelToken = cancel;
        get.onReceiveProgress = progressWriter(database, id);
        QCoro::Task<http::HttpResponse> fetching = downloadClient().send(get);
        co_await std::move(fetching);
        // Writes out what QFile still buffers; otherwise digestFile, which opens the path anew,
        // could read a shorter file.
        file.close();

        // Lower case to match digestFile's hex. An absent MD5 gives an empty text, and then the
        // comparison is left out.
        const QString expected = answer.data->md5.value_or(QString()).toLower();
        QCoro::Task<FileDigest> digesting = digestFile(temporary);
        const FileDigest digest = co_await std::move(digesting);
        if (!expected.isEmpty() && digest.md5 != expected)
            throw IwError(QStringLiteral("the download's md5 %1 is not the announced %2").arg(digest.md5, expected));
        QCoro::Task<> placing = putInPlace(temporary, savedDir);
        co_await std::move(placing);
        co_await database->completeTask(id, digest.length);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs for cancellations too, so a paused download keeps no partial data; if the temporary was
    // never created, the call simply returns false.
    QFile::remove(temporary);
    if (isCancel(failure)) co_return;
    ALog(QStringLiteral("download task %1 failed: %2").arg(id).arg(failureText(failure)), ALogMode::error);
    co_await database->failedTask(id);
}

QCoro::Task<std::optional<std::int64_t>> WorkManager::retry(db::DownloadTask task) {
    std::exception_ptr failure;
    try {
        const std::shared_ptr<AppDatabase> database = appDatabase();
        co_await database->resumeTask(task.id);
        switch (task.type) {
        case db::TaskType::upload: {
            // savedDir is a full file path: the source here, the target in the download case.
            // fileId is the cloud folder here and the cloud file there.
            QCoro::Task<> uploading = _newHttpUploadTask(task.savedDir, task.fileName, task.fileId, task.id);
            co_await std::move(uploading);
            break;
        }
        case db::TaskType::download: {
            QCoro::Task<> downloading = _newHttpDownload(task.fileId, task.savedDir, task.id);
            co_await std::move(downloading);
            break;
        }
        case db::TaskType::direct: {
            cancelMap()[task.id] = http::CancelToken();
            QCoro::Task<std::int64_t> measuring = fileLength(task.savedDir);
            // The length itself is dropped; the wait matters because a missing file throws and so
            // marks the row failed.
            co_await std::move(measuring);
            break;
        }
        }
        // Transfer failures that the bodies record in the row themselves return normally, so the
        // id comes back after those as well.
        co_return task.id;
    } catch (...) {
        failure = std::current_exception();
    }
    ALog(QStringLiteral("retry of task %1 failed: %2").arg(task.id).arg(failureText(failure)), ALogMode::error);
    try {
        co_await appDatabase()->failedTask(task.id);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<> WorkManager::pause(std::int64_t id) {
    try {
        const auto found = cancelMap().find(id);
        // The cancel comes before the row's change. An id without a token, such as a row from an
        // earlier run of the program, is still marked paused.
        if (found != cancelMap().end()) found->second.cancel(QStringLiteral("pause"));
        co_await appDatabase()->pauseTask(id);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("pause of task %1 failed: %2").arg(id).arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
}

QCoro::Task<std::optional<std::int64_t>> WorkManager::removeTasks(std::vector<std::int64_t> ids) {
    try {
        // The transfers are told to stop before their rows are deleted. Ids without a token are
        // passed over here but still go to the delete.
        for (const std::int64_t id : ids) {
            const auto found = cancelMap().find(id);
            if (found != cancelMap().end()) found->second.cancel();
        }
        QCoro::Task<std::int64_t> removing = appDatabase()->removeTasks(ids);
        co_return co_await std::move(removing);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("removeTasks failed: ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    co_return std::nullopt;
}

std::unique_ptr<db::WatchedQuery> WorkManager::registerCallback(std::function<void(const std::vector<db::DownloadTask>&)> callback) {
    // The user is read once here; after a change of account the list needs a new registration.
    const std::optional<qint64> userId = service_helper::userId();
    std::optional<QString> owner;
    if (userId) owner = QString::number(*userId);
    return appDatabase()->listenTaskByUser(owner, std::move(callback));
}

}  // namespace iw::assistant
