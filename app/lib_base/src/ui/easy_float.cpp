/*
 * Keeps the list of toasts with at most one running countdown for each, and asks the registered
 * overlay to rebuild when the list changes. A countdown starts not when the toast is queued but
 * when the overlay reports its widget shown, through toastMounted. Hovering stops it and leaving
 * starts it again; when it runs out, dismissToast drops the toast and requests another rebuild.
 */
#include "lib_base/ui/easy_float.h"

#include "core/clock.h"
#include "lib_base/ui/easy_toast_overlay.h"

#include <QDebug>

#include <algorithm>

namespace iw::ui {

EasyFloat& EasyFloat::instance() {
    // Never destroyed: toasts and timers may outlive any window, and QObjects must not be
    // torn down after the application object is gone.
    static EasyFloat* service = new EasyFloat;
    return *service;
}

ToastKey EasyFloat::showToast(ToastContentFactory content, std::chrono::milliseconds duration, HoverPause hoverPause) {
    const ToastKey key = nextKey_++;
    toasts_.push_back(ToastContainer{
        .key = key,
        .content = std::move(content),
        .duration = duration,
        .hoverPause = hoverPause,
    });
    markNeedsBuild();
    return key;
}

void EasyFloat::dismiss() {
    for (const auto& [key, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
    durations_.clear();
    toasts_.clear();
    markNeedsBuild();
}

void EasyFloat::pauseTimer(ToastKey key) { cancelTimer(key); }

// The duration outlives the cancelled timer, so the countdown restarts in full: a 3000 ms toast
// paused after 2000 ms gets 3000 ms again. A toast already dismissed has no duration left, and a
// late call for it does nothing.
void EasyFloat::resumeTimer(ToastKey key) {
    const auto duration = durations_.find(key);
    if (duration != durations_.end()) startTimer(key, duration->second);
}

void EasyFloat::setEntry(EasyToastOverlay* entry) {
    entry_ = entry;
    // Toasts queued before there was an overlay get built now.
    markNeedsBuild();
}

void EasyFloat::clearEntry(EasyToastOverlay* entry) {
    // An overlay destroyed after another one registered must not unhook its successor.
    if (entry_ == entry) entry_ = nullptr;
}

void EasyFloat::toastMounted(ToastKey key) {
    const auto toast = std::find_if(toasts_.begin(), toasts_.end(), [key](const ToastContainer& t) { return t.key == key; });
    // The flag keeps a repeated show event from restarting the countdown.
    if (toast == toasts_.end() || toast->mounted) return;
    toast->mounted = true;
    startTimer(key, toast->duration);
}

void EasyFloat::setHovered(ToastKey key, bool hovered) {
    qDebug().noquote() << "setHovered:" << hovered;
    if (hovered) pauseTimer(key);
    else resumeTimer(key);
}

void EasyFloat::startTimer(ToastKey key, std::chrono::milliseconds duration) {
    cancelTimer(key);
    durations_[key] = duration;
    Timer* timer = clock().createTimer(this).release();
    connect(timer, &Timer::timeout, this, [this, key] { dismissToast(key); });
    timers_[key] = timer;
    timer->start(duration);
}

// The timer may be the one whose timeout is running, so it goes later.
void EasyFloat::cancelTimer(ToastKey key) {
    const auto timer = timers_.find(key);
    if (timer == timers_.end()) return;
    timer->second->stop();
    timer->second->deleteLater();
    timers_.erase(timer);
}

void EasyFloat::dismissToast(ToastKey key) {
    cancelTimer(key);
    durations_.erase(key);
    const auto removed = std::remove_if(toasts_.begin(), toasts_.end(), [key](const ToastContainer& t) { return t.key == key; });
    if (removed == toasts_.end()) return;
    toasts_.erase(removed, toasts_.end());
    markNeedsBuild();
}

void EasyFloat::markNeedsBuild() {
    if (entry_) entry_->scheduleRebuild();
}

}  // namespace iw::ui
