/*
 * Shows the shared loading indicator with a deadline: one static timer hides it and runs the
 * caller's callback unless dismiss() comes first. A new showTimeOut replaces the pending timer, so
 * one deadline is active at a time.
 */
#include "plugin_note/common/utils/easy_loading_ext.h"

#include "core/clock.h"
#include "lib_base/ui/loading_overlay.h"

#include <memory>

namespace iw::note {
namespace {

std::unique_ptr<Timer>& timeOutTimer() {
    static std::unique_ptr<Timer> timer;
    return timer;
}

}  // namespace

void EasyLoadingExt::showTimeOut(std::function<void()> onTimeOut, const QString& text) {
    ui::LoadingIndicator::instance().show(text, ui::LoadingMask::Dark);
    // A fresh timer: the earlier one's callback must never run.
    auto& timer = timeOutTimer();
    timer = clock().createTimer();
    QObject::connect(timer.get(), &Timer::timeout, [callback = std::move(onTimeOut)] {
        ui::LoadingIndicator::instance().dismiss();
        // The timer owns this running lambda, so its deletion waits for the event loop. Emptying
        // the slot first lets the callback start a new time-out.
        timeOutTimer().release()->deleteLater();
        if (callback) callback();
    });
    timer->start(kTimeOut);
}

void EasyLoadingExt::dismiss() {
    timeOutTimer().reset();
    if (ui::LoadingIndicator::instance().isShowing()) ui::LoadingIndicator::instance().dismiss();
}

}  // namespace iw::note
