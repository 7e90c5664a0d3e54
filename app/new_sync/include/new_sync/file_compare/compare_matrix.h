#pragma once
// The compare matrix of a single-file task: for the local and the cloud change of one item, and
// whether a record and a cloud entry are present, the steps to run in order. Pure; the task's
// execute only runs the plan.

#include "lib_base/database/tables/file_sync_info.h"

#include <QString>

#include <vector>

namespace iw::file_sync {

enum class PlanAction {
    nothing,          // logs "nothing"
    synced,           // onSynced with the record's path, else the cloud path
    localCreate,      // _localCreate
    download,         // createOrDownload (checkExisting)
    upload,           // _cloudCreate (checkExisting)
    localDelete,      // _localDelete
    cloudDelete,      // _cloudDelete
    localMove,        // localMove, target check on, record path -> cloud path, last path following
    cloudMove,        // _cloudMove, target check on, cloud path -> record path, record update on
    moveAndMove,      // _moveAndMove
    modifyAndModify,  // _modifyAndModify
    cloudCopy,        // _cloudCopy
    nestedCloudTask,  // a FromCloudTask of the id `nestedId` names, run inline
};

// The id a nested cloud task is made for.
enum class NestedId { none, cloudEntryId, recordServerId };
enum class CheckExisting { no, yes };

struct PlanStep {
    PlanAction action = PlanAction::nothing;
    CheckExisting check = CheckExisting::no;  // download and upload only
    NestedId nestedId = NestedId::none;       // nestedCloudTask only

    bool operator==(const PlanStep&) const = default;
};

using Plan = std::vector<PlanStep>;

Plan matrixPlan(db::FileEventType local, db::FileEventType cloud, bool hasRecord, bool hasCloudEntry);

// "download(check)", "nested(record)": for logs and test messages.
QString planStepText(const PlanStep& step);

}  // namespace iw::file_sync
