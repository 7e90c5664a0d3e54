#pragma once
// The upgrade of a whole note or mark file to the current version: the dispatcher reads the
// file's version, runs the step of that version's row, reads the version again and goes on
// until the file is current. A legacy file is converted in one step. The loop always ends: a
// version without a row, a step that fails and a step that leaves the version as it was each
// end the call with false.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

// What one call hands every step.
struct UpgradeCall {
    IwDataFile& firstDataFile;
    IwDataFile& secondDataFile;
    IwCommon& common;
    const std::string& path;
    const std::string& bakPath;
};

struct UpgradeRow {
    // The version the row takes; the row with matchesOlder takes every version that sorts
    // before it instead.
    std::string_view version{};
    bool matchesOlder = false;
    std::string_view line{};  // logged before the step
    bool lineIsError = false;
    bool testsStop = false;
    std::function<std::int32_t(const UpgradeCall&)> step{};
    std::string_view costText{};  // "" for none
    std::string_view failureText = "file update error";
};

// How the note and the mark dispatcher differ.
struct DispatcherForm {
    std::string_view name{};                 // "updateNoteFile", "updateMarkFile"
    std::string_view typeWord{};             // "note", "mark"
    std::string_view requiredSuffix{};       // ".note", or "" for no check
    bool secondBeginLine = false;          // "<name> Begin.//////////1111"
    bool logsVersionFirst = false;         // "fileVersion:" v before the comparisons
    bool syncsOnSuccess = false;           // the file and its backup forced to disk
    std::string_view notSupportedText{};     // "not support update." / "not support update"
    std::string_view timesNotRestoredText{}; // "can not modify file's modidate." / without "."
    std::string_view siblingNotRemovedText{};
};

const DispatcherForm& noteDispatcherForm();
const DispatcherForm& markDispatcherForm();
// The dispatch tables, oldest version first.
const std::vector<UpgradeRow>& noteUpgradeRows();
const std::vector<UpgradeRow>& markUpgradeRows();

// The whole upgrade; true when the file carries the current version at the end.
bool runUpgrade(const DispatcherForm& form, const std::vector<UpgradeRow>& rows, IwCommon& common, std::string path,
                std::string bakPath);

}  // namespace notecore
