// A full sync over a synced tree where nothing changed finds every record as it is: it writes
// nothing to the database and sends nothing that changes the cloud.

#include "engine_fixture.h"

#include "lib_base/dependency_registry.h"

namespace iw::file_sync::test {
namespace {

using FullSyncNoChangeTest = EngineTest;

// Rows the database's connection changed since it opened.
std::int64_t totalChanges() {
    const db::SqlExecutor executor = DependencyRegistry::instance().find<db::AppDatabase>()->executor();
    const db::SqlResult rows = iw::test::runTask(executor.select(QStringLiteral("SELECT total_changes()")));
    return std::get<std::int64_t>(rows.rows.at(0).values.at(0));
}

TEST_F(FullSyncNoChangeTest, WritesNothing) {
    const std::vector<S> ranFull{S::manual_running, S::manual_success};
    world->seedSynced({{"Note\\a.note", "a"}, {"Note\\F\\b.note", "b"}, {"Document\\G\\H\\c.pdf", "c"},
                       {"Document\\G\\H\\c.mark", "m"}, {"INBOX\\d.txt", "d"}});
    world->local().mkdir("MyStyle\\empty");
    // The first run settles what the seeding left open (the roots' own records, the new folder).
    ASSERT_EQ(world->fullSync(), ranFull);
    const std::int64_t before = totalChanges();
    const std::vector<SyncRecord> records = world->records();
    const QStringList mutated = mutatingRequests();

    EXPECT_EQ(world->fullSync(), ranFull);
    EXPECT_EQ(totalChanges(), before);
    EXPECT_EQ(world->records(), records);
    EXPECT_EQ(mutatingRequests(), mutated);
}

}  // namespace
}  // namespace iw::file_sync::test
