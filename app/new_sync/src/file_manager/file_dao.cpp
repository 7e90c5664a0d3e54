/*
 * Reads and changes the file_sync_info rows, which describe files and folders by a path with
 * backslash separators. Renames, copies and creations run their guards and writes inside one
 * transaction, and look records up ignoring case with the exact spelling preferred. Deletion keeps
 * the row and moves its path to deletePath. Folder listings, folder deletion and the watch select
 * their rows with a regular expression built from the folder.
 */
#include "new_sync/file_manager/file_dao.h"

#include "new_sync/db/time_util.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/console.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/dependency_registry.h"

namespace iw::file_sync {
namespace {

const QChar separator = u'\\';

// The text as a PCRE2 literal: every ASCII character other than a letter or a digit is
// escaped (a backslash before such a character always means the character itself); other
// characters stand for themselves.
QString escapedForRegexp(const QString& text) {
    // For example, a\b-c.txt becomes a\\b\-c\.txt, so the dot in a name matches only a dot.
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && !c.isLetterOrNumber()) escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

SyncRecords rowsOf(const db::SqlResult& result) {
    SyncRecords records;
    records.reserve(result.rows.size());
    for (std::size_t i = 0; i < result.rows.size(); ++i) records.push_back(db::FileSyncInfoTable::map(result, i));
    return records;
}

QString selectMatching() { return QStringLiteral("SELECT * FROM file_sync_info WHERE path REGEXP ?1"); }

QString folderOf(const QString& path) { return recordPathRules().dirname(path); }

// Of the records whose path equals the path ignoring case: the exact spelling, else the only
// one; several without an exact one fail.
QCoro::Task<std::optional<SyncRecord>> findIgnoringCase(FileSyncInfoDao records, QString path) {
    const SyncRecords matches = co_await records.loadByPathIgnoreCase(path);
    for (const SyncRecord& record : matches)
        if (record.path == path) co_return record;
    // Picking one of several would change an arbitrary row: with A.txt and a.TXT recorded, a
    // lookup of a.txt fails, while a lookup of A.txt finds its own row.
    if (matches.size() > 1)
        throw SyncException(ErrorCode::SQL_ERROR, path, QStringLiteral("%1 records match the path ignoring case").arg(matches.size()));
    if (matches.empty()) co_return std::nullopt;
    co_return matches.front();
}

// Guard and parent of a rename: the target's exact record must not exist, its folder's must.
QCoro::Task<SyncRecord> renameTargetFolder(FileSyncInfoDao records, QString oldPath, QString newPath) {
    // Only the exact spelling counts as taken, which lets a rename that changes nothing but case,
    // such as Docs to docs, pass the guard.
    const std::optional<SyncRecord> taken = co_await records.loadByPath(newPath);
    if (taken) throw FileRecordError(QStringLiteral("target file exist ,") + newPath, oldPath);
    const QString folder = folderOf(newPath);
    const std::optional<SyncRecord> parent = co_await findIgnoringCase(records, folder);
    if (!parent) throw FileRecordError(QStringLiteral("target parent dir not found"), folder);
    co_return *parent;
}

// The record of the old path (ignoring case) renamed as a user's rename: the list of it, empty
// when there is none.
QCoro::Task<SyncRecords> renameRecord(FileSyncInfoDao records, QString oldPath, QString newPath, SyncRecord parent) {
    const std::optional<SyncRecord> known = co_await findIgnoringCase(records, oldPath);
    if (!known) co_return SyncRecords{};
    SyncRecord renamed = *known;
    renamed.path = newPath;
    renamed.eventTime = time_util::utcTime();
    renamed.eventType = db::FileEventType::rename;
    // The flag is only raised here: a move below a synced folder turns it on, a move below another
    // folder leaves it as it was.
    if (parent.isSync) renamed.isSync = true;
    co_await records.updateEntity(renamed);
    SyncRecords changed;
    changed.push_back(renamed);
    co_return changed;
}

// Runs the body in a transaction and answers what it left in the shared slot.
template <class T>
QCoro::Task<T> inTransaction(const db::SqlExecutor& executor, std::function<QCoro::Task<T>(FileSyncInfoDao)> body) {
    // The transaction body returns nothing, so its result travels through this slot, owned by both
    // the closure and this frame. As an optional it does not require T to have a default
    // constructor.
    auto result = std::make_shared<std::optional<T>>();
    // A coroutine lambda reads its captures through the closure object, not from its own frame.
    // Keeping the closure in a local holds it alive until the awaited transaction is over.
    const db::SqlExecutor::TransactionBody run = [body, result](const db::SqlExecutor& inner) -> QCoro::Task<> {
        *result = co_await body(FileSyncInfoDao(inner));
    };
    co_await executor.transaction(run);
    // The slot is filled only after body has returned, so this read relies on transaction throwing
    // when the body fails.
    co_return std::move(**result);
}

SyncCompanion folderCompanion(const QString& folder, const QString& createdPath) {
    SyncCompanion companion;
    companion.path = std::optional<QString>(folder);
    // lastPath names the entry whose creation called for the folder, not the folder itself: when
    // a\b\c.txt is created, new rows for a\b and a both carry a\b\c.txt here.
    companion.lastPath = std::optional<QString>(createdPath);
    companion.eventType = std::optional<db::FileEventType>(db::FileEventType::create);
    companion.isFile = false;
    return companion;
}

}  // namespace

// Builds the pattern for the records below a folder. With self set, the folder's own record and
// its whole subtree match and recursive makes no difference, unless the folder is the top, where
// self has no effect.
QString pathRegexp(QString folder, bool recursive, bool self) {
    if (folder.endsWith(separator)) folder.chop(1);
    const QString sep = escapedForRegexp(QString(separator));
    const bool top = folder.isEmpty() || folder == QStringLiteral(".");
    QString pattern;
    if (self && !top) {
        // For docs this gives ^docs(?:[\\][^\\]*)*$, which matches docs and docs\x\a.txt but not
        // docs2, since whatever follows the name has to start with a separator.
        pattern = u'^' + escapedForRegexp(folder) + QStringLiteral("(?:[") + sep + QStringLiteral("][^") + sep + QStringLiteral("]*)*$");
    } else {
        // For docs the result is ^docs\\[^\\]*$, which matches docs\a.txt but not docs\x\a.txt;
        // recursive gives ^docs\\.*$, which matches both. At the top the prefix is empty, so the
        // flat form matches names without a separator.
        const QString prefix = top ? QString() : escapedForRegexp(folder) + sep;
        pattern = recursive ? u'^' + prefix + QStringLiteral(".*$") : u'^' + prefix + QStringLiteral("[^") + sep + QStringLiteral("]*$");
    }
    printToStdout(QStringLiteral("pathRegexp: ") + pattern);
    return pattern;
}

// Both lists are written to stdout in full before the comparison, which goes by position: the same
// records in another order count as different.
bool listsAreEqual(const SyncRecords& a, const SyncRecords& b) {
    const auto text = [](const SyncRecords& list) {
        QStringList parts;
        for (const SyncRecord& record : list) parts << record.toString();
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    };
    printToStdout(QStringLiteral("a======") + text(a));
    printToStdout(QStringLiteral("b======") + text(b));
    return a == b;
}

// An AppDatabase has to be in the registry before this is called.
FileDao FileDao::current() { return FileDao(DependencyRegistry::instance().find<db::AppDatabase>()->executor()); }

QCoro::Task<std::optional<SyncRecord>> FileDao::getFileByPath(QString path) const { return records_.loadByPath(std::move(path)); }

QCoro::Task<std::optional<SyncRecord>> FileDao::getFileByPathNoCaseSensitive(QString path) const {
    return findIgnoringCase(records_, std::move(path));
}

// The folder's own record is not in the result, because the pattern asks for a separator after the
// folder's name.
QCoro::Task<SyncRecords> FileDao::listFiles(QString folder, bool recursive) const {
    db::SqlParams params{pathRegexp(std::move(folder), recursive)};
    const db::SqlResult result = co_await records_.executor().select(selectMatching(), std::move(params));
    co_return rowsOf(result);
}

QCoro::Task<SyncRecords> FileDao::renameFile(QString oldPath, QString newPath) const {
    const std::function<QCoro::Task<SyncRecords>(FileSyncInfoDao)> body = [oldPath, newPath](FileSyncInfoDao records) -> QCoro::Task<SyncRecords> {
        // The guard comes first: when it throws, nothing has been written yet.
        const SyncRecord parent = co_await renameTargetFolder(records, oldPath, newPath);
        const SyncRecords renamed = co_await renameRecord(records, oldPath, newPath, parent);
        co_return renamed;
    };
    return inTransaction(records_.executor(), body);
}

QCoro::Task<SyncRecords> FileDao::renameDir(QString oldPath, QString newPath) const {
    const std::function<QCoro::Task<SyncRecords>(FileSyncInfoDao)> body = [oldPath, newPath](FileSyncInfoDao records) -> QCoro::Task<SyncRecords> {
        const SyncRecord parent = co_await renameTargetFolder(records, oldPath, newPath);
        // The children hang below the folder record's own spelling.
        const std::optional<SyncRecord> folder = co_await findIgnoringCase(records, oldPath);
        // The length of this spelling is used below to cut the children's paths, so it has to be
        // the prefix they really carry.
        const QString from = folder ? folder->path.value_or(oldPath) : oldPath;
        const SyncRecords children = co_await records.loadAllSubFiles(from);
        for (SyncRecord child : children) {
            child.path = newPath + child.path->mid(from.size());
            child.eventType = db::FileEventType::rename;
            co_await records.updateEntity(child);
        }
        // The folder's own row follows its children and is the only one returned; a caller has to
        // derive the children's new paths itself.
        const SyncRecords renamed = co_await renameRecord(records, oldPath, newPath, parent);
        co_return renamed;
    };
    return inTransaction(records_.executor(), body);
}

QCoro::Task<SyncRecord> FileDao::copyFile(QString source, QString target, bool localCopied, std::optional<std::int64_t> size) const {
    const std::function<QCoro::Task<SyncRecord>(FileSyncInfoDao)> body = [source, target, localCopied,
                                                                          size](FileSyncInfoDao records) -> QCoro::Task<SyncRecord> {
        const std::optional<SyncRecord> original = co_await findIgnoringCase(records, source);
        if (!original) throw FileRecordError(QStringLiteral("file not found"), source);
        const QString folder = folderOf(target);
        const std::optional<SyncRecord> parent = co_await findIgnoringCase(records, folder);
        if (!parent) throw FileRecordError(QStringLiteral("target dir not found"), folder);
        SyncCompanion copy;
        copy.path = std::optional<QString>(target);
        copy.lastPath = std::optional<QString>(target);
        // localCopied decides two fields: a local copy gets no serverId and takes its size from
        // the argument, any other copy inherits both from the original. The modification time and
        // the MD5 are inherited either way.
        copy.serverId = localCopied ? std::nullopt : original->serverId;
        copy.isFile = original->isFile;
        copy.lastSize = localCopied ? size : original->lastSize;
        copy.lastModified = original->lastModified;
        copy.lastMd5 = original->lastMd5;
        // Whether the copy is synced follows the target folder, not the original.
        copy.isSync = parent->isSync;
        copy.eventType = std::optional<db::FileEventType>(db::FileEventType::create);
        const SyncRecord inserted = co_await records.insertOne(copy);
        co_return inserted;
    };
    return inTransaction(records_.executor(), body);
}

QCoro::Task<SyncRecord> FileDao::createPath(QString path, bool isFile, std::int64_t length) const {
    const std::function<QCoro::Task<SyncRecord>(FileSyncInfoDao)> body = [path, isFile, length](FileSyncInfoDao records) -> QCoro::Task<SyncRecord> {
        const std::optional<SyncRecord> existing = co_await findIgnoringCase(records, path);
        // The error carries the recorded spelling, which may differ from the requested one in
        // case.
        if (existing) throw FileRecordError(QStringLiteral("file already exist"), existing->path.value_or(path));
        SyncCompanion entry;
        entry.path = std::optional<QString>(path);
        entry.isFile = isFile;
        entry.lastSize = std::optional<std::int64_t>(length);
        entry.eventType = std::optional<db::FileEventType>(db::FileEventType::create);

        QString current = folderOf(path);
        std::optional<SyncRecord> ancestor = co_await findIgnoringCase(records, current);
        // With the parent recorded there are no folders to add, so one insert carrying the
        // parent's sync flag is enough.
        if (ancestor) {
            entry.isSync = ancestor->isSync;
            const SyncRecord inserted = co_await records.insertOne(entry);
            co_return inserted;
        }
        // Step 1 made sure no spelling of these paths is recorded, so plain inserts suffice.
        while (!current.isEmpty() && current != QStringLiteral(".")) {
            co_await records.insertOne(folderCompanion(current, path));
            // Climbing before the lookup leaves current on the ancestor's path when the loop
            // breaks; the stamp below depends on that. If no ancestor turns up, the climb ends at
            // an empty path or at "." and the stamp is skipped.
            current = folderOf(current);
            ancestor = co_await findIgnoringCase(records, current);
            if (ancestor) break;
        }
        const SyncRecord inserted = co_await records.insertOne(entry);
        if (ancestor) {
            SyncCompanion stamp;
            stamp.eventTime = time_util::utcTime();
            stamp.isSync = ancestor->isSync;
            // The separator keeps the stamp off the ancestor's own row and off siblings that
            // merely share the beginning of its name, such as a2\x beside a.
            db::SqlParams params{current + separator};
            co_await db::updateRows<db::FileSyncInfoTable>(records.executor(), stamp, db::pathPrefixCondition(QStringLiteral("path"), 1),
                                                           std::move(params));
        }
        // The record returned by the insert predates the stamp, so the row is read again to return
        // the final eventTime and isSync.
        const std::optional<SyncRecord> stored = co_await records.loadByPath(path);
        co_return stored.value_or(inserted);
    };
    return inTransaction(records_.executor(), body);
}

// Turns the record into a deletion marker and returns that marker, so the listed record has no
// path, only a deletePath. An unknown path gives an empty list. The dao has to outlive the task,
// which still uses records_ after its first suspension.
QCoro::Task<SyncRecords> FileDao::deleteFile(QString path) const {
    const std::optional<SyncRecord> known = co_await findIgnoringCase(records_, path);
    SyncRecords changed;
    if (!known) co_return changed;
    SyncRecord marker = *known;
    marker.path.reset();
    // This is the caller's spelling, which can differ in case from the recorded path.
    marker.deletePath = path;
    marker.eventTime = time_util::utcTime();
    marker.eventType = db::FileEventType::delete_;
    co_await records_.updateEntity(marker);
    changed.push_back(marker);
    co_return changed;
}

// Marks the folder's record and those below it as deleted. Unlike deleteFile it returns the
// records as they were before, with their paths still set. The folder has to be spelled as
// recorded as far as REGEXP distinguishes case.
QCoro::Task<SyncRecords> FileDao::deleteDir(QString path) const {
    db::SqlParams params{pathRegexp(std::move(path), true, true)};
    const db::SqlResult result = co_await records_.executor().select(selectMatching(), std::move(params));
    const SyncRecords before = rowsOf(result);
    // Iterating by copy keeps the entries of before unchanged for the return value.
    for (SyncRecord marker : before) {
        // The path has to be saved before the reset below clears it.
        marker.deletePath = marker.path;
        marker.path.reset();
        marker.eventTime = time_util::utcTime();
        marker.eventType = db::FileEventType::delete_;
        co_await records_.updateEntity(marker);
    }
    co_return before;
}

// Calls onRecords with the full recursive list when the watched rows change. The first result is
// swallowed and not remembered, so the second is passed on even if it equals the first; from then
// on a result equal to the last one delivered is dropped.
std::unique_ptr<db::WatchedQuery> FileDao::watchFiles(QString folder, RecordsHandler onRecords) const {
    struct Passing {
        bool first = true;
        std::optional<SyncRecords> last;
    };
    // The state sits behind a shared pointer because the lambda is not mutable and its own
    // captures are const.
    auto passing = std::make_shared<Passing>();
    db::SqlParams params{pathRegexp(std::move(folder), true)};
    return records_.executor().watch(selectMatching(), std::move(params), [passing, onRecords](const db::SqlResult& rows) {
        SyncRecords records = rowsOf(rows);
        if (std::exchange(passing->first, false)) return;  // the state at subscription
        if (passing->last && listsAreEqual(*passing->last, records)) return;
        passing->last = records;
        onRecords(records);
    });
}

}  // namespace iw::file_sync
