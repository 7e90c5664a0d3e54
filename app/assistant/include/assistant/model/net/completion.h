#pragma once
// A one-time event that a coroutine awaits: whichever of several sources (a socket, a timer, a
// cancel token) completes it first decides; later completions do nothing. The waiter resumes
// from the event loop, never inside the handler that completed it, so the sources it owns may
// be dropped as it goes on. UI thread.

#include <QObject>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace iw::assistant {

class Completion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool done() const { return done_; }
    // True for the first call only.
    bool complete() {
        if (done_) return false;
        done_ = true;
        QMetaObject::invokeMethod(this, &Completion::completed, Qt::QueuedConnection);
        return true;
    }
    QCoro::Task<> wait() {
        if (!done_) co_await qCoro(this, &Completion::completed);
    }

signals:
    void completed();

private:
    bool done_ = false;
};

}  // namespace iw::assistant
