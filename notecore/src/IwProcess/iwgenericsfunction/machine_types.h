#pragma once
// The tablet models: machine-type numbers and the model codes files name them by.
//
//   2 "WREN", 3 "KESTREL", 4 "IBIS", 5 "HERON" ("PLOVER" reads as 4)
//
// Type 5 has the 1920 x 2560 page, every other type the 1404 x 1872 page.

#include <cstdint>
#include <string>

namespace notecore {

inline constexpr std::int32_t kMachineWren = 2;
inline constexpr std::int32_t kMachineKestrel = 3;
inline constexpr std::int32_t kMachineIbis = 4;
inline constexpr std::int32_t kMachineHeron = 5;

// The model code of the large page.
inline constexpr const char* kLargePageModel = "HERON";

// 2 "WREN", 3 "KESTREL", 5 "HERON", any other number "IBIS".
std::string machineTypeName(std::int32_t machineType);
// "WREN" 2, "KESTREL" 3, "IBIS" and "PLOVER" 4, "HERON" 5, any other text 4.
std::int32_t machineTypeFromName(const std::string& modelCode);
// 1 when coordinates of a small page must be enlarged for the large page (toType 5, fromType
// not), 2 for the reverse, 0 when no scaling is needed. Logged.
std::int32_t isDiffMachineType(std::int32_t fromType, std::int32_t toType);

}  // namespace notecore
