#include "IwProcess/iwgenericsfunction/machine_types.h"

#include "log/note_log.h"

namespace notecore {

std::string machineTypeName(std::int32_t machineType) {
    switch (machineType) {
    case kMachineWren: return "WREN";
    case kMachineKestrel: return "KESTREL";
    case kMachineHeron: return kLargePageModel;
    default: return "IBIS";
    }
}

std::int32_t machineTypeFromName(const std::string& modelCode) {
    if (modelCode == "WREN") return kMachineWren;
    if (modelCode == "KESTREL") return kMachineKestrel;
    if (modelCode == kLargePageModel) return kMachineHeron;
    return kMachineIbis;  // "IBIS", "PLOVER" and any unknown code
}

std::int32_t isDiffMachineType(std::int32_t fromType, std::int32_t toType) {
    std::int32_t result = 0;
    if (toType == kMachineHeron) result = fromType != kMachineHeron ? 1 : 0;
    else result = fromType == kMachineHeron ? 2 : 0;
    NOTE_LOG(INFO) << "isDiffMachineType:" << result;
    return result;
}

}  // namespace notecore
