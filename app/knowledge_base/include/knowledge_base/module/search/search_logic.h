#pragma once
// SearchLogic: the knowledge search page's results. None before the first search; an empty
// list while a search runs and when nothing matched; else the live entries whose content holds
// the key, newest first. Results are read once per search and do not follow later changes.
// A failed query leaves what was there and says nothing. Registered without a tag by its page.
// UI thread only.

#include "lib_base/database/tables/knowledge.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace iw::knowledge_base {

class DatabaseRepo;

class SearchLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    explicit SearchLogic(DatabaseRepo& repo);

    ui::ObservableValue<std::optional<std::vector<db::KnowledgeData>>> results;

    // Searches the key exactly as typed (spaces count); an empty key finds nothing. Searches may
    // overlap: the one that completes last sets the results.
    QCoro::Task<> performSearch(QString key);

private:
    DatabaseRepo& repo_;
};

}  // namespace iw::knowledge_base
