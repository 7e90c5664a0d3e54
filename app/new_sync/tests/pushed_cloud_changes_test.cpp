// The record of pushed cloud changes: which changes after a noted sequence name an item.

#include "new_sync/msg/pushed_cloud_changes.h"

#include <gtest/gtest.h>

namespace iw::file_sync::test {
namespace {

TEST(PushedCloudChangesTest, AnswersForChangesAfterTheNotedSequenceByIdOrPath) {
    PushedCloudChanges changes;
    changes.add(QStringLiteral("1"), {QStringLiteral("Note\\old.note")});
    // What was added up to here counts as known already; the old.note row checks that it is not
    // reported again.
    const std::uint64_t noted = changes.sequence();
    changes.add(QStringLiteral("7"), {QStringLiteral("Note\\A.note"), QStringLiteral("Note\\moved\\b.note")});
    // A change with neither id nor paths matches nothing: the "another item" row still expects
    // false.
    changes.add(std::nullopt, {});
    const struct Row {
        const char* name;
        std::optional<QString> id;
        QString path;
        bool changed;
    } rows[] = {
        {"the id", QStringLiteral("7"), QStringLiteral("Note\\x.note"), true},
        {"the path in other letter case", std::nullopt, QStringLiteral("note\\a.NOTE"), true},
        {"the path it was moved to", QStringLiteral("9"), QStringLiteral("Note\\moved\\b.note"), true},
        {"a change before the noted sequence", QStringLiteral("1"), QStringLiteral("Note\\old.note"), false},
        {"another item", QStringLiteral("9"), QStringLiteral("Note\\a.note.mark"), false},
    };
    // Either an id or a path is enough: id 7 matches with an unrelated path, id 9 through the
    // moved path. Paths compare whole, so Note\a.note.mark is not taken for Note\A.note.
    for (const Row& row : rows) EXPECT_EQ(changes.changedSince(noted, row.id, row.path), row.changed) << row.name;
    EXPECT_FALSE(changes.changedSince(changes.sequence(), QStringLiteral("7"), QStringLiteral("Note\\A.note")));
}

TEST(PushedCloudChangesTest, AQuestionReachingPastTheKeptChangesAnswersYes) {
    PushedCloudChanges changes;
    const std::uint64_t noted = changes.sequence();
    // These outgrow what is kept, so a dropped change might have named the item and the answer has
    // to be yes. A question reaching back only ten still lies within the kept part and gets an
    // exact no.
    for (int i = 0; i < 2000; ++i) changes.add(QString::number(i), {});
    EXPECT_TRUE(changes.changedSince(noted, QStringLiteral("other"), QStringLiteral("Note\\a.note")));
    EXPECT_FALSE(changes.changedSince(changes.sequence() - 10, QStringLiteral("other"), QStringLiteral("Note\\a.note")));
}

}  // namespace
}  // namespace iw::file_sync::test
