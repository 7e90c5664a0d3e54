/*
 * Changes the list of shared page entries and emits one inserted or removed signal per change,
 * after the entries have moved, so that a listener already reads the new state.
 */
#include <plugin_note/domain/entities/page_list.h>

namespace iw::note {

int PageList::indexOfEqual(const PageInfo& entry) const {
    for (int i = 0; i < size(); ++i)
        if (*entries_[i] == entry) return i;
    return -1;
}

void PageList::insert(int index, SharedPageInfo entry) {
    entries_.insert(index, std::move(entry));
    emit entriesInserted(index, 1);
}

SharedPageInfo PageList::takeAt(int index) {
    SharedPageInfo entry = entries_.takeAt(index);
    emit entriesRemoved(index, 1);
    return entry;
}

void PageList::append(SharedPageInfo entry) { insert(size(), std::move(entry)); }

void PageList::appendAll(const QList<SharedPageInfo>& entries) {
    if (entries.isEmpty()) return;
    const int first = size();
    entries_.append(entries);
    emit entriesInserted(first, int(entries.size()));
}

// Drops the entries from index on: with 5 entries, truncate(3) keeps 0 to 2 and emits
// entriesRemoved(3, 2). An index at or past the end emits nothing.
void PageList::truncate(int index) {
    if (index >= size()) return;
    const int count = size() - index;
    entries_.resize(index);
    emit entriesRemoved(index, count);
}

}  // namespace iw::note
