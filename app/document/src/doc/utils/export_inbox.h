#pragma once
// The export worker's inbox: the caller posts each new value of its cancel flag; the worker
// reads it at each of its waits and, once a true value came, stops there (ExportCancelled).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace iw::document {

struct ExportCancelled {};

class ExportInbox {
public:
    void post(bool cancel);
    // Throws ExportCancelled when a cancel came.
    void checkpoint();
    // Waits for the time to pass on iw::clock(), stopping early for a cancel.
    void pause(std::chrono::milliseconds duration);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelled_ = false;
};

}  // namespace iw::document
