#pragma once
// The file list layout. The stored number is 0 for list; any other number reads as grid.

namespace iw {

enum class AlignMode { list = 0, grid = 1 };

}  // namespace iw
