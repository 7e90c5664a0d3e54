#pragma once
// KnowledgeListLogic: the entries of one view (all entries, one base, one source document or
// one source type) following the database and the sort settings, and the selection over them.
// The selection is kept as positions, recomputed from the selected entries' ids after every
// delivery: an entry that vanished leaves it and the anchor follows its entry, so Delete, Move
// and Export act on what the user chose even when a sync put rows before it. Registered by its
// page under "base", "sourceType" or no tag. UI thread only.

#include "knowledge_base/core/services/knowledge_dao.h"

#include "lib_base/database/database.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

// What a list shows: a base (id below 0 all entries), else a document, else a source type.
struct KnowledgeListInputs {
    std::optional<db::KnowledgeBaseData> baseData{};
    std::optional<QString> documentPath{};
    std::optional<std::int64_t> sourceType{};
    bool operator==(const KnowledgeListInputs&) const = default;
};

class KnowledgeListLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettle{100};

    KnowledgeListLogic(KnowledgeListInputs inputs, DatabaseRepo& repo, DependencyRegistry& registry = DependencyRegistry::instance());

    ui::ObservableList<KnowledgeWithTags> knowledgeList;
    // Positions in knowledgeList, in the order they were selected.
    ui::ObservableValue<std::vector<int>> selectedIndexes;
    std::optional<int> lastSelectedIndex;
    KnowledgeListInputs inputs;
    ui::ObservableBool isDraggable;
    std::int64_t sortType = 3;
    std::int64_t sortOrder = 2;
    std::int64_t pageSortOrder = 1;
    // Asks the user to confirm deleting that many entries; set by the page.
    std::function<QCoro::Task<bool>(int count)> confirmDelete;

    void onReady() override;
    void onClose() override;

    // Empties the list, waits for it to settle, then queries anew.
    virtual void refreshData();
    void loadKnowledgeList();
    // After the settle time: the new view, queried anew.
    void updateKnowBase(KnowledgeListInputs next);

    void selectIndex(int position);
    void toggleSelection(int position);
    // A click: shift makes a range from the anchor, ctrl toggles, a plain click selects one.
    void toggleSelectionSingle(int position, bool ctrl, bool shift);
    void selectAll();
    void cancelSelectAll();
    bool isSelected(int position) const;
    // The selected entries' row ids, in selection order.
    std::vector<std::int64_t> selectedIds() const;

    QCoro::Task<> deleteSelect();
    // Moves the selection to the base; a failure stops the loop and keeps edit mode.
    QCoro::Task<> moveSelect(QString targetUniqueAttribute);

private:
    void takeDelivery(const KnowledgeList& rows);
    void setSelection(std::vector<int> positions);
    void leaveEditMode();
    void listenToSortConfigChanges();

    DatabaseRepo& repo_;
    DependencyRegistry& registry_;
    std::unique_ptr<db::WatchedQuery> subscription_;
    std::vector<KeyValueStore::RemoveListener> sortListeners_;
};

// The controller tag of a list showing these inputs.
QString knowledgeListTag(const KnowledgeListInputs& inputs);

}  // namespace iw::knowledge_base
