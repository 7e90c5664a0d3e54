#pragma once
// The toast service: one process-wide list of toasts that the toast layer (EasyToastOverlay)
// shows in a column at the top centre of its window. A toast's countdown starts when its
// widget is first shown, not when it is requested, so a toast asked for before the layer
// exists, or while the window is hidden, still stays its full time. UI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace iw {
class Timer;
}

namespace iw::ui {

class EasyToastOverlay;

using ToastKey = std::uint64_t;
// Builds the toast's widget each time a layer shows it. The widget handles its own presses;
// a handler may call EasyFloat::dismiss(), the layer removes widgets only after the handler.
using ToastContentFactory = std::function<std::unique_ptr<QWidget>()>;

enum class HoverPause { Off, On };

struct ToastContainer {
    ToastKey key = 0;
    ToastContentFactory content;
    std::chrono::milliseconds duration{0};
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter;
    HoverPause hoverPause = HoverPause::Off;
    bool mounted = false;  // its widget has been on screen; its countdown has started
};

class EasyFloat : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{2000};

    static EasyFloat& instance();

    ToastKey showToast(ToastContentFactory content, std::chrono::milliseconds duration = kDefaultDuration,
                       HoverPause hoverPause = HoverPause::Off);
    // Removes every toast at once and stops all their timers.
    void dismiss();
    // Hover pause: pausing drops the running timer; resuming restarts the full duration.
    // Keys of toasts that are gone are ignored.
    void pauseTimer(ToastKey key);
    void resumeTimer(ToastKey key);

    // The toasts in the order they were shown.
    const std::vector<ToastContainer>& toasts() const { return toasts_; }

    // Used by the toast layer.
    void setEntry(EasyToastOverlay* entry);
    void clearEntry(EasyToastOverlay* entry);
    void toastMounted(ToastKey key);
    void setHovered(ToastKey key, bool hovered);

private:
    EasyFloat() = default;

    void startTimer(ToastKey key, std::chrono::milliseconds duration);
    void cancelTimer(ToastKey key);
    void dismissToast(ToastKey key);
    void markNeedsBuild();

    QPointer<EasyToastOverlay> entry_;
    std::vector<ToastContainer> toasts_;
    std::map<ToastKey, Timer*> timers_;  // children of this service
    std::map<ToastKey, std::chrono::milliseconds> durations_;
    ToastKey nextKey_ = 1;
};

}  // namespace iw::ui
