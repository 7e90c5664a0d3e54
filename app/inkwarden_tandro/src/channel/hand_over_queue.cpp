#include "channel/hand_over_queue.h"

#include "core/clock.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "util/one_shot_gate.h"

#include <qcoro/qcorosignal.h>

#include <memory>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

// Runs the open to its end (which may be when its page closes) and opens the gate then,
// also when it fails.
QCoro::Task<> openThenEndTurn(HandOverOpen open, std::shared_ptr<OneShotGate> turn) {
    struct EndsTurn {
        std::shared_ptr<OneShotGate> turn;
        ~EndsTurn() { turn->open(); }
    } ends{turn};
    QCoro::Task<> opening = open();
    co_await std::move(opening);
}

// Completes once the open has changed the main navigator's history (its page shows) or ended.
QCoro::Task<> openUntilShown(HandOverOpen open) {
    auto turn = std::make_shared<OneShotGate>();
    QMetaObject::Connection shown;
    if (Navigator* navigator = Navigator::withId(kMainNavigatorId))
        shown = QObject::connect(navigator, &Navigator::historyChanged, turn.get(), &OneShotGate::open);
    startDetached(openThenEndTurn(std::move(open), turn));
    if (!turn->isOpen()) co_await qCoro(turn.get(), &OneShotGate::opened);
    QObject::disconnect(shown);
}

}  // namespace

HandOverQueue& HandOverQueue::instance() {
    static HandOverQueue queue;
    return queue;
}

void HandOverQueue::add(HandOverOpen open) {
    waiting_.push_back(std::move(open));
    if (!running_) startDetached(run());
}

QCoro::Task<> HandOverQueue::run() {
    running_ = true;
    while (!waiting_.empty()) {
        HandOverOpen open = std::move(waiting_.front());
        waiting_.pop_front();
        FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
        co_await clock().sleep(500ms);
        QCoro::Task<> opened = openUntilShown(std::move(open));
        co_await std::move(opened);
    }
    running_ = false;
}

}  // namespace iw::shell
