#pragma once
// A token that a caller keeps to cancel its calls. Copies share one state: cancelling any copy
// ends every call made with it, with a cancel error carrying the reason.

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace iw::http {

class CancelToken {
public:
    CancelToken();

    void cancel(const QString& reason = QStringLiteral("The request was cancelled."));
    bool isCancelled() const;
    QString reason() const;

    // Runs action once when the token is cancelled; the returned id removes it again.
    int subscribe(std::function<void()> action) const;
    void unsubscribe(int id) const;

private:
    struct State {
        bool cancelled = false;
        QString reason;
        int nextId = 0;
        std::map<int, std::function<void()>> listeners;
    };
    std::shared_ptr<State> state_;
};

}  // namespace iw::http
