// The sync test page against the fake cloud and a real app database: the
// local list and the hash list cut after 10 and 20 rows, the not-found texts over an empty
// default base, a full sync pressed during a run, the status line following the manager, the
// import report of a picked file, and the route. The page's grab goes to
// screenshots/knowledge_test_sync_page.png.

#include "entry_cloud_fixture.h"

#include "knowledge_base/module/test_sync/test_sync_page.h"

#include "test_support/fake_push_socket_client.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace iw::knowledge_base::test {
namespace {

// Drives the page with a sync manager whose engines talk to a fake push socket. The file dialog
// and the pauses are replaced through the page's collaborators: the picker returns whatever picked
// holds, and waiting ends at once.
class TestSyncPageTest : public EntryCloudTest {
protected:
    void SetUp() override {
        EntryCloudTest::SetUp();
        // The manager gets a factory, not an engine, and each call builds a new engine over the
        // same push client.
        manager = std::make_unique<KnowledgeSyncManager>(
            KnowledgeSyncManager::Collaborators{.makeEngine = [this] { return std::make_unique<sync_base::SyncEngine>(push); }, .pause = {}, .parseError = {}});
    }
    void TearDown() override {
        // The order matters: the run is stopped and the manager destroyed while the store and the
        // cloud of the base fixture still exist.
        runTask(manager->stopSync());
        manager.reset();
        EntryCloudTest::TearDown();
    }
    // The page gets plain pointers to the store and the manager and owns neither. A test must let
    // go of its page before TearDown, which a local unique_ptr in the test body does.
    std::unique_ptr<TestSyncPage> makePage() {
        return std::make_unique<TestSyncPage>(TestSyncLogic::Collaborators{
            .store = repo.get(),
            .manager = manager.get(),
            .pickFile = [this]() -> QCoro::Task<std::optional<QString>> { co_return picked; },
            .wait = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; },
        });
    }
    // Clicks the button and waits until the text is no longer the progress text.
    static QString press(TestSyncPage& page, const QString& label, const QString& progress) {
        QPushButton* button = page.button(label);
        EXPECT_NE(button, nullptr) << label.toStdString();
        if (button == nullptr) return {};
        button->click();
        // This relies on the click having replaced an earlier result with the progress text; an
        // older answer left standing would end the wait at once.
        EXPECT_TRUE(iw::test::waitUntil([&] {
            const QString text = page.result()->toPlainText();
            return !text.isEmpty() && text != progress;
        }));
        return page.result()->toPlainText();
    }
    // Puts entries straight into the cloud, past the page and the local database, so they are
    // unknown locally until a sync. Identifier, digest and times all come from the index, so each
    // entry can be told apart: entry 3 is "server-3" with "digest-3" and time 1003.
    void addServerEntries(int count) {
        for (int i = 0; i < count; ++i) {
            AddSummaryRequestBody body;
            body.content = QStringLiteral("server %1").arg(i);
            body.md5Hash = QStringLiteral("digest-%1").arg(i);
            body.metadata = QStringLiteral(R"({"unique_identifier":"server-%1"})").arg(i);
            // An empty parent places the entry in the default base.
            body.parentUniqueIdentifier = QString();
            body.sourceType = 4;
            body.creationTime = body.lastModifiedTime = 1000 + i;
            runTask(net->addSummary(body));
        }
    }

    // Declared before the manager, whose engines are built over it, so that it is also destroyed
    // after it.
    iw::test::FakePushSocketClient push;
    std::unique_ptr<KnowledgeSyncManager> manager;
    // Empty stands for a file dialog closed without a choice.
    std::optional<QString> picked;
};

// With nothing stored, queries must still answer with totals of zero, and scenarios that need a
// synced entry must stop at their not-found text before they touch the cloud or the database.
TEST_F(TestSyncPageTest, AnEmptyDefaultBaseGivesZeroTotalsAndEachScenariosNotFoundText) {
    const std::unique_ptr<TestSyncPage> page = makePage();
    EXPECT_EQ(page->status()->text(), QStringLiteral("同步状态: 未知"));
    const QString local = press(*page, QStringLiteral("📱 查询本地摘要"), QStringLiteral("正在查询本地摘要..."));
    EXPECT_TRUE(local.startsWith(QStringLiteral("📊 本地摘要统计:\n总数: 0\n已同步: 0\n待同步: 0\n\n📝 摘要详情:"))) << local.toStdString();
    // Each listed entry is followed by a "---" line, so its absence means that no entry was
    // listed.
    EXPECT_FALSE(local.contains(QStringLiteral("---")));

    const QString synced = QStringLiteral("❌ 未找到已同步的摘要，请先创建并同步一个摘要");
    const QString syncedShort = QStringLiteral("❌ 未找到已同步的摘要");
    // Taken after the page is built and the local query has answered, so that only requests from
    // the scenarios below could raise the count.
    const std::size_t before = cloud.requests().size();
    const struct {
        const char* label;
        QString notFound;
    } rows[] = {
        {"2️⃣ 本地修改摘要", synced},        {"3️⃣ 本地删除摘要", synced},        {"5️⃣ 云端修改摘要", synced},
        {"6️⃣ 云端删除摘要", synced},        {"7️⃣ 本地&云端同时修改", synced},   {"8️⃣ 本地删除vs云端修改", syncedShort},
        {"1️⃣1️⃣ 手写文件融合测试", syncedShort}, {"1️⃣5️⃣ 数据&手写双重冲突", syncedShort},
        {"1️⃣2️⃣ InnerName差异处理", QStringLiteral("❌ 未找到有手写文件的已同步摘要")},
    };
    for (const auto& row : rows) {
        const QString label = QString::fromUtf8(row.label);
        page->button(label)->click();
        EXPECT_TRUE(iw::test::waitUntil([&] { return page->result()->toPlainText() == row.notFound; })) << row.label;
    }
    EXPECT_EQ(cloud.requests().size(), before) << "a scenario without its row sends nothing";
    EXPECT_TRUE(runTask(SyncDao().getAllKnowledge()).empty());

    picked.reset();
    EXPECT_EQ(press(*page, QStringLiteral("📥 导入知识库测试"), QStringLiteral("正在准备导入测试...")), QStringLiteral("❌ 未选择文件"));
}

// Both totals lie one above their limit, 10 local rows and 20 hashes, which is the smallest case
// that shows the line about the remaining entries.
TEST_F(TestSyncPageTest, ListsTenOfElevenLocalRowsAndTwentyOfTwentyOneHashes) {
    for (int i = 0; i < 11; ++i) add(QStringLiteral("local %1").arg(i));
    addServerEntries(21);
    const std::unique_ptr<TestSyncPage> page = makePage();

    const QString local = press(*page, QStringLiteral("📱 查询本地摘要"), QStringLiteral("正在查询本地摘要..."));
    EXPECT_TRUE(local.contains(QStringLiteral("总数: 11\n已同步: 0\n待同步: 11\n"))) << local.toStdString();
    // The separators are counted as rows: ten of them for eleven entries.
    EXPECT_EQ(local.count(QStringLiteral("\n---\n")), 10);
    EXPECT_TRUE(local.contains(QStringLiteral("状态: 新增 | 同步: 未同步\n")));
    EXPECT_TRUE(local.endsWith(QStringLiteral("\n\n... 还有 1 条数据未显示\n"))) << local.toStdString();

    const QString hashes = press(*page, QStringLiteral("🔐 查询MD5哈希"), QStringLiteral("正在查询摘要MD5哈希..."));
    EXPECT_TRUE(hashes.startsWith(QStringLiteral("🔐 云端摘要MD5哈希列表:\n总数: 21\n"))) << hashes.toStdString();
    EXPECT_EQ(hashes.count(QStringLiteral(" | MD5: digest-")), 20);
    // Counting from 0, digest-19 is the twentieth hash, and 21 - 20 leaves 1 in the closing line.
    EXPECT_TRUE(hashes.endsWith(QStringLiteral("| MD5: digest-19\n... 还有 1 条数据未显示\n"))) << hashes.toStdString();

    const QString records = press(*page, QStringLiteral("☁️ 查询云端摘要"), QStringLiteral("正在查询云端摘要..."));
    EXPECT_TRUE(records.contains(QStringLiteral("唯一标识: server-0\n内容: server 0\n")));
    // The cloud list stops after ten entries, so 21 - 10 = 11 remain.
    EXPECT_TRUE(records.endsWith(QStringLiteral("\n... 还有 11 条数据未显示\n")));
}

TEST_F(TestSyncPageTest, AFullSyncDuringARunIsRefusedAndTheStatusLineFollowsTheManager) {
    addServerEntries(3);
    const std::unique_ptr<TestSyncPage> page = makePage();
    page->resize(1000, 640);
    // The running states may come and go between two polls of the status label, so each change is
    // collected through the signal and looked up afterwards.
    QStringList statusLines;
    // The logic is found in the registry only once the page exists, so this has to follow
    // makePage.
    const std::shared_ptr<TestSyncLogic> logic = DependencyRegistry::instance().find<TestSyncLogic>();
    QObject::connect(logic.get(), &TestSyncLogic::syncStatusTextChanged, page.get(), [&] { statusLines << logic->syncStatusText(); });

    QPushButton* fullSync = page->button(QStringLiteral("🔄 执行完整同步"));
    fullSync->click();
    EXPECT_EQ(page->result()->toPlainText(), QStringLiteral("正在执行完整同步..."));
    // No events are processed between the two clicks, so the first run cannot have finished. The
    // refusal overwrites the progress text, and the first click's own success text replaces the
    // refusal later.
    fullSync->click();
    EXPECT_EQ(page->result()->toPlainText(), QStringLiteral("❌ 完整同步启动失败！可能已有同步任务在运行"));
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->result()->toPlainText() == QStringLiteral("✅ 完整同步已启动！\n请查看上方同步状态面板"); }));
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->status()->text() == QStringLiteral("同步状态: 空闲 "); })) << page->status()->text().toStdString();
    EXPECT_TRUE(statusLines.contains(QStringLiteral("同步状态: 同步中 100%"))) << statusLines.join(u'|').toStdString();
    // The run has to bring down the three server entries, not only report its end.
    EXPECT_EQ(runTask(SyncDao().getAllKnowledge()).size(), 3u);

    const QString local = press(*page, QStringLiteral("📱 查询本地摘要"), QStringLiteral("正在查询本地摘要..."));
    EXPECT_TRUE(local.contains(QStringLiteral("已同步: 3\n"))) << local.toStdString();
    page->show();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = page->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1000, 640));
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/knowledge_test_sync_page.png")));

    // A refused run ends in the error line with the error's text.
    auth->setToken(QString());
    // press returns as soon as the result text changes. The status line reports the failed run by
    // itself and needs its own wait.
    press(*page, QStringLiteral("🔄 执行完整同步"), QStringLiteral("正在执行完整同步..."));
    ASSERT_TRUE(iw::test::waitUntil([&] { return page->status()->text().startsWith(QStringLiteral("同步状态: 错误 \n错误: ")); }))
        << page->status()->text().toStdString();
}

// The entry stored beforehand separates the counts: 1 before the import, 2 in the file and 3
// afterwards. The report must name the 2 new ones and not the total.
TEST_F(TestSyncPageTest, ImportingAPickedFileOfNewEntriesReportsAFullMatch) {
    add(QStringLiteral("already here"));
    const QString path = folder.path() + QStringLiteral("/new entries.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each entry stands between lines of "[" and "]", with its content indented below the
    // "content:" line.
    file.write("[\ncontent:\n  first imported\n]\n\n[\ncontent:\n  second imported\n]\n");
    file.close();
    picked = path;
    const std::unique_ptr<TestSyncPage> page = makePage();

    page->button(QStringLiteral("📥 导入知识库测试"))->click();
    // The import paces itself on the clock, which moves only when told.
    ASSERT_TRUE(iw::test::waitUntil([&] {
        clock.advance(std::chrono::milliseconds(1));
        return page->result()->toPlainText().startsWith(QStringLiteral("✅ 导入完成！"));
    })) << page->result()->toPlainText().toStdString();
    const QString text = page->result()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\n【文件内容】\n  摘要数量: 2\n  分组数量: 0\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n【导入前】\n  分组数量: 0\n  摘要数量: 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n【实际导入】\n  新增分组: 0\n  新增摘要: 2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  ✅ 完全匹配！文件中的所有数据都已成功导入")));
    // The store is asked as well, so the report's claim of a full match is compared with the rows
    // themselves.
    EXPECT_EQ(contents(runTask(repo->getKnowledgeListByBaseUniqueAttribute(QString()))).size(), 3);
}

// The counting works on plain lines, without a page, a store or a file.
TEST(ExchangeFileCount, CountsEntriesFormatAndGroupIds) {
    struct Case {
        const char* name;
        QStringList lines;
        bool newFormat;
        int entries;
        QStringList groups;
    };
    // In the first case three brackets open three entries, blanks around brackets and ids are
    // ignored, and the repeated id "a" is listed once. In the second, "late" stands outside both
    // entries and is not taken. In the third, the leading "---" selects the old format, where the
    // two "---" lines count and the bracket does not.
    const Case cases[] = {
        {"new format with ids", {"[", "category_id: a", "]", " [ ", "content:", "category_id:  b ", "]", "[", "category_id: a", "]"}, true, 3, {"a", "b"}},
        {"the search ends at the closing bracket", {"[", "]", "category_id: late", "[", "]"}, true, 2, {}},
        {"an old file whose first line is ---", {"---", "[ not an entry", "---"}, false, 2, {}},
        {"empty", {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        const ExchangeFileCount count = TestSyncLogic::countExchangeLines(c.lines);
        EXPECT_EQ(count.newFormat, c.newFormat) << c.name;
        EXPECT_EQ(count.entries, c.entries) << c.name;
        EXPECT_EQ(count.groupIds, c.groups) << c.name;
    }
}

}  // namespace
}  // namespace iw::knowledge_base::test
