// Moving a sync folder's standard subfolders: progress, pacing, what stays, moves across file
// systems, and the roll-back of a failed or cancelled change.

#include "sync_directory_fixture.h"

#include "core/app_paths.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_migrator.h"
#include "lib_base/sync_directory/sync_directory_service.h"

#include <sys/stat.h>

namespace iw::test {
namespace {

using namespace std::chrono_literals;

// Runs migrations between two scratch folders and checks the progress records, both trees and the
// stored state afterwards. Some tests drive SyncDirectoryMigrator alone, which shows the bare
// records and the paced time. The others go through SyncDirectoryService, which also switches the
// root path, keeps a marker file and sets the global syncDirectoryMigrating. Failures are armed on
// fs by operation and path before the migration is driven. The function here compares file systems
// by device number and gives 0 when stat fails.
dev_t deviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Tests enter in one of two ways: migrate runs the migrator without a service, while runMigration
// needs startService first, because service is null until then.
class Migration : public SyncDirectoryTest {
protected:
    void SetUp() override {
        SyncDirectoryTest::SetUp();
        // The flag is a global that outlives a test, so a migration left on hold by one test would
        // otherwise leak into the next.
        syncDirectoryMigrating = false;
        source = scratch("old");
        target = scratch("new");
    }
    void TearDown() override {
        // The service is released while the base fixture it was built on still stands.
        service.reset();
        SyncDirectoryTest::TearDown();
    }

    // Only the source can be chosen; the target is the fixture's. Each record is copied into the
    // vector, so the order of the reports can be checked once the run is over.
    std::vector<MigrationProgress> migrate(const QString& from, std::chrono::milliseconds* advanced = nullptr) {
        std::vector<MigrationProgress> records;
        SyncDirectoryMigrator migrator;
        drive(migrator.migrate({}, target, from, [&](const MigrationProgress& p) { records.push_back(p); }), clock,
              advanced);
        return records;
    }
    // A service whose confirmed, ready folder is the source.
    void startService() {
        // The settings are written before init, which reads them to decide the state that the
        // assertion below expects.
        settings->setRootPath(source);
        settings->setSyncDirConfirmed();
        settings->setSyncDirIsCustom(true);
        service = std::make_shared<SyncDirectoryService>(std::make_shared<FakePrompts>(), std::make_shared<FakeHistory>());
        drive(service->init(), clock);
        ASSERT_EQ(service->state(), SyncDirectoryState::ready);
    }
    // Hands back the task undriven, so a test can put the drive call inside EXPECT_THROW or a try
    // block.
    QCoro::Task<> runMigration(SyncDirectoryMigrator::ProgressCallback onProgress = {}) {
        return service->runMigration(target, source, std::move(onProgress));
    }
    // Lies in the folder of user 7, outside both source and target, so it does not show up in the
    // snapshots of either tree.
    QString marker() const { return applicationSupportDir() + "/7/sync_directory_migration.json"; }

    QString source;
    QString target;
    std::shared_ptr<SyncDirectoryService> service;
};

TEST_F(Migration, MissingSourceMakesTheTargetAndReportsOneStep) {
    const std::vector<MigrationProgress> records = migrate(scratch("absent"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].processed, 1);
    EXPECT_EQ(records[0].total, 1);
    EXPECT_EQ(records[0].currentPath, std::nullopt);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(Migration, NoStandardSubfoldersIsASuccessWithoutRecords) {
    // Other is not a standard subfolder, so there is nothing to count and the callback is not
    // called, unlike the missing source above, which gives one record.
    makeFile(source + "/Other/x.txt");
    EXPECT_TRUE(migrate(source).empty());
    EXPECT_TRUE(exists(source + "/Other/x.txt"));
}

TEST_F(Migration, ShortMigrationsPauseAfterEachEntry) {
    makeFile(source + "/Note/a.note");
    makeFile(source + "/Note/bb.note");
    makeFile(source + "/Note/ccc.note");
    std::chrono::milliseconds advanced{};
    const std::vector<MigrationProgress> records = migrate(source, &advanced);
    // The subfolder counts as an entry of its own and comes before its files: 1 for Note plus 3
    // notes makes 4.
    ASSERT_EQ(records.size(), 4u);
    const QStringList expected{"Note", "Note/a.note", "Note/bb.note", "Note/ccc.note"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].processed, i + 1);
        EXPECT_EQ(records[i].total, 4);
        EXPECT_EQ(records[i].currentPath, expected[i]);
    }
    // 4 entries at 50 ms each give 200 ms on the test clock.
    EXPECT_EQ(advanced, 200ms);
    EXPECT_EQ(filesIn(target), (QStringList{"Note/a.note", "Note/bb.note", "Note/ccc.note"}));

    // 20 files plus the Document folder make 21 entries. Note adds none, as the first run already
    // moved it.
    for (int i = 0; i < 20; ++i) makeFile(source + QStringLiteral("/Document/%1.pdf").arg(i));
    // Longer migrations report once per batch of entries.
    const std::vector<MigrationProgress> batched = migrate(source, &advanced);
    // The number of batches is left open; only the last record is fixed, and it must reach the
    // total.
    ASSERT_FALSE(batched.empty());
    EXPECT_EQ(batched.back().processed, 21);
    EXPECT_EQ(batched.back().total, 21);
    EXPECT_EQ(advanced, 0ms) << "21 entries run without pauses";
}

TEST_F(Migration, ClutterAndOtherFoldersStayAndTheSwitchIsStored) {
    for (const char* kept : {"top.txt", "Other/x.txt", "Note/.DS_Store", "Note/Thumbs.db", "Note/._x"})
        makeFile(source + "/" + kept);
    // The two files hold different bytes, so a mix-up between them would show.
    makeFile(source + "/Note/n.note", "note");
    makeFile(source + "/Document/sub/d.pdf", "pdf");
    startService();
    drive(runMigration(), clock);
    // Note survives in the source because its clutter stays in it, while Document held only a
    // moved file. The list is in character-code order, capitals before small letters.
    EXPECT_EQ(filesIn(source), (QStringList{"Note/.DS_Store", "Note/._x", "Note/Thumbs.db", "Other/x.txt", "top.txt"}));
    EXPECT_FALSE(exists(source + "/Document")) << "an emptied standard subfolder goes";
    EXPECT_EQ(readBytes(target + "/Note/n.note"), "note");
    EXPECT_EQ(readBytes(target + "/Document/sub/d.pdf"), "pdf");
    EXPECT_EQ(settings->rootPath(), target);
    EXPECT_TRUE(settings->syncDirIsCustom());
    EXPECT_EQ(service->state(), SyncDirectoryState::ready);
    EXPECT_FALSE(syncDirectoryMigrating);
    EXPECT_FALSE(exists(marker()));
    // All six exist in the target although the source held files in only two of them.
    for (const char* name : {"Note", "Document", "INBOX", "SCREENSHOT", "EXPORT", "MyStyle"})
        EXPECT_TRUE(QFileInfo(target + "/" + name).isDir()) << name;
}

TEST_F(Migration, RefusesATargetThatHoldsFiles) {
    makeFile(source + "/Note/n.note");
    // One file outside the standard subfolders is enough for the refusal, which must come before a
    // file is moved or the root path is switched.
    makeFile(target + "/mine.txt");
    startService();
    EXPECT_THROW(drive(runMigration(), clock), SyncDirectoryMigrationRefused);
    EXPECT_TRUE(exists(source + "/Note/n.note"));
    EXPECT_EQ(settings->rootPath(), source);
    EXPECT_FALSE(syncDirectoryMigrating);
}

struct CrossDevice {
    const char* name;
    bool throughSeam;  // EXDEV injected, else /dev/shm to /tmp
};

// Runs each test both with a real second file system and with an injected error, so the copying
// path is covered even where the real one has to be skipped.
class MigrationAcrossFileSystems : public Migration, public ::testing::WithParamInterface<CrossDevice> {
protected:
    void SetUp() override {
        Migration::SetUp();
        if (GetParam().throughSeam) {
            // EXDEV is what rename reports for a move across file systems. No path is named, and
            // source and target both stay in the scratch folder.
            fs.failOn(FsOp::rename, {}, EXDEV);
            return;
        }
        // On a shared device a plain rename would succeed and the copy would go untested, so the
        // row is skipped.
        if (!shm.isValid() || deviceOf(shm.path()) == deviceOf(work.path()))
            GTEST_SKIP() << "/dev/shm and the temporary folder share one file system here";
        // Only the source moves to /dev/shm; the target keeps its scratch path, which puts the two
        // on different devices.
        source = shm.path() + "/old";
    }
    QTemporaryDir shm{"/dev/shm/iw-sync-XXXXXX"};
};

TEST_P(MigrationAcrossFileSystems, CopiesWithTheSameBytesAndTimes) {
    makeFile(source + "/Note/a.note", QByteArray(300000, 'a'));
    makeFile(source + "/INBOX/deep/b.txt", "b");
    TreeSnapshot before = snapshot(source);
    startService();
    drive(runMigration(), clock);
    TreeSnapshot after = snapshot(target);
    for (const char* file : {"Note/a.note", "INBOX/deep/b.txt"}) EXPECT_EQ(after[file], before[file]) << file;
    EXPECT_TRUE(filesIn(source).isEmpty());
}

TEST_P(MigrationAcrossFileSystems, RollBackRestoresTheSource) {
    for (const char* file : {"Note/a", "Note/bb", "Note/ccc", "Note/dddd"}) makeFile(source + "/" + file, file);
    startService();
    // Taken after startService, so whatever init does to the folder is already part of the tree
    // compared below.
    const TreeSnapshot before = snapshot(source);
    // Note/bb cannot move by any means.
    fs.failOn(FsOp::copy, source + "/Note/bb", EIO);
    EXPECT_THROW(drive(runMigration(), clock), FileSystemError);
    EXPECT_EQ(snapshot(source), before);
    EXPECT_TRUE(filesIn(target).isEmpty());
}

// The row name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, MigrationAcrossFileSystems,
                         ::testing::Values(CrossDevice{"RealDevices", false}, CrossDevice{"InjectedExdev", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Migration, CancelAndFailureRollBack) {
    struct Row {
        const char* name;
        bool cancelAfterSecond;
        bool failThird;
    } rows[] = {{"CancelAfterEntry2", true, false}, {"FailureAtEntry3", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows share one fixture, so the trees are emptied by hand and startService sets the
        // root path back to the source.
        QDir(source).removeRecursively();
        QDir(target).removeRecursively();
        for (const char* file : {"Note/a", "Note/bb", "Note/ccc", "Note/dddd"}) makeFile(source + "/" + file, file);
        startService();
        const TreeSnapshot before = snapshot(source);
        if (row.failThird) {
            // Rename and copy are both blocked, so the file cannot move whichever way is tried.
            // Note is entry 1, Note/a 2 and Note/bb 3.
            fs.failOn(FsOp::rename, source + "/Note/bb", EIO);
            fs.failOn(FsOp::copy, source + "/Note/bb", EIO);
        }
        int seen = 0;
        int total = 0;
        const auto onProgress = [&](const MigrationProgress& progress) {
            seen = progress.processed;
            total = progress.total;
            // Cancels from inside the callback, while the run is under way. No record 3 may
            // follow, so seen stays at 2.
            if (row.cancelAfterSecond && progress.processed == 2) service->cancelMigration();
        };
        if (row.cancelAfterSecond) EXPECT_THROW(drive(runMigration(onProgress), clock), SyncDirectoryMigrationCancelled);
        else EXPECT_THROW(drive(runMigration(onProgress), clock), FileSystemError);
        // The failures were still armed during the roll-back, which they did not hinder: they name
        // only Note/bb, which had not left the source.
        fs.clearFailures();
        if (row.cancelAfterSecond) EXPECT_EQ(seen, 2);
        else EXPECT_LT(seen, total) << "the failing file stopped the run";
        EXPECT_EQ(snapshot(source), before);
        EXPECT_TRUE(filesIn(target).isEmpty());
        EXPECT_FALSE(exists(marker()));
        EXPECT_EQ(settings->rootPath(), source);
        EXPECT_EQ(service->state(), SyncDirectoryState::ready);
        EXPECT_FALSE(syncDirectoryMigrating);
    }
}

TEST_F(Migration, AFileThatCannotGoBackHoldsSyncUntilTheNextStartRollsBack) {
    for (const char* file : {"Note/a", "Note/bb", "Note/ccc"}) makeFile(source + "/" + file, file);
    startService();
    const TreeSnapshot before = snapshot(source);
    // Two pairs of failures build the stuck state: Note/a moves, Note/bb fails and starts the
    // roll-back, and then Note/a cannot return from the target.
    fs.failOn(FsOp::rename, source + "/Note/bb", EIO);
    fs.failOn(FsOp::copy, source + "/Note/bb", EIO);
    fs.failOn(FsOp::rename, target + "/Note/a", EIO);
    fs.failOn(FsOp::copy, target + "/Note/a", EIO);
    // A try block instead of EXPECT_THROW, because the contents of the exception are checked too.
    try {
        drive(runMigration(), clock);
        ADD_FAILURE() << "the migration succeeded";
    } catch (const SyncDirectoryMigrationIncomplete& error) {
        EXPECT_EQ(error.leftInTarget(), QStringList{"Note/a"});
        // The error names the file that could not go back, not Note/bb, which set off the
        // roll-back.
        EXPECT_TRUE(error.firstError().contains("Note/a"));
    }
    EXPECT_TRUE(exists(marker()));
    // Mode 0600. Qt reports the owner's bits a second time as user bits when the process owns the
    // file.
    EXPECT_EQ(QFile::permissions(marker()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_FALSE(service->canSync());
    EXPECT_EQ(service->state(), SyncDirectoryState::migrating);
    auto prompts = std::make_shared<FakePrompts>();
    EXPECT_FALSE(drive(service->ensureSyncDirectoryReady(), clock));
    // An ordinary end of migrating must not lift the hold while Note/a is still in the target.
    service->setMigrating(false);
    EXPECT_TRUE(syncDirectoryMigrating);
    EXPECT_EQ(service->state(), SyncDirectoryState::migrating);

    fs.clearFailures();
    // A second service object plays the next start of the app. It finds the marker, brings Note/a
    // back and removes the marker, without a dialog.
    auto restarted = std::make_shared<SyncDirectoryService>(prompts, std::make_shared<FakeHistory>());
    drive(restarted->init(), clock);
    EXPECT_EQ(restarted->state(), SyncDirectoryState::ready);
    EXPECT_EQ(snapshot(source), before);
    EXPECT_TRUE(filesIn(target).isEmpty());
    EXPECT_FALSE(exists(marker()));
    EXPECT_TRUE(prompts->shownFor.isEmpty());
}

}  // namespace
}  // namespace iw::test
