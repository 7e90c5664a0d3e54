#pragma once
// Handler: delayed tasks that are cancelled all together. postDelay runs its callback after the
// handler's delay (32 s unless given) on iw::clock() unless dispose ran in between.

#include <QObject>

#include <chrono>
#include <functional>
#include <map>

namespace iw {

class Handler final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{32000};

    explicit Handler(std::chrono::milliseconds delay = defaultDelay, QObject* parent = nullptr)
        : QObject(parent), delay_(delay) {}

    void postDelay(std::function<void()> callback);
    // Every pending callback is skipped when its time comes.
    void dispose() { messages_.clear(); }
    std::size_t pendingCount() const { return messages_.size(); }
    bool isNotEmpty() const { return !messages_.empty(); }

private:
    struct Message {};
    std::chrono::milliseconds delay_;
    std::map<std::uint64_t, Message> messages_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace iw
