#pragma once
// The change classifier: what changed on the local side of a record, on the cloud side of a
// cloud entry, and which operation a record and its cloud entry still need. Pure functions over
// the record, the cloud entry and the local item's state; readLocalState is the thin caller that
// reads that state from disk.

#include "new_sync/db/db_data_extension.h"
#include "new_sync/net/cloud_result.h"
#include "new_sync/task/file_operation.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace iw::file_sync {

// The local item of a record as the disk holds it now: an item of the record's kind (file or
// folder) exists or not, and for an existing file its size and modification time.
struct LocalItemState {
    bool exists = false;
    std::int64_t size = 0;
    std::optional<QDateTime> modified;
};

// The state of the item of the record's kind at the sync root joined with its path; a record
// without a path has no item.
LocalItemState readLocalState(const SyncRecord& record);

// The disk place still holds what a task saw there: nothing when it saw nothing (no file, no
// folder), else a file of the size and modification time it saw. A download or copy replaces a
// place only then: anything else is a change made since (the user's work), which it must keep.
bool placeUnchanged(const QString& diskPath, const LocalItemState& seen);

// The local change of a record. cloudDelete: there is no cloud entry. Times are compared in
// whole seconds, the resolution the record keeps.
db::FileEventType parseLocalFile(const std::optional<SyncRecord>& record, const LocalItemState& local, bool cloudDelete = false);
// The cloud change of an entry against its record. Throws SyncException UNKNOWN for an entry
// whose is-file is not known when it matters.
db::FileEventType parseCloudFile(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record,
                                 bool isCopy = false);

// The delete marker of the move ordering: text + "_delete_" + the marker hash of text.
QString deleteMarkerOf(const QString& text);
// The text carries the marker (see delete_marker.h); false for none.
bool containsDeleteFlag(const std::optional<QString>& text);

// The deletion or move a record and its cloud entry still need, restricted to the wanted type
// when one is given; none without a record. The source names the side to carry it out on.
std::optional<FileOperation> compareOperation(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record,
                                              std::optional<OperationType> wanted, const LocalItemState& local);
// The same over the record and the entry in place (null for absent), copying neither.
std::optional<FileOperation> compareOperation(const CloudResult* entry, const SyncRecord* record, std::optional<OperationType> wanted,
                                              const LocalItemState& local);
// The same with the local state read from disk.
std::optional<FileOperation> compareOperation(const std::optional<CloudResult>& entry, const std::optional<SyncRecord>& record,
                                              std::optional<OperationType> wanted = std::nullopt);

}  // namespace iw::file_sync
