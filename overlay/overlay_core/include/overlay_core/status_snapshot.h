#pragma once
// The status snapshot's byte layout, shared by the writer (the application's plugin) and the
// readers (the file manager's extension). All numbers little-endian, no gaps:
//
//   header, 28 bytes: "IWSO", u32 version 1, u32 generation, u32 rootLength, u32 entryCount,
//                     u32 payloadBytes, u32 mappingSize;
//   payload from 28:  the root's UTF-16LE units, entryCount StatusEntry records of 16 bytes
//                     (u64 keyHash, u32 poolOffset in units, u16 keyLength, u8 status, u8 0),
//                     then the keys' units back to back (the pool), in entry order;
//   then zeros up to mappingSize.
//
// payloadBytes = rootLength × 2 + entryCount × 16 + (sum of key lengths) × 2.

#include "overlay_core/overlay_key.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace iw::overlay {

// The status byte. Unsynced is never stored: a path without an entry is unsynced.
enum class OverlayStatusCode : std::uint8_t { kUnsynced = 0, kSynced = 1, kSyncing = 2, kFailed = 3 };

// "synced", "syncing", "failed"; any other byte "unsynced".
const char* OverlayStatusName(std::uint8_t code);

inline constexpr char kSnapshotMagic[4] = {'I', 'W', 'S', 'O'};
inline constexpr std::uint32_t kSnapshotVersion = 1;
inline constexpr std::uint32_t kSnapshotHeaderBytes = 28;
inline constexpr std::uint32_t kStatusEntryBytes = 16;
// The mapping grows in doublings from the smallest to the largest size, never beyond.
inline constexpr std::uint32_t kSmallestMappingSize = 2u << 20;
inline constexpr std::uint32_t kLargestMappingSize = 16u << 20;
// The longest key an entry can hold (16-bit keyLength).
inline constexpr std::size_t kLongestKeyUnits = 65535;

// The 28-byte header, as numbers.
struct StatusSnapshot {
    std::uint32_t magic = 0;  // the four bytes "IWSO" read as a little-endian number
    std::uint32_t version = 0;
    std::uint32_t generation = 0;
    std::uint32_t rootLength = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t payloadBytes = 0;
    std::uint32_t mappingSize = 0;
};

using StatusMap = std::unordered_map<std::u16string, OverlayStatusCode>;

// Reads the header from the first 28 bytes.
StatusSnapshot ReadSnapshotHeader(const std::uint8_t* bytes);

// The reader's check of a header copied from a mapped region of that many bytes: the magic,
// version 1, a mapping size of at least 28 and at most the region, and a payload that fits in it.
bool IsSnapshotHeaderValid(const StatusSnapshot& header, std::size_t regionBytes);

// The payload of the root and the entries ((key, code) pairs, stored in their order). A key
// longer than kLongestKeyUnits is left out, as its length cannot be stored.
template <typename Entries>
std::vector<std::uint8_t> SerializeStatusMap(std::u16string_view root, const Entries& entries);

// The mapping size for a snapshot of needed bytes (header included), growing from the current
// size (at least the smallest); 0 when it would exceed the largest.
std::uint32_t ChooseMappingSize(std::uint32_t currentSize, std::size_t neededBytes);

// Writes the 28-byte header: magic, version, then the given numbers.
void WriteSnapshotHeader(std::uint8_t* view, std::uint32_t mappingSize, std::uint32_t generation,
                         std::uint32_t rootLength, std::uint32_t entryCount, std::uint32_t payloadBytes);

// Writes the header (magic, version, the given numbers, payload size) and the payload into a
// view of mappingSize bytes, and zeros the rest of it. The payload must fit.
void WriteStatusSnapshot(std::uint8_t* view, std::uint32_t mappingSize, std::uint32_t generation,
                         std::uint32_t rootLength, std::uint32_t entryCount, const std::vector<std::uint8_t>& payload);

// Reads the root and the entries of the snapshot at base, whose header is a copy taken under
// the mutex. False, with both emptied, when the header or any entry's key lies outside the
// payload. An entry whose keyHash does not match its key is skipped; of two entries with one
// key the first is kept. Keys are taken as stored.
bool ParseStatusSnapshot(const StatusSnapshot& header, const std::uint8_t* base, std::u16string& root,
                         StatusMap& map);

namespace detail {

inline void putU16(std::uint8_t* at, std::uint16_t number) {
    at[0] = static_cast<std::uint8_t>(number);
    at[1] = static_cast<std::uint8_t>(number >> 8);
}

inline void putU32(std::uint8_t* at, std::uint32_t number) {
    for (int index = 0; index < 4; ++index) at[index] = static_cast<std::uint8_t>(number >> (8 * index));
}

inline void putU64(std::uint8_t* at, std::uint64_t number) {
    for (int index = 0; index < 8; ++index) at[index] = static_cast<std::uint8_t>(number >> (8 * index));
}

inline void putUnits(std::uint8_t* at, std::u16string_view units) {
    if constexpr (std::endian::native == std::endian::little) {
        if (!units.empty()) std::memcpy(at, units.data(), units.size() * 2);
    } else {
        for (const char16_t unit : units) {
            putU16(at, static_cast<std::uint16_t>(unit));
            at += 2;
        }
    }
}

}  // namespace detail

template <typename Entries>
std::vector<std::uint8_t> SerializeStatusMap(std::u16string_view root, const Entries& entries) {
    std::size_t entryCount = 0;
    std::size_t keyUnits = 0;
    for (const auto& [key, code] : entries) {
        if (key.size() > kLongestKeyUnits) continue;
        ++entryCount;
        keyUnits += key.size();
    }
    const std::size_t rootBytes = root.size() * 2;
    std::vector<std::uint8_t> payload(rootBytes + entryCount * kStatusEntryBytes + keyUnits * 2);
    std::uint8_t* const table = payload.data() + rootBytes;
    std::uint8_t* const pool = table + entryCount * kStatusEntryBytes;
    detail::putUnits(payload.data(), root);
    std::size_t index = 0;
    std::uint32_t poolOffset = 0;
    for (const auto& [key, code] : entries) {
        if (key.size() > kLongestKeyUnits) continue;
        std::uint8_t* const entry = table + index * kStatusEntryBytes;
        detail::putU64(entry, HashOverlayKey(key));
        detail::putU32(entry + 8, poolOffset);
        detail::putU16(entry + 12, static_cast<std::uint16_t>(key.size()));
        entry[14] = static_cast<std::uint8_t>(code);
        entry[15] = 0;
        detail::putUnits(pool + std::size_t{poolOffset} * 2, key);
        poolOffset += static_cast<std::uint32_t>(key.size());
        ++index;
    }
    return payload;
}

}  // namespace iw::overlay
