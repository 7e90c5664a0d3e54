// The engine write filter, the moves it registers, the wake throttle and operation records.

#include "sync_fixture.h"

#include "new_sync/auto_sync_wake.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/task/file_operation.h"

#include <QSet>

namespace iw::file_sync::test {
namespace {

using Type = FileWatchEventType;

// Exercises the write filter through its process-wide instance, under the fake clock and sync root
// that the SyncTest fixture supplies. Paths go in as absolute disk paths or root-relative ones and
// are looked up in the relative form with backslashes.
class WriteFilterTest : public SyncTest {
protected:
    // The base runs first, so that root and clock stand before a test body uses them; the clear
    // drops registrations left in the shared instance by earlier code.
    void SetUp() override {
        SyncTest::SetUp();
        filter().clear();
    }
    void TearDown() override {
        filter().clear();
        SyncTest::TearDown();
    }
    static FileWatchEventFilter& filter() { return FileWatchEventFilter::instance(); }
    QString disk(const QString& relative) const { return root + u'/' + relative; }
};

// Two additions of one path and type allow two consumptions, and the third fails. Type and letter
// case are both part of the match.
TEST_F(WriteFilterTest, RegistrationsAreCountedAndExpire) {
    EXPECT_TRUE(filter().addFilter(disk("Note/a.note"), Type::create));
    EXPECT_TRUE(filter().addFilter(disk("Note/a.note"), Type::create));
    EXPECT_TRUE(filter().consumeFilter("Note\\a.note", Type::create));
    EXPECT_EQ(filter().size(), 1u);
    EXPECT_FALSE(filter().consumeFilter("Note\\a.note", Type::modify));
    EXPECT_FALSE(filter().consumeFilter("note\\A.note", Type::create));
    EXPECT_TRUE(filter().consumeFilter("Note\\a.note", Type::create));
    EXPECT_FALSE(filter().consumeFilter("Note\\a.note", Type::create));

    EXPECT_TRUE(filter().addFilter("Note\\b.note", Type::delete_));
    clock.advance(std::chrono::seconds(30));
    EXPECT_TRUE(filter().addFilter(disk("Note/b.note"), Type::delete_));  // renews the entry
    // 90 s after the first registration but 60 s after the second, so the consumption below
    // succeeds because the second one restarted the lifetime.
    clock.advance(std::chrono::seconds(60));
    EXPECT_TRUE(filter().consumeFilter("Note\\b.note", Type::delete_));  // at exactly 60 s
    // Two registrations less one consumption leave one, which removeFilter takes away by absolute
    // path although the lookup above used the relative form.
    EXPECT_TRUE(filter().removeFilter(disk("Note/b.note"), Type::delete_));
    EXPECT_EQ(filter().size(), 0u);

    EXPECT_TRUE(filter().addFilter("Note\\c.note", Type::modify));
    // One microsecond past the limit, the counterpart of the 60 s case above: the bound is
    // inclusive.
    clock.advance(std::chrono::seconds(60) + std::chrono::microseconds(1));
    EXPECT_FALSE(filter().consumeFilter("Note\\c.note", Type::modify));

    EXPECT_FALSE(filter().removeFilter("Note\\absent", Type::modify));
    // Refused in turn: an empty path, the root itself, a path outside the root and a name starting
    // with ~$.
    for (const QString& refused : {QString(), root, QStringLiteral("/elsewhere/x"), disk("Note/~$a.docx")})
        EXPECT_FALSE(filter().addFilter(refused, Type::create)) << refused.toStdString();
    // Without a root even a relative path is refused. This stays last, since additions after it
    // would be refused as well.
    setRoot(std::nullopt);
    EXPECT_FALSE(filter().addFilter("Note\\d", Type::create));
}

// The returned list holds the registrations in the order they were made, so these comparisons pin
// the order as well as the content.
TEST_F(WriteFilterTest, MovesRegisterTargetThenSource) {
    using Pairs = std::vector<WatchFilterRegistration>;
    const QString a = disk("Note/a.note");
    const QString upper = disk("Note/A.note");
    const QString b = disk("Note/b.note");
    // A rename that changes just the letter case still gets separate entries for both names. With
    // true as first argument, the target additionally gets delete_ and modify.
    EXPECT_EQ(registerMoveWatchFilters(false, a, upper),
              (Pairs{{upper, Type::move}, {upper, Type::create}, {a, Type::delete_}}));
    EXPECT_EQ(registerMoveWatchFilters(true, a, b),
              (Pairs{{b, Type::move}, {b, Type::create}, {b, Type::delete_}, {b, Type::modify}, {a, Type::delete_}}));
    // The target lies outside the root and is left out of the list; the source's delete_ is still
    // registered.
    EXPECT_EQ(registerMoveWatchFilters(true, a, "/elsewhere/b"), (Pairs{{a, Type::delete_}}));
    EXPECT_TRUE(filter().consumeFilter("Note\\A.note", Type::move));
}

TEST_F(WriteFilterTest, WakeCallsTheHandlerAtMostEveryTwoSeconds) {
    // A call on the clock installed before (the system clock, years after the fake one) holds
    // nothing back on this one.
    setClock(nullptr);
    AutoSyncWake::notifyUserFileActivity();
    clock.install();

    int calls = 0;
    registerAutoSyncWakeHandler([&calls] { ++calls; });
    // The calls fall at 0, 100, ... 900 ms, so the first passes and the other nine are held back.
    // The loop ends at 1000 ms.
    for (int i = 0; i < 10; ++i) {
        AutoSyncWake::notifyUserFileActivity();
        clock.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(calls, 1);
    clock.advance(std::chrono::milliseconds(1000));  // 2 s after the call that passed
    AutoSyncWake::notifyUserFileActivity();
    EXPECT_EQ(calls, 2);
    // The handler captures calls by reference, so it has to be gone before this function returns.
    // The 3 s step below outlasts the throttle, which leaves the empty handler as the reason the
    // count stays at 2.
    registerAutoSyncWakeHandler({});
    clock.advance(std::chrono::seconds(3));
    AutoSyncWake::notifyUserFileActivity();
    EXPECT_EQ(calls, 2);
}

TEST(FileOperationTest, EqualityHashAndText) {
    const FileOperation a(OperationType::move, OperationSource::local, "Note\\b", QStringLiteral("Note\\a"), QStringLiteral("7"));
    const FileOperation same(OperationType::move, OperationSource::local, "Note\\b", QStringLiteral("Note\\a"), QStringLiteral("7"));
    EXPECT_EQ(a, same);
    EXPECT_EQ(qHash(a), qHash(same));
    EXPECT_EQ(std::hash<FileOperation>{}(a), std::hash<FileOperation>{}(same));
    EXPECT_NE(a, a.withServerId(QStringLiteral("8")));
    EXPECT_NE(a, a.withServerId(std::nullopt));
    EXPECT_EQ(a.withFromPath("x").fromPath(), QStringLiteral("x"));
    // a and same collapse into one element, while the copy without a server id stays separate:
    // equality and hash have to agree for this.
    EXPECT_EQ(QSet<FileOperation>({a, same, a.withServerId(std::nullopt)}).size(), 2);

    // The two omitted arguments print as null, and delete_ prints without its underscore.
    const FileOperation bare(OperationType::delete_, OperationSource::cloud, "Note\\c");
    EXPECT_EQ(bare.toString(), "FileOperation(operationType: OperationType.delete, source: OperationSource.cloud, "
                               "path: Note\\c, fromPath: null, serverId: null)");
    EXPECT_EQ((FileOperationProgress{bare, 3, 10}.toString()), "Note\\c 3/10");
}

}  // namespace
}  // namespace iw::file_sync::test
