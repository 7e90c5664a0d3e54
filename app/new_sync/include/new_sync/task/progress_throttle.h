#pragma once
// Thins out a transfer's progress reports: at most one per interval on iw::clock(), and always
// the final one (done = total).

#include <QtGlobal>

#include <chrono>

namespace iw::file_sync {

class ProgressThrottle {
public:
    // The interval starts now.
    explicit ProgressThrottle(std::chrono::milliseconds interval = std::chrono::milliseconds(200));
    // Whether this report goes out; a report that goes out starts a new interval.
    bool pass(qint64 done, qint64 total);

private:
    std::chrono::milliseconds interval_;
    qint64 lastMs_;
};

}  // namespace iw::file_sync
