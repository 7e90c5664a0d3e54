/*
 * Notices moved files by watching the file_sync_info table and comparing each file's path with the
 * one last seen for the same id. A difference is passed to the repository, which updates the path
 * of the knowledge entries in a detached task.
 */
#include "knowledge_base/core/services/file_rename_listen.h"

#include "lib_base/guarded_context.h"

namespace iw::knowledge_base {
namespace {

// The paths are owned by the coroutine, but the repository is a reference and must outlive it.
QCoro::Task<> followPath(DatabaseRepo& repo, ConsolePrinter print, QString oldPath, QString newPath) {
    QCoro::Task<std::int64_t> updating = repo.updateKnowledgePath(std::move(oldPath), std::move(newPath));
    const std::int64_t result = co_await std::move(updating);
    print(QStringLiteral("updateKnowledgePath ") + QString::number(result));
}

}  // namespace

DocumentFileWatcher& DocumentFileWatcher::instance() {
    static DocumentFileWatcher watcher{Collaborators{}};
    return watcher;
}

void DocumentFileWatcher::startListen() {
    // Ends an earlier subscription first, so starting twice does not leave two watchers.
    stopListen();
    collaborators_.print(QStringLiteral("DocumentFileWatcher : startListen"));
    const auto database = collaborators_.registry->find<db::AppDatabase>();
    _subscription = database->executor().watch(QStringLiteral("SELECT id, path, is_file FROM file_sync_info"), {},
                                               [this](const db::SqlResult& rows) { onRows(rows); });
}

void DocumentFileWatcher::stopListen() {
    collaborators_.print(QStringLiteral("DocumentFileWatcher : stopListen"));
    _subscription.reset();
    // After this every row counts as new, so a move made while stopped is not reported on the next
    // start.
    _lastPaths.clear();
}

void DocumentFileWatcher::onRows(const db::SqlResult& rows) {
    collaborators_.print(QStringLiteral("DocumentFileWatcher : change"));
    for (const db::SqlRow& row : rows.rows) {
        // The indexes follow the column order of the SELECT in startListen.
        const auto* path = std::get_if<QString>(&row.values[1]);
        const auto* isFile = std::get_if<std::int64_t>(&row.values[2]);
        // A skipped row keeps its remembered path, so a path that is empty for a while is still
        // compared with the older one later.
        if (!path || path->isEmpty() || !isFile || *isFile == 0) continue;
        const std::int64_t id = std::get<std::int64_t>(row.values[0]);
        const auto known = _lastPaths.constFind(id);
        // The first sight of an id just records its path. If id 7 goes from a/x.pdf to b/x.pdf,
        // one event is sent, built before the insert below replaces the old path.
        if (known != _lastPaths.constEnd() && *known != *path) fileChange({*known, *path, false});
        _lastPaths.insert(id, *path);
    }
}

void DocumentFileWatcher::fileChange(const FileMoveEvent& event) {
    collaborators_.print(QStringLiteral("DocumentFileWatcher : fileChange %1 -> %2 %3")
                             .arg(event.oldPath, event.newPath, event.isDirectory ? QStringLiteral("directory") : QStringLiteral("file")));
    if (event.newPath.isEmpty() || event.oldPath.isEmpty()) return;
    QString oldPath = event.oldPath;
    QString newPath = event.newPath;
    // Both paths get forward slashes, so the repository receives one form.
    oldPath.replace(u'\\', u'/');
    newPath.replace(u'\\', u'/');
    startDetached(followPath(collaborators_.repo(), collaborators_.print, oldPath, newPath));
}

}  // namespace iw::knowledge_base
