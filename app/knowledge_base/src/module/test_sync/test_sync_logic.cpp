/*
 * Runs the operations behind the buttons of the sync test page and keeps the two texts the page
 * shows, the latest result and the sync status. The page picks an operation by its index in the
 * button table, and run() calls it on a logic object it keeps alive. Operations other than
 * testStopSync() hand their work to frame(), which shows a progress text, awaits the work and then
 * shows its outcome or the error. The status text takes a separate path: it follows the sync
 * manager's stream from onInit() until onClose().
 */
#include "knowledge_base/module/test_sync/test_sync_logic.h"

#include "core/clock.h"
#include "core/iw_error.h"
#include "lib_base/guarded_context.h"

namespace iw::knowledge_base {
namespace {

// The switch has no default label, so a compiler can point out an enumerator left out; a value
// outside the enumeration gives an empty word.
QString statusWord(sync_base::SyncStatus status) {
    switch (status) {
    case sync_base::SyncStatus::idle: return QStringLiteral("空闲");
    case sync_base::SyncStatus::syncing: return QStringLiteral("同步中");
    case sync_base::SyncStatus::error: return QStringLiteral("错误");
    }
    return {};
}

}  // namespace

// The later initialisers read collaborators_, because the parameter has been moved from by then.
// Members are initialised in the order of their declaration in the class, so collaborators_ has to
// stay declared ahead of store_ and manager_.
TestSyncLogic::TestSyncLogic(Collaborators collaborators, QObject* parent)
    : QObject(parent),
      collaborators_(std::move(collaborators)),
      store_(collaborators_.store ? *collaborators_.store : DatabaseRepo::instance()),
      manager_(collaborators_.manager ? *collaborators_.manager : KnowledgeSyncManager::instance()) {}

// The position in this table is both the order on the page and the index that run() takes. An
// entry with an empty section belongs under the heading of the entries before it. The static table
// is built once, so references into it stay valid.
const std::vector<SyncTestButton>& TestSyncLogic::buttons() {
    using L = TestSyncLogic;
    static const std::vector<SyncTestButton> all = {
        {QStringLiteral("本地操作模拟"), QStringLiteral("1️⃣ 本地新增摘要"), &L::testLocalAddSummary},
        {{}, QStringLiteral("2️⃣ 本地修改摘要"), &L::testLocalUpdateSummary},
        {{}, QStringLiteral("3️⃣ 本地删除摘要"), &L::testLocalDeleteSummary},
        {QStringLiteral("云端操作模拟"), QStringLiteral("4️⃣ 云端新增摘要"), &L::testCloudAddSummary},
        {{}, QStringLiteral("5️⃣ 云端修改摘要"), &L::testCloudUpdateSummary},
        {{}, QStringLiteral("6️⃣ 云端删除摘要"), &L::testCloudDeleteSummary},
        {QStringLiteral("冲突场景测试"), QStringLiteral("7️⃣ 本地&云端同时修改"), &L::testConflictBothUpdate},
        {{}, QStringLiteral("8️⃣ 本地删除vs云端修改"), &L::testConflictLocalDeleteCloudUpdate},
        {QStringLiteral("高级同步场景测试"), QStringLiteral("9️⃣ 唯一标识冲突-本地新增"), &L::testUniqueIdentifierConflictLocalAdd},
        {{}, QStringLiteral("🔟 唯一标识冲突-云端下载"), &L::testUniqueIdentifierConflictCloudDownload},
        {{}, QStringLiteral("1️⃣1️⃣ 手写文件融合测试"), &L::testHandwriteMerge},
        {{}, QStringLiteral("1️⃣2️⃣ InnerName差异处理"), &L::testInnerNameDiff},
        {{}, QStringLiteral("1️⃣3️⃣ 删除状态+手写文件"), &L::testDeleteWithHandwrite},
        {{}, QStringLiteral("1️⃣4️⃣ 文件丢失处理"), &L::testFileLostHandling},
        {{}, QStringLiteral("1️⃣5️⃣ 数据&手写双重冲突"), &L::testDataAndHandwriteConflict},
        {QStringLiteral("导入导出测试"), QStringLiteral("📥 导入知识库测试"), &L::testImportKnowledge},
        {QStringLiteral("同步操作"), QStringLiteral("🔄 执行完整同步"), &L::testFullSync},
        {{}, QStringLiteral("⏸️ 停止同步"), &L::testStopSync},
        {QStringLiteral("数据查询"), QStringLiteral("📱 查询本地摘要"), &L::testQueryLocalSummaries},
        {{}, QStringLiteral("☁️ 查询云端摘要"), &L::testQueryCloudSummaries},
        {{}, QStringLiteral("🔐 查询MD5哈希"), &L::testQuerySummaryHash},
        {QStringLiteral("批量操作"), QStringLiteral("➕ 批量创建测试数据(5条)"), &L::testBatchCreateSummaries},
        {{}, QStringLiteral("🗑️ 清理未同步数据"), &L::testClearUnsyncedData},
        {{}, QStringLiteral("💣 删除所有摘要和分组"), &L::testDeleteAllSummariesAndGroups},
        {{}, QStringLiteral("🧹 仅删除所有摘要"), &L::testDeleteAllSummaries},
    };
    return all;
}

// The shared pointer is taken by value and lives in the coroutine until the operation ends, so the
// logic outlasts a page closed in the meantime. An index past the table makes at() throw.
QCoro::Task<> TestSyncLogic::run(std::shared_ptr<TestSyncLogic> logic, std::size_t index) {
    QCoro::Task<> running = (logic.get()->*buttons().at(index).operation)();
    co_await std::move(running);
}

// A second call while subscribed changes nothing, which prevents each status message from being
// handled twice.
void TestSyncLogic::onInit() {
    if (statusSubscription_) return;
    statusSubscription_ = manager_.statusStream().listen([this](const sync_base::SyncMessage& message) {
        syncStatusText_ = statusLine(message);
        emit syncStatusTextChanged();
    });
}

// Emptying the handle also lets a later onInit() subscribe again.
void TestSyncLogic::onClose() { statusSubscription_.reset(); }

// A message with progress 40 ends its first line in "40%"; without progress the line ends in the
// blank after the state word. An error is added whatever the status is.
QString TestSyncLogic::statusLine(const sync_base::SyncMessage& message) {
    QString line = QStringLiteral("同步状态: ") + statusWord(message.status) + QLatin1Char(' ') +
                   (message.progress ? QString::number(*message.progress) + QLatin1Char('%') : QString());
    if (message.error) line += QStringLiteral("\n错误: ") + errorText(message.error);
    return line;
}

// The parameters are taken by value because they must last across suspensions. This matters most
// for work: the lambdas passed in are coroutines that reach this through their closure, and the
// closure lives inside work until the task is done.
QCoro::Task<> TestSyncLogic::frame(QString progress, QString failurePrefix, std::function<QCoro::Task<QString>()> work) {
    setResultText(std::move(progress));
    QString outcome;
    try {
        QCoro::Task<QString> working = work();
        outcome = co_await std::move(working);
    } catch (...) {
        // The exception ends here as text, so whoever awaits the operation sees it complete
        // normally.
        const std::exception_ptr error = std::current_exception();
        outcome = failurePrefix + errorText(error) + QLatin1Char('\n') + errorTrace(error).join(QLatin1Char('\n'));
    }
    setResultText(outcome);
}

// The signal is sent for a real change of text, so setting the same result again causes no redraw.
void TestSyncLogic::setResultText(QString text) {
    if (text == resultText_) return;
    resultText_ = std::move(text);
    emit resultTextChanged();
}

// An injected wait replaces the clock, so the pauses in the scenarios can be shortened or
// controlled from outside.
QCoro::Task<> TestSyncLogic::pause(std::chrono::milliseconds duration) const {
    QCoro::Task<> waiting = collaborators_.wait ? collaborators_.wait(duration) : clock().sleep(duration);
    co_await std::move(waiting);
}

QCoro::Task<> TestSyncLogic::testFullSync() {
    return frame(QStringLiteral("正在执行完整同步..."), QStringLiteral("❌ 完整同步失败: "), [this]() -> QCoro::Task<QString> {
        QCoro::Task<bool> starting = manager_.startFullSync();
        const bool started = co_await std::move(starting);
        co_return started ? QStringLiteral("✅ 完整同步已启动！\n请查看上方同步状态面板")
                          : QStringLiteral("❌ 完整同步启动失败！可能已有同步任务在运行");
    });
}

// Works without frame(): no progress text is shown, so the result of another operation stays
// visible until the stop has been requested, and a failure is reported without its trace.
QCoro::Task<> TestSyncLogic::testStopSync() {
    QString outcome;
    try {
        QCoro::Task<> stopping = manager_.stopSync();
        co_await std::move(stopping);
        outcome = QStringLiteral("✅ 已请求停止同步");
    } catch (...) {
        outcome = QStringLiteral("❌ 停止同步失败: ") + errorText(std::current_exception());
    }
    setResultText(outcome);
}

}  // namespace iw::knowledge_base
