#pragma once
// The run numbers of a sync use case. Each run takes a token; beginning the next run, cancelling
// or destroying the owner ends every earlier token. A run checks its token after every
// suspension and stops without touching its owner once the token is over, so a step of a
// cancelled run never reaches a later run (its request or write in flight still completes).

#include <cstdint>
#include <memory>

namespace iw::calendar {

class RunToken {
public:
    RunToken() = default;
    RunToken(std::shared_ptr<const std::uint64_t> counter, std::uint64_t number) : counter_(std::move(counter)), number_(number) {}
    bool alive() const { return counter_ && *counter_ == number_; }
    std::uint64_t number() const { return number_; }

private:
    std::shared_ptr<const std::uint64_t> counter_;
    std::uint64_t number_ = 0;
};

class SyncRuns {
public:
    SyncRuns() = default;
    SyncRuns(const SyncRuns&) = delete;
    SyncRuns& operator=(const SyncRuns&) = delete;
    ~SyncRuns() { ++*counter_; }

    RunToken begin() { return RunToken(counter_, ++*counter_); }
    // The token of the latest run (over once the next begins or cancel is called).
    RunToken current() const { return RunToken(counter_, *counter_); }
    void cancel() { ++*counter_; }

private:
    std::shared_ptr<std::uint64_t> counter_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace iw::calendar
