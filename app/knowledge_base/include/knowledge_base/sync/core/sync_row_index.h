#pragma once
// SyncRowIndex: the knowledge rows' server ids and identifiers for one sync run, so that the
// run's lookups by server id or identifier read the rows they name by id instead of scanning the
// table for each entry. Read in one query at the first lookup and kept current by the run's own
// writes, which report the rows they changed. The database's change mark (this connection's
// change count and the file's data version) is compared before every lookup: a write the run
// did not report, through this connection or another, makes the next lookup read the index
// again. UI thread only.

#include "lib_base/database/app_database.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace iw::knowledge_base {

class SyncRowIndex {
public:
    explicit SyncRowIndex(db::SqlExecutor executor) : executor_(std::move(executor)) {}

    // The rows holding the value, lowest id first.
    QCoro::Task<std::vector<std::int64_t>> idsWithServiceId(std::int64_t serviceId);
    QCoro::Task<std::vector<std::int64_t>> idsWithIdentifier(QString identifier);

    // The run's own writes, each one statement that changed `changes` rows.
    void inserted(std::int64_t id, std::optional<std::int64_t> serviceId, const std::optional<QString>& metadata);
    void serviceIdSet(std::int64_t id, std::optional<std::int64_t> serviceId, std::int64_t changes);
    // The rows of the server id took the metadata.
    void metadataSet(std::int64_t serviceId, const std::optional<QString>& metadata, std::int64_t changes);
    void removed(std::int64_t id, std::int64_t changes);
    // A write that moved no key.
    void wrote(std::int64_t changes);
    // A write whose count of changed rows is not known: the next lookup reads the index again.
    void lost() { mark_.reset(); }

    // The metadata's "unique_identifier" text as the lookup by identifier matches it: the decoded
    // value, where the stored text also holds it in the form the table's condition looks for.
    static std::optional<QString> identifierOf(const std::optional<QString>& metadata);

private:
    struct Mark {
        std::int64_t ownChanges = 0;
        std::int64_t dataVersion = 0;
        bool operator==(const Mark&) const = default;
    };
    struct Keys {
        std::optional<std::int64_t> serviceId;
        std::optional<QString> identifier;
    };
    struct Rows {
        std::map<std::int64_t, Keys> keys;
        QHash<std::int64_t, std::set<std::int64_t>> byServiceId;
        QHash<QString, std::set<std::int64_t>> byIdentifier;
        void put(std::int64_t id, Keys keys);
        void drop(std::int64_t id);
    };
    struct Read {
        Mark mark;
        Rows rows;
    };

    QCoro::Task<> current();
    static QCoro::Task<Mark> markOf(db::SqlExecutor executor);
    static QCoro::Task<Read> readAll(db::SqlExecutor executor);
    void counted(std::int64_t changes);

    db::SqlExecutor executor_;
    std::optional<Mark> mark_;
    Rows rows_;
};

}  // namespace iw::knowledge_base
