/*
 * Carries single blocks from a source note into a rewritten one through a shared copy helper and a
 * timing wrapper. The two writers differ in where the old offset comes from and where the new one
 * goes: a field of the feature record, or a new footer item. Either is updated only after the copy
 * succeeded.
 */
#include "IwProcess/IwFileProcess/iwdatafile/file_block_writers.h"

#include "IwProcess/IwFileProcess/iwdatafile/source_block.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace notecore {
namespace {

// Copies the source block at offset to the output's position and gives that position; none
// after a failure, with the output closed.
std::optional<std::int32_t> copyFileBlock(const std::string& sourcePath, std::int32_t offset, IwStream& output) {
    // Noted before the write moves the stream, since the copy is found by where it begins.
    const long position = output ? std::ftell(output.get()) : -1;
    std::vector<unsigned char> payload;
    // The whole payload is read into memory before anything is written, so a failed read appends
    // nothing to the output.
    if (readSourceBlock(sourcePath, offset, payload) != 0) {
        iwfclose(output, kCloseOnly);
        return std::nullopt;
    }
    if (!writeDataToFile(output, payload.data(), payload.size())) {
        NOTE_LOG(ERROR) << "writeDataToFile error";
        return std::nullopt;
    }
    // A block written below 2 GiB begins at an int32 offset.
    return static_cast<std::int32_t>(position);
}

// Runs the copy and logs its duration afterwards. The writers' early returns leave only the inner
// lambda, so the time is logged for skipped and failed copies too.
template <typename Copy>
bool timed(std::string_view name, Copy copy) {
    const WallTime start = noteClock().now();
    const bool copied = copy();
    NOTE_LOG(INFO) << log::costTime(name, start);
    return copied;
}

}  // namespace

bool writeHighLightInfo(IwDataFile& /*dataFile*/, std::string sourcePath, IwFileFeature& feature, IwStream& output) {
    return timed("writeHighLightInfo", [&] {
        if (feature.HIGHLIGHTINFO == 0) return true;
        const std::optional<std::int32_t> copy = copyFileBlock(sourcePath, feature.HIGHLIGHTINFO, output);
        if (!copy) return false;
        // Replaces the source offset with the copy's, so this record must be written after this
        // step to name the right block.
        feature.HIGHLIGHTINFO = *copy;
        return true;
    });
}

bool writePdfStyleList(IwDataFile& /*dataFile*/, std::string sourcePath, const IwFileIndexModule& sourceIndex,
                       IwStream& output, ItemList& items) {
    return timed("writePdfStyleList", [&] {
        const std::int32_t offset = sourceIndex.hasPdfStyleList();
        if (offset == 0) return true;
        const std::optional<std::int32_t> copy = copyFileBlock(sourcePath, offset, output);
        if (!copy) return false;
        // The item is added only for a block that was copied; a source without one leaves items
        // unchanged.
        items.emplace_back(std::string(container::kPdfStyleListKey), std::to_string(*copy));
        return true;
    });
}

}  // namespace notecore
