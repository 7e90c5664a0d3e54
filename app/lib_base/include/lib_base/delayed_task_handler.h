#pragma once
// Handler: delayed tasks that are cancelled all together. postDelay runs its callback 32 s
// later on iw::clock() unless dispose ran in between.

#include <QObject>

#include <chrono>
#include <functional>
#include <map>

namespace iw {

class Handler final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds delay{32};

    using QObject::QObject;

    void postDelay(std::function<void()> callback);
    // Every pending callback is skipped when its time comes.
    void dispose() { messages_.clear(); }
    std::size_t pendingCount() const { return messages_.size(); }

private:
    struct Message {};
    std::map<std::uint64_t, Message> messages_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace iw
