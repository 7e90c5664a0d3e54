/*
 * Places the main window, then watches it through an event filter that saves its rectangle and may
 * turn a close into a hide. Handed-over texts either wait in a queue until install has a window or
 * are dispatched at once: sent to the application, answered, then the window brought to the front.
 */
#include "host_core/main_window_host.h"

#include "core/log_sink.h"
#include "method_channels/method_channel.h"
#include "qt_rect.h"

#include <QCloseEvent>

namespace iw::host {
namespace {

// No answer is awaited; a failure is only logged.
QCoro::Task<> sendReceiveFilePath(QString text) {
    // The text is taken by value because the coroutine can still be waiting when the caller's
    // string is gone.
    try {
        co_await channels::MethodChannel(QString::fromLatin1(kWindowChannel)).invokeMethod(QStringLiteral("receiveFilePath"), text);
    } catch (const std::exception& error) {
        logToSink(QStringLiteral("hand-over: receiveFilePath failed: ") + QString::fromUtf8(error.what()), ALogMode::warning);
    }
}

}  // namespace

WindowSnapshot snapshotOf(const QWidget* window) {
    if (!window) return {};
    WindowSnapshot snapshot{true, window->isVisible(), window->isMinimized(), rectOf(window->frameGeometry())};
    if (window->isMaximized()) {
        // The normal rectangle is the client's; the frame adds what it adds now.
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        // With the frame 8 pixels left of and 31 above the client, a normal client origin of 100,
        // 100 is stored as 92, 69.
        snapshot.normal = rectOf(window->normalGeometry().adjusted(frame.left() - client.left(), frame.top() - client.top(),
                                                                   frame.right() - client.right(),
                                                                   frame.bottom() - client.bottom()));
    }
    return snapshot;
}

MainWindowHost::MainWindowHost(std::shared_ptr<const MonitorProvider> monitors, TrayIconShown trayIconShown)
    : monitors_(std::move(monitors)), trayIconShown_(std::move(trayIconShown)) {}

void MainWindowHost::install(QWidget* window) {
    window_ = window;
    const PlacementRecord start = StartPlacement(*monitors_);
    window->move(start.x, start.y);
    window->resize(start.width, start.height);
    window->installEventFilter(this);
    // The queue is emptied before the loop runs; window_ is already set, so a text arriving
    // meanwhile is dispatched directly and does not change the list being walked.
    for (const Pending& handOver : std::exchange(pending_, {})) dispatch(handOver);
}

void MainWindowHost::receive(const QString& text, std::function<void()> answer) {
    // window_ turns null when the widget is destroyed, so later texts wait for the next install.
    if (!window_) {
        pending_.push_back({text, std::move(answer)});
        return;
    }
    dispatch({text, std::move(answer)});
}

void MainWindowHost::dispatch(const Pending& handOver) {
    logToSink(QStringLiteral("hand-over received: ") + handOver.text, ALogMode::info);
    // Finished sends are dropped only here, at the next hand-over; those still under way are kept.
    std::erase_if(sends_, [](const QCoro::Task<>& send) { return send.isReady(); });
    sends_.push_back(sendReceiveFilePath(handOver.text));
    handOver.answer();
    if (!window_) return;
    // show alone would leave a minimised window minimised.
    if (window_->isMinimized()) window_->showNormal();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void MainWindowHost::save() const { SaveWindowPlacement(*monitors_, snapshotOf(window_)); }

bool MainWindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // A maximised window's normal rectangle is saved on close instead, where snapshotOf works
        // it out.
        if (!window_->isMinimized() && !window_->isMaximized()) save();
        break;
    case QEvent::Close:
        // Must come before hide, since nothing is written for a hidden window.
        save();
        if (event->spontaneous() && trayIconShown_()) {
            window_->hide();
            // The ignored event tells Qt the close was refused, and returning true keeps it from
            // the window's own close handling.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace iw::host
