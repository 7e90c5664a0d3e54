#pragma once
// The controller of the database test page: it only reads, through the process's store.

#include "knowledge_base/data/repositories/database_repo.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <vector>

namespace iw::knowledge_base {

class TestDatabaseLogic {
public:
    explicit TestDatabaseLogic(DatabaseRepo& repo = DatabaseRepo::instance()) : repo_(repo) {}

    // The live bases, last modified first, now and after every change of their table.
    KnowledgeQuery<std::vector<db::KnowledgeBaseData>> watchAll() const { return repo_.watchAllKnowledgeBase(); }
    // Every entry filed under the attribute, deleted ones included, read once.
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeListByBaseUniqueAttribute(QString uniqueAttribute) const {
        return repo_.getKnowledgeListByBaseUniqueAttribute(std::move(uniqueAttribute));
    }

    // "{key: value, …}" in the map's order; absent values read "null", texts stand unquoted.
    static QString mapText(const nlohmann::ordered_json& map);

private:
    DatabaseRepo& repo_;
};

}  // namespace iw::knowledge_base
