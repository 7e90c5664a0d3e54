/*
 * Loads the bin's first page, keeps the edit mode and the ticks, and sends the ticked ids off to
 * be restored or deleted. Both of those requests go through changeEntries, which on success shows
 * a toast and calls refreshList, so the rows always come from the server's answer and not from a
 * local removal. The object may be destroyed while a request runs, so the coroutines hold it
 * through a QPointer and test that before they touch it again.
 */
#include "assistant/ui/page/recycle_bin/recycle_bin_logic.h"

#include "assistant/model/net/rest_client.h"
#include "assistant/model/net/simple_http.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>

namespace iw::assistant {

void RecycleBinLogic::onReady() { startDetached(refreshList()); }

void RecycleBinLogic::toggleEditMode() {
    editMode_ = !editMode_;
    emit editModeChanged(editMode_);
    emit entriesChanged();
}

// An index past the end is ignored. No signal goes out, because the tick box that calls this
// already shows the new state.
void RecycleBinLogic::setSelected(std::size_t index, bool selected) {
    if (index >= entries_.size()) return;
    entries_[index].selected = selected;
}

QCoro::Task<> RecycleBinLogic::refreshList() {
    QPointer<RecycleBinLogic> self(this);
    FileQueryEntity query;
    query.order = QStringLiteral("time");
    query.pageNo = 1;
    query.pageSize = 20;
    query.sequence = QStringLiteral("desc");
    std::optional<std::vector<RecycleListResultRecycleFileVOList>> entries;
    try {
        auto pending = NetClient::_getInstance().client.recycleList(query);
        const RecycleListResultEntity answer = co_await std::move(pending);
        // An answer without a list counts as an empty bin and clears the rows; only a thrown
        // failure leaves the optional unset and the old rows in place.
        entries = answer.recycleFileVOList.value_or(std::vector<RecycleListResultRecycleFileVOList>{});
    } catch (...) {
        // The list stays as it was.
    }
    if (!self) co_return;
    if (entries) {
        entries_ = std::move(*entries);
        emit entriesChanged();
    }
    // Reached after a failed request too, since the catch above swallows the exception.
    refreshController_.refreshCompleted();
}

QStringList RecycleBinLogic::selectedIds() const {
    QStringList ids;
    for (const RecycleListResultRecycleFileVOList& entry : entries_) {
        if (entry.selected) ids << entry.fileId.value_or(QString());
    }
    return ids;
}

namespace {

QCoro::Task<> changeEntries(QPointer<RecycleBinLogic> logic, QStringList ids, bool restore) {
    const QString action = iw::tr(restore ? QStringLiteral("assistant_recycle_bin_recovery") : QStringLiteral("assistant_recycle_bin_clear"));
    bool done = false;
    // The callback may hold done by reference because it lives in this coroutine's frame, which
    // lasts across the co_await. If the callback isn't called, done stays false and neither toast
    // nor reload follows.
    auto running = simpleHttp<Json>(
        [ids, restore] {
            const RestClient& client = NetClient::_getInstance().client;
            return restore ? client.recycleRevert(ids) : client.recycleDelete(ids);
        },
        [&done](const std::optional<Json>&) { done = true; });
    co_await std::move(running);
    if (!done) co_return;
    ui::toast_util::showToast(iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {action}));
    // The toast doesn't need the logic, so it comes before this test; only the reload does.
    if (!logic) co_return;
    auto reloading = logic->refreshList();
    co_await std::move(reloading);
}

}  // namespace

QCoro::Task<> RecycleBinLogic::revert() {
    // Copied before the wait, so ticks changed while the request runs don't alter what is sent.
    const QStringList ids = selectedIds();
    if (ids.isEmpty()) co_return;
    auto changing = changeEntries(this, ids, true);
    co_await std::move(changing);
}

QCoro::Task<> RecycleBinLogic::deleteForever() {
    const QStringList ids = selectedIds();
    if (ids.isEmpty()) co_return;
    auto changing = changeEntries(this, ids, false);
    co_await std::move(changing);
}

}  // namespace iw::assistant
