#pragma once
// The controller of the sync test page: each operation sets up one sync situation on the default
// base (a local change, a change made on the server, a conflict, a duplicate identifier, a
// missing handwriting file), runs or stops the sync, lists what the store and the server hold,
// imports an exchange file with a before-and-after count, or clears test data. It writes its
// progress text, then its outcome, or its failure prefix with the error and its trace; nothing
// done before a failing step is undone. Overlapping operations each write when they get there.
// The status line follows the manager's messages from the start step on. UI thread only.

#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::knowledge_base {

class TestSyncLogic;

struct TestSyncCollaborators {
    DatabaseRepo* store = nullptr;             // the process's store by default
    KnowledgeSyncManager* manager = nullptr;   // the process's manager by default
    // The file picker for one exchange text: its path, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>()> pickFile;
    // The pauses between the steps of a scenario (a timer of the clock by default).
    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;
};

// One button of the page: its section (empty: the section above goes on), label and operation.
struct SyncTestButton {
    QString section;
    QString label;
    QCoro::Task<> (TestSyncLogic::*operation)();
};

// What the picked exchange file holds, counted the way the page reports it.
struct ExchangeFileCount {
    bool newFormat = false;
    int entries = 0;
    QStringList groupIds;  // distinct, in the order found
};

class TestSyncLogic : public QObject, public Lifecycle {
    Q_OBJECT
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)
    Q_PROPERTY(QString syncStatusText READ syncStatusText NOTIFY syncStatusTextChanged)
public:
    using Collaborators = TestSyncCollaborators;

    explicit TestSyncLogic(Collaborators collaborators = {}, QObject* parent = nullptr);

    // The page's buttons in their order.
    static const std::vector<SyncTestButton>& buttons();
    // Runs buttons()[index], keeping the controller alive until it ends.
    static QCoro::Task<> run(std::shared_ptr<TestSyncLogic> logic, std::size_t index);

    // The start step: the status line follows the manager's messages from now on; the close
    // step ends that.
    void onInit() override;
    void onClose() override;

    const QString& resultText() const { return resultText_; }
    const QString& syncStatusText() const { return syncStatusText_; }

    // Local changes.
    QCoro::Task<> testLocalAddSummary();
    QCoro::Task<> testLocalUpdateSummary();
    QCoro::Task<> testLocalDeleteSummary();
    // Changes made on the server.
    QCoro::Task<> testCloudAddSummary();
    QCoro::Task<> testCloudUpdateSummary();
    QCoro::Task<> testCloudDeleteSummary();
    // Conflicts and the harder cases.
    QCoro::Task<> testConflictBothUpdate();
    QCoro::Task<> testConflictLocalDeleteCloudUpdate();
    QCoro::Task<> testUniqueIdentifierConflictLocalAdd();
    QCoro::Task<> testUniqueIdentifierConflictCloudDownload();
    QCoro::Task<> testHandwriteMerge();
    QCoro::Task<> testInnerNameDiff();
    QCoro::Task<> testDeleteWithHandwrite();
    QCoro::Task<> testFileLostHandling();
    QCoro::Task<> testDataAndHandwriteConflict();
    // Import, sync, queries and batches.
    QCoro::Task<> testImportKnowledge();
    QCoro::Task<> testFullSync();
    QCoro::Task<> testStopSync();
    QCoro::Task<> testQueryLocalSummaries();
    QCoro::Task<> testQueryCloudSummaries();
    QCoro::Task<> testQuerySummaryHash();
    QCoro::Task<> testBatchCreateSummaries();
    QCoro::Task<> testClearUnsyncedData();
    QCoro::Task<> testDeleteAllSummariesAndGroups();
    QCoro::Task<> testDeleteAllSummaries();

    // The exchange file's lines counted: entries, format and the group ids they name.
    static ExchangeFileCount countExchangeLines(const QStringList& lines);
    // The status line of a manager message.
    static QString statusLine(const sync_base::SyncMessage& message);

signals:
    void resultTextChanged();
    void syncStatusTextChanged();

private:
    // The common frame: the progress text, the work's outcome, or the failure prefix with the
    // error and its trace. The operations return it rather than await it, so that their work's
    // lambda is never made inside a co_await expression.
    QCoro::Task<> frame(QString progress, QString failurePrefix, std::function<QCoro::Task<QString>()> work);
    void setResultText(QString text);
    QCoro::Task<> pause(std::chrono::milliseconds duration) const;

    // The bases and the entries gathered from each of them and the default base.
    struct StoreCount {
        qsizetype bases = 0;
        qsizetype entries = 0;
    };
    QCoro::Task<StoreCount> countStore() const;

    Collaborators collaborators_;
    DatabaseRepo& store_;
    KnowledgeSyncManager& manager_;
    std::shared_ptr<NetRepository> net_ = std::make_shared<NetRepository>();
    QString resultText_;
    QString syncStatusText_ = QStringLiteral("同步状态: 未知");
    std::optional<BroadcastSubscription> statusSubscription_;
};

}  // namespace iw::knowledge_base
