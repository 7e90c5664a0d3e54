#pragma once
// Files handed to the running window from outside it (a second start's command line, a dropped
// file): each hand-over goes back home (the named callback "backToHome", not awaited), waits
// 500 ms and opens its file. Hand-overs take their turns in arrival order; a turn ends as soon
// as its file shows (the main navigator's history changed) or its open ended, never when the
// page it opened closes, so the next hand-over's "backToHome" closes that page and its own file
// replaces it. An open's error goes to the guarded context and the next turn follows.
// UI thread only.

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>

namespace iw::shell {

// A hand-over's last step: opens the file, completing whenever the opener completes.
using HandOverOpen = std::function<QCoro::Task<>()>;

class HandOverQueue {
public:
    static HandOverQueue& instance();
    void add(HandOverOpen open);

private:
    QCoro::Task<> run();

    std::deque<HandOverOpen> waiting_;
    bool running_ = false;
};

}  // namespace iw::shell
