#pragma once
// The Windows form of the file browser's and the file sync's delete: the shell moves a file, or
// a folder with everything in it, to the recycle bin, without a dialog, a confirmation or a
// progress window. Built in the win64 preset only; on Linux the user's trash of FileSystemOps
// (lib_base) serves the same callers. Any thread; no exception leaves it.

#include <string>
#include <string_view>

namespace iw::recycle_bin {

// FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI.
inline constexpr unsigned kRecycleFlags = 0x0454;

// 0 when the shell moved the path to the recycle bin, else the shell's non-zero result. The path
// is a plain one (without the long-path prefix "\\?\"); an empty one fails.
int moveToRecycleBin(std::u16string_view path);

}  // namespace iw::recycle_bin
