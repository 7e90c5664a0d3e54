/*
 * Registers, removes, checks and repairs the registry keys of the three overlay handlers. No
 * result is carried from one call to the next: the subkeys are listed afresh, ours are recognised
 * by class id rather than by name, and status and new names are worked out from that listing. A
 * repair deletes and registers again, then renames with more leading spaces, in at most two
 * rounds. Helpers report through bool or optional results, and the four public entry points turn
 * these and any exception into a result code or status.
 */
#include "overlay_registration/overlay_registration.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace iw::overlay {
namespace {

using registry::Hive;
using registry::Key;
using registry::kSuccess;

constexpr std::uint32_t kReadWrite = registry::kRead | registry::kSetValue | registry::kCreateSubKey;
constexpr std::uint32_t kFirstShown = 15;  // the file manager uses this many identifiers

Key machine() { return Key::root(Hive::kLocalMachine); }

std::u16string classKeyPath(std::u16string_view classId) {
    return u"Software\\Classes\\CLSID\\" + std::u16string(classId);
}

std::u16string identifierPath(std::u16string_view name) {
    return std::u16string(kIdentifierKey) + u"\\" + std::u16string(name);
}

// Folds only the letters a to z, which is enough for the hexadecimal digits of a class id.
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const auto fold = [](char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// Which of the three handlers a class id names, if any.
std::optional<std::size_t> handlerOf(std::u16string_view classId) {
    // The index returned is the position in kOverlayHandlers, which lastOfEach() uses for its
    // array too.
    for (std::size_t index = 0; index < 3; ++index) {
        if (equalsIgnoringCase(classId, kOverlayHandlers[index].classId)) return index;
    }
    return std::nullopt;
}

// The default value, when it is a REG_SZ of more than one byte, without one terminating zero.
std::optional<std::u16string> ReadDefaultString(const Key& key) {
    registry::Value value;
    if (key.queryValue(u"", value) != kSuccess || value.type != static_cast<std::uint32_t>(registry::ValueType::kString) ||
        value.data.size() <= 1) {
        return std::nullopt;
    }
    std::u16string text;
    // Bytes are joined low byte first: 41 00 gives 0x0041, the letter A. An odd last byte is
    // ignored.
    for (std::size_t at = 0; at + 1 < value.data.size(); at += 2) {
        text.push_back(static_cast<char16_t>(value.data[at] | (value.data[at + 1] << 8)));
    }
    // The stored data may or may not include its terminator, so one zero is dropped if present. A
    // value of just a terminator therefore reads as an empty string, not as none.
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
}

bool WriteDefaultValue(const Key& root, std::u16string_view path, std::u16string_view name, std::u16string_view text) {
    Key key;
    return root.create(path, registry::kSetValue, key) == kSuccess && key.setString(name, text) == kSuccess;
}

// Stops at the first failed write and leaves the earlier ones in place. InprocServer32 is where
// COM looks up the module to load for the class, and Apartment ties the objects to single-threaded
// apartments.
bool WriteOverlayRegistration(const Key& root, std::u16string_view name, std::u16string_view classId,
                              std::u16string_view modulePath) {
    const std::u16string classKey = classKeyPath(classId);
    return WriteDefaultValue(root, identifierPath(name), u"", classId) && WriteDefaultValue(root, classKey, u"", u"") &&
           WriteDefaultValue(root, classKey + u"\\InprocServer32", u"", modulePath) &&
           WriteDefaultValue(root, classKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment");
}

// A key already gone counts as done. After another error the key alone is tried, and no result is
// reported, so callers carry on either way.
void DeleteKeyTree(const Key& root, std::u16string_view path) {
    const long status = root.deleteTree(path);
    if (status != kSuccess && status != registry::kFileNotFound) root.deleteSubkey(path);
}

// Goes by the class id in the default value, so it also finds subkeys with a different number of
// spaces or left under a temporary name. A missing identifier key means there is nothing to delete
// and counts as success.
bool DeleteOurOverlayKeys() {
    Key identifiers;
    const long opened = machine().open(kIdentifierKey, kReadWrite, identifiers);
    if (opened == registry::kFileNotFound) return true;
    if (opened != kSuccess) return false;
    // Names are collected first because deleting while listing shifts the indexes: with index 2
    // gone, the old 3 becomes 2 and the loop would step over it.
    std::vector<std::u16string> ours;
    std::u16string name;
    for (std::uint32_t index = 0;; ++index) {
        const long listed = identifiers.enumSubkey(index, name);
        if (listed == registry::kMoreData) continue;
        if (listed != kSuccess) break;
        Key subkey;
        if (identifiers.open(name, registry::kRead, subkey) != kSuccess) continue;
        const std::optional<std::u16string> classId = ReadDefaultString(subkey);
        if (classId && handlerOf(*classId)) ours.push_back(name);
    }
    bool deleted = true;
    // The deletion stands left of &&, so the remaining subkeys are still tried after one has
    // failed.
    for (const std::u16string& our : ours) deleted = identifiers.deleteSubkey(our) == kSuccess && deleted;
    return deleted;
}

bool IsClsidServerPresent(std::u16string_view classId) {
    Key server;
    if (machine().open(classKeyPath(classId) + u"\\InprocServer32", registry::kRead, server) != kSuccess) return false;
    const std::optional<std::u16string> path = ReadDefaultString(server);
    if (!path || path->empty()) return false;
    // The error_code form reports a failure here instead of throwing, and such a failure counts as
    // no server.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(*path), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The last identifier naming each handler's class id.
std::array<const OverlayIdentifier*, 3> lastOfEach(const std::vector<OverlayIdentifier>& identifiers) {
    // The pointers lead into the caller's vector, which must outlive them unchanged. When two
    // subkeys name one class id, the later one wins; a handler not listed stays null.
    std::array<const OverlayIdentifier*, 3> last{};
    for (const OverlayIdentifier& identifier : identifiers) {
        if (const std::optional<std::size_t> handler = handlerOf(identifier.classId)) last[*handler] = &identifier;
    }
    return last;
}

bool allFound(const std::array<const OverlayIdentifier*, 3>& last) {
    return std::all_of(last.begin(), last.end(), [](const OverlayIdentifier* found) { return found != nullptr; });
}

// Dereferences without a check, so allFound() must have held first. Positions start at 0: 14 is
// still shown, 15 is not.
bool allShown(const std::array<const OverlayIdentifier*, 3>& last) {
    return std::all_of(last.begin(), last.end(), [](const OverlayIdentifier* found) { return found->position < kFirstShown; });
}

// Missing takes precedence over crowded: positions are compared only once all three identifiers
// are listed and each class has its module file.
OverlayRegistrationStatus ComputeRegistrationStatus() {
    std::vector<OverlayIdentifier> identifiers;
    if (!EnumOverlayIdentifiers(identifiers) || identifiers.empty()) return OverlayRegistrationStatus::kMissing;
    const std::array<const OverlayIdentifier*, 3> last = lastOfEach(identifiers);
    if (!allFound(last)) return OverlayRegistrationStatus::kMissing;
    for (const OverlayHandler& handler : kOverlayHandlers) {
        if (!IsClsidServerPresent(handler.classId)) return OverlayRegistrationStatus::kMissing;
    }
    return allShown(last) ? OverlayRegistrationStatus::kOk : OverlayRegistrationStatus::kCrowded;
}

bool RenameOverlayKey(const RegistrationEnvironment& environment, std::u16string_view oldName, std::u16string_view newName) {
    if (oldName == newName) return true;
    Key identifiers;
    if (machine().open(kIdentifierKey, kReadWrite, identifiers) != kSuccess) return false;
    if (environment.renameSubkey(identifiers, oldName, newName) == kSuccess) return true;
    // By hand: only the default value is carried over.
    Key old;
    // Without a readable default value the copy is given up before the new key is created.
    if (identifiers.open(oldName, registry::kRead, old) != kSuccess) return false;
    const std::optional<std::u16string> classId = ReadDefaultString(old);
    if (!classId) return false;
    Key renamed;
    if (identifiers.create(newName, registry::kSetValue, renamed) != kSuccess || renamed.setString(u"", *classId) != kSuccess)
        return false;
    // The old key goes only after the new one holds the class id, so a failure earlier never loses
    // the registration. The result of this deletion is not part of the answer.
    identifiers.deleteSubkey(oldName);
    return true;
}

// Our three subkeys to `spaces` spaces before their base names, through the temporary names.
// With stopAtFailure the first failed rename ends it; otherwise every rename is tried.
bool renameOurs(const RegistrationEnvironment& environment, const std::array<const OverlayIdentifier*, 3>& last,
                int spaces, bool secondTemporaries, bool stopAtFailure) {
    bool renamed = true;
    const auto step = [&](std::u16string_view from, std::u16string_view to) {
        if (!renamed && stopAtFailure) return;
        // The rename stands left of &&, so with stopAtFailure off it runs even after an earlier
        // one failed, and the failure is still remembered.
        renamed = RenameOverlayKey(environment, from, to) && renamed;
    };
    const auto temporary = [&](std::size_t index) {
        return secondTemporaries ? kOverlayHandlers[index].secondTemporaryName : kOverlayHandlers[index].temporaryName;
    };
    // All three lie under temporary names before the first gets its final one. The class id
    // travels with each rename, so a subkey stranded here can still be found by
    // DeleteOurOverlayKeys().
    for (std::size_t index = 0; index < 3; ++index) step(last[index]->name, temporary(index));
    for (std::size_t index = 0; index < 3; ++index) step(temporary(index), PadOverlayName(spaces, kOverlayHandlers[index].baseName));
    return renamed;
}

bool RebalanceOverlayNames(const RegistrationEnvironment& environment) {
    std::vector<OverlayIdentifier> identifiers;
    int largest = 0;
    if (!EnumOverlayIdentifiers(identifiers, &largest)) return false;
    const std::array<const OverlayIdentifier*, 3> last = lastOfEach(identifiers);
    if (!allFound(last)) return false;
    // When all three are shown they take the largest count in use, otherwise two more: a largest
    // of 7 gives 9, and 63 gives 65, cut to 64. The largest is taken over other programs' names
    // too.
    const int spaces = std::clamp(allShown(last) ? largest : largest + 2, kRegisteredSpaces, kMostSpaces);
    return renameOurs(environment, last, spaces, false, true);
}

}  // namespace

bool EnumOverlayIdentifiers(std::vector<OverlayIdentifier>& identifiers, int* largestSpaces) {
    identifiers.clear();
    if (largestSpaces != nullptr) *largestSpaces = 0;
    Key key;
    if (machine().open(kIdentifierKey, registry::kRead, key) != kSuccess) return false;
    std::u16string name;
    for (std::uint32_t index = 0;; ++index) {
        const long listed = key.enumSubkey(index, name);
        // A name too long is skipped; any other error ends the listing, as an index that fails
        // for good (the key deleted meanwhile) would otherwise be asked forever.
        if (listed == registry::kMoreData) continue;
        if (listed != kSuccess) break;
        // A name of spaces only makes find_first_not_of return npos, so the name's length is used
        // instead.
        const int spaces = static_cast<int>(std::min(name.find_first_not_of(u' '), name.size()));
        if (largestSpaces != nullptr) *largestSpaces = std::max(*largestSpaces, spaces);
        Key subkey;
        if (key.open(name, registry::kRead, subkey) != kSuccess) continue;
        if (std::optional<std::u16string> classId = ReadDefaultString(subkey)) {
            // The position is the registry's own index, not the place in this vector. If index 3
            // cannot be read, the next entry still has position 4, as the skipped subkey takes a
            // slot in the listing too.
            identifiers.push_back({name, std::move(*classId), index});
        }
    }
    return true;
}

std::u16string PadOverlayName(int spaces, std::u16string_view baseName) {
    // A negative count is refused as well, since the cast below would turn it into a huge length.
    if (spaces < 0 || spaces > kMostSpaces) return {};
    return std::u16string(static_cast<std::size_t>(spaces), u' ') + std::u16string(baseName);
}

HResult RegisterSyncOverlayHandlers(const RegistrationEnvironment& environment) {
    try {
        std::u16string module;
        // The path is fetched before the first write, so an error here leaves the registry as it
        // was. The environment must supply modulePath, which has no default; an empty one throws
        // and ends as kFail.
        if (const long error = environment.modulePath(module); error != kSuccess) return HResultFromWin32(error);
        for (const OverlayHandler& handler : kOverlayHandlers) {
            if (!WriteOverlayRegistration(machine(), PadOverlayName(kRegisteredSpaces, handler.baseName), handler.classId,
                                          module)) {
                // A failed write is reported with this one code whatever its cause, and handlers
                // written before it stay registered.
                return kAccessDenied;
            }
        }
        environment.notifyAssociationsChanged();
        return kOk;
    } catch (...) {
        return kFail;
    }
}

// Goes as far as it can and answers kOk even when a deletion fails or something throws.
HResult UnregisterSyncOverlayHandlers(const RegistrationEnvironment& environment) {
    try {
        DeleteOurOverlayKeys();
        for (const OverlayHandler& handler : kOverlayHandlers) {
            // The pass above matches by class id; this one also removes a subkey under the
            // registered name whose default value no longer names our class.
            DeleteKeyTree(machine(), identifierPath(PadOverlayName(kRegisteredSpaces, handler.baseName)));
            DeleteKeyTree(machine(), classKeyPath(handler.classId));
        }
        environment.notifyAssociationsChanged();
    } catch (...) {
    }
    return kOk;
}

OverlayRegistrationStatus GetSyncOverlayRegistrationStatus() {
    try {
        return ComputeRegistrationStatus();
    } catch (...) {
        return OverlayRegistrationStatus::kMissing;
    }
}

// Old subkeys and class keys go before the new ones are written, so leftovers under other names
// cannot be taken for the fresh registration. Returns before the end skip the notification.
HResult RepairSyncOverlayHandlers(const RegistrationEnvironment& environment) {
    try {
        if (!DeleteOurOverlayKeys()) return kAccessDenied;
        std::u16string module;
        if (const long error = environment.modulePath(module); error != kSuccess) return HResultFromWin32(error);
        for (const OverlayHandler& handler : kOverlayHandlers) DeleteKeyTree(machine(), classKeyPath(handler.classId));
        for (const OverlayHandler& handler : kOverlayHandlers) {
            if (!WriteOverlayRegistration(machine(), PadOverlayName(kRegisteredSpaces, handler.baseName), handler.classId,
                                          module)) {
                return kAccessDenied;
            }
        }
        if (!RebalanceOverlayNames(environment)) return kAccessDenied;
        // Second round, for when the first was not enough. The listing is read again because the
        // renames changed names and positions. If the first round went from 7 to 9 spaces and 9 is
        // now the largest, this one gives 13.
        if (ComputeRegistrationStatus() == OverlayRegistrationStatus::kCrowded) {
            std::vector<OverlayIdentifier> identifiers;
            int largest = 0;
            if (EnumOverlayIdentifiers(identifiers, &largest)) {
                const std::array<const OverlayIdentifier*, 3> last = lastOfEach(identifiers);
                // Here each rename is tried despite failures, and the result is dropped because
                // the final status check decides.
                if (allFound(last)) renameOurs(environment, last, std::min(largest + 4, kMostSpaces), true, false);
            }
        }
        environment.notifyAssociationsChanged();
        // Still being crowded after both rounds counts as success; only a missing registration
        // fails the repair.
        return ComputeRegistrationStatus() == OverlayRegistrationStatus::kMissing ? kFail : kOk;
    } catch (...) {
        return kFail;
    }
}

}  // namespace iw::overlay
