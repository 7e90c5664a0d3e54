#pragma once
// The data source's form of a page's style.

#include <plugin_note/domain/entities/page_style_info.h>

namespace iw::note {

struct PageStyleModel : PageStyleInfo {
    PageStyleInfo toEntity() const { return *this; }
};

}  // namespace iw::note
