#pragma once
// SourceLogic: the numbers of live entries per source type and the source files per type,
// following the knowledge table. The counts keep the order in which the types came in: the
// documents, the notes and the user's own entries always come first (0 when they have none);
// another type joins at the end the first time it is seen and stays, with 0 once its entries
// are gone, until the controller is made anew. Registered without a tag by the source panel;
// watches from ready until close. UI thread only.

#include "knowledge_base/core/services/knowledge_dao.h"

#include "lib_base/database/database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace iw::knowledge_base {

class DatabaseRepo;

// [source type, number of live entries] in the panel's order.
using SourceTypeCountList = std::vector<std::pair<std::int64_t, std::int64_t>>;

class SourceLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit SourceLogic(DatabaseRepo& repo);

    ui::ObservableValue<SourceTypeCountList> sourceTypeCounts{SourceTypeCountList{{1, 0}, {2, 0}, {4, 0}}};
    ui::ObservableValue<SourcePaths> sourcePaths;

    void onReady() override { _loadData(); }
    void onClose() override;
    // After the user changed: both watches made anew on the new database.
    virtual void refreshData();

private:
    void _loadData();
    void takeCounts(const SourceTypeCounts& counts);

    DatabaseRepo& repo_;
    std::unique_ptr<db::WatchedQuery> countSubscription_;
    std::unique_ptr<db::WatchedQuery> pathSubscription_;
};

}  // namespace iw::knowledge_base
