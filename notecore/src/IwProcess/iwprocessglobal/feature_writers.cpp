/*
 * Builds the item lists of a new file's feature block and of its layer blocks and hands them to
 * writeModuleItemToFile, which puts them at the stream's current position. Both file forms start
 * from the same twelve items, and the new-file form adds two more before writing. The order in
 * which a list is built here is the order in the file.
 */
#include "IwProcess/iwprocessglobal/feature_writers.h"

#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/file_identifiers.h"
#include "log/note_log.h"

namespace notecore {
namespace {

const char* typeText(bool isNote) { return isNote ? "NOTE" : "MARK"; }

// Items 1 to 12 of FILE_FEATURE.
ItemList featureItems(std::int32_t machineType, bool isNote, const std::string& fileId, std::uint64_t recognType,
                      const std::string& recognLanguage) {
    return {
        {"MODULE_LABEL", "IWFILE_FEATURE"},
        {"FILE_TYPE", typeText(isNote)},
        {"APPLY_EQUIPMENT", applyEquipmentOf(machineType)},
        {"FINALOPERATION_PAGE", "1"},
        {"FINALOPERATION_LAYER", "1"},
        {"DEVICE_DPI", "0"},
        {"SOFT_DPI", "0"},
        {"FILE_PARSE_TYPE", "0"},
        {"MORVO_ETMD", "0"},
        {"FILE_ID", fileId},
        {"FILE_RECOGN_TYPE", std::to_string(recognType)},
        {"FILE_RECOGN_LANGUAGE", recognLanguage},
    };
}

bool writeItems(IwStream& stream, ItemList& items) {
    if (writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) return true;
    NOTE_LOG(ERROR) << "write feature into file failed";
    return false;
}

}  // namespace

std::string applyEquipmentOf(std::int32_t machineType) {
    // Both ends belong to the range, and a type outside it never reaches machineTypeName.
    if (machineType < kMachineWren || machineType > kMachineHeron) return "NULL";
    return machineTypeName(machineType);
}

bool writeFileFeatureForNewFile(IwStream& stream, std::int32_t machineType, bool isNote, std::uint64_t recognType,
                                const std::string& recognLanguage, std::int32_t horizontalCheck, const std::string& idBase) {
    // An idBase of "X1" gives "X1FILEID0000", the same on every call, while an empty one draws a
    // new identifier each time.
    const std::string fileId = idBase.empty() ? generateFileId() : idBase + "FILEID" + "0000";
    ItemList items = featureItems(machineType, isNote, fileId, recognType, recognLanguage);
    // These two follow the shared twelve, so they stand last in the block; writeFileFeatureWithId
    // leaves them out.
    items.emplace_back("HORIZONTAL_CHECK", std::to_string(horizontalCheck));
    items.emplace_back("IS_OLD_APPLY_EQUIPMENT", "1");
    return writeItems(stream, items);
}

bool writeFileFeatureWithId(IwStream& stream, std::int32_t machineType, const std::string& fileId, bool isNote) {
    ItemList items = featureItems(machineType, isNote, fileId, 0, "none");
    return writeItems(stream, items);
}

// The bitmap's offset is stored as decimal text, so the caller must know where the bitmap block
// lies before it writes the layer.
bool writeLayerFeature(IwStream& stream, std::int32_t bitmapOffset, const std::string& layerName, bool isNote) {
    ItemList items = {
        {"LAYERTYPE", typeText(isNote)}, {"LAYERPROTOCOL", "MORVO_RLE"}, {"LAYERNAME", layerName},
        {"LAYERPATH", "0"},              {"LAYERBITMAP", std::to_string(bitmapOffset)},
        {"LAYERVECTORGRAPH", "0"},       {"LAYERRECOGN", "0"},
    };
    return writeItems(stream, items);
}

}  // namespace notecore
