#include "overlay_core/status_snapshot.h"

namespace iw::overlay {
namespace {

std::uint16_t getU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t getU32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

std::uint64_t getU64(const std::uint8_t* at) { return std::uint64_t{getU32(at)} | (std::uint64_t{getU32(at + 4)} << 32); }

std::u16string getUnits(const std::uint8_t* at, std::size_t count) {
    std::u16string units(count, u'\0');
    for (std::size_t index = 0; index < count; ++index) units[index] = static_cast<char16_t>(getU16(at + index * 2));
    return units;
}

constexpr std::uint32_t kMagicNumber = std::uint32_t{'I'} | (std::uint32_t{'W'} << 8) | (std::uint32_t{'S'} << 16) |
                                       (std::uint32_t{'O'} << 24);

}  // namespace

const char* OverlayStatusName(std::uint8_t code) {
    switch (static_cast<OverlayStatusCode>(code)) {
        case OverlayStatusCode::kSynced: return "synced";
        case OverlayStatusCode::kSyncing: return "syncing";
        case OverlayStatusCode::kFailed: return "failed";
        default: return "unsynced";
    }
}

StatusSnapshot ReadSnapshotHeader(const std::uint8_t* bytes) {
    StatusSnapshot header;
    header.magic = getU32(bytes);
    header.version = getU32(bytes + 4);
    header.generation = getU32(bytes + 8);
    header.rootLength = getU32(bytes + 12);
    header.entryCount = getU32(bytes + 16);
    header.payloadBytes = getU32(bytes + 20);
    header.mappingSize = getU32(bytes + 24);
    return header;
}

bool IsSnapshotHeaderValid(const StatusSnapshot& header, std::size_t regionBytes) {
    return header.magic == kMagicNumber && header.version == kSnapshotVersion &&
           header.mappingSize >= kSnapshotHeaderBytes && header.mappingSize <= regionBytes &&
           header.payloadBytes <= header.mappingSize - kSnapshotHeaderBytes;
}

std::uint32_t ChooseMappingSize(std::uint32_t currentSize, std::size_t neededBytes) {
    if (neededBytes > kLargestMappingSize) return 0;
    std::uint32_t size = currentSize > kSmallestMappingSize ? currentSize : kSmallestMappingSize;
    while (size < neededBytes) size = size < kLargestMappingSize / 2 ? size * 2 : kLargestMappingSize;
    return size;
}

void WriteSnapshotHeader(std::uint8_t* view, std::uint32_t mappingSize, std::uint32_t generation,
                         std::uint32_t rootLength, std::uint32_t entryCount, std::uint32_t payloadBytes) {
    std::memcpy(view, kSnapshotMagic, sizeof kSnapshotMagic);
    detail::putU32(view + 4, kSnapshotVersion);
    detail::putU32(view + 8, generation);
    detail::putU32(view + 12, rootLength);
    detail::putU32(view + 16, entryCount);
    detail::putU32(view + 20, payloadBytes);
    detail::putU32(view + 24, mappingSize);
}

void WriteStatusSnapshot(std::uint8_t* view, std::uint32_t mappingSize, std::uint32_t generation,
                         std::uint32_t rootLength, std::uint32_t entryCount, const std::vector<std::uint8_t>& payload) {
    WriteSnapshotHeader(view, mappingSize, generation, rootLength, entryCount, static_cast<std::uint32_t>(payload.size()));
    if (!payload.empty()) std::memcpy(view + kSnapshotHeaderBytes, payload.data(), payload.size());
    std::memset(view + kSnapshotHeaderBytes + payload.size(), 0, mappingSize - kSnapshotHeaderBytes - payload.size());
}

bool ParseStatusSnapshot(const StatusSnapshot& header, const std::uint8_t* base, std::u16string& root,
                         StatusMap& map) {
    root.clear();
    map.clear();
    if (header.magic != kMagicNumber || header.version != kSnapshotVersion ||
        header.mappingSize < kSnapshotHeaderBytes ||
        std::uint64_t{kSnapshotHeaderBytes} + header.payloadBytes > header.mappingSize) {
        return false;
    }
    // Sizes in 64 bits: a damaged header's products must not wrap around into range.
    const std::uint64_t payloadEnd = header.payloadBytes;
    const std::uint64_t rootBytes = std::uint64_t{header.rootLength} * 2;
    if (rootBytes > payloadEnd) return false;
    const std::uint64_t tableBytes = std::uint64_t{header.entryCount} * kStatusEntryBytes;
    if (tableBytes > payloadEnd - rootBytes) return false;
    const std::uint8_t* const payload = base + kSnapshotHeaderBytes;
    const std::uint64_t poolStart = rootBytes + tableBytes;

    std::u16string parsedRoot = getUnits(payload, header.rootLength);
    StatusMap parsed;
    parsed.reserve(header.entryCount);
    for (std::uint32_t index = 0; index < header.entryCount; ++index) {
        const std::uint8_t* const entry = payload + rootBytes + std::uint64_t{index} * kStatusEntryBytes;
        const std::uint64_t keyStart = poolStart + std::uint64_t{getU32(entry + 8)} * 2;
        const std::uint64_t keyBytes = std::uint64_t{getU16(entry + 12)} * 2;
        if (keyStart > payloadEnd || keyBytes > payloadEnd - keyStart) return false;
        std::u16string key = getUnits(payload + keyStart, keyBytes / 2);
        if (HashOverlayKey(key) != getU64(entry)) continue;
        parsed.try_emplace(std::move(key), static_cast<OverlayStatusCode>(entry[14]));
    }
    root = std::move(parsedRoot);
    map = std::move(parsed);
    return true;
}

}  // namespace iw::overlay
