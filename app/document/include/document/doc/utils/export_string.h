#pragma once
// The pages of a page-range text the user typed for an export.

#include "core/iw_error.h"

#include <QList>
#include <QString>

#include <optional>

namespace iw::document::utils {

// A page-range text that holds something other than numbers, commas and dashes.
class PageRangeFormatError : public IwError {
public:
    explicit PageRangeFormatError(const QString& piece) : IwError(QStringLiteral("FormatException: ") + piece) {}
};

// The pages of a range text such as "1,3,5-8" in the order of the text, repeats included. A
// full-width comma counts as a comma; blanks around numbers are ignored; a range whose start
// is above its end, or a part with more than one dash, gives nothing. A piece that is not a
// number throws PageRangeFormatError. With a page count, a number or range end outside
// 1..count throws PageRangeFormatError before any page is listed, so a huge range cannot
// exhaust memory.
QList<int> exportStringToList(const QString& text, std::optional<int> pageCount = std::nullopt);

}  // namespace iw::document::utils
