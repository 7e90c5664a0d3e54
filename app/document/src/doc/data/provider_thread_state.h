#pragma once
// What a document provider keeps for each thread: the engine instance made on the thread's first
// call and freed when the thread ends, the chapters' first pages, whether the mark process was
// started, and the thread's call observer.

#include "document/doc/utils/call_observer.h"

#include <exception>
#include <map>
#include <string_view>

namespace iw::document {

template <class Instance, auto newInstance, auto freeInstance, class Bindings>
class ProviderThreadState {
public:
    ProviderThreadState(const ProviderThreadState&) = delete;
    ProviderThreadState& operator=(const ProviderThreadState&) = delete;

    static ProviderThreadState& current() {
        // The thread's bindings are made first, so that they outlive the state that frees through them.
        Bindings::forThread();
        thread_local ProviderThreadState state;
        return state;
    }

    // Whether the calling thread's state has ended, and the engine instance with it. A process
    // that ends through exit() (Qt's does when its display goes away) ends the main thread's
    // state before its static objects, whose close may still ask.
    static bool ended() { return endedFlag(); }

    Instance* instance() {
        if (!instance_) instance_ = newInstance();
        return instance_;
    }

    void told(std::string_view operation) const {
        if (observer) observer(operation);
    }

    std::map<int, int> chapterStartPage;
    bool markProcessCreated = false;
    CallObserver observer;

private:
    ProviderThreadState() = default;
    // The engine instance lives as long as its thread.
    ~ProviderThreadState() {
        endedFlag() = true;
        if (!instance_) return;
        try {
            freeInstance(instance_);
        } catch (const std::exception&) {
        }
    }

    // Trivially destroyed: it still answers once the state is gone.
    static bool& endedFlag() {
        thread_local bool ended = false;
        return ended;
    }

    Instance* instance_ = nullptr;
};

}  // namespace iw::document
