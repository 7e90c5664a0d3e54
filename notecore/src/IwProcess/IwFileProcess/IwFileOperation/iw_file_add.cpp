/*
 * Appends one layer as an optional bitmap block followed by the layer block that names it. The
 * stream overload does the writing at the current position; the path overload opens the file,
 * seeks to its end, calls the first and then syncs and closes.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"

#include "IwProcess/iwprocessglobal/block_writers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log/note_log.h"

namespace notecore {

using log::ErrmsgLabel;

std::int32_t IwFileAdd::addLayerFeatureToFile(IwLayerFeature& layer, IwStream& stream, std::int32_t& layerOffset) {
    std::int32_t bitmapOffset = 0;
    if (layer.hasBitmapData()) {
        bitmapOffset = static_cast<std::int32_t>(std::ftell(stream.get()));
        if (!writeDataToFile(stream, layer.m_p_comopressData.data(), static_cast<std::size_t>(layer.m_lenCompressData))) {
            NOTE_LOG(ERROR) << "iwfwrite error";
            return 18;
        }
    }
    // Set before the items are made, so that the layer block carries the offset of the bitmap just
    // written.
    layer.LAYERBITMAP = bitmapOffset;
    layer.m_siteCompressData = bitmapOffset;
    // Taken after the bitmap, so the caller gets the start of the layer block and not of the data
    // before it.
    layerOffset = static_cast<std::int32_t>(std::ftell(stream.get()));
    ItemList items;
    layer.layerFeatureToItems(items);
    if (!writeModuleItemToFile(stream, items, ItemOrder::AsGiven)) {
        NOTE_LOG(ERROR) << "writeModuleItemToFile error";
        return 18;
    }
    return 0;
}

std::int32_t IwFileAdd::addLayerFeatureToFile(IwLayerFeature& layer, std::string destination,
                                             std::int32_t& layerOffset) {
    IwStream stream = iwfopen(destination.c_str(), "rb+");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR(" open file failed-----errno:", ErrmsgLabel::Plain);
        return 1;
    }
    std::int32_t result = seekOrLog(stream.get(), 0, SEEK_END, "fseek error.-----errno:", ErrmsgLabel::Plain)
                              ? addLayerFeatureToFile(layer, stream, layerOffset)
                              : 38;
    // Only a complete append is flushed and synced; after an error the file is just closed below.
    if (result == 0 && !iwfclose(stream, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        result = 33;
    }
    // A close that fails here turns any result into 25; after the synced close above there is
    // nothing left to close.
    return closeOrLog(stream) ? result : 25;
}

}  // namespace notecore
