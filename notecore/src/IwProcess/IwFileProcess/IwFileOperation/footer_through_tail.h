#pragma once
// The first steps of every file-level and page reader on an open file: the version, the tail,
// the footer offset and the footer; then, for some, the FILE_FEATURE block. Codes as the
// readers of IwFileLoad give them.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log/note_log.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace notecore {

// Which versions must end with the word "tail"; the others only with the footer offset.
enum class TailWordRule {
    CurrentVersionOnly,
    FromCurrentVersionOn,
};

// Fills index from the footer of the open file: 0, 3 (wrongTailText logged), 17 or 38. The
// stream stays open.
std::int32_t readFooterThroughTail(std::FILE* file, IwFileIndexModule& index, TailWordRule rule,
                                   std::string_view wrongTailText = "file trail str error");

// Reads the page block at site of the open stream and hands its items to fill: 0, or 17 after
// "readModuleItemFromFile error" (stream closed) or "setInfoOfPageFeature error".
std::int32_t readPageBlock(IwStream& stream, std::int32_t site, const std::function<std::int32_t(const ItemList&)>& fill);

// The offset of FILE_FEATURE in the index; none, after "filefeature not exist", when it is not
// above 0.
std::optional<std::int32_t> fileFeatureSite(const IwFileIndexModule& index);

// Reads the FILE_FEATURE block at site into feature: 0, or 17 with the stream closed.
std::int32_t readFileFeatureBlock(IwStream& stream, std::int32_t site, IwFileFeature& feature);

// Closes a reader's stream if it is open: result, or 25 after "fclose error".
std::int32_t closeReaderStream(IwStream& stream, std::int32_t result);

// Opens path "rb"; an empty stream after the open failure line with the label.
IwStream openForReading(const std::string& path, log::ErrmsgLabel label);

}  // namespace notecore
