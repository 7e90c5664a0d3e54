#include "lib_base/delayed_task_handler.h"

#include "core/clock.h"

namespace iw {

void Handler::postDelay(std::function<void()> callback) {
    const std::uint64_t token = nextToken_++;
    messages_.emplace(token, Message{});
    clock().singleShot(delay_, this, [this, token, callback = std::move(callback)] {
        if (messages_.erase(token) > 0) callback();
    });
}

}  // namespace iw
