/*
 * Keeps mark files on disk in step with their database entries and remembers them in an index
 * saved as JSON text in a key-value store. A request for a file downloads it if it is absent or
 * its digest differs from the entry's, then records it in cacheInfo_ and saves the whole index.
 * The store opens asynchronously after the first call to instance(), so storage_ can still be null
 * while the manager is already in use. Conflict lookup and cleanup work on the mark folder itself,
 * not on the index.
 */
#include "knowledge_base/sync/core/knowledge_cache_manager.h"

#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/core/server_values.h"

#include "core/app_paths.h"
#include "http_client/http_error.h"
#include "lib_base/json/json_registry.h"
#include "sync_base/utils/sync_errors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace iw::knowledge_base {
namespace {

using Json = nlohmann::ordered_json;

const QString indexKey = QStringLiteral("knowledge_cache_info");
// Follows the mark file's name in the name of a conflict file. checkConflictCacheFile searches for
// it and clearAllCache cuts names at it, so both depend on the same text.
const QString conflictMark = QStringLiteral("_CONFLICT_");

void logCache(const QString& text) { logd(QStringLiteral("KnowledgeCacheManager: ") + text); }

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Takes the type test as a member pointer, so one lookup serves texts and integers. A missing key
// and a value of the wrong type raise the same error.
const Json& member(const Json& json, const char* key, bool (Json::*is)() const noexcept, const char* type) {
    const auto found = json.find(key);
    if (found == json.end() || !((*found).*is)())
        throw JsonTypeError(QStringLiteral("CacheFileInfo \"%1\" is no %2").arg(QLatin1String(key), QLatin1String(type)));
    return *found;
}

QString text(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace

Json CacheFileInfo::toJson() const {
    return Json{{"filePath", filePath.toStdString()}, {"size", size}, {"lastAccess", lastAccess.toMSecsSinceEpoch()}, {"md5", md5.toStdString()}};
}

CacheFileInfo CacheFileInfo::fromJson(const Json& json) {
    if (!json.is_object()) throw JsonTypeError(QStringLiteral("CacheFileInfo is no object"));
    CacheFileInfo info;
    info.filePath = text(member(json, "filePath", &Json::is_string, "text"));
    // Only a JSON integer is accepted: 12 passes, while 12.0 is a floating-point number and
    // throws.
    info.size = member(json, "size", &Json::is_number_integer, "integer").get<qint64>();
    info.lastAccess = QDateTime::fromMSecsSinceEpoch(member(json, "lastAccess", &Json::is_number_integer, "integer").get<qint64>());
    info.md5 = text(member(json, "md5", &Json::is_string, "text"));
    return info;
}

// Creates the manager on the first call and never deletes it. It returns without waiting for the
// store to open.
KnowledgeCacheManager& KnowledgeCacheManager::instance() {
    static KnowledgeCacheManager* manager = [] {
        auto* made = new KnowledgeCacheManager();
        QCoro::Task<> opening = made->_initStorage();
        // Nobody awaits the opening, so this wrapper owns the task and catches its exceptions,
        // which would otherwise go unseen. After a failure the manager goes on without a store.
        [](QCoro::Task<> task) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (const std::exception& error) {
                logCache(QStringLiteral("打开缓存失败: ") + errorText(error));
            }
        }(std::move(opening));
        return made;
    }();
    return *manager;
}

QCoro::Task<> KnowledgeCacheManager::_initStorage() {
    QCoro::Task<std::shared_ptr<KeyValueStore>> opening = KeyValueStore::open(QStringLiteral("cache"), applicationSupportDir(), std::nullopt);
    // storage_ must be set before the index is loaded, because _loadCacheInfo reads through it.
    storage_ = co_await std::move(opening);
    _loadCacheInfo();
}

// Replaces the entry of the same name in place, so names stay unique and keep their order.
void KnowledgeCacheManager::record(const QString& name, CacheFileInfo info) {
    const auto found = std::find_if(cacheInfo_.begin(), cacheInfo_.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != cacheInfo_.end()) found->second = std::move(info);
    else cacheInfo_.emplace_back(name, std::move(info));
}

void KnowledgeCacheManager::_loadCacheInfo() {
    const StoreJson stored = storage_->read(indexKey);
    // Nothing usable is stored, as on a first run, so the entries in memory stay as they are.
    if (!stored.is_string()) return;
    try {
        const Json index = Json::parse(stored.get<std::string>());
        if (!index.is_object()) throw JsonTypeError(QStringLiteral("the index is no object"));
        // Entries are recorded one by one, so a broken one ends the loop but keeps those before
        // it: with three entries and a bad second, only the first is loaded.
        for (const auto& [name, value] : index.items()) record(QString::fromStdString(name), CacheFileInfo::fromJson(value));
    } catch (const std::exception& error) {
        logCache(QStringLiteral("加载缓存信息失败: ") + errorText(error));
    }
}

void KnowledgeCacheManager::_saveCacheInfo() {
    // Reached while the store is still opening or after opening failed. The entries remain in
    // memory.
    if (!storage_) {
        logCache(QStringLiteral("保存缓存信息失败: the store is not open yet"));
        return;
    }
    Json index = Json::object();
    for (const auto& [name, info] : cacheInfo_) index[name.toStdString()] = info.toJson();
    storage_->write(indexKey, index.dump());
}

// Yields the path of a local file, or nullopt if there is still none after a download attempt. A
// failed download leaves as an exception instead.
QCoro::Task<std::optional<QString>> KnowledgeCacheManager::getCacheFile(db::KnowledgeData entry, QString path) {
    if (!QFileInfo(path).isFile()) {
        QCoro::Task<> fetching = _downloadCurrentFile(entry, path);
        co_await std::move(fetching);
    }
    if (!QFileInfo(path).isFile()) co_return std::nullopt;
    QCoro::Task<QString> hashing = file_util::getMd5(path);
    const QString digest = co_await std::move(hashing);
    logd(QStringLiteral("校验文件是否一致：") + path + QStringLiteral("  ") + digest);
    // An entry without a handwriteMD5 has nothing to compare with, so its file is accepted as it
    // is. On a mismatch the old file is removed before the new download.
    if (entry.handwriteMD5 && *entry.handwriteMD5 != digest) {
        logd(QStringLiteral("校验文件不一致，删除旧文件:") + path);
        QFile::remove(path);
        QCoro::Task<> fetching = _downloadCurrentFile(entry, path);
        co_await std::move(fetching);
    }
    const QFileInfo file(path);
    // The second download can end without an exception and without a file, so the file's presence
    // is tested again before it is recorded.
    if (!file.isFile()) {
        logd(QStringLiteral("!file.existsSync ") + path);
        co_return std::nullopt;
    }
    record(entry.commentHandwriteName.value_or(QString()),
           CacheFileInfo{path, file.size(), QDateTime::currentDateTime(), entry.handwriteMD5.value_or(QString())});
    _saveCacheInfo();
    logd(QStringLiteral("file exists  ") + path);
    co_return path;
}

QCoro::Task<> KnowledgeCacheManager::_downloadCurrentFile(db::KnowledgeData entry, QString path) {
    const qint64 serviceId = requiredValue(entry.serviceId, "KnowledgeData", "serviceId");
    auto net = std::make_shared<NetRepository>();
    QCoro::Task<QuerySummaryResponse> asking = net->querySummaryById(serviceId);
    const QuerySummaryResponse answer = co_await std::move(asking);
    // With no summary or no digest in the answer there is nothing to download. The return is
    // silent, and getCacheFile notices the absent file.
    if (!answer.summaryDOList || answer.summaryDOList->empty() || !answer.summaryDOList->front().handwriteMD5) co_return;
    const QString md5 = *answer.summaryDOList->front().handwriteMD5;
    bool failed = false;
    try {
        QCoro::Task<bool> downloading = net->downLoadById(serviceId, md5, path);
        co_await std::move(downloading);
    } catch (const http::HttpError&) {
        failed = true;
    } catch (const sync_base::SyncException&) {
        failed = true;
    }
    // HTTP and sync errors both become a single MarkDownloadException; other exceptions pass
    // through unchanged.
    if (failed) throw MarkDownloadException();
    logd(QStringLiteral("downLoadById"));
    try {
        // Both digests are set to the one the server gave, the same one passed to the download.
        QCoro::Task<std::int64_t> writing = LocalRepository().updateKnowledgeState(
            entry.id, SummaryStateChanges{.handwriteMD5 = std::optional<QString>(md5), .lastSyncHandwriteMD5 = std::optional<QString>(md5)});
        co_await std::move(writing);
    } catch (const std::exception& error) {
        logd(QStringLiteral("出现异常 ") + errorText(error));
        // If the database cannot be updated, the new file is removed so that it does not sit
        // beside an entry with the old digest. The exception ends here, and getCacheFile then
        // answers nullopt.
        QFile::remove(path);
    }
}

QCoro::Task<std::optional<QString>> KnowledgeCacheManager::checkConflictCacheFile(db::KnowledgeData entry) {
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(entry);
    const std::optional<QString> path = co_await std::move(locating);
    std::optional<QString> conflict;
    if (path) {
        const QString wanted = *entry.commentHandwriteName + conflictMark;
        // Folders and hidden entries are listed too, hence the isFile test. The first file whose
        // name contains the wanted text wins; without a match the result is nullopt.
        for (const QFileInfo& found : QDir(file_util::getKnowledgeMarkTempPath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (found.isFile() && found.fileName().contains(wanted)) {
                conflict = found.filePath();
                break;
            }
        }
    }
    logCache(QStringLiteral("conflictFilePath: ") + conflict.value_or(QStringLiteral("null")));
    co_return conflict;
}

// Deletes from the mark folder what no database entry names. All names are collected before the
// first deletion, so a failed read of the database removes nothing.
QCoro::Task<> KnowledgeCacheManager::clearAllCache() {
    QCoro::Task<std::vector<db::KnowledgeData>> reading = LocalRepository().getAllSummaries();
    std::set<QString> named;
    for (const db::KnowledgeData& entry : co_await std::move(reading))
        if (entry.commentHandwriteName) named.insert(*entry.commentHandwriteName);
    for (const QFileInfo& found : QDir(file_util::getKnowledgeMarkTempPath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Takes the part before the conflict mark: "a.mark_CONFLICT_1" gives "a.mark" and is kept
        // as long as an entry has that name. A name without the mark comes through whole.
        const QString name = found.fileName().section(conflictMark, 0, 0);
        if (named.count(name)) continue;
        logd(QStringLiteral("删除不存在数据库表中的文件：") + found.filePath());
        // rmdir removes only an empty folder, so one with content ends in the exception below. A
        // link to a folder is removed as a file, which leaves the folder it points to alone.
        const bool removed = found.isDir() && !found.isSymLink() ? QDir().rmdir(found.filePath()) : QFile::remove(found.filePath());
        // The first failure stops the cleanup; files deleted before it stay deleted.
        if (!removed) throw sync_base::SyncException(sync_base::ErrorCode::UNKNOWN, QStringLiteral("cannot delete"), found.filePath());
    }
}

}  // namespace iw::knowledge_base
