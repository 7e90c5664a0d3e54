/*
 * Holds the results, the hint and the history of the search, and announces changes through the one
 * signal, changed, after which a listener reads the whole state again. The history is worked on in
 * memory and written to the sign-in store after each change, provided that store is registered.
 */
#include "assistant/ui/page/search/search_logic.h"

#include "assistant/model/net/rest_client.h"
#include "core/clock.h"
#include "lib_base/auth_service.h"
#include "lib_base/translation.h"

#include <QPointer>

namespace iw::assistant {
namespace {

std::shared_ptr<AuthService> auth() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() ? registry.find<AuthService>() : nullptr;
}

}  // namespace

void SearchLogic::onReady() {
    if (const auto store = auth()) history_ = store->userSearch().value_or(QStringList());
    emit changed();
}

void SearchLogic::inputText(const QString& text) {
    results_.clear();
    showHistory_ = text.isEmpty();
    emit changed();
}

QCoro::Task<> SearchLogic::search(QString text) {
    // The object may be destroyed during the wait or the request, so this is tested after both
    // before members are touched.
    QPointer<SearchLogic> self(this);
    saveSearchHistory(text);
    auto waiting = clock().sleep(std::chrono::seconds(1));
    co_await std::move(waiting);
    if (!self) co_return;
    hint_.clear();
    emit changed();
    std::optional<std::vector<FileEntity>> found;
    try {
        auto pending = NetClient::_getInstance().client.fileSearch(text);
        const SearchResultEntity answer = co_await std::move(pending);
        found = answer.userFileSearchVOList.value_or(std::vector<FileEntity>{});
    } catch (...) {
        // Dropped without a message; the results stay.
    }
    if (!self) co_return;
    if (found) results_ = std::move(*found);
    // Judged by results_ and not by found: after a failed request, rows that are still there keep
    // the hint away, while an empty list shows it.
    hint_ = results_.empty() ? iw::tr(QStringLiteral("assistant_search_empty_hint")) : QString();
    emit changed();
}

void SearchLogic::saveSearchHistory(const QString& term) {
    if (term.isEmpty()) return;
    // With ten terms stored, an eleventh pushes out the first, so the size stays at 10. A repeated
    // term is not merged with its earlier entry.
    if (history_.size() >= kHistoryLimit) history_.removeFirst();
    history_.append(term);
    if (const auto store = auth()) store->setUserSearch(history_);
    emit changed();
}

void SearchLogic::clearHistory() {
    history_.clear();
    // Stores "no value" instead of an empty list; onReady reads that back as an empty history.
    if (const auto store = auth()) store->setUserSearch(std::nullopt);
    emit changed();
}

}  // namespace iw::assistant
