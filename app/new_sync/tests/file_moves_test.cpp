// The order of a full sync's moves, one table of cases.

#include "new_sync/monitor/file_type.h"
#include "new_sync/utils/sync_errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace iw::file_sync::test {
namespace {

// Checks the order in which a batch of moves has to run when their paths depend on each other. A
// builder turns a source and a target into an operation, and a formatter renders the results as
// "from>to" text so that plain string lists can be compared. The table test goes through
// sortFileMoves, which returns a full order or throws, while the second test uses orderFileMoves,
// which hands back the ordered and the unordered moves side by side.
FileOperation move(const char* from, const char* to) {
    return FileOperation(OperationType::move, OperationSource::local, QString::fromUtf8(to), QString::fromUtf8(from),
                         QStringLiteral("id-") + QString::fromUtf8(from));
}

QStringList described(const QList<FileOperation>& moves) {
    QStringList texts;
    for (const FileOperation& operation : moves) texts.append(*operation.fromPath() + QStringLiteral(">") + operation.path());
    return texts;
}

TEST(FileMoves, EachMoveRunsAfterTheMovesItDependsOn) {
    struct Row {
        const char* name;
        QList<FileOperation> moves;
        std::optional<QStringList> order;  // none: no order exists
    };
    // Listed twice below, so the same move stands for two entries of one batch, which has no
    // order.
    const FileOperation once = move(R"(Note\a)", R"(Note\b)");
    const Row rows[] = {
        {"nothing", {}, QStringList{}},
        {"a swap", {move(R"(Note\A)", R"(Note\B)"), move(R"(Note\B)", R"(Note\A)")}, std::nullopt},
        {"a move listed twice", {once, once}, std::nullopt},
        {"a folder before a move out of it",
         {move(R"(Note\F\x.note)", R"(Note\x.note)"), move(R"(Note\F)", R"(Note\G)")},
         QStringList{R"(Note\F>Note\G)", R"(Note\F\x.note>Note\x.note)"}},
        {"a target's parent first",
         {move(R"(Note\y.note)", R"(Note\H\y.note)"), move(R"(Note\K)", R"(Note\H)")},
         QStringList{R"(Note\K>Note\H)", R"(Note\y.note>Note\H\y.note)"}},
        {"a chain empties each place first",
         {move(R"(Note\A)", R"(Note\B)"), move(R"(Note\B)", R"(Note\C)")},
         QStringList{R"(Note\B>Note\C)", R"(Note\A>Note\B)"}},
        {"independent moves keep their order",
         {move(R"(Note\p)", R"(Document\p)"), move(R"(Note\q)", R"(Document\q)")},
         QStringList{R"(Note\p>Document\p)", R"(Note\q>Document\q)"}},
    };
    for (const Row& row : rows) {
        if (row.order) {
            EXPECT_EQ(described(file_type::sortFileMoves(row.moves)), *row.order) << row.name;
            continue;
        }
        // Returning normally is the failure here; the catch then checks the code, which
        // EXPECT_THROW alone could not do.
        try {
            file_type::sortFileMoves(row.moves);
            ADD_FAILURE() << row.name << ": ordered";
        } catch (const SyncException& error) {
            EXPECT_EQ(error.code(), ErrorCode::UNKNOWN) << row.name;
        }
    }
}

TEST(FileMoves, OnlyTheMovesACycleHoldsBackAreLeftUnordered) {
    const QList<FileOperation> moves{move(R"(Note\A)", R"(Note\B)"), move(R"(Note\p)", R"(Document\p)"),
                                     move(R"(Note\B)", R"(Note\A)"), move(R"(Note\C)", R"(Note\A\c)")};
    // A>B and B>A each wait for the other; p touches neither path and can run.
    const file_type::MoveOrder order = file_type::orderFileMoves(moves);
    EXPECT_EQ(described(order.ordered), QStringList{R"(Note\p>Document\p)"});
    // The move into the swapped folder waits for the swap, so it is left out with it.
    EXPECT_EQ(described(order.unordered), QStringList({R"(Note\A>Note\B)", R"(Note\B>Note\A)", R"(Note\C>Note\A\c)"}));
    const FileOperation once = move(R"(Note\a)", R"(Note\b)");
    // A duplicate leaves the whole batch unordered: even the p move, ordered above, counts among
    // the three.
    EXPECT_EQ(file_type::orderFileMoves({once, once, moves[1]}).unordered.size(), 3);
}

}  // namespace
}  // namespace iw::file_sync::test
