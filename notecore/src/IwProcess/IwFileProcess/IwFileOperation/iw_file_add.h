#pragma once
// The part of a data-file handle through which pages, layers and blocks are appended to a file.

#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"

#include <cstdint>
#include <string>

namespace notecore {

class IwFileAdd : public IwFilePart {
public:
    // Binds the part; "init_fileadd error" for an empty path.
    bool init_fileadd(std::string path) { return bind(std::move(path), "init_fileadd error"); }

    // Appends the layer to the end of the file at destination (not this part's path): its
    // bitmap data block when it holds one, then its layer block, whose offset goes to
    // layerOffset. LAYERBITMAP becomes the new data block's offset, or 0 without bitmap data
    // (an old offset would name bytes of another file). Flushes, syncs and closes the file.
    // 0; 1, 18, 25, 33 or 38 after logging.
    std::int32_t addLayerFeatureToFile(IwLayerFeature& layer, std::string destination, std::int32_t& layerOffset);
};

}  // namespace notecore
