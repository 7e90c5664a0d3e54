#pragma once
// KnowledgeCacheManager: the local copies of entries' handwriting files that the screens ask
// for. A missing copy, or one whose digest is not the entry's, is fetched from the cloud into the
// signed-in user's mark folder; each copy handed out is recorded in an index (written, read by
// nothing) under "knowledge_cache_info" in the plain store "cache"; conflict copies are found by
// name; after a full sync the files no entry names are removed. One per process (instance);
// tests make their own. UI thread only.

#include "knowledge_base/sync/core/local_repository.h"

#include "lib_base/key_value_store.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace iw::knowledge_base {

struct CacheFileInfo {
    QString filePath;
    qint64 size = 0;
    QDateTime lastAccess;
    QString md5;

    // {"filePath","size","lastAccess" (ms since the epoch),"md5"}, in this order.
    nlohmann::ordered_json toJson() const;
    // All four keys of exactly these types; else JsonTypeError.
    static CacheFileInfo fromJson(const nlohmann::ordered_json& json);
};

class KnowledgeCacheManager {
public:
    // Made at the first call, which starts opening its store without waiting for it.
    static KnowledgeCacheManager& instance();

    // The local handwriting file of the entry at the path (its markFilePath), fetched when it is
    // missing or its digest is not the entry's (an entry without a digest takes a present file
    // as it is); none when the server has none. Throws MarkDownloadException when the download
    // fails, MissingRecordValueError for an entry never uploaded that must be fetched.
    QCoro::Task<std::optional<QString>> getCacheFile(db::KnowledgeData entry, QString path);
    // The first file of the mark folder whose name holds the entry's handwriting name followed
    // by "_CONFLICT_"; none for an entry without one.
    QCoro::Task<std::optional<QString>> checkConflictCacheFile(db::KnowledgeData entry);
    // Deletes every entry of the mark folder that no row names ("N_CONFLICT_x" counts as N).
    QCoro::Task<> clearAllCache();

    // Opens the store and loads the index; a stored index that cannot be read leaves what was
    // read before the error (logged).
    QCoro::Task<> _initStorage();
    const std::vector<std::pair<QString, CacheFileInfo>>& cacheInfo() const { return cacheInfo_; }

private:
    void _loadCacheInfo();
    void _saveCacheInfo();
    void record(const QString& name, CacheFileInfo info);
    QCoro::Task<> _downloadCurrentFile(db::KnowledgeData entry, QString path);

    std::shared_ptr<KeyValueStore> storage_;
    std::vector<std::pair<QString, CacheFileInfo>> cacheInfo_;  // in insertion order
};

}  // namespace iw::knowledge_base
