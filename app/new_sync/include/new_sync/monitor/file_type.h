#pragma once
// The order in which a full sync carries out the moves it found on one side: a move runs after
// the moves it depends on — the move that empties its target place, and the moves of folders
// that hold its source or its target. Moves are record paths ("Note\F\a.note") compared by
// value; the same move listed twice counts once.

#include "new_sync/task/file_operation.h"

#include <QList>

namespace iw::file_sync::file_type {

// The moves in dependency order. When no order exists (a cycle, as when two items swapped
// places, or a move listed twice) it writes "存在循环依赖，无法完成所有文件移动。" to the
// console and throws SyncException UNKNOWN; the full sync then recovers.
QList<FileOperation> sortFileMoves(const QList<FileOperation>& moves);

// The moves that can be ordered, in dependency order, and the rest (in list order): those in a
// cycle and those that must follow one. A move listed twice leaves every move unordered.
struct MoveOrder {
    QList<FileOperation> ordered;
    QList<FileOperation> unordered;
};
MoveOrder orderFileMoves(const QList<FileOperation>& moves);

}  // namespace iw::file_sync::file_type
