#pragma once
// A page's background style: its name, MD5 and kind. Pages of one style share one rendered
// background, cached under styleKey().

#include <QString>

#include <cstdint>

namespace iw::note {

struct PageStyleInfo {
    static constexpr std::int64_t systemStyle = 0;
    static constexpr std::int64_t userStyle = 1;

    QString name;
    QString md5;
    std::int64_t type = systemStyle;

    QString styleKey() const { return name + QLatin1Char('_') + md5; }
    bool operator==(const PageStyleInfo&) const = default;
};

}  // namespace iw::note
