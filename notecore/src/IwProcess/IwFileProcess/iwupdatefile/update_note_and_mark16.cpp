// The last step as a rewrite-engine step: the engine's lock, sibling, close, check and replace
// around a whole-file copy with a new header and, where missing, a tail.

#include "IwProcess/IwFileProcess/iwupdatefile/update_note_and_mark16.h"

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"
#include "IwProcess/IwFileProcess/iwdatafile/rewrite_step.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/chunk_copy.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/update_file_check.h"
#include "log/note_log.h"

#include <array>
#include <cstring>

namespace notecore {
namespace {

constexpr std::string_view kFromVersion = "IW_FILE_VER_20230015";
constexpr std::string_view kTailWord = "tail";

// The whole file into the sibling, then the new header over the copy's first 24 bytes and a
// tail after its end when its last 8 bytes do not begin with one.
template <FileKind kind>
std::int32_t copyWithCurrentHeader(RewriteRun& run) {
    IwStream source = iwfopen(run.path.c_str(), "rb");
    const std::optional<std::int64_t> length = source ? streamLength(source.get()) : std::nullopt;
    if (!length || *length < 32) return run.fail("read file failed", 17);
    if (!copyChunks(source.get(), 0, run.target, 0, *length, WritePosition::Anywhere))
        return run.fail("copy file failed", 18);
    std::array<char, 8> end{};
    if (std::fseek(source.get(), static_cast<long>(*length - 8), SEEK_SET) != 0 ||
        std::fread(end.data(), end.size(), 1, source.get()) != 1)
        return run.fail("read file tail failed", 17);
    const std::string_view typeWord = kind == FileKind::Note ? container::kNoteTypeWord : container::kMarkTypeWord;
    if (std::fseek(run.target.get(), 0, SEEK_SET) != 0 ||
        !writeHeaderStrToFile(run.target, std::string(typeWord) + std::string(run.step.targetVersion)))
        return run.fail("writeHeaderStrToFile error", 18);
    if (std::fseek(run.target.get(), 0, SEEK_END) != 0) return run.fail("fseek failed", 18);
    if (std::string_view(end.data(), kTailWord.size()) != kTailWord) {
        // The footer offset a file of this version ends with, now behind the tail word.
        if (!iwfwrite(kTailWord.data(), kTailWord.size(), 1, run.target, WritePosition::AfterStart) ||
            !iwfwrite(end.data() + 4, 4, 1, run.target, WritePosition::AfterStart))
            return run.fail("write tail failed", 18);
    }
    return 0;
}

template <FileKind kind>
const RewriteStep& lastStep() {
    static const RewriteStep step{
        .number = 16,
        .targetVersion = kCurrentFileVersion,
        .sourceVersion = kFromVersion,
        .stages = {checkBeforeRewrite, bindNote, createSibling, copyWithCurrentHeader<kind>, closeSibling,
                   verifySibling, replaceNote},
    };
    return step;
}

}  // namespace

int updateNoteAndMark16(std::string path, std::string bakPath, FileKind kind) {
    NOTE_LOG(INFO) << "updateNoteAndMark16 Begin";
    IwDataFile dataFile;
    IwCommon common;
    const RewriteStep& step = kind == FileKind::Note ? lastStep<FileKind::Note>() : lastStep<FileKind::Mark>();
    const int result = runRewriteStep(step, dataFile, common, std::move(path), std::move(bakPath));
    if (result == 0) NOTE_LOG(INFO) << "updateNoteAndMark16 success";
    return result;
}

}  // namespace notecore
