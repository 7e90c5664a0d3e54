#pragma once
// KnowledgeBaseListLogic: the stored bases with their entry counts (newest modification
// first), the default base's count and the sum of all, following the database; the row a drag
// hovers; and the moves of dropped entries. Registered without a tag by the base list page.
// UI thread only.

#include "knowledge_base/data/model/knowledge_base_with_count.h"

#include "lib_base/database/database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace iw::knowledge_base {

class DatabaseRepo;

class KnowledgeBaseListLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // The drop row of the default base.
    static constexpr int kDefaultRow = -2;

    explicit KnowledgeBaseListLogic(DatabaseRepo& repo);

    ui::ObservableList<KnowledgeBaseWithCount> bases;
    ui::ObservableValue<std::int64_t> defaultCount{0};
    ui::ObservableValue<std::int64_t> allCount{0};
    // A position in bases, kDefaultRow, or none.
    ui::ObservableValue<std::optional<int>> dropIndex;

    void onInit() override { fetchKnowledge(); }
    void onClose() override { subscription_.reset(); }

    // Starts the watch unless it runs.
    void fetchKnowledge();
    // Restarts the watch (on the database bound now).
    virtual void refreshData();
    // Moves the entries one after another; the first failure ends the loop and reaches the caller.
    QCoro::Task<> moveSelect(std::vector<std::int64_t> ids, QString targetUniqueAttribute);

private:
    QCoro::Task<> takeBases(std::vector<KnowledgeBaseWithCount> delivered);

    DatabaseRepo& repo_;
    std::unique_ptr<db::WatchedQuery> subscription_;
};

}  // namespace iw::knowledge_base
