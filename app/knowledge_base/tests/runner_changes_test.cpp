// The knowledge runner's changes as the reliability check counts them: a change is a write of its
// entry only when the store wrote it, so a move into the base the entry is already in (no write,
// no notice) leaves a delete on the other device the last word.

#include "knowledge_store_fixture.h"

#include "programs/runner_changes.h"

namespace iw::knowledge_base::test {
namespace {

using nlohmann::json;
using runner::applyChange;

using RunnerChangesTest = KnowledgeStoreTest;

TEST_F(RunnerChangesTest, AChangeIsMadeOnlyWhenTheStoreWritesIt) {
    for (const char* base : {"b1", "b2"})
        ASSERT_TRUE(runTask(applyChange(*repo, *notifier, json{{"op", "addBase"}, {"base", base}, {"name", base}})));
    const struct {
        const char* name;
        json change;  // of the entry "key" made in base "b1" before
        bool made;
    } rows[] = {
        {"a move into the base the entry is in", {{"op", "move"}, {"base", "b1"}}, false},
        {"a move into another base", {{"op", "move"}, {"base", "b2"}}, true},
        {"a move into a base not here", {{"op", "move"}, {"base", "b3"}}, false},
        {"an edit", {{"op", "edit"}, {"content", "edited"}}, true},
        {"a delete", {{"op", "delete"}}, true},
        {"an edit of an entry not here", {{"op", "edit"}, {"content", "edited"}, {"key", "elsewhere"}}, false},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string key = "entry-" + std::to_string(++number);
        ASSERT_TRUE(runTask(applyChange(*repo, *notifier, json{{"op", "add"}, {"key", key}, {"content", "made"}, {"comment", "c"}, {"base", "b1"}})));
        const db::KnowledgeData before = *runTask(repo->getKnowledgeByUniqueId(QString::fromStdString(key)));
        notifier->notices.clear();
        json change = row.change;
        if (!change.contains("key")) change["key"] = key;
        EXPECT_EQ(runTask(applyChange(*repo, *notifier, change)), row.made);
        if (!row.made) {
            EXPECT_EQ(stored(before.id), before) << "nothing written";
            EXPECT_TRUE(notifier->notices.isEmpty()) << notifier->notices.join(u' ').toStdString();
        }
    }
}

}  // namespace
}  // namespace iw::knowledge_base::test
