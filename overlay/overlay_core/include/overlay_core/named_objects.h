#pragma once
// The snapshot's two named objects, shared by the writer and the readers of one user session:
// - Windows: the mutex "Local\InkwardenSyncOverlayMutexV1" and the paging-file mapping
//   "Local\InkwardenSyncOverlayStatusV1", both with a DACL that admits the current user only.
// - Linux: POSIX shared memory "/inkwarden_tandro-<uid>-InkwardenSyncOverlay{Mutex,Status}V1",
//   mode 0600, owner checked on open; the mutex is a robust process-shared one, so a holder that
//   died leaves it acquirable. Linux keeps a named object after its last close, so the writer
//   holds "/inkwarden_tandro-<uid>-InkwardenSyncOverlayWriterV1" locked (flock) for its life and
//   a starting writer removes what a dead one left; the writer also holds its snapshot object
//   locked, and a reader that can lock it finds no writer and answers as with no mapping. A
//   reader keeps the mutex object mapped between questions while its name still names it.
// A process whose environment sets kObjectNamespaceVariable to a word of letters and digits puts
// that word into these names ("/inkwarden_tandro-<uid>-<word>-InkwardenSyncOverlay...",
// "Local\<word>-InkwardenSyncOverlay..."): the test programs set one each, so they never meet
// the user's running program or each other. Unset or empty, the names are the ones above.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace iw::overlay {

inline constexpr const char* kObjectNamespaceVariable = "IW_OBJECT_NAMESPACE";

#ifndef _WIN32
// The shared-memory name of one of the objects ("Mutex", "Status", "Writer") in this process's
// namespace.
std::string NamedObjectName(const char* what);
#endif

// Removes the names of this process's namespace (Linux; Windows drops an object with its last
// handle). The process that took a namespace calls it at its end, so what a writer that was
// killed left behind does not stay in shared memory.
void RemoveNamedObjects();

enum class LockResult { kAcquired, kTimedOut, kFailed };

class NamedMutex {
public:
    struct State;
    explicit NamedMutex(std::unique_ptr<State> state);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // The writer's mutex, made anew (not owned); none when it cannot be made.
    static std::unique_ptr<NamedMutex> Create();
    // A reader's handle of the writer's mutex; none when there is none.
    static std::unique_ptr<NamedMutex> Open();

    // Waits up to the timeout. A mutex whose holder ended while holding it counts as acquired.
    LockResult Lock(std::chrono::milliseconds timeout);
    void Unlock();

    // The writer's end: the object goes with the last handle (Linux: is removed now).
    void Remove();

private:
    std::unique_ptr<State> state_;
};

class NamedMapping {
public:
    struct State;
    explicit NamedMapping(std::unique_ptr<State> state);
    ~NamedMapping();
    NamedMapping(const NamedMapping&) = delete;
    NamedMapping& operator=(const NamedMapping&) = delete;

    // The writer's mapping of that size, mapped whole for writing; none when it fails.
    static std::unique_ptr<NamedMapping> Create(std::uint32_t size);
    // A reader's read-only view of the whole mapping; none when there is none (Linux: also
    // when no writer lives).
    static std::unique_ptr<NamedMapping> OpenReadOnly();

    // Copies the first bytes of the object (at most its size); false when they cannot be read.
    bool copyHeader(std::uint8_t* out, std::size_t bytes) const;
    // The whole object mapped (Linux: a reader's is mapped here, on first use; null when that
    // fails).
    std::uint8_t* data() const;
    // The mapped region's size.
    std::size_t size() const;

    // The writer's end: Linux removes the name now, so the next Create makes a new object.
    void Remove();

private:
    std::unique_ptr<State> state_;
};

}  // namespace iw::overlay
