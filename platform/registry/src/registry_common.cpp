// The parts of the registry layer that both platforms share: the machine-write switch and the
// string value helpers.
#include "registry/registry.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace iw::registry {
namespace {
// Each check loads this afresh, so a change of the switch also reaches keys that are already open.
std::atomic<MachineWriteAccess> processMachineWriteAccess{MachineWriteAccess::kDefault};
}  // namespace

void setMachineWriteAccess(MachineWriteAccess access) { processMachineWriteAccess.store(access); }

MachineWriteAccess machineWriteAccess() {
    const MachineWriteAccess access = processMachineWriteAccess.load();
#ifndef _WIN32
    const char* elevated = std::getenv(kElevatedEnvironment);
    // The environment stands in only for kDefault: an explicit kDenied wins over it, and only the
    // exact text "1" counts.
    if (access == MachineWriteAccess::kDefault && elevated && std::string_view(elevated) == "1") return MachineWriteAccess::kElevated;
#endif
    return access;
}

std::u16string stringOf(const Value& value) {
    std::u16string text;
    // Units are stored low byte first: 41 00 42 00 00 00 reads as "AB". The bound at + 1 drops an
    // odd last byte, and empty data gives empty text.
    for (std::size_t at = 0; at + 1 < value.data.size(); at += 2) {
        const auto unit = static_cast<char16_t>(value.data[at] | (value.data[at + 1] << 8));
        if (unit == u'\0') break;
        text.push_back(unit);
    }
    return text;
}

std::vector<std::uint8_t> stringBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    // The terminator is stored too, so "AB" takes (2 + 1) * 2 = 6 bytes.
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

long Key::setString(std::u16string_view name, std::u16string_view text, ValueType type) const {
    // This comes before the open check, so a wrong type gives kInvalidParameter even on a closed
    // key.
    if (type != ValueType::kString && type != ValueType::kExpandString) return kInvalidParameter;
    return setValue(name, type, stringBytes(text));
}

long Key::setDword(std::u16string_view name, std::uint32_t number) const {
    return setValue(name, ValueType::kDword,
                    {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                     static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)});
}

bool Key::isOpen() const { return open_; }

long Key::checkOpen(std::uint32_t needed) const {
    if (!open_) return kInvalidHandle;
    if ((access_ & needed) != needed) return kAccessDenied;
    // The switch matters only for the write bits. A machine key opened for writing is refused here
    // once writes are denied, though its own access still allows them.
    if ((needed & (kSetValue | kCreateSubKey)) != 0 && writeDenied()) return kAccessDenied;
    return kSuccess;
}

bool Key::writeDenied() const {
    if (hive_ != Hive::kLocalMachine) return false;
    const MachineWriteAccess access = machineWriteAccess();
#ifdef _WIN32
    return access == MachineWriteAccess::kDenied;
#else
    // Here kDefault denies as well, while the Windows branch leaves kDefault to the system's own
    // check.
    return access != MachineWriteAccess::kElevated;
#endif
}

}  // namespace iw::registry
