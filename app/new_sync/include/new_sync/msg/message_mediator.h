#pragma once
// MessageMediator: the front of the sync queue that the rest of the engine calls. One per task
// type for the whole process (instance()), holding its producer on the process's EventManager
// and its consumer. UI thread only.

#include "new_sync/msg/consumer.h"
#include "new_sync/msg/producer.h"

namespace iw::file_sync {

template <class T>
class MessageMediator {
public:
    static MessageMediator& instance() {
        static MessageMediator mediator;
        return mediator;
    }

    void startSync() {
        ALog(QStringLiteral("MessageMediator: Starting consumption"));
        consumer_.consume();
    }
    void restartSync() {
        ALog(QStringLiteral("MessageMediator: Restarting consumption"));
        consumer_.restart();
    }
    void cancelSync() {
        ALog(QStringLiteral("MessageMediator: Cancelling consumption"));
        consumer_.cancelConsumption();
    }
    void resetState() { consumer_.resetState(); }

    // The lines of one add show one reading of the clock.
    void addHighPrioritySyncTask(std::shared_ptr<T> task) {
        const TimePoint now = clock().now();
        ALogAt(now, QStringLiteral("MessageMediator: Producing high priority message"));
        producer_.produceHighPriorityMessage(std::move(task), now);
    }
    void addNormalSyncTask(std::shared_ptr<T> task) {
        const TimePoint now = clock().now();
        ALogAt(now, LogMessage::joined(QStringLiteral("MessageMediator: Producing normal message pending/completed/total "),
                                       pending(), QStringLiteral(" "), consumer_.completed(), QStringLiteral(" "),
                                       consumer_.total()));
        producer_.produceMessage(std::move(task), now);
    }

    // Throws SyncException UNKNOWN when it is below completed (the clamping prevents that).
    std::int64_t total() const {
        if (consumer_.total() < consumer_.completed()) {
            ALog(QStringLiteral("MessageMediator total() _consumer.completed %1 %2").arg(consumer_.completed()).arg(consumer_.total()),
                 ALogMode::error);
            throw SyncException(ErrorCode::UNKNOWN);
        }
        return consumer_.total();
    }
    std::int64_t completed() const { return consumer_.completed(); }
    std::size_t pending() const { return consumer_.pending(); }

private:
    MessageMediator() : producer_(EventManager::instance()), consumer_(EventManager::instance()) {}

    Producer<T> producer_;
    Consumer<T> consumer_;
};

}  // namespace iw::file_sync
