#pragma once
// The FILE_FEATURE block and the layer blocks of a new file, written as module blocks at the
// stream's position in table order (no sorting); docs/notecore-layers.md lists the items. On
// failure the writer logs "write feature into file failed", and the stream is closed (see
// writeModuleItemToFile); a value holding ">" is refused there.

#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <string>

namespace notecore {

// The 14 items of a new file. FILE_ID is idBase + "FILEID0000", or a new file identifier when
// idBase is empty.
bool writeFileFeatureForNewFile(IwStream& stream, std::int32_t machineType, bool isNote, std::uint64_t recognType,
                                const std::string& recognLanguage, std::int32_t horizontalCheck, const std::string& idBase);
// The 12-item form with the given identifier, recognition type 0 and language "none".
bool writeFileFeatureWithId(IwStream& stream, std::int32_t machineType, const std::string& fileId, bool isNote);
// The 7 items of a layer whose bitmap block is at bitmapOffset.
bool writeLayerFeature(IwStream& stream, std::int32_t bitmapOffset, const std::string& layerName, bool isNote);

// APPLY_EQUIPMENT of a machine type: its model code, "NULL" outside 2 to 5.
std::string applyEquipmentOf(std::int32_t machineType);

}  // namespace notecore
