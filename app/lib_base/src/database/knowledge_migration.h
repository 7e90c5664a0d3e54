#pragma once
// The upgrade steps of the two knowledge tables (schema versions 9 to 11). They run inside the
// upgrade's transaction on the opening's executor; their own transactions are savepoints.

#include "lib_base/database/database.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::db {

// Version 9: every entry gets a "unique_identifier" in its metadata (the MD5 of "inkwarden" and
// its cloud id, or a random UUID while it has none); entries with a cloud id become modified and
// unsynced.
QCoro::Task<> addKnowledgeIdentifiers(const SqlExecutor& executor);

// Version 10: both tables rebuilt in their current layout; times in seconds become
// milliseconds, lock and pending marks truth values, ids renumbered in read order.
QCoro::Task<> rebuildKnowledgeTables(const SqlExecutor& executor);

// Version 11: the column sort_page and its index; sort pages filled from the source pages and
// the metadata, document source pages lowered to count from 0. The batch update runs in a
// savepoint of its own whose failure is logged and skipped; `insideBatch` runs inside it.
QCoro::Task<> addKnowledgeSortPages(const SqlExecutor& executor, int fromVersion, std::function<void()> insideBatch);

}  // namespace iw::db
