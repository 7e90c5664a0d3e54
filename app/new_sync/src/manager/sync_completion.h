#pragma once
// The end of one queued task as its starter awaits it: completed once, with an error or
// without; later completions are ignored. The waiter resumes on the next loop turn.

#include <QObject>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace iw::file_sync {

class SyncCompletion : public QObject {
    Q_OBJECT
public:
    bool isCompleted() const { return done_; }
    void complete(std::exception_ptr error = nullptr) {
        if (done_) return;
        done_ = true;
        error_ = std::move(error);
        emit completed();
    }
    // Ends normally or with the completion's error.
    static QCoro::Task<> wait(std::shared_ptr<SyncCompletion> completion) {
        if (!completion->done_) co_await qCoro(completion.get(), &SyncCompletion::completed);
        if (completion->error_) std::rethrow_exception(completion->error_);
    }

signals:
    void completed();

private:
    bool done_ = false;
    std::exception_ptr error_;
};

}  // namespace iw::file_sync
