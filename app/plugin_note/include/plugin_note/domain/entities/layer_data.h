#pragma once
// A page's layer and its rendered image, as the data layer hands them to the page view.
// Layer ids: -1 the background (page style) layer, 0 the main layer, 1 to 3 further layers.

#include <note_ffi/bean/note_images.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace iw::note {

inline constexpr std::int64_t backgroundLayerId = -1;

struct LayerData {
    bool isBackgroundLayer = false;
    bool isAllowAdd = false;
    bool isCurrentLayer = false;
    bool isVisible = false;
    bool isDeleted = false;
    bool isAllowUp = false;
    bool isAllowDown = false;
    std::optional<QString> name;
    std::optional<std::int64_t> layerId;

    bool operator==(const LayerData&) const = default;
};

struct LayerImageData {
    std::int64_t page = 0;
    std::int64_t index = 0;
    std::optional<NoteImage> noteImage;  // the bitmap; dropped when a cache lets go of it
    std::int64_t layerId = 0;
    bool isVisible = false;
    QString styleName;
    QString styleMd5;
};

}  // namespace iw::note
