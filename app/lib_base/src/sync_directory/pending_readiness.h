#pragma once
// The one shared answer of a running readiness check. A coroutine task can be awaited only
// once, so the check runs detached and every caller waits for this object instead.

#include <QObject>

#include <exception>

namespace iw::detail {

class PendingReadiness : public QObject {
    Q_OBJECT
public:
    void settle(bool answer, std::exception_ptr failure) {
        result = answer;
        error = std::move(failure);
        done = true;
        emit settled();
    }

    bool done = false;
    bool result = false;
    std::exception_ptr error;

signals:
    void settled();
};

}  // namespace iw::detail
