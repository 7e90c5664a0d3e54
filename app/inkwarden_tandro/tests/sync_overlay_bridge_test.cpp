// The overlay bridge against a recording plugin, a temporary sync root and a fake clock.

#include "sync/sync_overlay_bridge.h"

#include "core/iw_error.h"

#include "method_channels/method_channel.h"
#include "sync_overlay/method_channel_sync_overlay.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

using file_explorer::FileSyncOverlayStatus;
using file_sync::FileOperation;
using file_sync::OperationType;
using overlay::SyncFileStatus;

// Records every call as one line; updateBatch as "updateBatch path=status, ...".
class RecordingPlugin final : public overlay::SyncOverlayPlatform {
public:
    // Calls are recorded in arrival order. startedBridge empties the list, so most tests see only
    // what happened after init.
    QStringList calls;
    bool supported = true;
    bool registered = true;  // false: no plugin at all, as on Linux
    // Counts down: each updateBatch throws while it is above zero, so 1 means the first batch
    // fails and the second succeeds.
    int failingBatches = 0;

    QCoro::Task<bool> isSupported() override {
        // Thrown inside a coroutine, so the error reaches the bridge when it awaits the task, not
        // at the call itself.
        if (!registered) throw channels::MissingPluginError(QStringLiteral("isSupported"), overlay::kSyncOverlayChannel);
        co_return supported;
    }
    QCoro::Task<QString> getPlatformInfo() override { co_return QString(); }
    QCoro::Task<> setSyncRoot(QString path) override {
        calls << QStringLiteral("setSyncRoot ") + path;
        co_return;
    }
    QCoro::Task<std::optional<QString>> getSyncRoot() override { co_return std::nullopt; }
    QCoro::Task<> updateFileStatus(QString, SyncFileStatus) override { co_return; }
    QCoro::Task<> updateBatch(overlay::StatusBatch statuses) override {
        QStringList pairs;
        for (const auto& [path, status] : statuses) pairs << path + QLatin1Char('=') + overlay::syncFileStatusName(status);
        // Recorded before the failure check below, so a batch that fails still counts as one entry
        // in calls.
        calls << QStringLiteral("updateBatch ") + pairs.join(QStringLiteral(", "));
        if (failingBatches > 0) {
            --failingBatches;
            throw IwError(QStringLiteral("ipc_error"));
        }
        co_return;
    }
    QCoro::Task<SyncFileStatus> getFileStatus(QString) override { co_return SyncFileStatus::unsynced; }
    QCoro::Task<> clearAll(QString path) override {
        calls << QStringLiteral("clearAll ") + path;
        co_return;
    }
    QCoro::Task<> refreshShell(std::optional<QString> path) override {
        // A refresh without a path is recorded as "refreshShell " with nothing after the space.
        calls << QStringLiteral("refreshShell ") + path.value_or(QString());
        co_return;
    }
    QCoro::Task<QString> repairOverlayIcons() override { co_return QString(); }
    QCoro::Task<QStringList> getRecentLogs() override { co_return QStringList(); }
};

// The path is where the file ends up; from is needed only for a move and names the old path.
FileOperation op(OperationType type, QString path, std::optional<QString> from = std::nullopt) {
    return FileOperation(type, file_sync::OperationSource::local, std::move(path), std::move(from));
}

// Each test gets its own temporary folder, plugin and clock, so no status file carries over
// between tests. Loops inside one test share them and must clean up themselves.
class SyncOverlayBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before a bridge exists, so the delayed write of the status file is driven by
        // clock_.advance and not by real time.
        clock_.install();
        overlay::SyncOverlayPlatform::setInstance(&plugin_);
        root_ = temp_.path() + QStringLiteral("/Sync");
        // Folders get a status only when they exist on disk, so a test that uses another folder
        // has to create it first.
        QDir().mkpath(root_ + QStringLiteral("/Note"));
        // The status file belongs next to the default sync path from folders(), not inside the
        // sync root. Its directory is not created here.
        statusFile_ = temp_.path() + QStringLiteral("/appdata/42/.sync_overlay_status.json");
    }
    void TearDown() override {
        // Lets work still queued by the test run while the plugin and the clock are installed.
        // Both are members of this fixture and must be uninstalled before they are destroyed.
        settle();
        overlay::SyncOverlayPlatform::setInstance(nullptr);
        setClock(nullptr);
    }

    SyncOverlayFolders folders(QString root = {}) const {
        // An empty argument selects the fixture's root, so this helper cannot produce a bridge
        // with an empty local path.
        if (root.isEmpty()) root = root_;
        const QString defaultPath = temp_.path() + QStringLiteral("/appdata/42/Inkwarden");
        // Both strings are captured by value because the bridge calls these functions long after
        // this helper has returned.
        return SyncOverlayFolders{.localPath = [root] { return root; }, .defaultSyncPath = [defaultPath] { return defaultPath; }};
    }
    // Returns a bridge that has finished init. A status file already on disk is restored at this
    // point, which is why tests write or remove it beforehand.
    std::unique_ptr<SyncOverlayBridge> startedBridge(QString root = {}) {
        auto bridge = std::make_unique<SyncOverlayBridge>(folders(std::move(root)));
        iw::test::runTask(bridge->init());
        settle();
        // Drops the setSyncRoot call and any republished statuses from init, so tests can compare
        // calls exactly.
        plugin_.calls.clear();
        return bridge;
    }
    // Runs queued work in several passes, since handling one event may queue another. It does not
    // move the fake clock, so the delayed file write stays pending.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    QByteArray statusFileBytes() const {
        QFile file(statusFile_);
        // A missing file and an empty one both give empty bytes; use QFile::exists to tell them
        // apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeStatusFile(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(statusFile_).path());
        QFile file(statusFile_);
        // A failed ASSERT leaves only this helper, not the calling test, which would carry on
        // without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    iw::test::FakeClock clock_;
    RecordingPlugin plugin_;
    QTemporaryDir temp_;
    QString root_;
    QString statusFile_;
};

TEST_F(SyncOverlayBridgeTest, ChangesOfOneTurnGoOutAsOneBatchWithTheirFolders) {
    auto bridge = startedBridge();
    bridge->onSyncSessionStart();
    bridge->onOperation(op(OperationType::upload, QStringLiteral("Note/a.note")));
    bridge->onOperationComplete(op(OperationType::upload, QStringLiteral("Note/a.note")));
    // Paths are accepted both relative to the root, as in the operations above, and absolute, as
    // here.
    bridge->onSkipped(path(QStringLiteral("Note/b.note")));
    // Nothing for listings and scans, the root itself, an empty path or a path outside the root.
    for (OperationType ignored : {OperationType::scanList, OperationType::scanFile, OperationType::fetchList})
        bridge->onOperation(op(ignored, QStringLiteral("Note/c.note")));
    bridge->onSynced(root_);
    bridge->onSynced(QString());
    // "/Sync2" begins with the same characters as the root "/Sync", so a plain string prefix check
    // would wrongly accept it.
    bridge->onSkipped(temp_.path() + QStringLiteral("/Sync2/x"));
    bridge->onSynced(QStringLiteral("../outside"));
    settle();
    const QString note = path(QStringLiteral("Note"));
    // Paths keep the position of their first change and carry their last status. a.note queues
    // itself, Note and the root; b.note comes fourth, but its failure turns the two folders
    // already queued from synced to failed.
    EXPECT_EQ(plugin_.calls,
              QStringList{QStringLiteral("updateBatch %1=synced, %2=failed, %3=failed, %4=failed")
                              .arg(path(QStringLiteral("Note/a.note")), note, root_, path(QStringLiteral("Note/b.note")))});
    // Only files are leaves. The statuses of Note and the root are derived from them and not
    // counted here.
    EXPECT_EQ(bridge->leafStatuses().size(), 2);
    EXPECT_EQ(bridge->statusOf(note), FileSyncOverlayStatus::failed);
    EXPECT_EQ(bridge->statusOf(path(QStringLiteral("Note/c.note"))), std::nullopt);
    EXPECT_EQ(bridge->statusOf(temp_.path() + QStringLiteral("/Sync2/x")), std::nullopt);
}

TEST_F(SyncOverlayBridgeTest, HooksSetLeavesAsARunReportsThem) {
    const struct {
        const char* name;
        std::function<void(SyncOverlayBridge&)> replay;
        QStringList leaves;  // "path=status" in leaf order
    } rows[] = {
        {"a move leaves its old path unsynced and its new path synced",
         [](SyncOverlayBridge& b) {
             // Gives the old path a leaf first, so that the result shows the move removing it.
             b.onSynced(QStringLiteral("Note/old.note"));
             b.onOperationComplete(op(OperationType::move, QStringLiteral("Note/new.note"), QStringLiteral("Note/old.note")));
         },
         {QStringLiteral("Note/new.note=synced")}},
        {"a delete removes the leaf",
         [](SyncOverlayBridge& b) {
             b.onSynced(QStringLiteral("Note/a.note"));
             b.onOperationComplete(op(OperationType::delete_, QStringLiteral("Note/a.note")));
         },
         {}},
        {"an unsuccessful end fails the active file",
         [](SyncOverlayBridge& b) {
             b.onSyncSessionStart();
             b.onOperation(op(OperationType::download, QStringLiteral("Note/a.note")));
             b.onSyncSessionEnd(false);
         },
         {QStringLiteral("Note/a.note=failed")}},
        {"a cancel leaves the active file unsynced",
         [](SyncOverlayBridge& b) {
             // A finished file next to the active one shows that a cancel drops only what was
             // still syncing. An unsynced file has no leaf at all.
             b.onSynced(QStringLiteral("Note/b.note"));
             b.onOperation(op(OperationType::upload, QStringLiteral("Note/a.note")));
             b.onSyncSessionCanceled();
         },
         {QStringLiteral("Note/b.note=synced")}},
        {"a successful end keeps the active file syncing",
         [](SyncOverlayBridge& b) {
             // No onOperationComplete follows, so the file is still active when the run ends.
             b.onOperation(op(OperationType::upload, QStringLiteral("Note/a.note")));
             b.onSyncSessionEnd(true);
         },
         {QStringLiteral("Note/a.note=syncing")}},
    };
    for (const auto& row : rows) {
        auto bridge = startedBridge();
        row.replay(*bridge);
        settle();
        QStringList leaves;
        for (const auto& [relative, status] : bridge->leafStatuses())
            leaves << relative + QLatin1Char('=') + overlay::syncFileStatusName(status);
        EXPECT_EQ(leaves, row.leaves) << row.name;
        // The next row starts a new bridge on the same root, which would restore any leaves this
        // row had written.
        QFile::remove(statusFile_);
    }
}

// Among the leaves below a folder, syncing outranks failed and failed outranks synced. No settle
// is needed, because statusOf reflects a change at once, before the batch goes out.
TEST_F(SyncOverlayBridgeTest, FoldersFollowTheLeavesBelowThem) {
    auto bridge = startedBridge();
    QDir().mkpath(path(QStringLiteral("Note/sub")));
    const QString note = path(QStringLiteral("Note"));
    EXPECT_EQ(bridge->statusOf(note), std::nullopt) << "no known file below it";
    bridge->onSynced(QStringLiteral("Note/sub/a.note"));
    EXPECT_EQ(bridge->statusOf(note), FileSyncOverlayStatus::synced);
    bridge->onSkipped(QStringLiteral("Note/b.note"));
    EXPECT_EQ(bridge->statusOf(note), FileSyncOverlayStatus::failed);
    // The failed b.note lies in Note, not in Note/sub. A status passes up to parent folders, never
    // across to a sibling.
    EXPECT_EQ(bridge->statusOf(path(QStringLiteral("Note/sub"))), FileSyncOverlayStatus::synced);
    bridge->onOperation(op(OperationType::upload, QStringLiteral("Note/sub/c.note")));
    EXPECT_EQ(bridge->statusOf(note), FileSyncOverlayStatus::syncing);
    EXPECT_EQ(bridge->statusOf(root_), FileSyncOverlayStatus::syncing);
    EXPECT_EQ(bridge->statusOf(path(QStringLiteral("Document"))), std::nullopt) << "not a folder on disk";
}

TEST_F(SyncOverlayBridgeTest, ARepeatedStatusSendsNothingButIsAnnounced) {
    auto bridge = startedBridge();
    bridge->onSynced(QStringLiteral("Note/a.note"));
    settle();
    ASSERT_EQ(plugin_.calls.size(), 1);
    // Attached after the first onSynced, so it sees only the signals of the repeat.
    QSignalSpy announced(bridge.get(), &SyncOverlayBridge::statusChanged);
    bridge->onSynced(QStringLiteral("Note/a.note"));
    settle();
    EXPECT_EQ(plugin_.calls.size(), 1);
    QStringList paths;
    for (const QList<QVariant>& signal : announced) paths << signal.first().toString();
    // The file is announced first, then each parent folder up to and including the root.
    EXPECT_EQ(paths, (QStringList{path(QStringLiteral("Note/a.note")), path(QStringLiteral("Note")), root_}));
}

TEST_F(SyncOverlayBridgeTest, AFolderBackToItsShownStatusWithinOneTurnSendsNothingStale) {
    auto bridge = startedBridge();
    bridge->onSynced(QStringLiteral("Note/a.note"));
    settle();
    plugin_.calls.clear();
    // Starting c.note turns Note and the root to syncing and finishing it turns them back to
    // synced, which is what the plugin was last sent. Only c.note is new to it.
    bridge->onOperation(op(OperationType::upload, QStringLiteral("Note/c.note")));
    bridge->onOperationComplete(op(OperationType::upload, QStringLiteral("Note/c.note")));
    settle();
    EXPECT_EQ(plugin_.calls, QStringList{QStringLiteral("updateBatch ") + path(QStringLiteral("Note/c.note")) + QStringLiteral("=synced")})
        << "the folders were syncing for a moment only; the plugin still shows them synced";
}

TEST_F(SyncOverlayBridgeTest, WritesTheStatusFileAfterQuietAndAtTheEndOfARun) {
    auto bridge = startedBridge();
    bridge->onSynced(QStringLiteral("Note/a.note"));
    clock_.advance(500ms);
    // Comes 500 ms after the first change and restarts the 800 ms wait, so the write is due at
    // 1300 ms. The advances below stop at 1299 ms and then reach 1300 ms.
    bridge->onSkipped(QStringLiteral("Note/b.note"));
    bridge->onOperation(op(OperationType::upload, QStringLiteral("Note/c.note")));  // syncing: not written
    clock_.advance(799ms);
    EXPECT_FALSE(QFile::exists(statusFile_)) << "each change restarts the wait";
    clock_.advance(1ms);
    // Compared byte for byte: compact JSON with the absolute root, leaves relative to it and no
    // entry for the syncing c.note.
    const QByteArray expected =
        QStringLiteral(R"({"root":"%1","statuses":{"Note/a.note":"synced","Note/b.note":"failed"}})").arg(root_).toUtf8();
    EXPECT_EQ(statusFileBytes(), expected);

    bridge->onSynced(QStringLiteral("Note/c.note"));
    // The clock is not advanced after this, so the write cannot come from the delayed one.
    bridge->onSyncSessionEnd(true);
    EXPECT_TRUE(statusFileBytes().contains("\"Note/c.note\":\"synced\"")) << "written at once when a run ends";
    settle();
    // The refresh has to follow the batch with the new statuses, hence the check on the last call.
    EXPECT_EQ(plugin_.calls.last(), QStringLiteral("refreshShell ") + root_);
}

TEST_F(SyncOverlayBridgeTest, ASecondBridgeRestoresTheLeavesOfItsRoot) {
    {
        auto first = startedBridge();
        first->onSynced(QStringLiteral("Note/a.note"));
        first->onSkipped(QStringLiteral("Note/b.note"));
        // Writes without waiting for the clock; the first bridge is gone before the second reads
        // the file.
        first->persistNow();
    }
    // Not made with startedBridge, which would clear the init calls checked below.
    auto second = std::make_unique<SyncOverlayBridge>(folders());
    iw::test::runTask(second->init());
    EXPECT_EQ(second->leafStatuses().size(), 2);
    EXPECT_EQ(second->statusOf(path(QStringLiteral("Note"))), FileSyncOverlayStatus::failed);
    EXPECT_EQ(plugin_.calls.first(), QStringLiteral("setSyncRoot ") + root_);
    EXPECT_TRUE(plugin_.calls.last().startsWith(QStringLiteral("updateBatch "))) << "the restored statuses are republished";

    // Another root: the old one is cleared in the plugin, nothing is restored for the new one.
    const QString other = temp_.path() + QStringLiteral("/Other");
    plugin_.calls.clear();
    iw::test::runTask(second->onSyncRootChanged(other));
    // The old root must be cleared and refreshed before the plugin is pointed at the new one.
    EXPECT_EQ(plugin_.calls.mid(0, 3), (QStringList{QStringLiteral("clearAll ") + root_, QStringLiteral("refreshShell ") + root_,
                                                    QStringLiteral("setSyncRoot ") + other}));
    EXPECT_EQ(second->leafStatuses().size(), 0);
    // Back to the root the file names: restored again.
    iw::test::runTask(second->onSyncRootChanged(root_));
    // Works only because the switch to the other root left the file as it was, still naming this
    // root.
    EXPECT_EQ(second->leafStatuses().size(), 2);
}

TEST_F(SyncOverlayBridgeTest, AStatusFileThatDoesNotFitRestoresNothing) {
    // The fifth row has a valid leaf under a different root. The sixth has the right root, but
    // each entry is unusable: syncing is never restored, "../x" leaves the root and 3 is not a
    // status name.
    const QByteArray rows[] = {
        "", "   \n", "not json", "[1,2]",
        QStringLiteral(R"({"root":"%1/Elsewhere","statuses":{"Note/a.note":"synced"}})").arg(temp_.path()).toUtf8(),
        QStringLiteral(R"({"root":"%1","statuses":{"Note/a.note":"syncing","../x":"synced","Note/b":3}})").arg(root_).toUtf8(),
    };
    for (const QByteArray& bytes : rows) {
        writeStatusFile(bytes);
        auto bridge = startedBridge();
        EXPECT_EQ(bridge->leafStatuses().size(), 0) << bytes.toStdString();
    }
    QFile::remove(statusFile_);
    EXPECT_EQ(startedBridge()->leafStatuses().size(), 0) << "missing file";
}

TEST_F(SyncOverlayBridgeTest, AFailedBatchGoesOutWithTheNextFlush) {
    auto bridge = startedBridge();
    plugin_.failingBatches = 1;
    bridge->onSynced(QStringLiteral("Note/a.note"));
    settle();
    // One entry means the failed batch is not retried by itself; it waits for the next change.
    ASSERT_EQ(plugin_.calls.size(), 1);
    bridge->onSkipped(QStringLiteral("Note/b.note"));
    settle();
    ASSERT_EQ(plugin_.calls.size(), 2);
    // a.note did not change again, so it can only be here because the failed batch was put back in
    // the queue.
    EXPECT_TRUE(plugin_.calls[1].contains(path(QStringLiteral("Note/a.note")) + QStringLiteral("=synced"))) << plugin_.calls[1].toStdString();
    EXPECT_TRUE(plugin_.calls[1].contains(path(QStringLiteral("Note/b.note")) + QStringLiteral("=failed")));
    // The folders' newer statuses, queued while the batch was out, were not overwritten by it.
    EXPECT_TRUE(plugin_.calls[1].contains(path(QStringLiteral("Note")) + QStringLiteral("=failed")));
}

TEST_F(SyncOverlayBridgeTest, WithoutPluginSupportNothingIsSentAndAllElseHolds) {
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "the plugin answers false" : "no plugin registered");
        plugin_.supported = false;
        plugin_.registered = registered;
        // The previous pass wrote b.note as failed, and this pass would otherwise restore it and
        // prove nothing.
        QFile::remove(statusFile_);
        // Created before the bridge, so that lines logged during init are caught too.
        const iw::test::LogTail log;
        auto bridge = startedBridge();
        QSignalSpy announced(bridge.get(), &SyncOverlayBridge::statusChanged);
        bridge->onSkipped(QStringLiteral("Note/b.note"));
        bridge->onSyncSessionEnd(true);
        settle();
        EXPECT_TRUE(plugin_.calls.isEmpty()) << plugin_.calls.join(QLatin1Char(10)).toStdString();
        EXPECT_EQ(bridge->statusOf(path(QStringLiteral("Note"))), FileSyncOverlayStatus::failed);
        // At least one signal each for b.note, Note and the root: listeners inside the app are
        // served even without a plugin.
        EXPECT_GE(announced.count(), 3);
        EXPECT_TRUE(statusFileBytes().contains("failed"));
        // A missing plugin is one info line without a trace, never an error.
        const QStringList noted = log.matching(QStringLiteral("INFO sync_overlay_bridge("));
        EXPECT_EQ(noted.filter(QStringLiteral("no overlay plugin on this system")).size(), registered ? 0 : 1);
        EXPECT_TRUE(log.matching(QStringLiteral("ERROR")).isEmpty()) << log.lines().join(QLatin1Char(10)).toStdString();
        // A multi-line trace would add lines that do not begin like a log entry.
        for (const QString& line : log.lines()) EXPECT_TRUE(line.startsWith(QStringLiteral("20"))) << line.toStdString();
        // Ends the bridge and its queued work while this pass's plugin settings still apply.
        bridge.reset();
        settle();
    }
}

// Before init a change is dropped, not kept for later: nothing is sent, and even the root, which
// exists on disk, has no status.
TEST_F(SyncOverlayBridgeTest, DisabledUntilInit) {
    SyncOverlayBridge bridge(folders());
    bridge.onSynced(QStringLiteral("Note/a.note"));
    settle();
    EXPECT_TRUE(plugin_.calls.isEmpty());
    EXPECT_EQ(bridge.statusOf(root_), std::nullopt);
}

}  // namespace
}  // namespace iw::shell
