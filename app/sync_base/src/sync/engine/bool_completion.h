#pragma once
// A truth value that arrives later, completed once, awaited by one coroutine.

#include <QObject>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::sync_base {

class BoolCompletion : public QObject {
    Q_OBJECT
public:
    void complete(bool value) {
        if (done_) return;
        done_ = true;
        value_ = value;
        emit completed(value);
    }
    static QCoro::Task<bool> wait(std::shared_ptr<BoolCompletion> completion) {
        if (!completion->done_) co_await qCoro(completion.get(), &BoolCompletion::completed);
        co_return completion->value_;
    }

signals:
    void completed(bool value);

private:
    bool done_ = false;
    bool value_ = false;
};

}  // namespace iw::sync_base
