#pragma once
// The save step of the editing context and the write-backs a save step that writes would use:
// a layer image of the context, or a page's stroke list, appended to the note as the page's new
// layer or stroke block (iw_file_change.h). Each logs why it refuses and gives false.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_change.h"
#include "IwProcess/iwcommon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The editing exports' save step: the note is never written. Always true.
bool saveNotePage(IwCommon& context, const std::string& path, int page, const std::vector<std::string>& layers);
// The context's image of MAINLAYER ... LAYER3 as the page's layer, when the context's save
// flag of that layer is set; BGLAYER and an unset flag write nothing and give true.
bool saveContextLayer(IwCommon& context, const std::string& path, int page, const std::string& layerName);
// The 8-bit pixels, RLE-coded, as the page's layer of that name.
bool saveNotePageLayer(const std::string& path, int page, const std::string& layerName, const unsigned char* pixels,
                       std::uint64_t count);
// The strokes (taken over, cleaned first when cleanUp is set) as the page's stroke block.
bool saveNotePath(const std::string& path, int page, TrailList strokes, DirtyPair dirty, bool cleanUp);

}  // namespace notecore
