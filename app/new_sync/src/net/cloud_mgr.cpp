/*
 * Carries out cloud operations for the sync, taking local record paths or server ids and giving
 * back results in local terms. A typical call maps its path with cloud_paths, awaits one request
 * of apiClient_, lets Utils::parseHttpResult throw on a failure, and only then reads the answer's
 * entry. That check lets a few error codes pass, so the entry itself is tested afterwards too.
 * Listings leave out entries whose path cannot be mapped and note them in illegalEntries_, while
 * calls about a single entry let PATH_ILLEGAL reach the caller.
 */
#include "new_sync/net/cloud_mgr.h"

#include "lib_base/alog.h"
#include "lib_base/log_safe.h"
#include "lib_base/server_addresses.h"
#include "net/answer_fields.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/net/http_result.h"
#include "new_sync/utils/delete_marker.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

#include <QDir>
#include <QFileInfo>

namespace iw::file_sync {
namespace {

// A missing tag gives false, since an empty optional equals no text. The result therefore never
// says "unknown", although isFile could hold that.
bool isFileTag(const std::optional<QString>& tag) { return tag == QLatin1String("file"); }

// A queried, moved or copied entry: path_display is its full cloud path.
template <class Entry>
CloudResult fromEntry(const Entry& entry) {
    // toLocalPath throws PATH_ILLEGAL for a path under no known root, so one such entry fails the
    // whole call here. For "/NOTE/Note/a/b.note" the mapping starts from the root "/NOTE/Note" and
    // yields "Note\a\b.note".
    const QString& cloudPath = required(entry.path_display, "path_display");
    return CloudResult{entry.id, cloud_paths::toLocalPath(cloudPath), lastComponent(cloudPath), entry.content_hash, entry.size,
                       isFileTag(entry.tag)};
}

// The answer's failure when a move or copy passed the check without its entry.
template <class Answer>
SyncHttpException missingEntry(const Answer& answer) {
    // The -1 stands where a real HTTP status would, as in parseHttpResult; the server's own code
    // and message travel on unchanged.
    return SyncHttpException(-1, answer.errorCode, answer.errorMsg);
}

}  // namespace

CloudMgr::CloudMgr(ApiClient::RandomCodeSource randomCode) : apiClient_(std::move(randomCode)) {}

// These four mappings use no state of the object. Each throws PATH_ILLEGAL when the path lies
// under none of the known roots.
QString CloudMgr::toCloudPath(const QString& localPath) const { return cloud_paths::toCloudPath(localPath); }
QString CloudMgr::platformPath2CloudPath(const QString& localPath) const { return cloud_paths::platformPath2CloudPath(localPath); }
QString CloudMgr::cloudPath2PlatformPath(const QString& cloudPath) const { return cloud_paths::cloudPath2PlatformPath(cloudPath); }
QString CloudMgr::toLocalPath(const QString& cloudPath) const { return cloud_paths::toLocalPath(cloudPath); }

// Turns the failure of one entry into a skip, so that a single bad path does not end a whole
// listing. Null tells the caller to leave the entry out.
std::optional<QString> CloudMgr::listedLocalPath(const std::optional<QString>& serverId, const QString& cloudPath) {
    try {
        return cloud_paths::toLocalPath(cloudPath);
    } catch (const SyncException& error) {
        // Only the illegal path is absorbed; another sync error goes on to the caller with its
        // type and data intact.
        if (error.code() != ErrorCode::PATH_ILLEGAL) throw;
        ALog(QStringLiteral("CloudMgr skips the cloud entry %1 at %2: its path is no safe local path")
                 .arg(logSafe(serverId.value_or(QStringLiteral("null"))), logSafe(cloudPath)),
             ALogMode::warning);
        // Only appended to here, without a search for duplicates: listing the same folder twice
        // records its bad entries twice.
        illegalEntries_.push_back({serverId, cloudPath});
        return std::nullopt;
    }
}

// Null covers two answers: a failure whose code parseHttpResult lets pass, and a success that
// carries no entry. Other failures throw. checkUploadTarget relies on this and takes null to mean
// that no cloud file stands in the way of the upload.
QCoro::Task<std::optional<CloudResult>> CloudMgr::getFileByPath(QString localPath) {
    ALog(QStringLiteral("CloudMgr getFileByPath() path ") + localPath, ALogMode::warning);
    QCoro::Task<QueryEntityV3> call = apiClient_.getFileByPathV3(toCloudPath(localPath));
    const QueryEntityV3 answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    // Comparing the optional with true also sends an answer without a success field down the null
    // path.
    if (answer.success != true || !answer.entriesVO) co_return std::nullopt;
    co_return fromEntry(*answer.entriesVO);
}

QCoro::Task<std::optional<CloudResult>> CloudMgr::getFileById(QString serverId) {
    ALog(QStringLiteral("CloudMgr getFileById() id ") + serverId);
    // An id that carries the delete marker is answered with null before a request is made.
    if (carriesDeleteMarker(serverId)) co_return std::nullopt;
    QCoro::Task<QueryEntityV3> call = apiClient_.getFileInfo(serverId);
    const QueryEntityV3 answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    if (answer.success != true || !answer.entriesVO) co_return std::nullopt;
    co_return fromEntry(*answer.entriesVO);
}

QCoro::Task<QList<CloudResult>> CloudMgr::getChildren(QString localPath, bool) {
    // An empty path stands for the top of the cloud, which has no local root name that toCloudPath
    // could map.
    const QString cloudPath = localPath.isEmpty() ? QStringLiteral("/") : toCloudPath(localPath);
    QCoro::Task<ListFolderEntity> call = apiClient_.listFolder(cloudPath);
    const ListFolderEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    // Read at each call: the user may have switched clouds since the last one.
    co_return listedEntries(answer, F::isPrivate());
}

// Works on an answer that has already passed parseHttpResult and sends nothing itself. The rule
// comes in as a parameter, so one listing is read under one rule from start to end.
QList<CloudResult> CloudMgr::listedEntries(const ListFolderEntity& answer, bool privateRule) {
    QList<CloudResult> results;
    // A missing list gives the same result as an empty folder.
    if (!answer.entries) return results;
    results.reserve(static_cast<qsizetype>(answer.entries->size()));
    for (const ListFolderEntries& entry : *answer.entries) {
        const QString pathDisplay = entry.path_display.value_or(QString());
        // Under the private rule path_display is already the full path; otherwise it is the parent
        // folder and the name must be added. Without the rule, "/NOTE/Note" and "a.note" become
        // "/NOTE/Note/a.note". With the wrong rule the name would be doubled or lost.
        const QString fullPath =
            ensurePath(privateRule ? pathDisplay : pathDisplay + QLatin1Char('/') + entry.name.value_or(QString()));
        // This drops the /DOCUMENT and /NOTE containers themselves.
        if (!cloud_paths::underCloudRoot(fullPath)) continue;
        // Comes after the root test, so containers vanish silently and illegalEntries_ receives
        // only entries that lie under a root but have an unsafe segment.
        const std::optional<QString> path = listedLocalPath(entry.id, fullPath);
        if (!path) continue;
        results.push_back(CloudResult{entry.id, *path, entry.name, entry.content_hash, entry.size, isFileTag(entry.tag)});
    }
    return results;
}

// Differs from getChildren in how it reads an entry: path_display is taken as the full path
// whatever the cloud, and the name is cut from its end instead of being read from the name field.
QCoro::Task<QList<CloudResult>> CloudMgr::getChildrenById(QString serverId, bool) {
    QCoro::Task<ListFolderEntity> call = apiClient_.listFolderByServerId(serverId);
    const ListFolderEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    QList<CloudResult> results;
    // A missing list loops zero times. The vector that value_or returns is a temporary, which the
    // range-for keeps alive until the loop ends.
    for (const ListFolderEntries& entry : answer.entries.value_or(std::vector<ListFolderEntries>{})) {
        const QString& cloudPath = required(entry.path_display, "path_display");
        if (!cloud_paths::underCloudRoot(cloudPath)) continue;
        const std::optional<QString> path = listedLocalPath(entry.id, cloudPath);
        if (!path) continue;
        results.push_back(CloudResult{entry.id, *path, lastComponent(cloudPath), entry.content_hash, entry.size, isFileTag(entry.tag)});
    }
    co_return results;
}

// The empty path becomes "/" in getChildren. There is no recursion on this side, so the result
// reaches as deep as that one answer does.
QCoro::Task<QList<CloudResult>> CloudMgr::getAllFiles() { return getChildren(QString()); }

QCoro::Task<CloudResult> CloudMgr::createFolder(QString localPath) {
    QCoro::Task<std::optional<FileModifyMetadata>> call = apiClient_.createFolder(toCloudPath(localPath));
    const std::optional<FileModifyMetadata> metadata = co_await std::move(call);
    // Logged before the null test, so that a failed creation leaves a trace as well.
    ALog(QStringLiteral("CloudMgr createFolder() result ") + (metadata ? QString::fromStdString(metadata->toJson().dump()) : QStringLiteral("null")),
         ALogMode::warning);
    // The client hands over bare metadata, with no success flag or error code for parseHttpResult
    // to judge, so null can only be reported as UNKNOWN.
    if (!metadata) throw SyncException(ErrorCode::UNKNOWN);
    const QString& id = required(metadata->id, "id");
    const QString& tag = required(metadata->tag, "tag");
    const QString& name = required(metadata->name, "name");
    // Here path_display names the parent folder, unlike in the answers that fromEntry reads.
    // "/NOTE/Note" with the name "Work" gives "/NOTE/Note/Work", which maps to "Note\Work". The
    // hash and the size stay empty.
    const QString& parent = required(metadata->path_display, "path_display");
    co_return CloudResult{id, cloud_paths::toLocalPath(parent + QLatin1Char('/') + name), name, std::nullopt, std::nullopt, isFileTag(tag)};
}

// The target is a whole path, not a bare name, so the same call can also express a move to another
// folder. The result is built from the server's entry, not from newLocalPath.
QCoro::Task<CloudResult> CloudMgr::renameById(QString serverId, QString newLocalPath) {
    QCoro::Task<RenameEntityV3> call = apiClient_.renameFileById(serverId, toCloudPath(newLocalPath));
    const RenameEntityV3 answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    // A lookup may answer null, but this call promises an entry, so its absence is an error.
    if (!answer.entriesVO) throw missingEntry(answer);
    co_return fromEntry(*answer.entriesVO);
}

QCoro::Task<CloudResult> CloudMgr::copyById(QString serverId, QString localPath) {
    QString toPath = toCloudPath(localPath);
    // The copy request gets its target without the leading "/", where the rename sends it along:
    // "/NOTE/Note/b.note" goes out as "NOTE/Note/b.note".
    if (toPath.startsWith(QLatin1Char('/'))) toPath.remove(0, 1);
    QCoro::Task<RenameEntityV3> call = apiClient_.copyById(serverId, toPath);
    const RenameEntityV3 answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    if (!answer.entriesVO) throw missingEntry(answer);
    co_return fromEntry(*answer.entriesVO);
}

// The result describes the entry that was removed, from the metadata in the answer. Its hash and
// size are left empty, so it cannot serve for comparing content.
QCoro::Task<CloudResult> CloudMgr::deleteById(QString serverId) {
    QCoro::Task<FileModifyEntity> call = apiClient_.deleteById(serverId);
    const FileModifyEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    if (!answer.metadata) throw missingEntry(answer);
    const FileModifyMetadata& metadata = *answer.metadata;
    const QString& cloudPath = required(metadata.path_display, "path_display");
    co_return CloudResult{metadata.id, cloud_paths::toLocalPath(cloudPath), lastComponent(cloudPath), std::nullopt, std::nullopt,
                          isFileTag(metadata.tag)};
}

// The entity can come back with success other than true, when its code is one that parseHttpResult
// lets pass.
QCoro::Task<SynchronizeStartEntity> CloudMgr::synchronizeStart() {
    QCoro::Task<SynchronizeStartEntity> call = apiClient_.synchronizeStart();
    SynchronizeStartEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    co_return answer;
}

QCoro::Task<SynchronizeStartEntity> CloudMgr::synchronizeEnd(QString flag) {
    QCoro::Task<SynchronizeStartEntity> call = apiClient_.synchronizeEnd(flag);
    SynchronizeStartEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    co_return answer;
}

// Returns the client's task as it is, without parseHttpResult: the caller gets the raw response
// and has to judge the status and the body itself.
QCoro::Task<http::HttpResponse> CloudMgr::synchronizeEndByTempToken(QString baseUrl, QString token) {
    return apiClient_.synchronizeEndByTempToken(std::move(baseUrl), std::move(token));
}

QCoro::Task<BindStatus> CloudMgr::checkBindStatus() {
    QCoro::Task<BindStatusEntity> call = apiClient_.bindStatus();
    const BindStatusEntity answer = co_await std::move(call);
    Utils::parseHttpResult(resultFields(answer));
    co_return parseBindStatus(answer.bindValue);
}

// Gives an empty hash, not an exception, when the path is missing or is a folder, so callers must
// not take an empty text for a real hash. uploadFile passes true for relativePath, downLoadById
// false for its temporary file.
QCoro::Task<QString> CloudMgr::getMD5(QString path, bool relativePath) {
    // With relativePath false the path is used as given; an absolute path is left alone in either
    // case.
    const QString file = relativePath && QDir::isRelativePath(path) ? absolutePath(path) : path;
    if (!QFileInfo(file).isFile()) {
        ALog(QStringLiteral("Utils getMD5() file not exist ") + file);
        co_return QString();
    }
    QCoro::Task<QString> hashing = getMD5ByStream(createFromPath(file, true));
    const QString md5 = co_await std::move(hashing);
    ALog(QStringLiteral("Utils getMD5()  will end"));
    ALog(QStringLiteral("Utils getMD5() md5 %1 end").arg(md5));
    co_return md5;
}

// Acts on the one client that the requests of this object share, not on a chosen call. Hashing in
// getMD5 does not run through that client.
void CloudMgr::cancelHttpRequest() { apiClient_.cancelAll(); }

}  // namespace iw::file_sync
