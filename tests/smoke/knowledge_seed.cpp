/*
 * Fills the app database in a given data folder by running the knowledge store inside the test
 * process: the environment is redirected, the database and device storage are opened and
 * registered, the rows are written, then all of it is undone in reverse.
 */
#include "knowledge_seed.h"

#include "core/app_paths.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "lib_base/app_config.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/link_device_storage.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace iw::test {
namespace {

// The store finds its folders from XDG_DATA_HOME: it points into the program's data folder while
// the seed is written.
class DataHomeOf {
public:
    explicit DataHomeOf(const QTemporaryDir& data) : saved_(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", data.path().toUtf8()); }
    ~DataHomeOf() { qputenv("XDG_DATA_HOME", saved_); }

private:
    QByteArray saved_;
};

}  // namespace

void seedKnowledgeBase(const QTemporaryDir& data, const QString& baseName, const QString& content) {
    // Declared first so that it is destroyed last: the folder lookups below all happen while the
    // variable points into data.
    const DataHomeOf home(data);
    DependencyRegistry& registry = DependencyRegistry::instance();
    auto database = std::make_shared<db::AppDatabase>(QStringLiteral("default"),
                                                      db::DatabaseSettings{AppConfig::text("database.passphrase"), {}});
    runTask(database->ready());
    registry.put(database);
    auto devices = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
    runTask(devices->init());
    registry.put(devices);
    {
        // The inner scope destroys the store before the database it writes through is closed.
        knowledge_base::DatabaseRepo store({.print = [](const QString&) {}});
        const db::KnowledgeBaseData base = runTask(store.insertOrUpdateKnowledgeBase(baseName));
        runTask(store.addKnowledge(content, base.uniqueAttribute, 4));
    }
    runTask(database->close());
    // The registry is a process-wide singleton, so entries left here would still be found by
    // whatever runs next in this process.
    registry.remove<db::AppDatabase>({}, RemoveMode::force);
    registry.remove<LinkDeviceStorage>({}, RemoveMode::force);
}

}  // namespace iw::test
