/*
 * Keeps one list of knowledge rows in step with a repository query and tracks the selected rows by
 * position. Opening reads the sort settings, starts the query and then listens for setting
 * changes; a delivery replaces the rows and carries the selection over by id. New inputs or sort
 * settings clear the rows and query again after a short wait. Deleting and moving turn positions
 * into ids before calling the repository, and on success ask the home logic, if registered, to
 * leave edit mode.
 */
#include "knowledge_base/module/knowledge_list/knowledge_list_logic.h"

#include "knowledge_base/core/services/sort_preferences_service.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"

#include "core/clock.h"
#include "lib_base/guarded_context.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

namespace iw::knowledge_base {
namespace {

// A negative base id selects the query over all knowledge in loadKnowledgeList, so only a base
// with id 0 or higher has draggable rows. Document and source type lists have no base and are not
// draggable either.
bool draggable(const KnowledgeListInputs& inputs) { return inputs.baseData && inputs.baseData->id >= 0; }

}  // namespace

// The base wins when several inputs are set, and a list with only a document gets a null string.
// Every base list shares one tag, so the tag alone does not identify an instance.
QString knowledgeListTag(const KnowledgeListInputs& inputs) {
    if (inputs.baseData) return QStringLiteral("base");
    if (inputs.sourceType) return QStringLiteral("sourceType");
    return {};
}

// Members initialise in declaration order, so inputs must stay declared before isDraggable, which
// reads it. The parameter has been moved from by then.
KnowledgeListLogic::KnowledgeListLogic(KnowledgeListInputs initial, DatabaseRepo& repo, DependencyRegistry& registry)
    : inputs(std::move(initial)), isDraggable(draggable(inputs)), repo_(repo), registry_(registry) {}

// The three sort fields must be filled before loadKnowledgeList, which passes them to the query.
void KnowledgeListLogic::onReady() {
    const SortPreferencesService& sort = SortPreferencesService::instance();
    sortType = sort.getSortType();
    sortOrder = sort.getSortOrder();
    pageSortOrder = sort.getPageSortOrder();
    loadKnowledgeList();
    listenToSortConfigChanges();
}

// The listeners capture this, so they have to be removed before the object goes away. Clearing the
// vector makes a second call harmless.
void KnowledgeListLogic::onClose() {
    subscription_.reset();
    for (const KeyValueStore::RemoveListener& remove : sortListeners_) remove();
    sortListeners_.clear();
}

void KnowledgeListLogic::listenToSortConfigChanges() {
    const SortPreferencesService& sort = SortPreferencesService::instance();
    // Builds one listener per sort field from a pointer to member. The inner lambda copies this
    // and field because it runs long after follow has gone out of scope. An absent value keeps the
    // current setting and starts no reload.
    auto follow = [this](std::int64_t KnowledgeListLogic::* field) {
        return [this, field](std::optional<std::int64_t> value) {
            if (!value) return;
            this->*field = *value;
            refreshData();
        };
    };
    sortListeners_.push_back(sort.listenSortType(follow(&KnowledgeListLogic::sortType)));
    sortListeners_.push_back(sort.listenSortOrder(follow(&KnowledgeListLogic::sortOrder)));
    sortListeners_.push_back(sort.listenPageSortOrder(follow(&KnowledgeListLogic::pageSortOrder)));
}

// Empties the rows at once and queries again after kSettle. Selected positions survive until
// loadKnowledgeList runs; with the list empty, selectedIds skips them as out of range.
void KnowledgeListLogic::refreshData() {
    knowledgeList.clear();
    // The wait goes with the list: a timer bound to it never outlives it.
    clock().singleShot(kSettle, this, [this] {
        // Needed because loadKnowledgeList can return without a query, which would leave the
        // former subscription delivering rows.
        subscription_.reset();
        loadKnowledgeList();
    });
}

void KnowledgeListLogic::loadKnowledgeList() {
    logd(QStringLiteral("loadKnowledgeList %1 %2 %3 %4 %5 %6")
             .arg(inputs.baseData ? inputs.baseData->toString() : QStringLiteral("null"), inputs.documentPath.value_or(QStringLiteral("null")),
                  inputs.sourceType ? QString::number(*inputs.sourceType) : QStringLiteral("null"))
             .arg(sortType)
             .arg(sortOrder)
             .arg(pageSortOrder));
    // The positions belong to the previous rows and would mark unrelated rows in the new result.
    setSelection({});
    std::optional<KnowledgeQuery<KnowledgeList>> query;
    // The first matching input decides: base id -1 lists everything, id 3 lists that base, and
    // document and source type count only without a base. The document query takes pageSortOrder
    // alone, the others sortOrder and sortType.
    if (inputs.baseData && inputs.baseData->id < 0) {
        query = repo_.watchAllKnowledgeList(sortOrder, sortType);
    } else if (inputs.baseData) {
        query = repo_.getKnowledgeWithTagsListByBaseUniqueAttribute(inputs.baseData->uniqueAttribute, sortOrder, sortType);
    } else if (inputs.documentPath) {
        query = repo_.getKnowledgeByBook(*inputs.documentPath, pageSortOrder);
    } else if (inputs.sourceType) {
        query = repo_.getKnowledgeBySourceType(*inputs.sourceType, sortOrder, sortType);
    }
    if (!query) return;
    subscription_ = query->watch([this](const KnowledgeList& rows) { takeDelivery(rows); });
}

// Positions shift when rows are added or removed, so selection and anchor are carried over by id.
// With ids 7, 8, 9 and position 1 selected, a delivery of 5, 7, 8, 9 selects position 2. Ids that
// are gone drop out. The old ids must be read before assign replaces the rows.
void KnowledgeListLogic::takeDelivery(const KnowledgeList& rows) {
    const std::vector<std::int64_t> chosen = selectedIds();
    std::optional<std::int64_t> anchorId;
    const auto& old = knowledgeList.items();
    if (lastSelectedIndex && *lastSelectedIndex >= 0 && *lastSelectedIndex < static_cast<int>(old.size())) {
        anchorId = old[static_cast<std::size_t>(*lastSelectedIndex)].knowledge.id;
    }
    auto positionOf = [&rows](std::int64_t id) -> std::optional<int> {
        const auto found = std::ranges::find(rows, id, [](const KnowledgeWithTags& row) { return row.knowledge.id; });
        if (found == rows.end()) return std::nullopt;
        return static_cast<int>(found - rows.begin());
    };
    std::vector<int> positions;
    for (const std::int64_t id : chosen) {
        if (const std::optional<int> position = positionOf(id)) positions.push_back(*position);
    }
    lastSelectedIndex = anchorId ? positionOf(*anchorId) : std::nullopt;
    knowledgeList.assign(rows);
    // Runs after assign so that listeners of the selection compare the new positions with the new
    // rows.
    setSelection(std::move(positions));
    // A document without any rows left is deselected in the home logic; an empty base or source
    // type list stays open.
    if (rows.empty() && !inputs.baseData && inputs.documentPath && registry_.isRegistered<KnowledgeHomeLogic>()) {
        registry_.find<KnowledgeHomeLogic>()->selectDocument(std::nullopt);
    }
}

// The inputs change only after kSettle, and refreshData then waits once more before querying.
// Until the first wait ends, inputs still describes the old list.
void KnowledgeListLogic::updateKnowBase(KnowledgeListInputs next) {
    clock().singleShot(kSettle, this, [this, next = std::move(next)] {
        inputs = next;
        isDraggable.setValue(draggable(inputs));
        refreshData();
    });
}

void KnowledgeListLogic::setSelection(std::vector<int> positions) { selectedIndexes.setValue(std::move(positions)); }

bool KnowledgeListLogic::isSelected(int position) const { return std::ranges::find(selectedIndexes.value(), position) != selectedIndexes.value().end(); }

void KnowledgeListLogic::selectIndex(int position) { setSelection({position}); }

// The toggled row becomes the anchor for shift selection even when it was just deselected. New
// positions are appended, so the vector keeps click order, and so do the ids from selectedIds.
void KnowledgeListLogic::toggleSelection(int position) {
    std::vector<int> positions = selectedIndexes.value();
    if (const auto found = std::ranges::find(positions, position); found != positions.end()) {
        positions.erase(found);
    } else {
        positions.push_back(position);
    }
    lastSelectedIndex = position;
    setSelection(std::move(positions));
}

void KnowledgeListLogic::toggleSelectionSingle(int position, bool ctrl, bool shift) {
    if (shift) {
        if (!selectedIndexes.value().empty() && lastSelectedIndex) {
            // Replaces the selection with the span between anchor and click, in either direction:
            // anchor 5 and click 2 give size 4 starting at 2, so 2, 3, 4, 5. The anchor stays put,
            // so another shift click spans from the same row.
            std::vector<int> range(static_cast<std::size_t>(std::abs(position - *lastSelectedIndex) + 1));
            std::iota(range.begin(), range.end(), std::min(position, *lastSelectedIndex));
            setSelection(std::move(range));
        } else {
            std::vector<int> positions = selectedIndexes.value();
            if (!isSelected(position)) positions.push_back(position);
            lastSelectedIndex = position;
            setSelection(std::move(positions));
        }
    } else if (ctrl) {
        toggleSelection(position);
    } else {
        lastSelectedIndex = position;
        setSelection({position});
    }
}

void KnowledgeListLogic::selectAll() {
    std::vector<int> all(knowledgeList.items().size());
    std::iota(all.begin(), all.end(), 0);
    setSelection(std::move(all));
}

void KnowledgeListLogic::cancelSelectAll() { setSelection({}); }

std::vector<std::int64_t> KnowledgeListLogic::selectedIds() const {
    std::vector<std::int64_t> ids;
    const auto& rows = knowledgeList.items();
    for (const int position : selectedIndexes.value()) {
        if (position >= 0 && position < static_cast<int>(rows.size())) ids.push_back(rows[static_cast<std::size_t>(position)].knowledge.id);
    }
    return ids;
}

QCoro::Task<> KnowledgeListLogic::deleteSelect() {
    // Without the confirmDelete callback nothing is deleted.
    if (selectedIndexes.value().empty() || !confirmDelete) co_return;
    // The object can be destroyed while the coroutine is suspended, so self is tested before
    // members are used again.
    QPointer<KnowledgeListLogic> self(this);
    QCoro::Task<bool> asking = confirmDelete(static_cast<int>(selectedIndexes.value().size()));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) co_return;
    // Read after the answer, so a delivery that came while the question was open has already
    // remapped the selection.
    std::vector<std::int64_t> ids = selectedIds();
    setSelection({});
    QCoro::Task<std::int64_t> deleting = repo_.deleteKnowledgeByIds(std::move(ids));
    co_await std::move(deleting);
    if (self) leaveEditMode();
}

QCoro::Task<> KnowledgeListLogic::moveSelect(QString targetUniqueAttribute) {
    QPointer<KnowledgeListLogic> self(this);
    const std::vector<std::int64_t> ids = selectedIds();
    setSelection({});
    try {
        for (const std::int64_t id : ids) {
            QCoro::Task<std::int64_t> moving = repo_.moveKnowledge(id, targetUniqueAttribute);
            co_await std::move(moving);
        }
    } catch (const std::exception& error) {
        // A failure skips the remaining ids and keeps edit mode on; the selection was already
        // cleared above.
        logd(QStringLiteral("moveSelect failed %1").arg(QString::fromUtf8(error.what())));
        co_return;
    }
    if (self) leaveEditMode();
}

void KnowledgeListLogic::leaveEditMode() {
    if (registry_.isRegistered<KnowledgeHomeLogic>()) registry_.find<KnowledgeHomeLogic>()->exitEditMode();
}

}  // namespace iw::knowledge_base
