// The dispatch tables of the note and the mark upgrade: per version, its log line, whether the
// stop request is honoured before it, the step and its cost text.

#include "IwProcess/IwFileProcess/iwdatafile/mark_in_place_step.h"
#include "IwProcess/IwFileProcess/iwdatafile/mark_rewrite_steps.h"
#include "IwProcess/IwFileProcess/iwdatafile/note_and_mark_step9.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_1_2.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_3_6.h"
#include "IwProcess/IwFileProcess/iwdatafile/upgrade_steps_7_9.h"
#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_notes_14_15.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark14.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_mark15.h"
#include "IwProcess/IwFileProcess/iwupdatefile/update_note_and_mark16.h"
#include "IwProcess/IwFileProcess/iwupdatefile/upgrade_dispatch.h"

namespace notecore {
namespace {

constexpr std::string_view kLastStepLine = "update to IW_FILE_VER_20260016";
constexpr std::string_view kLastStepCost = "updateNoteAndMark16 cost time:";

UpgradeRow lastStepRow(FileKind kind) {
    return {.version = "IW_FILE_VER_20230015",
            .line = kLastStepLine,
            .step = [kind](const UpgradeCall& call) { return updateNoteAndMark16(call.path, call.bakPath, kind); },
            .costText = kLastStepCost};
}

}  // namespace

const std::vector<UpgradeRow>& noteUpgradeRows() {
    static const std::vector<UpgradeRow> rows = {
        {.version = "IW_FILE_VER_20200003", .matchesOlder = true, .line = "update to IW_FILE_VER_20200007",
         .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile1(c.firstDataFile, c.common, c.path); },
         .costText = "updateFile1 cost time:"},
        {.version = "IW_FILE_VER_20200003", .line = "20200003 update to IW_FILE_VER_20200007", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile2(c.firstDataFile, c.common, c.path); },
         .costText = "updateFile2 cost time:"},
        {.version = "IW_FILE_VER_20200005", .line = "update to IW_FILE_VER_20200007", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile3(c.firstDataFile, c.common, c.path); },
         .costText = "updateFile3 cost time:", .failureText = "file update error."},
        {.version = "IW_FILE_VER_20200006", .line = "update to IW_FILE_VER_20200007", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile4(c.firstDataFile, c.common, c.path); },
         .costText = "updateFile4 cost time:"},
        {.version = "IW_FILE_VER_20200007", .line = "update to IW_FILE_VER_20200008", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile5(c.firstDataFile, c.common, c.path); },
         .costText = "updateFile5 cost time:"},
        {.version = "IW_FILE_VER_20200008", .line = "update to IW_FILE_VER_20210009", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile6(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile6 cost time:"},
        {.version = "IW_FILE_VER_20210009", .line = "update to IW_FILE_VER_20210010", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile7(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile7 cost time:"},
        {.version = "IW_FILE_VER_20210010", .line = "update to IW_FILE_VER_20220011", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile8(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile8 cost time:"},
        {.version = "IW_FILE_VER_20220011", .line = "update to IW_FILE_VER_20220013", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFile9(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile9 cost time:"},
        {.version = "IW_FILE_VER_20220012", .line = "update to IW_FILE_VER_20220013",
         .step = [](const UpgradeCall& c) { return updateNoteAndMark9(c.firstDataFile, c.path, 0); },
         .costText = "updateNoteAndMark9 cost time:"},
        {.version = "IW_FILE_VER_20220013", .line = "update to IW_FILE_VER_20230014",
         .step = [](const UpgradeCall& c) { return updateNote14(c.secondDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile14 cost time:"},
        {.version = "IW_FILE_VER_20230014", .line = "update to IW_FILE_VER_20230015",
         .step = [](const UpgradeCall& c) { return updateNote15(c.secondDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile15 cost time:"},
        lastStepRow(FileKind::Note),
    };
    return rows;
}

const std::vector<UpgradeRow>& markUpgradeRows() {
    static const std::vector<UpgradeRow> rows = {
        {.version = "IW_FILE_VER_20200003", .matchesOlder = true, .line = "update to IW_FILE_VER_20200007",
         .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark1(c.firstDataFile, c.common, c.path); }},
        {.version = "IW_FILE_VER_20200003", .line = "20200003 update to IW_FILE_VER_20200007", .lineIsError = true,
         .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark2(c.firstDataFile, c.common, c.path); }},
        {.version = "IW_FILE_VER_20200005", .line = "update to IW_FILE_VER_20200007", .lineIsError = true,
         .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark3(c.firstDataFile, c.common, c.path); }},
        {.version = "IW_FILE_VER_20200006", .line = "update to IW_FILE_VER_20200007", .lineIsError = true,
         .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark4(c.firstDataFile, c.common, c.path); }},
        {.version = "IW_FILE_VER_20200007", .line = "update to IW_FILE_VER_20200008", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark5(c.firstDataFile, c.common, c.path); }},
        {.version = "IW_FILE_VER_20200008", .line = "update to IW_FILE_VER_20210009", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark6(c.firstDataFile, c.common, c.path, c.bakPath); }},
        {.version = "IW_FILE_VER_20210009", .line = "update to IW_FILE_VER_20210010", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark7(c.firstDataFile, c.common, c.path, c.bakPath); }},
        {.version = "IW_FILE_VER_20210010", .line = "update to IW_FILE_VER_20220011", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark8(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile8 cost time:"},
        {.version = "IW_FILE_VER_20220011", .line = "update to IW_FILE_VER_20220013", .testsStop = true,
         .step = [](const UpgradeCall& c) { return updateFileForMark9(c.firstDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateFile9 cost time:"},
        {.version = "IW_FILE_VER_20220012", .line = "update to IW_FILE_VER_20220013",
         .step = [](const UpgradeCall& c) { return updateNoteAndMark9(c.firstDataFile, c.path, 1); },
         .costText = "updateNoteAndMark9 cost time:"},
        {.version = "IW_FILE_VER_20220013", .line = "update to IW_FILE_VER_20230014",
         .step = [](const UpgradeCall& c) { return updateMark14(c.secondDataFile, c.path, c.bakPath); },
         .costText = "updateFileForMark14 cost time:"},
        {.version = "IW_FILE_VER_20230014", .line = "update to IW_FILE_VER_20230015",
         .step = [](const UpgradeCall& c) { return updateMark15(c.secondDataFile, c.common, c.path, c.bakPath); },
         .costText = "updateMark15 cost time:"},
        lastStepRow(FileKind::Mark),
    };
    return rows;
}

}  // namespace notecore
