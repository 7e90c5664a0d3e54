#include "new_sync/monitor/file_type.h"

#include "new_sync/utils/sync_errors.h"

#include <QDebug>
#include <QHash>

#include <QSet>

#include <deque>
#include <vector>

namespace iw::file_sync::file_type {
namespace {

// The folder part of a record path: "Note\F\a" gives "Note\F", "Note" gives ".".
QString folderPart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut < 0) return QStringLiteral(".");
    if (cut == 0) return path.left(1);
    return path.left(cut);
}

// Every enclosing folder, nearest first, up to (not including) the top.
QStringList parentsOf(const QString& path) {
    QStringList parents;
    for (QString parent = folderPart(path); !parent.isEmpty() && parent != u'.' && parent != u'/' && parent != u'\\';
         parent = folderPart(parent))
        parents.append(parent);
    return parents;
}

}  // namespace

MoveOrder orderFileMoves(const QList<FileOperation>& moves) {
    // One node per distinct move, in first-insertion order.
    std::vector<FileOperation> nodes;
    QHash<FileOperation, int> index;
    QHash<QString, int> bySource;
    QHash<QString, int> byTarget;
    for (const FileOperation& move : moves) {
        auto found = index.constFind(move);
        const int node = found != index.cend() ? *found : int(nodes.size());
        if (found == index.cend()) {
            index.insert(move, node);
            nodes.push_back(move);
        }
        if (move.fromPath()) bySource.insert(*move.fromPath(), node);  // the later one wins
        byTarget.insert(move.path(), node);
    }
    std::vector<std::vector<int>> successors(nodes.size());
    std::vector<int> inDegree(nodes.size(), 0);
    const auto edge = [&](int before, int after) {
        successors[std::size_t(before)].push_back(after);
        ++inDegree[std::size_t(after)];
    };
    for (int node = 0; node < int(nodes.size()); ++node) {
        if (const std::optional<QString>& from = nodes[std::size_t(node)].fromPath()) {
            for (const QString& parent : parentsOf(*from))
                if (const auto owner = bySource.constFind(parent); owner != bySource.cend()) edge(*owner, node);
        }
    }
    for (int node = 0; node < int(nodes.size()); ++node) {
        for (const QString& parent : parentsOf(nodes[std::size_t(node)].path()))
            if (const auto owner = byTarget.constFind(parent); owner != byTarget.cend()) edge(*owner, node);
    }
    for (int node = 0; node < int(nodes.size()); ++node) {
        // The move that empties this move's target place goes first.
        if (const auto vacating = bySource.constFind(nodes[std::size_t(node)].path()); vacating != bySource.cend())
            edge(*vacating, node);
    }

    if (nodes.size() != std::size_t(moves.size())) return MoveOrder{{}, moves};

    std::deque<int> ready;
    for (int node = 0; node < int(nodes.size()); ++node)
        if (inDegree[std::size_t(node)] == 0) ready.push_back(node);
    QList<FileOperation> ordered;
    while (!ready.empty()) {
        const int node = ready.front();
        ready.pop_front();
        ordered.append(nodes[std::size_t(node)]);
        for (const int next : successors[std::size_t(node)])
            if (--inDegree[std::size_t(next)] == 0) ready.push_back(next);
    }
    MoveOrder order{ordered, {}};
    const QSet<FileOperation> placed(ordered.begin(), ordered.end());
    for (const FileOperation& move : moves)
        if (!placed.contains(move)) order.unordered.append(move);
    return order;
}

QList<FileOperation> sortFileMoves(const QList<FileOperation>& moves) {
    MoveOrder order = orderFileMoves(moves);
    if (!order.unordered.isEmpty()) {
        qDebug().noquote() << QStringLiteral("存在循环依赖，无法完成所有文件移动。");
        throw SyncException(ErrorCode::UNKNOWN);
    }
    return order.ordered;
}

}  // namespace iw::file_sync::file_type
