// The actions that delete: _localDelete applies a cloud deletion locally (or cleans up after a
// local one), _cloudDelete applies a local deletion in the cloud. Both leave a folder alone
// when something below it changed on the side that is to lose it.

#include "new_sync/task/from_tasks.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/local_entity.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/alog.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace iw::file_sync {
namespace {

using db::FileEventType;

// Decides for both delete actions whether a child holds a folder back. A plain move counts even
// when the content is the same, while a deleted child does not, so a folder whose children are all
// deleted can still go.
bool isChange(FileEventType kind) {
    return kind == FileEventType::create || kind == FileEventType::modify || kind == FileEventType::moveModify ||
           kind == FileEventType::move;
}

// The files below a folder on disk, as record paths, in path order.
QStringList filesBelow(const QString& diskFolder) {
    QStringList files;
    // Only files are listed, at any depth, with hidden and system ones included. An empty
    // subfolder therefore never counts as content that keeps its parent.
    QDirIterator it(diskFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::optional<QString> below = recordPathBelow(rootPath(), it.next());
        // A path that does not translate into a record path is left out, so the caller cannot look
        // it up and does not see it as a change.
        if (below) files << *below;
    }
    // The iterator gives no fixed order. Sorting makes the caller, which stops at the first file
    // that matters, reach the same decision for the same set of files.
    files.sort();
    return files;
}

}  // namespace

// Works in two stages. First it looks for a reason to keep the item: a newer record at the path, a
// filtered name, a changed mark beside its document, or a change below a folder. Each of these
// ends the task early. Only when none applies does it delete from disk and then remove the rows.
// An error thrown by the disk delete leaves the rows in place and reports no completion.
QCoro::Task<> SingleSyncTask::_localDelete() {
    ALog(QStringLiteral("localDelete"));
    if (cancelled_ || !record_) co_return;
    // A copy, so the id and paths used after the awaits below stay those the task started with,
    // whatever happens to record_ meanwhile.
    const SyncRecord loaded = *record_;
    const bool hasPath = loaded.path && !loaded.path->isEmpty();
    // A record without a path stands for an item already deleted locally. If another record now
    // holds that old path, the file there belongs to the newcomer, so this row alone is dropped by
    // id. Going on would delete the newcomer's file and its row, as both are found by path.
    if (!hasPath && loaded.deletePath && !loaded.deletePath->isEmpty()) {
        const std::optional<SyncRecord> newcomer = co_await store()->get(*loaded.deletePath);
        if (newcomer) {
            ALog(QStringLiteral("本地删除 存在新的同路径的数据"));
            co_await store()->deleteById(loaded.id);
            co_return;
        }
    }
    const QString path = hasPath ? *loaded.path : loaded.deletePath.value_or(QString());
    ALog(QStringLiteral("本地删除:") + path);
    std::optional<QString> absolute;
    if (!path.isEmpty()) {
        // No usable place ends the task before the disk or any row is touched. When the record has
        // neither path, absolute stays unset and the disk steps below are skipped.
        absolute = checkedLocalPlace(path, false);
        if (!absolute) co_return;
    }
    if (absolute && loaded.isFile) {
        if (const std::optional<ErrorCode> code = isFilter(path)) {
            ALog(QStringLiteral("跳过:") + path);
            listenerRef().onSkipped(*code, path);
            co_return;
        }
        // A changed mark keeps its document only while the document is still there to upload: one
        // deleted locally (its record holds only the delete path) goes, and the mark goes up alone.
        const std::optional<QString> mark = getMarkByPdf(path);
        if (mark && hasPath && existsAs(*absolute, true) && existsAs(absolutePath(*mark), true)) {
            const std::optional<SyncRecord> markRecord = co_await store()->get(*mark);
            if (markRecord) {
                const FileEventType kind = parseLocalFile(markRecord, readLocalState(*markRecord));
                ALog(QStringLiteral("SingleSyncTask _localDelete() markOperation = ") + db::fieldText(kind));
                // A new mark keeps the document at once. One classed as modified must also differ
                // in content: with lastMd5 "a1" and a fresh MD5 of "a1", stays is false and the
                // document is deleted; with "b2" it is kept and uploaded.
                bool stays = kind == FileEventType::create;
                if (stays) ALog(QStringLiteral("SingleSyncTask _localDelete() mark:创建,不能删除"));
                if (kind == FileEventType::modify) {
                    const QString markMd5 = co_await _getMd5(*mark, true);
                    ALog(QStringLiteral("SingleSyncTask _localDelete() mark:md5=") + markMd5);
                    stays = markMd5 != markRecord->lastMd5;
                    if (stays) ALog(QStringLiteral("SingleSyncTask _localDelete() mark:md5不一样,mark内容有改动不能删除"));
                }
                if (stays) {
                    // The row loses its sync state, while the upload still sees the record as loaded.
                    FileSyncUpdater updater = recordUpdater();
                    updater.setServerId(std::nullopt).setLastPath(std::nullopt).setLastMd5(std::nullopt);
                    co_await updater.update();
                    ALog(QStringLiteral("SingleSyncTask _localDelete() pdf不能删除, 并且上传云盘."));
                    // Passing true makes the upload look at the cloud path first, so an entry that
                    // has since taken the name is compared or avoided by a conflict name, not
                    // simply replaced.
                    co_await _cloudCreate(true);
                    co_return;
                }
            }
        }
    } else if (absolute) {
        // Two looks for changes, records first. The disk is walked only when no recorded child has
        // changed, and it finds the files that have no record to classify.
        const SyncRecords children = co_await store()->getChildrenByPath(path);
        ALog(QStringLiteral("子文件数量:%1").arg(children.size()));
        std::optional<QString> changed;
        for (const SyncRecord& child : children) {
            if (isChange(parseLocalFile(child, readLocalState(child)))) {
                changed = child.toString();
                break;
            }
        }
        if (!changed) {
            ALog(QStringLiteral("local directory list"));
            // A folder already gone from disk gives an empty list, so the walk finds no change and
            // the task goes on to clean up the rows.
            const QStringList files = existsAs(*absolute, false) ? filesBelow(*absolute) : QStringList();
            for (const QString& file : files) {
                // One such file puts off the deletion of the whole folder: the task ends with disk
                // and rows as they were. It is met in path order, so a changed file sorted before
                // it decides first and the folder is kept instead.
                if (isEditorLockOrTempPath(file)) {
                    ALog(QStringLiteral("跳过:") + file);
                    listenerRef().onSkipped(ErrorCode::FILE_NOT_EXIST, file);
                    co_return;
                }
                // A file no synced record knows (written while nothing watched) is a change too.
                const std::optional<SyncRecord> known = co_await store()->get(file);
                if (!known || !hasSyncRecord(*known)) {
                    changed = file;
                    break;
                }
            }
        }
        if (changed) {
            ALog(QStringLiteral("子文件有变化:") + *changed);
            // Only prepared here and written by two of the three outcomes below. With the server
            // id and last path cleared, the kept folder no longer points to the deleted cloud
            // entry. The rename outcome leaves it unwritten and hands the record over to
            // localMove.
            FileSyncUpdater prepared = recordUpdater();
            prepared.setServerId(QString()).setLastPath(QString()).setDeletePath(QString());
            const std::optional<SyncRecord> parent = co_await store()->get(recordPathRules().dirname(path));
            if (parent) {
                const std::optional<CloudResult> parentEntry = co_await getCloudByServerId(parent->serverId, true);
                // When the parent is being deleted too, this task neither checks for a name
                // conflict nor renames; it only clears the sync state of its own record.
                if (compareOperation(parentEntry, parent, OperationType::delete_)) {
                    ALog(QStringLiteral("父文件夹也被删除, 跳过本次任务:") + parent->toString());
                    co_await writeRecord(prepared);
                    co_return;
                }
            }
            // The old cloud entry is gone, so an entry found here is another one that took the
            // name. The kept local folder steps aside under a new name so that the two do not
            // share a path.
            const std::optional<CloudResult> atPath = co_await getCloudByPath(path);
            if (atPath) {
                const QString newPath = generateNewPath(false, path);
                ALog(QStringLiteral("重命名当前文件夹,不执行删除:") + newPath);
                co_await localMove(false, path, newPath, false);
                co_return;
            }
            ALog(QStringLiteral("子文件有变化, 且当前文件夹无冲突,不执行删除."));
            co_await writeRecord(prepared);
            co_return;
        }
    }
    const FileOperation operation(OperationType::delete_, OperationSource::local, path);
    listenerRef().onOperation(operation, -1, -1);
    // Shared with delete_, which receives it along with the item. The loop at the end removes rows
    // for the paths in this list, not for whatever the folder was thought to contain.
    const DeletedPaths deleted = std::make_shared<QStringList>();
    if (absolute) {
        if (existsAs(*absolute, loaded.isFile)) {
            co_await delete_(createFromPath(*absolute, loaded.isFile), deleted);
            ALog(QStringLiteral("delete local file ") + deleted->join(QStringLiteral(", ")));
        } else {
            // With nothing on disk to delete, the list is built from the records instead: the
            // item's own path, then those of its recorded children. Without this their rows would
            // outlive the folder.
            deleted->append(path);
            const SyncRecords below = co_await store()->getChildrenByPath(path);
            for (const SyncRecord& child : below) deleted->append(child.path.value_or(QString()));
        }
        // Children already deleted locally are found through a separate query and removed by id,
        // since the path list is not built from them.
        const SyncRecords deletedBelow = co_await store()->getDeletedChildrenByPath(path);
        for (const SyncRecord& child : deletedBelow) {
            ALog(QStringLiteral("delete:%1").arg(child.id));
            co_await store()->deleteById(child.id);
        }
    }
    const QStringList paths = *deleted;
    for (const QString& gone : paths) {
        ALog(QStringLiteral("delete:") + gone);
        co_await store()->dao().deleteByPath(gone);
    }
    listenerRef().onOperationComplete(operation);
}

// Mirrors _localDelete for the cloud side. For a folder it sorts the cloud children into those
// leaving for another local place and those staying, looks for changes among the staying ones,
// moves the leaving ones out, and only then deletes. Any change found on the way keeps the folder.
QCoro::Task<> SingleSyncTask::_cloudDelete() {
    ALog(QStringLiteral("cloudDelete"));
    if (cancelled_ || !record_ || !cloudEntry_) co_return;
    // A missing sync folder is no local deletion of everything in it.
    const QString root = rootPathIfSet().value_or(QString());
    if (root.isEmpty() || !QFileInfo(root).isDir()) throw SyncException(ErrorCode::PATH_ILLEGAL, std::nullopt, root);
    const CloudResult entry = *cloudEntry_;
    const SyncRecord loaded = *record_;
    // The kind decides whether the children are checked at all, so an entry without one is refused
    // rather than deleted unchecked.
    if (!entry.isFile) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without its kind"));
    if (!entry.serverId || !entry.path) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry incomplete"));
    const QString entryPath = *entry.path;
    const QString parentPath = recordPathRules().dirname(entryPath);
    if (!*entry.isFile) {
        const QList<CloudResult> subEntries = co_await getCloudSubFilesByPath(entryPath, !listing_->isEmpty());
        ALog(QStringLiteral("cloudDelete subFileList %1").arg(subEntries.size()));
        // A child the cloud moved in while the local side moved it elsewhere goes where the local
        // side holds it: it keeps nothing here. It is moved out before this folder is deleted, so
        // the delete does not take it along.
        const auto isBelow = [](const QString& inner, const QString& outer) {
            // The added separator keeps sibling names apart: "A\Doc\x.txt" is below "a\doc", but
            // "A\Docs\x.txt" is not. A path is not below itself either.
            return inner.startsWith(outer + QLatin1Char('\\'), Qt::CaseInsensitive);
        };
        // Each child's records, read once for both looks below.
        std::vector<SyncRecords> carried(static_cast<std::size_t>(subEntries.size()));
        // The lists match subEntries by index. A child without a server id keeps an empty list.
        for (qsizetype i = 0; i < subEntries.size(); ++i) {
            const CloudResult& sub = subEntries[i];
            if (sub.serverId) carried[static_cast<std::size_t>(i)] = co_await store()->getByServerId(*sub.serverId);
        }
        QList<CloudResult> leaving;
        const auto insideLeaving = [&leaving, &isBelow](const CloudResult& sub) {
            for (const CloudResult& out : leaving) {
                // out.path can be read without a check because the loop below admits only entries
                // that have a path.
                if (sub.path && (*sub.path == *out.path || isBelow(*sub.path, *out.path))) return true;
            }
            return false;
        };
        for (qsizetype i = 0; i < subEntries.size(); ++i) {
            const CloudResult& sub = subEntries[i];
            const SyncRecords& carrying = carried[static_cast<std::size_t>(i)];
            // Exactly one record is needed to know where the local side holds the child; none or
            // several give no clear destination.
            if (!sub.serverId || !sub.path || carrying.size() != 1) continue;
            const SyncRecord& held = carrying.front();
            const QString heldPath = held.path.value_or(QString());
            // A path that differs from lastPath marks a local move. Deleting "A" with a cloud
            // child "A\x.txt" whose record went from "B\x.txt" to "C\x.txt", the child leaves. Had
            // the record gone to "A\y.txt", the next check would keep it among the staying
            // children.
            if (heldPath.isEmpty() || !held.lastPath || heldPath == *held.lastPath) continue;
            if (isBelow(heldPath, entryPath)) continue;
            leaving.push_back(sub);
        }
        std::optional<CloudResult> changed;
        for (qsizetype i = 0; i < subEntries.size(); ++i) {
            const CloudResult& sub = subEntries[i];
            if (insideLeaving(sub)) continue;
            const SyncRecords& carrying = carried[static_cast<std::size_t>(i)];
            if (carrying.size() > 1) break;
            const std::optional<SyncRecord> only = carrying.empty() ? std::nullopt : std::optional<SyncRecord>(carrying.front());
            if (isChange(parseCloudFile(sub, only))) {
                changed = sub;
                break;
            }
        }
        // Children are moved out only if the folder is still to be deleted. When a change already
        // keeps it, they stay where they are for now.
        if (!changed) {
            for (const CloudResult& out : leaving) {
                // Moving a folder takes its content along. If both "A\S" and "A\S\x.txt" are
                // leaving, only "A\S" gets a task here.
                const bool outermost = std::none_of(leaving.begin(), leaving.end(),
                                                    [&](const CloudResult& other) { return isBelow(*out.path, *other.path); });
                if (!outermost) continue;
                ALog(QStringLiteral("移出子文件夹:") + out.toString());
                co_await runNestedCloudTask(*out.serverId);
                // Asks the cloud again by id, because the nested task may end without moving the
                // child. One still below the folder would be deleted with it, so it counts as a
                // change and stops the deletion.
                const std::optional<CloudResult> now = co_await cloudMgr()->getFileById(*out.serverId);
                if (now && now->path && isBelow(*now->path, entryPath)) {
                    changed = now;
                    break;
                }
            }
        }
        if (changed) {
            ALog(QStringLiteral("子文件有变化:") + changed->toString());
            // The row goes first, whichever way the folder is kept. If the parent is being deleted
            // as well, this is all that happens; the last outcome writes a record again from the
            // loaded copy.
            co_await store()->deleteById(loaded.id);
            const std::optional<CloudResult> parentEntry = co_await getCloudByPath(parentPath);
            if (parentEntry) {
                const SyncRecords parentRecords = co_await store()->getByServerId(parentEntry->serverId.value_or(QString()));
                const std::optional<SyncRecord> first =
                    parentRecords.empty() ? std::nullopt : std::optional<SyncRecord>(parentRecords.front());
                if (compareOperation(parentEntry, first, OperationType::delete_)) {
                    ALog(QStringLiteral("父文件夹也被删除, 跳过本次任务:") + changed->toString());
                    co_return;
                }
            }
            // A local folder already holds this path, so the kept cloud folder gets a new name
            // under the same parent.
            if (existsAs(absolutePath(entryPath), false)) {
                const QString newName = generateNewName(entry.name.value_or(recordPathRules().basename(entryPath)));
                ALog(QStringLiteral("重命名当前文件夹,不执行删除:") + newName);
                co_await _cloudMove(false, entryPath, recordPathRules().join(parentPath, newName), false);
                co_return;
            }
            ALog(QStringLiteral("子文件有变化, 且当前文件夹无冲突,不执行删除."));
            // The folder lives on where the cloud holds it. The place it was deleted from
            // locally may be another (moved there first): a record left there would make a
            // cloud folder at a place neither side holds.
            FileSyncUpdater updater = FileSyncUpdater::create(*store(), loaded);
            updater.setServerId(QString()).setLastPath(QString()).setPath(entryPath).setDeletePath(QString());
            co_await writeRecord(updater);
            co_return;
        }
    }
    const FileOperation operation(OperationType::delete_, OperationSource::cloud, entryPath, std::nullopt, entry.serverId);
    listenerRef().onOperation(operation, -1, -1);
    ALog(QStringLiteral("SingleSyncTask _cloudDelete() ") + entryPath + QStringLiteral(" "), ALogMode::warning);
    // A top-level item has no parent entry to look up. For anything deeper, such as "A\B", the
    // folder "A" must be found in the cloud, or the task fails before deleting.
    if (!parentPath.isEmpty() && parentPath != QLatin1String(".") && parentPath != QLatin1String("/") &&
        parentPath != QLatin1String("\\")) {
        const std::optional<CloudResult> parent = co_await cloudMgr()->getFileByPath(parentPath);
        if (!parent || !parent->serverId) {
            throw SyncException(ErrorCode::UNKNOWN, entryPath, QStringLiteral("the parent folder is not in the cloud"));
        }
    }
    // The cloud goes first. If this call throws, the rows are still there and the local deletion
    // is not forgotten.
    co_await cloudMgr()->deleteById(*entry.serverId);
    co_await store()->deleteById(loaded.id);
    if (!loaded.isFile) {
        // A folder deleted locally may have only its delete path left, so that is used to find the
        // children when the path is empty.
        const QString below = loaded.path && !loaded.path->isEmpty() ? *loaded.path : loaded.deletePath.value_or(QString());
        if (!below.isEmpty()) {
            const SyncRecords children = co_await store()->getChildrenByPath(below);
            for (const SyncRecord& child : children) {
                ALog(QStringLiteral("delete:%1").arg(child.id));
                co_await store()->deleteById(child.id);
            }
            const SyncRecords deletedChildren = co_await store()->getDeletedChildrenByPath(below);
            for (const SyncRecord& child : deletedChildren) {
                ALog(QStringLiteral("delete:%1").arg(child.id));
                co_await store()->deleteById(child.id);
            }
        }
    }
    // Takes the entry out of the listing only after the cloud and the rows have let go of it, so a
    // failure above leaves the listing as it was.
    updateCloudList(entry, FileEventType::delete_);
    listenerRef().onOperationComplete(operation);
}

}  // namespace iw::file_sync
