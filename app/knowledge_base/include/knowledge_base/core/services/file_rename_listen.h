#pragma once
// DocumentFileWatcher: follows document files that the file sync records as renamed or moved
// (the record keeps its id, its path changes), so that the knowledge entries taken from them
// keep pointing at them. It watches file_sync_info of the app database registered at start;
// the first delivery after a start only learns the paths. UI thread only.

#include "knowledge_base/data/repositories/database_repo.h"

#include "lib_base/console.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace iw::knowledge_base {

struct FileMoveEvent {
    QString oldPath;
    QString newPath;
    bool isDirectory = false;
};

class DocumentFileWatcher {
public:
    struct Collaborators {
        // The store the moves go to (the process's when none).
        std::function<DatabaseRepo&()> repo = [] () -> DatabaseRepo& { return DatabaseRepo::instance(); };
        ConsolePrinter print = printToStdout;
        DependencyRegistry* registry = &DependencyRegistry::instance();
    };

    static DocumentFileWatcher& instance();
    explicit DocumentFileWatcher(Collaborators collaborators) : collaborators_(std::move(collaborators)) {}

    void startListen();
    void stopListen();
    void fileChange(const FileMoveEvent& event);

private:
    void onRows(const db::SqlResult& rows);

    Collaborators collaborators_;
    QHash<std::int64_t, QString> _lastPaths;
    std::unique_ptr<db::WatchedQuery> _subscription;
};

}  // namespace iw::knowledge_base
