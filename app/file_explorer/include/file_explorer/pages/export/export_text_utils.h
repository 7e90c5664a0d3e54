#pragma once
// The texts of the export: page ranges typed by the user, and file names shortened for messages.

#include <QList>
#include <QString>

#include <optional>

namespace iw::file_explorer {

// The pages of a range text such as "1,3,5-8" in the order of the text, repeats included. A
// full-width comma counts as a comma; blanks around numbers are ignored; a range whose start
// is above its end, or a part with more than one dash, gives nothing. A piece that is not a
// number throws PageRangeFormatError. With a page count, a number or range end outside
// 1..count throws PageRangeFormatError before any page is listed, so a huge range cannot
// exhaust memory.
QList<int> exportStringToList(const QString& text, std::optional<int> pageCount = std::nullopt);

// A name of more than 50 characters as its first 23, "..." and its last 23; shorter names as
// they are.
QString ellipsizeFileName(const QString& name);

}  // namespace iw::file_explorer
