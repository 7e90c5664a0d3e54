// The sync overlay plugin on its channel, called as the application's client calls it: the
// twelve methods, their errors, the snapshot a reader sees after each publish, the file
// manager's notifications (recorded), the marker walk on disk, the log, the repair on a worker
// and the registration once per process.
#include "overlay_plugin/sync_overlay_channel.h"

#include "overlay_core/status_reader.h"
#include "overlay_registration/overlay_registration.h"
#include "registry_fixture.h"
#include "sync_overlay/method_channel_sync_overlay.h"
#include "test_support/run_task.h"

#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <thread>

namespace iw::overlay {
namespace {

namespace fs = std::filesystem;
using channels::PlatformChannelError;
using test::runTask;

// Extended-attribute name that the folder-clearing test puts on files. The "user." prefix is the
// Linux namespace an ordinary process may write, if the file system supports it.
constexpr const char* kMarker = "user.com.inkwarden.sync.status";

// Sends a call by its raw name and arguments, past the typed client, so a test can pass wrong
// types or a name the client has no method for. An error reply comes out of runTask as an
// exception.
QVariant invoke(const QString& method, const QVariant& arguments = {}) {
    const channels::MethodChannel channel(kSyncOverlayChannel);
    return runTask(channel.invokeMethod(method, arguments));
}

// The error's code and message, or "none".
std::string errorOf(const QString& method, const QVariant& arguments = {}) {
    // Only channel errors become text; an unrelated exception passes through and fails the test.
    try {
        invoke(method, arguments);
    } catch (const PlatformChannelError& error) {
        return (error.code() + QStringLiteral(" / ") + error.message()).toStdString();
    }
    return "none";
}

QVariantMap args(std::initializer_list<std::pair<QString, QVariant>> entries) {
    QVariantMap map;
    for (const auto& [key, value] : entries) map.insert(key, value);
    return map;
}

// Gives each test a fresh scratch folder and an engine with the plugin registered on it. The
// client member reaches the plugin through the channel only, so its calls take the same way as the
// application's.
class OverlayPluginTest : public registry::testing::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // The registration test ends with elevated access in force, so the default is put back
        // before each test.
        registry::setMachineWriteAccess(registry::MachineWriteAccess::kDefault);
        scratch_ = dataHome_ / "scratch";
        // The program folder exists but is still empty when the plugin is registered below, so
        // that registration finds no module there.
        fs::create_directories(scratch_ / "program");
        engine_ = std::make_unique<plugins::PluginEngine>();
        plugins::RegisterOverlayPlugin(&engine_->registrar(QStringLiteral("SyncOverlayPluginCApi")), environment());
    }

    void TearDown() override {
        // The engine goes first, while the registry that the base class set up is still in place.
        engine_.reset();
        RegistryFixture::TearDown();
    }

    // The functions capture the fixture, so whatever receives them must not call them after it is
    // gone. They replace the effects on the desktop: notifications are recorded and restarting the
    // file manager does nothing.
    OverlayPluginEnvironment environment() {
        OverlayPluginEnvironment environment;
        // The path arrives as a view, so it is copied into a string the fixture owns.
        environment.notifyItem = [this](std::u16string_view path) { notified_.emplace_back(path); };
        environment.module.executableFolder = [this] { return (scratch_ / "program").u16string() + u'/'; };
        // Answers 0 without running anything unless a test has set a runner.
        environment.module.runElevated = [this](std::u16string_view) { return runner_ ? runner_() : 0L; };
        environment.module.restartFileManager = [] {};
        return environment;
    }

    QStringList recentLogs() { return runTask(overlay_.getRecentLogs()); }
    // With no lines the index is -1, for which value() gives an empty string, where at() or last()
    // would assert.
    std::string lastLog() { return recentLogs().value(recentLogs().size() - 1).toStdString(); }

    // What the file manager's extension reads now.
    static std::string published(std::u16string_view path) { return StatusReader().QueryPathStatus(path); }
    // A new reader holds nothing from an earlier query, and the generation is read from its cache,
    // so it has to ask about some path first. Which path it asks about does not matter.
    static std::uint32_t publishedGeneration() {
        StatusReader reader;
        reader.QueryPathStatus(u"c:\\sync");
        return reader.cache().generation;
    }

    fs::path scratch_;
    std::unique_ptr<plugins::PluginEngine> engine_;
    // Paths in the order they were notified. Tests clear it before a step so that the comparison
    // covers that step alone.
    std::vector<std::u16string> notified_;
    // Stands in for the elevated run. The repair calls it on a worker thread, so what it shares
    // with the test must be safe to use from two threads.
    std::function<long()> runner_;
    MethodChannelSyncOverlay overlay_;
};

// The steps build on one another: the root set first is the one later notified, and the entries of
// the batch are still needed after the root changes.
TEST_F(OverlayPluginTest, TheMethodsAnswerAndPublishAsTheClientCallsThem) {
    EXPECT_TRUE(runTask(overlay_.isSupported()));
    EXPECT_EQ(runTask(overlay_.getPlatformInfo()), QStringLiteral("Windows shared-memory IPC + Shell Icon Overlay"));
    EXPECT_EQ(runTask(overlay_.getSyncRoot()), QString());
    EXPECT_EQ(invoke(QStringLiteral("getOverlayRegistrationStatus")), QStringLiteral("missing"));

    runTask(overlay_.setSyncRoot(QStringLiteral("C:\\Sync\\")));
    // The root comes back exactly as given, with its capitals and trailing backslash, although
    // paths are matched without regard to case.
    EXPECT_EQ(runTask(overlay_.getSyncRoot()), QStringLiteral("C:\\Sync\\"));
    EXPECT_EQ(lastLog(), "setSyncRoot: C:\\Sync\\");

    // One file: the map, the snapshot, the path notified as given.
    notified_.clear();
    runTask(overlay_.updateFileStatus(QStringLiteral("c:/sync/a.txt"), SyncFileStatus::synced));
    // Stored with slashes and small letters, read with backslashes and capitals: both become the
    // key c:\sync\a.txt. The notification below keeps the caller's own spelling.
    EXPECT_EQ(runTask(overlay_.getFileStatus(QStringLiteral("C:\\Sync\\A.TXT"))), SyncFileStatus::synced);
    EXPECT_EQ(published(u"C:\\Sync\\A.TXT"), "synced");
    EXPECT_EQ(notified_, std::vector<std::u16string>{u"c:/sync/a.txt"});
    EXPECT_EQ(lastLog(), "updateFileStatus: c:/sync/a.txt -> synced");
    // A path that was never stored is no error; it reads as unsynced.
    EXPECT_EQ(invoke(QStringLiteral("getFileStatus"), args({{QStringLiteral("path"), QStringLiteral("c:\\sync\\never")}})),
              QStringLiteral("unsynced"));

    // "unsynced" (or any other text) removes the entry, and still notifies and logs.
    notified_.clear();
    invoke(QStringLiteral("updateFileStatus"), args({{QStringLiteral("path"), QStringLiteral("c:/sync/a.txt")},
                                                     {QStringLiteral("status"), QStringLiteral("unsynced")}}));
    EXPECT_EQ(invoke(QStringLiteral("getFileStatus"), args({{QStringLiteral("path"), QStringLiteral("c:\\sync\\a.txt")}})),
              QStringLiteral("unsynced"));
    EXPECT_EQ(published(u"c:\\sync\\a.txt"), "unsynced");
    EXPECT_EQ(notified_, std::vector<std::u16string>{u"c:/sync/a.txt"});
    EXPECT_EQ(lastLog(), "updateFileStatus: c:/sync/a.txt -> unsynced");

    // A batch: each path notified, one publish, then the root.
    notified_.clear();
    // Taken before the batch so that the difference counts publishes: two items raise the
    // generation by 1, not by 2, and the empty batch after them brings it to before + 2.
    const std::uint32_t before = publishedGeneration();
    runTask(overlay_.updateBatch({{QStringLiteral("c:\\sync\\b"), SyncFileStatus::syncing},
                                  {QStringLiteral("c:\\sync\\c.pdf"), SyncFileStatus::failed}}));
    EXPECT_EQ(publishedGeneration(), before + 1);
    EXPECT_EQ(published(u"c:\\sync\\b"), "syncing");
    EXPECT_EQ(published(u"c:\\sync\\c.pdf"), "failed");
    EXPECT_EQ(notified_, (std::vector<std::u16string>{u"c:\\sync\\b", u"c:\\sync\\c.pdf", u"C:\\Sync\\"}));
    EXPECT_EQ(lastLog(), "updateBatch: 2 items");

    // An empty batch publishes once and notifies only the root.
    notified_.clear();
    runTask(overlay_.updateBatch({}));
    EXPECT_EQ(publishedGeneration(), before + 2);
    EXPECT_EQ(notified_, std::vector<std::u16string>{u"C:\\Sync\\"});
    EXPECT_EQ(lastLog(), "updateBatch: 0 items");

    // refreshShell: the given path, else the root.
    notified_.clear();
    runTask(overlay_.refreshShell(QStringLiteral("c:\\sync\\b")));
    runTask(overlay_.refreshShell(std::nullopt));
    EXPECT_EQ(notified_, (std::vector<std::u16string>{u"c:\\sync\\b", u"C:\\Sync\\"}));
    EXPECT_EQ(lastLog(), "refreshShell: C:\\Sync\\");

    // Statuses survive a change of the root; unknown methods are not implemented.
    runTask(overlay_.setSyncRoot(QStringLiteral("c:\\other")));
    // The map still holds the entry, but a reader compares the path with the published root first:
    // c:\sync\b is not under c:\other, so it reads as unsynced there.
    EXPECT_EQ(runTask(overlay_.getFileStatus(QStringLiteral("c:\\sync\\b"))), SyncFileStatus::syncing);
    EXPECT_EQ(published(u"c:\\sync\\b"), "unsynced") << "outside the published root";
    EXPECT_THROW(invoke(QStringLiteral("getStatus")), channels::MethodNotImplementedError);
}

TEST_F(OverlayPluginTest, MissingArgumentsAndAFailedPublishAreErrors) {
    const QString path = QStringLiteral("path");
    // An argument of the wrong type counts as missing: the number 7 as a path gives the same error
    // as no arguments at all, and one status that is not text rejects the whole batch. For
    // clearAll and refreshShell the path is optional, so null and 5 pass as no path.
    const struct {
        const char* method;
        QVariant arguments;
        std::string error;
    } rows[] = {
        {"setSyncRoot", QVariant(), "invalid_args / path required"},
        {"setSyncRoot", args({{path, 7}}), "invalid_args / path required"},
        {"updateFileStatus", args({{path, QStringLiteral("c:\\sync\\a")}}), "invalid_args / path/status required"},
        {"updateFileStatus", QVariant(QStringLiteral("c:\\sync\\a")), "invalid_args / path/status required"},
        {"updateBatch", QVariant(), "invalid_args / statuses required"},
        {"updateBatch", args({{QStringLiteral("statuses"), QVariantMap{{QStringLiteral("c:\\a"), 1}}}}), "invalid_args / statuses required"},
        {"getFileStatus", QVariantList{QStringLiteral("c:\\a")}, "invalid_args / path required"},
        {"clearAll", QVariant(), "none"},
        {"refreshShell", QVariant(5), "none"},
    };
    for (const auto& row : rows) EXPECT_EQ(errorOf(QString::fromLatin1(row.method), row.arguments), row.error) << row.method;

    // Over 16 MiB of keys cannot be published: "ipc_error", the map keeps them, no log line.
    QVariantMap huge;
    // Each key has 65009 to 65011 units, short enough to be stored, and the index at its end keeps
    // the keys distinct. Together they hold 8451320 units, or 16902640 bytes at two bytes each,
    // just over the 16777216 of 16 MiB.
    for (int index = 0; index < 130; ++index)
        huge.insert(QStringLiteral("c:\\sync\\") + QString(65000, u'x') + QString::number(index), QStringLiteral("synced"));
    const QStringList logsBefore = recentLogs();
    EXPECT_EQ(errorOf(QStringLiteral("updateBatch"), args({{QStringLiteral("statuses"), huge}})),
              "ipc_error / failed to publish status map");
    // Even this small update fails, because a publish writes the whole map and the huge keys are
    // still in it. The entry is stored before the publish, so getFileStatus finds it below.
    EXPECT_EQ(errorOf(QStringLiteral("updateFileStatus"), args({{path, QStringLiteral("c:\\sync\\a")}, {QStringLiteral("status"), QStringLiteral("synced")}})),
              "ipc_error / failed to publish status map");
    EXPECT_EQ(recentLogs(), logsBefore);
    EXPECT_EQ(runTask(overlay_.getFileStatus(QStringLiteral("c:\\sync\\a"))), SyncFileStatus::synced);
    // Clearing all publishes again.
    invoke(QStringLiteral("clearAll"));
    EXPECT_EQ(lastLog(), "clearAll: path=<none>");
    EXPECT_EQ(runTask(overlay_.getFileStatus(QStringLiteral("c:\\sync\\a"))), SyncFileStatus::unsynced);
    notified_.clear();
    runTask(overlay_.refreshShell(std::nullopt));
    // Both setSyncRoot rows failed, so no root was ever set and there is nothing to notify. The
    // call still succeeds and logs an empty path.
    EXPECT_TRUE(notified_.empty());
    EXPECT_EQ(lastLog(), "refreshShell: ");
}

TEST_F(OverlayPluginTest, ClearingAFolderDropsItsEntriesAndWalksItsTreeWithoutEnteringLinks) {
    const fs::path root = scratch_ / "Sync";
    const fs::path outside = scratch_ / "outside";
    fs::create_directories(root / "ab" / "deep");
    fs::create_directories(outside);
    for (const fs::path& file : {root / "ab" / "one.txt", root / "ab" / "deep" / "two.txt", outside / "three.txt"})
        std::ofstream(file) << "text";
    // The link sits inside the cleared folder and leads out of it. A walk that followed it would
    // strip the marker from three.txt.
    fs::create_directory_symlink(outside, root / "ab" / "linked");
    // The order matters: the first three lie in the cleared folder and must lose their marker, the
    // last is reached only through the link and must keep it. The loop over three indexes below
    // relies on this.
    const std::vector<fs::path> marked = {root / "ab", root / "ab" / "one.txt", root / "ab" / "deep" / "two.txt", outside / "three.txt"};
    for (const fs::path& item : marked) {
        if (setxattr(item.c_str(), kMarker, "1", 1, 0) != 0) GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    }
    // With a size of 0 getxattr copies nothing and returns the length of the value, or -1 when the
    // attribute is absent.
    const auto hasMarker = [](const fs::path& item) { return getxattr(item.c_str(), kMarker, nullptr, 0) >= 0; };

    const QString folder = QString::fromStdString((root / "ab").string());
    // Shares the leading text "ab" with the folder but is not inside it. Matching by bare prefix,
    // without a separator, would drop this entry too.
    const QString sibling = QString::fromStdString((root / "abc").string());
    runTask(overlay_.updateBatch({{folder, SyncFileStatus::synced},
                                  {folder + QStringLiteral("/deep/two.txt"), SyncFileStatus::syncing},
                                  {sibling, SyncFileStatus::failed}}));
    notified_.clear();
    // The trailing slash does not keep the folder's own entry from matching; only the log line
    // shows it.
    runTask(overlay_.clearAll(folder + u'/'));

    EXPECT_EQ(runTask(overlay_.getFileStatus(folder)), SyncFileStatus::unsynced);
    EXPECT_EQ(runTask(overlay_.getFileStatus(folder + QStringLiteral("/deep/two.txt"))), SyncFileStatus::unsynced);
    EXPECT_EQ(runTask(overlay_.getFileStatus(sibling)), SyncFileStatus::failed);
    for (std::size_t index = 0; index < 3; ++index) EXPECT_FALSE(hasMarker(marked[index])) << marked[index];
    EXPECT_TRUE(hasMarker(outside / "three.txt")) << "a linked folder is not entered";
    // Directory iteration has no defined order, so the paths are sorted before they are compared.
    // The expected list holds neither the link nor the file behind it.
    std::vector<std::u16string> visited = notified_;
    std::sort(visited.begin(), visited.end());
    const std::u16string base = (root / "ab").u16string();
    EXPECT_EQ(visited, (std::vector<std::u16string>{base, base + u"/deep", base + u"/deep/two.txt", base + u"/one.txt"}));
    EXPECT_EQ(lastLog(), "clearAll: path=" + (folder + u'/').toStdString());
}

TEST_F(OverlayPluginTest, TheLogKeepsTheLast50Lines) {
    // Indexes 0 to 50 make 51 lines, one more than is kept, so the line for 0 is dropped and the
    // list starts at 1.
    for (int index = 0; index < 51; ++index) runTask(overlay_.refreshShell(QString::number(index)));
    const QStringList lines = recentLogs();
    // Stops the test here on a wrong size, since front() and back() need a list that is not empty.
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.front(), QStringLiteral("refreshShell: 1"));
    EXPECT_EQ(lines.back(), QStringLiteral("refreshShell: 50"));
}

TEST_F(OverlayPluginTest, TheRepairRunsOnAWorkerWhileTheWindowStaysResponsive) {
    // Copied after SetUp, so the registration there did not see it, while the repair finds the
    // module and gets as far as the elevated run.
    fs::copy_file(IW_TEST_OVERLAY_MODULE, scratch_ / "program" / "liboverlay_icons.so");
    // Written on the window's thread and read on the worker, hence atomic.
    std::atomic<bool> windowAnswered{false};
    runner_ = [&windowAnswered] {
        // On the worker: the window's timer can fire only while the call is awaited.
        for (int wait = 0; wait < 1000 && !windowAnswered.load(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The runner's code for a declined prompt becomes the ordinary reply "cancelled", not a
        // channel error.
        return kErrorCancelled;
    };
    // Started before the repair, it fires from the event loop that runs while the reply is
    // awaited. If the call blocked that thread, the worker would give up after 1000 waits of 10
    // ms, about 10 seconds, rather than hang.
    QTimer::singleShot(50, [&windowAnswered] { windowAnswered = true; });
    EXPECT_EQ(runTask(overlay_.repairOverlayIcons()), QStringLiteral("cancelled"));
    EXPECT_TRUE(windowAnswered.load());
    EXPECT_EQ(lastLog(), "repairOverlayIcons: cancelled");
}

TEST_F(OverlayPluginTest, ASecondRegistrationDoesNotRegisterTheHandlersAgain) {
    // This engine's registration found no module: the next one tries again.
    const fs::path server = scratch_ / "registered_overlay_icons.so";
    fs::copy_file(IW_TEST_OVERLAY_MODULE, server);
    const std::u16string classKey = u"Software\\Classes\\CLSID\\" + std::u16string(kOverlayHandlers[0].classId);
    // Creating a key under the local machine needs elevated access. The default is restored before
    // the plugin registers, so that it runs with ordinary rights.
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kElevated);
    registry::Key key;
    ASSERT_EQ(registry::Key::root(registry::Hive::kLocalMachine).create(classKey + u"\\InprocServer32", registry::kSetValue, key),
              registry::kSuccess);
    // The value with the empty name is the key's default value, where COM looks for the path of
    // the module.
    ASSERT_EQ(key.setString(u"", server.u16string()), registry::kSuccess);
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kDefault);
    // Loading a file that is already loaded gives the same instance with the same static data, so
    // the counter read here also counts calls made through the plugin's own handle.
    void* module = dlopen(server.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    const auto registerCalls = reinterpret_cast<int (*)()>(dlsym(module, "TestOverlayModuleRegisterCalls"));
    ASSERT_NE(registerCalls, nullptr);
    // The engine made in SetUp found no module, so nothing has been counted yet.
    EXPECT_EQ(registerCalls(), 0);

    // The first pass raises the count to 1 and the second leaves it there, although the first
    // engine is gone by then: what is remembered belongs to the process, not to an engine. Each
    // new plugin still answers its channel.
    for (int engine = 0; engine < 2; ++engine) {
        plugins::PluginEngine other;
        plugins::RegisterOverlayPlugin(&other.registrar(QStringLiteral("SyncOverlayPluginCApi")), environment());
        EXPECT_EQ(registerCalls(), 1);
        EXPECT_TRUE(runTask(overlay_.isSupported()));
    }
    // Deleting the key needs elevated access again; the next SetUp puts the default back.
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kElevated);
    registry::Key::root(registry::Hive::kLocalMachine).deleteTree(classKey);
}

}  // namespace
}  // namespace iw::overlay
