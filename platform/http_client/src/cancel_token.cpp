#include "http_client/cancel_token.h"

namespace iw::http {

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel(const QString& reason) {
    if (state_->cancelled) return;
    state_->cancelled = true;
    state_->reason = reason;
    // Listeners may unsubscribe while running, so run from a copy.
    const auto listeners = std::exchange(state_->listeners, {});
    for (const auto& [id, action] : listeners) action();
}

bool CancelToken::isCancelled() const { return state_->cancelled; }

QString CancelToken::reason() const { return state_->reason; }

int CancelToken::subscribe(std::function<void()> action) const {
    const int id = state_->nextId++;
    state_->listeners.emplace(id, std::move(action));
    return id;
}

void CancelToken::unsubscribe(int id) const { state_->listeners.erase(id); }

}  // namespace iw::http
