#pragma once
// One entry of a reader's contents: its shown title (indented by depth in the PDF reader), the
// chapter of its own location and the 0-based page it leads to (-1 for none).

#include <QString>

#include <tuple>

namespace iw::document {

struct TocInfo {
    QString title;
    int chapter = 0;
    int page = 0;

    friend bool operator==(const TocInfo&, const TocInfo&) = default;
    friend bool operator<(const TocInfo& a, const TocInfo& b) {
        return std::tie(a.title, a.chapter, a.page) < std::tie(b.title, b.chapter, b.page);
    }
};

}  // namespace iw::document
