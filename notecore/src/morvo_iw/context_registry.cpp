/*
 * Keeps a process-wide map from numeric ids to shared contexts, with one mutex around every access
 * to it. Lookups return a shared pointer copied under the lock, so callers work on the context
 * after the lock is gone and a removal can't destroy it under them.
 */
#include "morvo_iw/context_registry.h"

#include "log/note_log.h"

#include <mutex>
#include <unordered_map>

namespace notecore {
namespace {

// The mutex guards both fields below; hold it for any read or write of them.
struct Registry {
    std::mutex mutex;
    ContextHandle lastHandle = 0;
    std::unordered_map<ContextHandle, std::shared_ptr<IwCommon>> contexts;
};

// Never destroyed: contexts the caller keeps to the end of the process are not torn down
// (and do not log) while the process exits.
Registry& registry() {
    static Registry& instance = *new Registry;
    return instance;
}

}  // namespace

ContextHandle registerContext(std::shared_ptr<IwCommon> context) {
    Registry& entries = registry();
    std::lock_guard lock(entries.mutex);
    // Incremented before use, so the first id is 1 and 0 stays free to mean no context.
    const ContextHandle handle = ++entries.lastHandle;
    entries.contexts.emplace(handle, std::move(context));
    return handle;
}

std::shared_ptr<IwCommon> findContext(ContextHandle handle) {
    Registry& entries = registry();
    std::lock_guard lock(entries.mutex);
    const auto entry = entries.contexts.find(handle);
    return entry == entries.contexts.end() ? nullptr : entry->second;
}

std::shared_ptr<IwCommon> unregisterContext(ContextHandle handle) {
    Registry& entries = registry();
    std::lock_guard lock(entries.mutex);
    const auto entry = entries.contexts.find(handle);
    if (entry == entries.contexts.end()) return nullptr;
    // Moved out before the erase, so the erase destroys only an empty pointer. The context's
    // destructor then can't run while the mutex is held.
    std::shared_ptr<IwCommon> context = std::move(entry->second);
    entries.contexts.erase(entry);
    return context;
}

std::shared_ptr<IwCommon> lookUpContext(ContextHandle handle, const char* exportName) {
    std::shared_ptr<IwCommon> context = findContext(handle);
    if (!context) NOTE_LOG(ERROR) << exportName << " unknown context handle:" << handle;
    return context;
}

}  // namespace notecore
