// The diagnostics pages: the sync overlay test page against a stand-in overlay plugin on the
// "sync_overlay" channel, and the log report page over the log folder and the app database.

#include "assistant/ui/page/log_report/log_report_page.h"
#include "assistant/ui/page/sync_overlay_test/sync_overlay_test_page.h"
#include "core/app_paths.h"
#include "file_opener/file_manager_reveal.h"
#include "lib_base/guarded_context.h"
#include "method_channels/method_channel.h"
#include "page_fixture.h"
#include "test_support/qt_printers.h"
#include "sync_overlay/method_channel_sync_overlay.h"
#include "transfer_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace iw::assistant::test {
namespace {

using channels::MethodCall;

// The overlay plugin as the test page sees it: its answers, its last 50 log lines, and an
// "ipc_error" when told to fail publishing.
class StandInOverlayPlugin {
public:
    // The handler is a coroutine, so an error thrown in answer() reaches the page through the
    // awaited task, as a platform failure would.
    StandInOverlayPlugin() {
        channel_.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<QVariant> { co_return answer(call); });
    }
    // The handler holds this, so it is taken off the channel before the members it uses are
    // destroyed.
    ~StandInOverlayPlugin() { channel_.setMethodCallHandler({}); }

    QList<MethodCall> calls;
    QStringList log;
    QString syncRoot;
    // Affects just the calls that get past the reads in answer(); the support check, sync root,
    // logs and file status still reply while it is set.
    bool failPublish = false;
    bool failLogs = false;

    QStringList methods() const {
        QStringList names;
        for (const MethodCall& call : calls) names << call.method;
        return names;
    }

private:
    // Appends at the end and drops from the front, so the newest line is last. Lines a test puts
    // into log directly do not pass through this limit.
    void addLog(const QString& line) {
        log << line;
        while (log.size() > 50) log.removeFirst();
    }
    // Records the call before anything can throw, so methods() also lists calls that failed. The
    // order of the branches matters: reads return first, then failPublish stops whatever is left,
    // and a failed publish changes neither syncRoot nor log.
    QVariant answer(const MethodCall& call) {
        calls << call;
        const QVariantMap args = call.arguments.toMap();
        if (call.method == QLatin1String("isSupported")) return true;
        if (call.method == QLatin1String("getPlatformInfo")) return QStringLiteral("Windows shared-memory IPC + Shell Icon Overlay");
        if (call.method == QLatin1String("getSyncRoot")) return syncRoot;
        if (call.method == QLatin1String("getRecentLogs")) {
            if (failLogs) throw channels::PlatformChannelError(QStringLiteral("error"), QStringLiteral("no log"));
            return log;
        }
        if (call.method == QLatin1String("getFileStatus")) return QStringLiteral("synced");
        if (failPublish) throw channels::PlatformChannelError(QStringLiteral("ipc_error"), QStringLiteral("failed to publish status map"));
        if (call.method == QLatin1String("setSyncRoot")) {
            syncRoot = args.value(QStringLiteral("path")).toString();
            addLog(QStringLiteral("setSyncRoot: ") + syncRoot);
        } else if (call.method == QLatin1String("updateBatch")) {
            // Counts map entries, so a folder sent along with its four files is logged as 5 items.
            addLog(QStringLiteral("updateBatch: %1 items").arg(args.value(QStringLiteral("statuses")).toMap().size()));
        } else if (call.method == QLatin1String("updateFileStatus")) {
            addLog(QStringLiteral("updateFileStatus: ") + args.value(QStringLiteral("path")).toString());
        }
        // Reached after a publish and for any method not named above; the caller gets an invalid
        // QVariant.
        return {};
    }

    channels::MethodChannel channel_{overlay::kSyncOverlayChannel};
};

class SyncOverlayTestPageTest : public ::testing::Test {
public:
    // Builds a page whose picker returns the given path for files and folders alike, or no path by
    // default. It returns once the plugin's support answer has arrived. The check is EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<SyncOverlayTestPage> openPage(std::optional<QString> picked = std::nullopt) {
        auto page = std::make_unique<SyncOverlayTestPage>([picked](SyncOverlayTestLogic::PickKind) -> QCoro::Task<std::optional<QString>> {
            co_return picked;
        });
        page->resize(393, 900);
        EXPECT_TRUE(iw::test::waitUntil([&] { return page->logic().supported(); }));
        return page;
    }
    // Waits for the running operation to end. Tests call it before looking at plugin.calls, since
    // the log reload is part of the same busy stretch.
    bool idle(const SyncOverlayTestPage& page) {
        return iw::test::waitUntil([&] { return !page.logic().busy(); });
    }
    QTemporaryDir folder;
    StandInOverlayPlugin plugin;
};

TEST_F(SyncOverlayTestPageTest, ABatchOverFourFilesSetsTheFolderAndTheFilesInTurn) {
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The statuses rotate in the order the directory lists its entries, which need not be a to d.
    // The expected order is therefore read back unsorted from the folder instead of taken from the
    // names above.
    for (const QFileInfo& entry : QDir(folder.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        files << entry.filePath();
    auto page = openPage(folder.path());
    page->button(QStringLiteral("选择文件夹"))->click();
    // Picking a folder also reads its status. Waiting for that call keeps it from landing in the
    // list after calls is cleared below.
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->logic().targetIsFolder() && plugin.methods().contains(QStringLiteral("getFileStatus")); }));
    ASSERT_TRUE(idle(*page));
    plugin.calls.clear();
    page->button(QStringLiteral("文件夹内批量设状态"))->click();
    ASSERT_TRUE(idle(*page));
    EXPECT_EQ(plugin.methods(), (QStringList{QStringLiteral("setSyncRoot"), QStringLiteral("updateBatch"), QStringLiteral("getRecentLogs")}))
        << "without a sync root the folder becomes it first";
    // Index 1 is the updateBatch call in the order just checked.
    const QVariantMap statuses = plugin.calls[1].arguments.toMap().value(QStringLiteral("statuses")).toMap();
    // The three statuses repeat over the files: entries 0 to 3 get syncing, synced, failed and
    // syncing again. The folder is outside the rotation and gets syncing, which makes 4 + 1 = 5
    // statuses.
    const QString rotation[] = {QStringLiteral("syncing"), QStringLiteral("synced"), QStringLiteral("failed"), QStringLiteral("syncing")};
    ASSERT_EQ(statuses.size(), 5);
    EXPECT_EQ(statuses.value(folder.path()), QStringLiteral("syncing"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(statuses.value(files[i]), rotation[i]) << i;
    EXPECT_EQ(page->logic().syncRoot(), folder.path());
    EXPECT_FALSE(page->errorCard()->isVisibleTo(page.get()));
    // The plugin's log replaced the local line once reloaded; the local line is what was said.
    EXPECT_EQ(page->shownLogLines().last(), QStringLiteral("updateBatch: 5 items"));

    // The sync root is known from the first run, so a second batch must go straight to
    // updateBatch.
    plugin.log.clear();
    plugin.calls.clear();
    startDetached(page->logic().batchApplyToFolder());
    ASSERT_TRUE(idle(*page));
    EXPECT_EQ(plugin.methods(), (QStringList{QStringLiteral("updateBatch"), QStringLiteral("getRecentLogs")}));
    page->show();
    saveScreenshot(*page, QStringLiteral("sync_overlay_test.png"));
}

TEST_F(SyncOverlayTestPageTest, TheLocalLineOfABatchStandsUntilThePluginsLogReplacesIt) {
    // Each temporary QFile creates an empty file and closes it at the end of the statement.
    for (const char* name : {"a", "b", "c", "d"}) QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    // With a root in place before the page opens, the batch has no setSyncRoot step whose line
    // could come first.
    plugin.syncRoot = folder.path();
    auto page = openPage();
    plugin.failLogs = true;  // no reload: the local line stays, the error shows
    startDetached(page->logic().batchApplyToFolder());
    ASSERT_TRUE(idle(*page));
    // The wording tells the two logs apart: the page's own line has the [local] prefix and the
    // folder, the plugin's would read "updateBatch: 5 items". value(0) gives an empty string on an
    // empty list, so a missing line fails the comparison instead of indexing out of range.
    EXPECT_EQ(page->logic().logs().value(0), QStringLiteral("[local] updateBatch: 5 项 @ ") + folder.path());
    EXPECT_EQ(page->shownLogLines().value(0), QStringLiteral("[local] updateBatch: 5 项 @ ") + folder.path());
    EXPECT_TRUE(page->errorCard()->isVisibleTo(page.get()));
}

TEST_F(SyncOverlayTestPageTest, AnEmptyFolderGetsItsOwnStatusWithTheHint) {
    plugin.syncRoot = folder.path();
    auto page = openPage();
    page->button(QStringLiteral("文件夹内批量设状态"))->click();
    ASSERT_TRUE(idle(*page));
    // If no batch was sent, indexOf gives -1 and value(-1) a default call, so the comparison below
    // fails without reading past the list.
    const MethodCall batch = plugin.calls.value(plugin.methods().indexOf(QStringLiteral("updateBatch")));
    EXPECT_EQ(batch.arguments.toMap().value(QStringLiteral("statuses")).toMap(), (QVariantMap{{folder.path(), QStringLiteral("syncing")}}));
    // The hint uses the error label although the batch itself went through.
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("目录为空，仅设置了文件夹本身的状态"));
}

TEST_F(SyncOverlayTestPageTest, WithoutATargetReadingSendsNothingAndClearingAsksForOne) {
    auto page = openPage();
    // Drops the calls made while the page opened, so that anything recorded from here on comes
    // from the buttons.
    plugin.calls.clear();
    page->button(QStringLiteral("读取状态"))->click();
    // Nothing is expected to happen, so there is no condition to wait for; pending events are run
    // once to let a wrongly sent call show up.
    QCoreApplication::processEvents();
    EXPECT_TRUE(plugin.calls.isEmpty());
    page->button(QStringLiteral("清除目标角标"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(plugin.calls.isEmpty());
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("请先选择文件或文件夹"));
    EXPECT_TRUE(page->errorCard()->isVisibleTo(page.get()));
}

TEST_F(SyncOverlayTestPageTest, AnIpcErrorShowsItsTextAndThePageStaysUsable) {
    const QString file = folder.filePath(QStringLiteral("a.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    auto page = openPage(file);
    page->button(QStringLiteral("选择文件"))->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->logic().targetPath() == file; }));
    ASSERT_TRUE(idle(*page));
    // The plugin answers synced for any file, so this value comes from the status read that
    // follows the pick.
    EXPECT_EQ(page->logic().currentStatus(), overlay::SyncFileStatus::synced);
    plugin.failPublish = true;
    // This button publishes the status named failed; the failure under test comes from
    // failPublish.
    page->button(QStringLiteral("failed"))->click();
    ASSERT_TRUE(idle(*page));
    EXPECT_TRUE(page->errorLabel()->text().contains(QStringLiteral("failed to publish status map")));
    EXPECT_TRUE(page->errorLabel()->text().contains(QStringLiteral("ipc_error")));
    plugin.failPublish = false;
    page->button(QStringLiteral("syncing"))->click();
    ASSERT_TRUE(idle(*page));
    EXPECT_FALSE(page->logic().errorText().has_value());
    // The plugin would still report synced if asked, so syncing here is the status just published
    // and not one read back.
    EXPECT_EQ(page->logic().currentStatus(), overlay::SyncFileStatus::syncing);
}

TEST_F(SyncOverlayTestPageTest, ThirtyPluginLinesShowTwenty) {
    // Written straight to the log; 30 lines are below the plugin's limit of 50, so the page
    // receives them all.
    for (int i = 0; i < 30; ++i) plugin.log << QStringLiteral("line %1").arg(i);
    auto page = openPage();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->logic().logs().size() == 30; }));
    EXPECT_EQ(page->shownLogLines().size(), SyncOverlayTestPage::kShownLogLines);
    EXPECT_EQ(page->shownLogLines().first(), QStringLiteral("line 0"));
}

// Records what the pages hand to the file manager.
class RecordedReveal final : public file_opener::FileManagerReveal {
public:
    // Puts itself in place of the global file manager hook; the destructor resets the hook so that
    // no pointer to a dead object remains. One instance at a time, since a second would take over
    // the hook and clear it for both.
    RecordedReveal() { file_opener::setFileManagerReveal(this); }
    ~RecordedReveal() override { file_opener::setFileManagerReveal(nullptr); }
    QCoro::Task<bool> showItem(QString path) override {
        items << path;
        co_return true;
    }
    QCoro::Task<bool> showFolder(QString folder) override {
        folders << folder;
        co_return true;
    }
    QStringList items;
    QStringList folders;
};

// The log folder is removed before and after each test, inside the base fixture's set-up and
// tear-down, so files from one test never show in another's listing.
class LogReportPageTest : public TransferTest {
public:
    void SetUp() override {
        TransferTest::SetUp();
        QDir(logDir()).removeRecursively();
    }
    void TearDown() override {
        QDir(logDir()).removeRecursively();
        TransferTest::TearDown();
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL; pass fixed names
    // only. COUNT(*) yields one row even for an empty table, which makes the indexing valid.
    std::int64_t rowsOf(const QString& table) {
        const db::SqlResult result = runTask(database->executor().select(QStringLiteral("SELECT COUNT(*) FROM ") + table));
        return std::get<std::int64_t>(result.rows[0].values[0]);
    }
    RecordedReveal reveal;
};

TEST_F(LogReportPageTest, ListsTheFolderAndFollowsItWhileShown) {
    LogReportPage empty;
    EXPECT_TRUE(empty.names().isEmpty());
    EXPECT_EQ(empty.bodyMessage(), QString()) << "an empty folder is an empty list, not an error";

    QFile(QDir(logDir()).filePath(QStringLiteral("20240305.log"))).open(QIODevice::WriteOnly);
    LogReportPage page;
    EXPECT_EQ(page.names(), QStringList{QStringLiteral("20240305.log")});
    // Created after the page has read the folder, so the second name can appear only if the page
    // notices the change by itself.
    QFile(QDir(logDir()).filePath(QStringLiteral("logs_2024-03-04.zip"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return page.names().size() == 2; }));
    EXPECT_TRUE(page.names().contains(QStringLiteral("logs_2024-03-04.zip")));

    // Row buttons and names share their order, so the button is found through the name's index and
    // no sort order is assumed.
    page.rowButtons()[page.names().indexOf(QStringLiteral("20240305.log"))]->click();
    ASSERT_TRUE(waitUntil([&] { return !reveal.items.isEmpty(); }));
    EXPECT_EQ(reveal.items, QStringList{QDir(logDir()).filePath(QStringLiteral("20240305.log"))});
    page.resize(393, 400);
    page.show();
    saveScreenshot(page, QStringLiteral("log_report.png"));
}

TEST_F(LogReportPageTest, DbOffersTheEncryptedFileWithoutALegacyOneAndDbClearEmptiesOneTable) {
    LogReportPage page;
    page.dbButton()->click();
    ASSERT_TRUE(waitUntil([&] { return reveal.items.size() == 1; }));
    EXPECT_EQ(reveal.items[0], QDir(applicationSupportDir()).filePath(QStringLiteral("default/en_inkwarden.db")));

    // One row goes into each of two tables, so the test can tell clearing the one from clearing
    // both.
    runTask(database->executor().execute(QStringLiteral(
        "INSERT INTO mobile_inkwarden_sqlite_info (file_name, server_id, tag, path, local_s_h_a, server_s_h_a, local_size, "
        "server_size, operation) VALUES ('a', 's', 't', '/a', 'l', 'r', '1', '1', 0)")));
    runTask(database->addTask(QStringLiteral("/a"), QStringLiteral("a"), QStringLiteral("{}"), QStringLiteral("0")));
    ASSERT_EQ(rowsOf(QStringLiteral("mobile_inkwarden_sqlite_info")), 1);
    // The second click comes before the test waits for the first to take effect, so a repeated
    // request must do no harm.
    page.dbClearButton()->click();
    page.dbClearButton()->click();
    ASSERT_TRUE(waitUntil([&] { return rowsOf(QStringLiteral("mobile_inkwarden_sqlite_info")) == 0; }));
    EXPECT_EQ(rowsOf(QStringLiteral("download_tasks")), 1) << "other tables unchanged";
}

}  // namespace
}  // namespace iw::assistant::test
