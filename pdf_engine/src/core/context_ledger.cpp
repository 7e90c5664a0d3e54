#include "context_ledger.h"

#include <mutex>
#include <unordered_map>

namespace pdf_engine {
namespace {

struct ContextLife {
    int held = 0;
    bool retired = false;
};

struct Holding {
    fz_context* ctx;
    int holds;
};

struct Ledger {
    std::mutex mutex;
    std::unordered_map<fz_context*, ContextLife> contexts;
    std::unordered_map<const void*, Holding> objects;
};

// Never destroyed: objects may be released while the process exits.
Ledger& ledger() {
    static Ledger* instance = new Ledger;
    return *instance;
}

}  // namespace

void adoptContext(fz_context* ctx) {
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    l.contexts[ctx] = ContextLife{};
}

void retireContext(fz_context* ctx) {
    Ledger& l = ledger();
    {
        std::lock_guard lock(l.mutex);
        const auto found = l.contexts.find(ctx);
        if (found != l.contexts.end()) {
            if (found->second.held > 0) {
                found->second.retired = true;
                return;
            }
            l.contexts.erase(found);
        }
    }
    fz_drop_context(ctx);
}

void holdObject(fz_context* ctx, const void* object) {
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    auto [holding, added] = l.objects.try_emplace(object, Holding{ctx, 0});
    try {
        ++l.contexts[ctx].held;
    } catch (...) {
        if (added) l.objects.erase(holding);
        throw;
    }
    ++holding->second.holds;
}

fz_context* takeObject(const void* object) {
    if (!object) return nullptr;
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    const auto found = l.objects.find(object);
    if (found == l.objects.end()) return nullptr;
    fz_context* ctx = found->second.ctx;
    if (--found->second.holds == 0) l.objects.erase(found);
    return ctx;
}

void objectDropped(fz_context* ctx) {
    Ledger& l = ledger();
    {
        std::lock_guard lock(l.mutex);
        const auto found = l.contexts.find(ctx);
        if (found == l.contexts.end()) return;
        if (--found->second.held > 0 || !found->second.retired) return;
        l.contexts.erase(found);
    }
    fz_drop_context(ctx);
}

}  // namespace pdf_engine
