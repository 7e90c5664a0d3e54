#pragma once
// The format versions of note and mark files, oldest first. Versions share one 20-byte form,
// so their byte order is their order in time.

#include <array>
#include <string_view>

namespace notecore {

inline constexpr std::array<std::string_view, 16> kFileVersions = {
    "IW_FILE_VER_20200001", "IW_FILE_VER_20200002", "IW_FILE_VER_20200003", "IW_FILE_VER_20200004",
    "IW_FILE_VER_20200005", "IW_FILE_VER_20200006", "IW_FILE_VER_20200007", "IW_FILE_VER_20200008",
    "IW_FILE_VER_20210009", "IW_FILE_VER_20210010", "IW_FILE_VER_20220011", "IW_FILE_VER_20220012",
    "IW_FILE_VER_20220013", "IW_FILE_VER_20230014", "IW_FILE_VER_20230015", "IW_FILE_VER_20260016",
};

// The version this library writes into new files and judges all others against.
inline constexpr std::string_view kCurrentFileVersion = kFileVersions.back();

// Byte order (shorter first when one is a prefix of the other): <0, 0 or >0.
inline int compareFileVersions(std::string_view first, std::string_view second) { return first.compare(second); }

}  // namespace notecore
