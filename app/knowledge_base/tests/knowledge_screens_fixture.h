#pragma once
// The knowledge screens' world: the real store over a temporary app database, the settings
// store the sort preferences live in, and the fake clock, with helpers that let watches deliver.

#include "knowledge_store_fixture.h"

#include "lib_base/settings_service.h"
#include "test_support/wait_until.h"

namespace iw::knowledge_base::test {

class KnowledgeScreensTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
    }
    void TearDown() override {
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }
    db::KnowledgeBaseData addBase(const QString& name) { return runTask(repo->insertOrUpdateKnowledgeBase(name)); }
    // Spins the loop, moving the fake clock, until the condition holds (bounded).
    template <class Condition>
    bool until(Condition condition) {
        return iw::test::waitUntil([&] {
            clock.advance(std::chrono::milliseconds(10));
            return condition();
        });
    }

    std::shared_ptr<SettingsService> settings;
};

}  // namespace iw::knowledge_base::test
