#pragma once
// The two layer texts of a page: LAYERINFO, a description opaque to the library, stored with
// '#' for every ':' the caller wrote (the block format reserves ':'), and LAYERSEQ, the drawn
// layers, first on top. Each worker binds a data-file handle of its own and closes everything
// again; a changed text is stored by appending the page block anew.

#include <cstdint>
#include <string>

namespace notecore {

// The page's LAYERINFO as stored; "none" when the page is below 1 ("illeage para iPage:") or
// cannot be read.
std::string fetchPageLayerinfoImpl(std::string path, int pageNumber);
// The page's LAYERSEQ; "nolayer" when it has none or cannot be read.
std::string fetchPageLayerSeqText(std::string path, int pageNumber);
// Stores the description (every ':' as '#') as the page's LAYERINFO, appending the page only
// when it changes. True when the stored value equals it afterwards.
bool setPageLayerinfoImpl(std::string path, int pageNumber, std::string layerInfo);
// Stores the description (as above) and the layer list (as given): 1 when both were stored
// already (nothing written), 0 when the page was appended, -1 on failure (file unchanged).
std::int32_t setPageLayerinfoandseqImpl(std::string path, int pageNumber, std::string layerInfo,
                                        std::string layerSeq);

}  // namespace notecore
