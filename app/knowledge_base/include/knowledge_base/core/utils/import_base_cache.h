#pragma once
// The import's answers about bases inside one of its transactions: the target base of each
// category and whether an attribute names a live base, each asked of the store once (a target
// found live, brought back or made answers the second without asking). Inside a
// transaction no other writer changes the bases, and the import's own base writes are the ones
// these answers made, so an answer holds until the transaction ends: clear() then. UI thread only.

#include "knowledge_base/data/repositories/database_repo.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <tuple>

namespace iw::knowledge_base {

class ImportBaseCache {
public:
    // KnowledgeImportExportUtils::_getTargetKnowledgeBaseUniqueAttribute, once per arguments.
    QCoro::Task<std::optional<QString>> target(DatabaseRepo& repo, std::optional<QString> categoryId, std::optional<QString> categoryName,
                                               std::optional<QString> defaultUniqueAttribute);
    // The attribute when a live base has it, else the default base's (empty).
    QCoro::Task<QString> liveOrDefault(DatabaseRepo& repo, QString attribute);
    void clear();

private:
    using TargetKey = std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>;
    std::map<TargetKey, std::optional<QString>> targets_;
    QHash<QString, bool> live_;
};

}  // namespace iw::knowledge_base
