// Full syncs against a drive that answers badly for one entry: the entry fails alone, named once
// in the run's result and in the skipped reports, its record and local file as they were, what
// lies below it passed over, while the user's new local file still goes up in the same run and a
// good sibling comes down. The next run tries the entry again and uploads nothing more. And
// cloud paths that only begin like a root stay in the cloud.

#include "engine_fixture.h"

#include "test_support/log_tail.h"

#include <QDir>

#include <algorithm>

namespace iw::file_sync::test {
namespace {

using iw::test::fake_cloud::CloudModel;

// A name of exactly 300 bytes, more than any Linux file system takes.
const QString longName = QString(295, QLatin1Char('n')) + QStringLiteral(".note");

struct Bad {
    // The one failure the run must name. For a bad folder this is the folder's own path, not that
    // of a file below it.
    FailedEntry reported;
    QString sibling;  // a good file beside it, made in the cloud
};

struct BadEntryRow {
    const char* name;
    // Called on a fresh world, before the user's new local file is written. It may seed synced
    // files as well as fill the drive.
    std::function<Bad(SyncWorld&)> make;
};

// The object behind the cloud file at the record path gets other bytes; its entry (size, MD5)
// stays.
void replaceBytes(SyncWorld& w, const QString& path, const std::string& bytes) {
    const QString id = w.cloud().idOf(path);
    // The entry leads to its object through objectKey, and only the object is changed. What the
    // drive announces and what it then sends no longer agree. The path must exist in the cloud,
    // since the found entry is used unchecked.
    w.fakeCloud().withModel([&](CloudModel& model) { model.objects[model.entryById(id.toStdString())->objectKey] = bytes; });
}

std::vector<BadEntryRow> rows() {
    return {
        {"a download answer whose size is past 2^63 - 1",
         [](SyncWorld& w) {
             const QString id = w.cloud().write(QStringLiteral("Document\\big.pdf"), "b");
             // The number is 2^63, one more than a signed 64-bit integer holds. The file itself
             // has one byte; only the size given in the download answer is wrong.
             w.fakeCloud().withModel([&](CloudModel& model) { model.download.sizeText[id.toStdString()] = "9223372036854775808"; });
             w.cloud().write(QStringLiteral("Document\\fine.pdf"), "fine");
             return Bad{{ErrorCode::UNKNOWN, QStringLiteral("Document\\big.pdf")}, QStringLiteral("Document\\fine.pdf")};
         }},
        {"a file whose name is 300 bytes",
         [](SyncWorld& w) {
             w.cloud().write(QStringLiteral("Note\\") + longName, "long");
             w.cloud().write(QStringLiteral("Note\\short.note"), "fine");
             return Bad{{ErrorCode::NAME_TOO_LONG, QStringLiteral("Note\\") + longName}, QStringLiteral("Note\\short.note")};
         }},
        {"a file in a folder whose name is 300 bytes",
         [](SyncWorld& w) {
             w.cloud().write(QStringLiteral("Note\\") + longName + QStringLiteral("\\child.note"), "child");
             w.cloud().write(QStringLiteral("Note\\F\\child.note"), "fine");
             // The failure names the folder, although only a file was written. The child must not
             // be listed as a second failure, as the test compares the whole list.
             return Bad{{ErrorCode::NAME_TOO_LONG, QStringLiteral("Note\\") + longName}, QStringLiteral("Note\\F\\child.note")};
         }},
        {"a download whose bytes do not match its MD5",
         [](SyncWorld& w) {
             w.cloud().write(QStringLiteral("EXPORT\\bad.txt"), "cloud");
             // Both texts have five bytes, so the size still fits and only the MD5 gives the
             // difference away.
             replaceBytes(w, QStringLiteral("EXPORT\\bad.txt"), "CLOUD");
             w.cloud().write(QStringLiteral("EXPORT\\good.txt"), "fine");
             return Bad{{ErrorCode::MD5_ERROR, QStringLiteral("EXPORT\\bad.txt")}, QStringLiteral("EXPORT\\good.txt")};
         }},
        {"a new version of a synced file whose body runs to ten times its size",
         [](SyncWorld& w) {
             w.seedSynced({{QStringLiteral("INBOX\\synced.txt"), "old"}});
             w.cloud().modify(QStringLiteral("INBOX\\synced.txt"), "new version");
             // "new version" has 11 bytes and the body 110. This row alone starts with a record
             // and a local file, so it is the one that exercises the checks on both being left as
             // they were.
             replaceBytes(w, QStringLiteral("INBOX\\synced.txt"), std::string(10 * 11, 'x'));
             w.cloud().write(QStringLiteral("INBOX\\good.txt"), "fine");
             return Bad{{ErrorCode::MD5_ERROR, QStringLiteral("INBOX\\synced.txt")}, QStringLiteral("INBOX\\good.txt")};
         }},
    };
}

class HostileEntriesTest : public EngineTest {};

TEST_F(HostileEntriesTest, ABadEntryFailsAloneAndTheRunGoesOnThroughEveryPhase) {
    const QString mine = QStringLiteral("Note\\mine.note");
    for (const BadEntryRow& row : rows()) {
        SCOPED_TRACE(row.name);
        freshWorld();
        const Bad bad = row.make(*world);
        // Record and file are read before the run, as there is nothing to compare with afterwards.
        const std::optional<SyncRecord> recordBefore = world->recordOf(bad.reported.path);
        const bool hadFile = world->local().exists(bad.reported.path);
        const QByteArray fileBefore = hadFile ? world->local().read(bad.reported.path) : QByteArray();
        // Written after make, so that a row's seeding does not take it in and it is still new when
        // the run starts.
        world->local().write(mine, "mine");

        ASSERT_EQ(world->fullSync(), ranFull);
        EXPECT_FALSE(world->cloud().idOf(mine).isEmpty()) << "the local file went up in the same run";
        EXPECT_EQ(world->cloud().snapshot().value(mine), QByteArray("mine"));
        EXPECT_EQ(world->local().read(bad.sibling), world->cloud().snapshot().value(bad.sibling)) << "the good sibling came down";
        EXPECT_TRUE(world->recordOf(bad.sibling).has_value());
        // Comparing the whole list also shows that neither the sibling nor the user's file failed.
        EXPECT_EQ(world->lastFailures(), std::vector<FailedEntry>{bad.reported});
        const auto& skipped = world->listener()->skipped;
        // Counted before the second run, which tries the entry again and may report it again.
        EXPECT_EQ(std::count(skipped.begin(), skipped.end(), iw::test::RecordingListener::Skip{bad.reported.code, bad.reported.path}), 1)
            << "reported once";
        EXPECT_EQ(world->recordOf(bad.reported.path).has_value(), recordBefore.has_value());
        if (recordBefore) {
            EXPECT_EQ(world->recordOf(bad.reported.path)->lastMd5, recordBefore->lastMd5) << "its record untouched";
        }
        EXPECT_EQ(world->local().exists(bad.reported.path), hadFile);
        if (hadFile) {
            EXPECT_EQ(world->local().read(bad.reported.path), fileBefore) << "its local file untouched";
        }

        // The count of mutating requests starts here, after mine.note went up, so a repeated
        // upload of it would show as a difference.
        const QStringList changesBefore = mutatingRequests();
        ASSERT_EQ(world->fullSync(), ranFull);
        EXPECT_EQ(mutatingRequests(), changesBefore) << "the next run uploads nothing";
        EXPECT_EQ(world->lastFailures(), std::vector<FailedEntry>{bad.reported}) << "and tries the bad entry again";
    }
}

TEST_F(HostileEntriesTest, ANameWithControlCharactersIsLoggedEscaped) {
    const iw::test::LogTail log;
    // The text after the line break looks like the start of a log line. Written raw, the name
    // would put a line of its own into the log.
    world->fakeCloud().withModel([](CloudModel& model) { model.addFileAt("/NOTE/Note/a\n2024-01-01 00:00:00.000 forged", "x"); });
    ASSERT_EQ(world->fullSync(), ranFull);
    EXPECT_EQ(world->lastFailures(), (std::vector<FailedEntry>{{ErrorCode::PATH_ILLEGAL, QStringLiteral("/NOTE/Note/a\n2024-01-01 00:00:00.000 forged")}}));
    EXPECT_TRUE(log.matching(QStringLiteral("\n2024-01-01")).isEmpty());
    for (const QString& line : log.lines()) EXPECT_FALSE(line.startsWith(QLatin1String("2024-01-01"))) << line.toStdString();
    // The name must appear with a backslash and an n in place of the break. Without this check the
    // two before it would also pass if the name were not logged at all.
    EXPECT_FALSE(log.matching(QStringLiteral("a\\n2024-01-01 00:00:00.000 forged")).isEmpty());
}

TEST_F(HostileEntriesTest, OnlyEntriesAtOrBelowARootComeDown) {
    world->fakeCloud().withModel([](CloudModel& model) {
        // The first three only share their opening letters with a root, as "/NOTE/Notebook" does
        // with "/NOTE/Note". Each file holds its own path as content, so the snapshot shows which
        // one came down.
        for (const char* path : {"/NOTE/Notebook/x", "/EXPORTED/x", "/Note2/x", "/NOTE/Note/x"}) model.addFileAt(path, path);
    });
    ASSERT_EQ(world->fullSync(), ranFull);
    EXPECT_EQ(world->local().snapshot(), (TreeSnapshot{{QStringLiteral("Note\\x"), QByteArray("/NOTE/Note/x")}}));
    // The outside entries are no failures either; the run leaves them alone without a report.
    EXPECT_TRUE(world->lastFailures().empty());
    // The disk is asked directly for the folders the outside paths would have made below the sync
    // root.
    for (const char* outside : {"Notebook", "EXPORTED", "Note2"}) EXPECT_FALSE(QDir(world->root()).exists(QString::fromLatin1(outside))) << outside;
}

}  // namespace
}  // namespace iw::file_sync::test
