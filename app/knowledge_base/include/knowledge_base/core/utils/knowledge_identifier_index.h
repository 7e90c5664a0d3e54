#pragma once
// The identifiers of the knowledge table for one import: every row's identifier and id, read
// once, then kept current by the import's own inserts. A lookup reads the indexed rows by id
// and answers what the store's lookup by identifier answers (that exact identifier, the last
// modified row when several hold it), without scanning the table. UI thread only.

#include "knowledge_base/data/repositories/database_repo.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

enum class DeletedRows { Skipped, Included };

class KnowledgeIdentifierIndex {
public:
    static QCoro::Task<KnowledgeIdentifierIndex> read(const DatabaseRepo& repo);

    QCoro::Task<std::optional<db::KnowledgeData>> find(const DatabaseRepo& repo, QString identifier, DeletedRows deleted) const;
    // A row the import inserted with the identifier.
    void add(const QString& identifier, std::int64_t id) { ids_[identifier].push_back(id); }

private:
    QHash<QString, std::vector<std::int64_t>> ids_;
};

}  // namespace iw::knowledge_base
