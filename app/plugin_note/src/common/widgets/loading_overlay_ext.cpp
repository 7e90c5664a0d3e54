/*
 * Drives the shared loading indicator from one instance made on first use. Showing it arms a
 * timer, and whichever comes first, a dismiss or the time-out, cancels the timer and hides the
 * indicator. The static coroutines forward to the instance and finish without suspending.
 */
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <lib_base/ui/loading_overlay.h>

namespace iw::note {
namespace {

std::unique_ptr<LoadingOverlayExt>& slot() {
    static std::unique_ptr<LoadingOverlayExt> instance;
    return instance;
}

}  // namespace

LoadingOverlayExt& LoadingOverlayExt::instance() {
    if (!slot()) slot().reset(new LoadingOverlayExt());
    return *slot();
}

void LoadingOverlayExt::reset() { slot().reset(); }

QCoro::Task<> LoadingOverlayExt::showTimeOut(std::function<void()> onTimeout, QString status) {
    instance()._showTimeOut(std::move(onTimeout), status);
    co_return;
}

QCoro::Task<> LoadingOverlayExt::dismiss() {
    instance()._dismiss();
    co_return;
}

void LoadingOverlayExt::_showTimeOut(std::function<void()> onTimeout, const QString& status) {
    _cancelTimer();
    onTimeout_ = std::move(onTimeout);
    timer_ = clock().createTimer();
    QObject::connect(timer_.get(), &Timer::timeout, timer_.get(), [this] { timedOut(); });
    timer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(timeout));
    ui::LoadingIndicator::instance().show(status, ui::LoadingMask::Dark, ui::TapToClose::No);
}

void LoadingOverlayExt::timedOut() {
    _dismiss();
    // The overlay is down before the callback runs, so one that the callback shows stays up. The
    // copy is needed because showTimeOut assigns onTimeout_, which would destroy the function
    // while it runs.
    if (const std::function<void()> callback = onTimeout_) callback();
}

void LoadingOverlayExt::_dismiss() {
    _cancelTimer();
    if (ui::LoadingIndicator::instance().isShowing()) ui::LoadingIndicator::instance().dismiss();
}

void LoadingOverlayExt::_cancelTimer() {
    if (!timer_) return;
    timer_->stop();
    timer_.release()->deleteLater();  // it may be the timer whose signal runs now
}

}  // namespace iw::note
