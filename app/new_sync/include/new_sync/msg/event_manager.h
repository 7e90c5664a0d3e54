#pragma once
// EventManager: the one message stream of the sync queue, process-wide. Messages are delivered
// asynchronously (lib_base's Broadcast): a listener sees a message only after the code that
// added it has returned to the event loop, and only when it listened before that delivery. A
// closed stream is replaced by a new one on the next add, listen or reset. UI thread only.

#include "new_sync/msg/queue_message.h"

#include "core/clock.h"
#include "lib_base/broadcast.h"

#include <functional>
#include <memory>

namespace iw::file_sync {

class EventManager {
public:
    static EventManager& instance();

    // at: the time of the add, which its log line shows (a caller that logged the add passes its
    // own reading).
    void addEvent(QueueMessage message, TimePoint at = clock().now());
    // Listens until the subscription ends; onDone runs when the stream is closed under it.
    [[nodiscard]] BroadcastSubscription messageStream(std::function<void(const QueueMessage&)> onEvent,
                                                      std::function<void()> onDone = {});
    void resetStream();
    // Drops the stream's listeners (after their onDone) and the messages not yet delivered.
    void closeStream();

private:
    EventManager() = default;
    void ensureOpen();

    struct Stream;
    std::shared_ptr<Stream> stream_;  // null while closed
};

}  // namespace iw::file_sync
