#pragma once
// A block of rows on the block background (block_background.h), the rows separated by dividers
// of height 1 indented at the left, as the settings, language and about pages group them.

#include <vector>

class QWidget;

namespace iw::assistant {

// Takes ownership of the rows.
QWidget* dividedBlock(const std::vector<QWidget*>& rows, int dividerIndent = 16);

}  // namespace iw::assistant
