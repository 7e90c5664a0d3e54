#pragma once
// A select of the knowledge store that the caller runs once (get) or watches (a delivery now
// and after every committed write to a table it reads). The rows are turned into the result on
// the database's worker; the query keeps its database alive.

#include "lib_base/database/app_database.h"

#include <functional>
#include <memory>

namespace iw::knowledge_base {

template <class T>
class KnowledgeQuery {
public:
    using Map = std::function<T(const db::SqlResult& rows)>;
    KnowledgeQuery(std::shared_ptr<const db::AppDatabase> database, QString sql, db::SqlParams params, Map map)
        : database_(std::move(database)), sql_(std::move(sql)), params_(std::move(params)), map_(std::move(map)) {}

    QCoro::Task<T> get() const { return database_->executor().template selectMapped<T>(sql_, params_, map_); }

    // Deliveries on the UI thread until the subscription goes.
    std::unique_ptr<db::WatchedQuery> watch(std::function<void(const T& value)> onValue,
                                            db::SqlExecutor::ErrorHandler onError = {}) const {
        return database_->executor().watch(
            sql_, params_, [map = map_, onValue = std::move(onValue)](const db::SqlResult& rows) { onValue(map(rows)); },
            std::move(onError));
    }

private:
    std::shared_ptr<const db::AppDatabase> database_;
    QString sql_;
    db::SqlParams params_;
    Map map_;
};

}  // namespace iw::knowledge_base
