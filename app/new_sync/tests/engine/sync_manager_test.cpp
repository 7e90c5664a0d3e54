// The sync manager over the real queue and database, with scripted tasks and recording
// overlay, status display, notices and sync-folder check: full syncs, single changes, their
// progress texts, failures, cancellation, skipped files, error notices and the first download.
// Then the automatic rescans that need the real manager: the folder watcher's faults.

#include "engine_fixture.h"

#include "new_sync/db/sync_session.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/net/socket_status_sink.h"
#include "new_sync/skipped_files_dialog.h"
#include "new_sync/sync_manager.h"

#include "test_support/fake_push_socket_client.h"
#include "test_support/synthetic_watch_source.h"
#include "test_support/wait_until.h"

#include "http_client/http_error.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ext_string.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/server_addresses.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <qcoro/qcorosignal.h>

#include <cerrno>
#include <cstring>

namespace iw::file_sync::test {
namespace {

using iw::test::waitUntil;

// Opens once; a script waits for it (an action's trigger serves as the signal).
class Gate {
public:
    // A second call does nothing. The flag is set before the trigger, because a waiting script may
    // resume inside trigger() and must already see the gate open.
    void open() {
        if (opened_) return;
        opened_ = true;
        signal_.trigger();
    }
    bool opened() const { return opened_; }
    // Looks at the flag first: a signal sent before anyone waits isn't kept, so without the check
    // a gate opened early would leave its script waiting for good.
    QCoro::Task<> wait() {
        if (!opened_) co_await qCoro(&signal_, &QAction::triggered);
    }

private:
    QAction signal_;
    bool opened_ = false;
};

// A queued task whose run is a script: it may report to the listener, wait for its gate, fail.
class ScriptedTask final : public SyncRunnable {
public:
    using Script = std::function<QCoro::Task<>(ScriptedTask& task)>;

    // Passes the manager's own store, listener and callback on to the base, so a scripted task
    // reports along the same path as a real one. `full` decides which cancel status it uses.
    ScriptedTask(const TaskContext& context, bool full, QString name, Script script)
        : SyncRunnable(context.cloudMgr, context.store, context.listener, context.callback),
          full_(full),
          name_(std::move(name)),
          script_(std::move(script)) {}

    QCoro::Task<> run() override {
        // Set before the script starts, since runningTask() waits for it. It isn't set back at the
        // end, so it means "was started", not "is still going".
        running = true;
        if (script_) {
            // A script with captures is a coroutine that reads them from its function object, and
            // `script_` keeps that object for as long as the task lives. Calling a temporary copy
            // instead would leave the captures dangling at the first suspension.
            QCoro::Task<> scripted = script_(*this);
            co_await std::move(scripted);
        }
    }
    // The call is counted even when it is ignored. Otherwise status and report come first and the
    // gate opens last, so the script goes on only after the task is marked as cancelled. A script
    // from failAfterGate then still throws its error.
    void cancel() override {
        ++cancels;
        if (ignoresCancel) return;
        const SyncRunnableStatus canceled = full_ ? SyncRunnableStatus::manual_canceled : SyncRunnableStatus::auto_canceled;
        setStatus(canceled);
        report(canceled);
        gate.open();
    }
    bool isFullSync() const override { return full_; }
    QString typeName() const override { return name_; }
    // Lets the rows and scripts report as the running task would, through the listener that came
    // with the context.
    IFileSyncListener& reports() const { return *listener(); }

    Gate gate;
    bool running = false;
    // For a task that doesn't stop when told: cancel() then changes no status and leaves the gate
    // closed, and the row opens it by hand.
    bool ignoresCancel = false;
    int cancels = 0;

private:
    bool full_;
    QString name_;
    Script script_;
};

// The script for a task that stays running until the row, or a cancel, opens its gate; it then
// ends without error.
QCoro::Task<> holdAtGate(ScriptedTask& task) {
    QCoro::Task<> opened = task.gate.wait();
    co_await std::move(opened);
}

// Waits for the gate, then fails with the error.
ScriptedTask::Script failAfterGate(std::exception_ptr error) {
    // The error is captured by value, so each task made from this script rethrows the same one.
    return [error](ScriptedTask& task) -> QCoro::Task<> {
        QCoro::Task<> opened = task.gate.wait();
        co_await std::move(opened);
        std::rethrow_exception(error);
    };
}

// Every task the manager makes is scripted by its kind ("full", "local", "cloud", "copy"); a
// kind without a script ends at once. First downloads are the engine's own.
class ScriptedTasks final : public SyncTaskFactory {
public:
    // Full syncs have no subject, so their name is just "full"; the other kinds add what they are
    // for.
    std::shared_ptr<SyncRunnable> fullSync(const TaskContext& context) override { return make(context, true, QStringLiteral("full")); }
    std::shared_ptr<SyncRunnable> fromLocal(const SyncRecord& record, const TaskContext& context) override {
        // A record without a path gives an empty subject, and the name is then "local" alone.
        return make(context, false, QStringLiteral("local"), record.path.value_or(QString()));
    }
    std::shared_ptr<SyncRunnable> fromCloud(const QString& serverId, const TaskContext& context) override {
        return make(context, false, QStringLiteral("cloud"), serverId);
    }
    std::shared_ptr<SyncRunnable> fromCloudCopy(const QString& serverId, const QString& newId, const QString&,
                                                const TaskContext& context) override {
        // Both ids go into the name, as in "copy 7>8"; the third argument isn't recorded.
        return make(context, false, QStringLiteral("copy"), serverId + QLatin1Char('>') + newId);
    }

    // Looked up when a task is made, so a row sets its script before it causes the task; a later
    // change doesn't reach tasks already made.
    QMap<QString, ScriptedTask::Script> scripts;
    // In the order of making, all kinds together; the index is the number that runningTask()
    // takes. The shared pointers also keep finished tasks readable.
    std::vector<std::shared_ptr<ScriptedTask>> made;
    QStringList names;

private:
    // For a kind without a script, value() returns an empty function, which run() tests for.
    // `made` and `names` grow together, so one index fits both.
    std::shared_ptr<ScriptedTask> make(const TaskContext& context, bool full, const QString& kind, const QString& what = {}) {
        const QString name = what.isEmpty() ? kind : kind + QLatin1Char(' ') + what;
        auto task = std::make_shared<ScriptedTask>(context, full, name, scripts.value(kind));
        made.push_back(task);
        names << name;
        return task;
    }
};

// All calls go into one list as plain text, so a row can check their order across different hooks,
// or just the last one.
class RecordingOverlay final : public SyncOverlayHooks {
public:
    void onSyncSessionStart() override { calls << QStringLiteral("start"); }
    void onSyncSessionEnd(bool success) override { calls << (success ? QStringLiteral("end true") : QStringLiteral("end false")); }
    void onSyncSessionCanceled() override { calls << QStringLiteral("canceled"); }
    void onSkipped(const QString& path) override { calls << QStringLiteral("skipped ") + path; }
    void onSynced(const QString& path) override { calls << QStringLiteral("synced ") + path; }
    void onOperation(const FileOperation& operation) override { calls << QStringLiteral("operation ") + operation.path(); }
    void onOperationComplete(const FileOperation& operation) override { calls << QStringLiteral("complete ") + operation.path(); }
    QStringList calls;
};

// The prefix tells which kind of notice was asked for; the cloud one also carries its address, as
// "cloud <address>: <message>". ParseError builds its expected texts in this same form.
class RecordingNotices final : public SyncManagerNotices {
public:
    void showError(const QString& message) override { shown << QStringLiteral("error: ") + message; }
    void showErrorWithFeedback(const QString& message) override { shown << QStringLiteral("feedback: ") + message; }
    void showErrorWithUpdate(const QString& message) override { shown << QStringLiteral("update: ") + message; }
    void showErrorWithCloudManagement(const QString& message, const QString& address) override {
        shown << QStringLiteral("cloud ") + address + QStringLiteral(": ") + message;
    }
    void showToastWithLearnMore(const QString& message, std::function<void()> action) override {
        shown << QStringLiteral("learn more: ") + message;
        // Kept, not run: the row decides when the user "clicks", and can look at the notice before
        // that.
        learnMore = std::move(action);
    }
    QStringList shown;
    std::function<void()> learnMore;
};

// Answers as told; none stands for "no sync-folder service registered".
class RecordingFolderCheck final : public SyncFolderCheck {
public:
    QCoro::Task<std::optional<bool>> ensureReadyForFullSync() override {
        ++calls;
        // Copied during the call, because the flag is back to false by the time a row can look at
        // it.
        flagWhileChecking = fullSyncCheckingDirectory;
        co_return answer;
    }
    // Empty unless the row sets it, so most benches run as if there were no service to ask.
    std::optional<bool> answer;
    int calls = 0;
    bool flagWhileChecking = false;
};

struct Shown {
    SocketStatus status;
    QString message;
    std::optional<ErrorState> state;
};

// A started coroutine whose end a row waits for.
struct Started {
    bool done = false;
    std::exception_ptr error;
    QString errorText() const { return error ? iw::errorText(error) : QString(); }
};

// Owns the task in its own frame and ends normally whatever happens, so a failure becomes a value
// the row can read. `error` is stored before `done` is set: whoever sees `done` may read `error`
// at once. The shared pointer keeps both valid after the coroutine is gone.
QCoro::Task<> track(QCoro::Task<> task, std::shared_ptr<Started> started) {
    try {
        co_await std::move(task);
    } catch (...) {
        started->error = std::current_exception();
    }
    started->done = true;
}

const QString kNote = QStringLiteral("Note\\a.note");

// One manager in its own world.
class Bench {
public:
    // The status sink is in place before the manager exists, so nothing the manager shows is
    // missed. The standard collaborators are taken first and then replaced one by one; what isn't
    // replaced stays real.
    Bench() {
        setSocketStatusSink([this](SocketStatus status, const QString& message, const std::optional<ErrorState>& state) {
            // Recorded before the hook runs, so a hook that looks at `shown` finds the status it
            // was called for.
            shown.push_back({status, message, state});
            if (onShown) onShown(status);
        });
        SyncManagerCollaborators collaborators = SyncManagerCollaborators::standard();
        // Copied out before the member is replaced; the wrapper below would otherwise call itself.
        const TableBackup realBackup = collaborators.backupTable;
        collaborators.tasks = tasks;
        collaborators.folderCheck = folderCheck;
        collaborators.notices = notices;
        collaborators.backupTable = [this, realBackup](QString suffix) -> QCoro::Task<QString> {
            // The suffix is noted even when the backup is then refused, whereas `backupFiles` gets
            // only those really written. After a refusal the two lists differ in length.
            backups << suffix;
            if ((failStartBackup && suffix.endsWith(QLatin1String("_start"))) || (failEndBackup && suffix.endsWith(QLatin1String("_end"))))
                throw IwError(std::string("backup refused"));
            QCoro::Task<QString> written = realBackup(suffix);
            QString path = co_await std::move(written);
            backupFiles << path;
            co_return path;
        };
        collaborators.pushClient = &client;
        collaborators.localChanges = &localChanges;
        manager = SyncManager::create(collaborators);
        manager->setOverlayBridge(&overlay);
    }
    // The order matters. Running work is cancelled and given time to end, then the watcher stops,
    // then the manager goes, and only after that is the sink removed, since the manager may still
    // show a status until then.
    ~Bench() {
        // Ends what still runs, so no started full sync keeps the manager alive.
        if (manager) manager->cancel();
        settle();
        iw::test::runTask(DirectoryWatchService::instance().stop());
        manager.reset();
        // The sink captures this bench; left in place, it would write into a destroyed object.
        setSocketStatusSink({});
        // These three are globals of the process. A row may leave them set, as the one with the
        // blocked folder does, and the next bench must not start from that.
        GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::none;
        fullSyncCheckingDirectory = false;
        currentSyncSessionId.clear();
    }

    // A QCoro task starts running when it is called, so everything up to its first suspension is
    // done before this returns. The wrapper is kept in `running_`, and the caller gets only the
    // shared outcome.
    std::shared_ptr<Started> start(QCoro::Task<> task) {
        auto started = std::make_shared<Started>();
        running_.push_back(track(std::move(task), started));
        return started;
    }
    std::shared_ptr<Started> fullSync() { return start(manager->startFullSync()); }
    // The n-th made task, once the queue runs it.
    ScriptedTask& runningTask(std::size_t n) {
        // Waits for the task both to be made and to be started. The index counts all kinds
        // together: with a full sync first and a local change second, the change is 1. On a
        // timeout the failure is noted here, and at() throws if the task was never made.
        EXPECT_TRUE(waitUntil([&] { return tasks->made.size() > n && tasks->made[n]->running; })) << "task " << n << " never ran";
        return *tasks->made.at(n);
    }
    // Returns whether it ended in time, so that a row can stop with ASSERT_TRUE before it reads
    // the error.
    bool ended(const std::shared_ptr<Started>& started) { return waitUntil([&] { return started->done; }); }
    // Lets posted work run without waiting for anything in particular.
    void settle() {
        // Twenty short rounds of at most about 2 ms each, so work that posts further work gets its
        // turn too. It is meant for proving that something did not happen, where waitUntil has no
        // condition to wait for.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    }
    // Only the path is set, so the change looks like one for a file without a server id.
    SyncRecord record(const QString& path) const {
        SyncRecord record;
        record.path = path;
        return record;
    }
    // The statuses shown so far as "syncing 60% …", from the index on.
    QStringList shownSince(std::size_t from = 0) const {
        // The status text is cut after its first dot, leaving the bare name, and the message is
        // added: "syncing" with "33%" gives "syncing 33%". trimmed() takes off the space left by
        // an empty message, so a finish reads just "syncFinish".
        QStringList texts;
        for (std::size_t i = from; i < shown.size(); ++i)
            texts << (socketStatusText(shown[i].status).section(QLatin1Char('.'), 1) + QLatin1Char(' ') + shown[i].message).trimmed();
        return texts;
    }
    // Looks at everything shown since the bench began, so wait on it only for a status that hasn't
    // occurred earlier in the row.
    bool shows(SocketStatus status) const {
        return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.status == status; });
    }

    // Declared first, so the world exists before the members that work in it and outlives them
    // all.
    SyncWorld world;
    std::shared_ptr<ScriptedTasks> tasks = std::make_shared<ScriptedTasks>();
    std::shared_ptr<RecordingFolderCheck> folderCheck = std::make_shared<RecordingFolderCheck>();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    RecordingOverlay overlay;
    iw::test::FakePushSocketClient client;
    Broadcast<SyncRecord> localChanges;
    std::vector<Shown> shown;
    // Lets a row act at the very moment a status is shown; unset, it is skipped.
    std::function<void(SocketStatus status)> onShown;
    QStringList backups;
    QStringList backupFiles;
    bool failStartBackup = false;
    bool failEndBackup = false;
    std::shared_ptr<SyncManager> manager;

private:
    std::vector<QCoro::Task<>> running_;
};

QString syncing(const QString& key) { return tr(key); }
// The whole text of a failure notice: title, space, the "failed" text, a line break, then the
// message. The rows compare complete notices, so a change of layout has to be made here as well.
QString failedNotice(const QString& message) {
    return ExtString::toPrivate(tr(QStringLiteral("assistant_drive_storage"))) + QLatin1Char(' ') +
           tr(QStringLiteral("file_explorer_sync_sync_failed")) + QLatin1Char('\n') + message;
}

struct ManagerRow {
    const char* name;
    std::function<void(Bench&)> run;
};

// The table is built before main() starts, so the rows keep to plain names and lambdas;
// translations and paths are looked up only when a row runs. A failed ASSERT leaves just its own
// lambda, and the table goes on with the next row.
const std::vector<ManagerRow> managerRows = {
    {"a full sync asked while one runs is ignored, after a new session id and its start backup",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("full")] = holdAtGate;
         const auto first = b.fullSync();
         ScriptedTask& running = b.runningTask(0);
         // Taken before the second request, which replaces the global id although it starts no
         // run.
         const QString firstSession = currentSyncSessionId;
         const auto second = b.fullSync();
         // The second call ends while the first is still held at its gate, so it was turned away
         // and isn't waiting in line.
         ASSERT_TRUE(b.ended(second));
         EXPECT_FALSE(second->error);
         EXPECT_NE(currentSyncSessionId, firstSession);
         // One start backup for each request, the ignored one included; index 1 belongs to the
         // second.
         ASSERT_EQ(b.backupFiles.size(), 2);
         EXPECT_EQ(QFileInfo(b.backupFiles[1]).fileName(), QStringLiteral("file_sync_info_%1_start.json").arg(currentSyncSessionId));
         EXPECT_TRUE(QFileInfo::exists(b.backupFiles[1]));
         EXPECT_EQ(QFileInfo(b.backupFiles[1]).dir().dirName(), QStringLiteral("database_backups"));
         EXPECT_EQ(b.tasks->names, QStringList{"full"});
         EXPECT_FALSE(first->done);
         running.gate.open();
         ASSERT_TRUE(b.ended(first));
         EXPECT_FALSE(first->error) << first->errorText().toStdString();
         // The end backup must use the id the run began with. Reading the global at the end would
         // give the ignored request's id.
         EXPECT_EQ(b.backups.last(), firstSession + QStringLiteral("_end")) << "the run's own session ends it";
     }},
    {"a sync folder that is not ready blocks the full sync and remembers it",
     [](Bench& b) {
         b.folderCheck->answer = false;
         const auto started = b.fullSync();
         ASSERT_TRUE(b.ended(started));
         EXPECT_FALSE(started->error);
         EXPECT_TRUE(b.folderCheck->flagWhileChecking);
         EXPECT_FALSE(fullSyncCheckingDirectory);
         // The blocked sync is remembered here, so that it can be taken up again once there is a
         // usable folder.
         EXPECT_EQ(GlobalPath::directorySyncResumeMode, DirectorySyncResumeMode::autoSyncInterrupted);
         b.settle();
         EXPECT_TRUE(b.tasks->names.isEmpty());
         // The folder check comes before the backup, so a blocked sync writes no file.
         EXPECT_TRUE(b.backups.isEmpty());
         EXPECT_FALSE(b.manager->isFileSyncRunning());
     }},
    {"a failing start backup fails the future before anything is queued",
     [](Bench& b) {
         b.failStartBackup = true;
         const auto started = b.fullSync();
         ASSERT_TRUE(b.ended(started));
         EXPECT_EQ(started->errorText(), QStringLiteral("backup refused"));
         b.settle();
         EXPECT_TRUE(b.tasks->names.isEmpty());
         // No status either: the failure comes before the display was touched, so nothing has to
         // be put back.
         EXPECT_TRUE(b.shown.empty());
         EXPECT_FALSE(b.manager->isFileSyncRunning());
     }},
    {"a full sync's progress counts its five scan steps and shows nothing before the fifth",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("full")] = holdAtGate;
         const auto started = b.fullSync();
         ScriptedTask& task = b.runningTask(0);
         const FileOperation upload(OperationType::upload, OperationSource::local, kNote);
         // Remembers how many texts there were, so the checks below concern only what the reports
         // cause.
         const std::size_t before = b.shown.size();
         task.reports().onOperation(FileOperation(OperationType::scanList, OperationSource::local, QString()), -1, -1);
         task.reports().onOperation(upload, 10, 100);
         task.reports().onScanFiles(1);
         task.reports().onOperation(upload, 10, 100);
         EXPECT_EQ(b.shown.size(), before) << "no text before the fifth scan step";
         // Steps 2 to 5; step 1 was reported above, and the fifth completes the scan.
         for (int step = 2; step <= 5; ++step) task.reports().onScanFiles(step);
         task.reports().onAddTasks(10);
         for (int i = 0; i < 4; ++i) task.reports().onTaskCompleted();
         task.reports().onOperation(upload, 10, 100);
         // The five scan steps count as work done and join the total: (5 + 4) of (5 + 10) is 9 of
         // 15, or 60%.
         EXPECT_EQ(b.shownSince(before).last(), QStringLiteral("syncing 60% ") + syncing("file_explorer_sync_process_upload_file") + kNote);
         EXPECT_EQ(b.overlay.calls.last(), QStringLiteral("operation ") + kNote);
         task.gate.open();
         ASSERT_TRUE(b.ended(started));
         EXPECT_EQ(b.shownSince(b.shown.size() - 2), (QStringList{"syncing 100%", "syncFinish"}));
     }},
    {"a single upload alone in the queue shows its share of bytes",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("local")] = holdAtGate;
         b.manager->onFromLocal(b.record(kNote));
         ScriptedTask& task = b.runningTask(0);
         EXPECT_TRUE(b.manager->isFileSyncRunning());
         // 50 of 200 bytes is 25%. With a single task there are no other tasks to count, so the
         // bytes give the percentage.
         task.reports().onOperation(FileOperation(OperationType::upload, OperationSource::local, kNote), 50, 200);
         EXPECT_EQ(b.shownSince().last(), QStringLiteral("syncing 25% ") + syncing("file_explorer_sync_process_upload_file") + kNote);
         task.gate.open();
         // A single change gives the row no future to wait on, so the finish status stands in for
         // its end.
         ASSERT_TRUE(waitUntil([&] { return b.shows(SocketStatus::syncFinish); }));
         EXPECT_FALSE(b.manager->isFileSyncRunning());
         EXPECT_EQ(b.overlay.calls.last(), QStringLiteral("end true"));
     }},
    {"a single upload cancelled by a sign-out no longer counts as running",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("local")] = holdAtGate;
         b.manager->onFromLocal(b.record(kNote));
         ScriptedTask& task = b.runningTask(0);
         ASSERT_TRUE(b.manager->isFileSyncRunning());
         b.manager->cancel();
         b.settle();
         // At least one, since more than one part may pass the cancel on; the row depends only on
         // the task being told.
         EXPECT_GE(task.cancels, 1);
         EXPECT_FALSE(b.manager->isFileSyncRunning()) << "a cancelled single task reports auto_canceled only";
     }},
    {"a full sync done with two single tasks queued shows 33%; the last single 100% and the finish",
     [](Bench& b) {
         for (const char* kind : {"full", "local", "cloud"}) b.tasks->scripts[QString::fromLatin1(kind)] = holdAtGate;
         const auto started = b.fullSync();
         ScriptedTask& full = b.runningTask(0);
         b.manager->onFromLocal(b.record(kNote));
         b.manager->onFromCloud(QStringLiteral("7"));
         // Gives both single tasks time to enter the queue while the full sync holds it; the
         // percentage below depends on the three being counted together.
         b.settle();
         const std::size_t before = b.shown.size();
         full.gate.open();
         ASSERT_TRUE(b.ended(started));
         EXPECT_FALSE(started->error);
         // One of three tasks done is 33%. The full sync's end must not show 100% or the finish
         // while two are still waiting.
         EXPECT_EQ(b.shownSince(before), QStringList{"syncing 33%"});
         b.runningTask(1).gate.open();
         // Called only for its wait, the result isn't used: the list is compared once the last
         // task has started.
         b.runningTask(2);
         EXPECT_EQ(b.shownSince(before), QStringList{"syncing 33%"}) << "nothing while work is queued";
         b.tasks->made[2]->gate.open();
         ASSERT_TRUE(waitUntil([&] { return b.shows(SocketStatus::syncFinish); }));
         EXPECT_EQ(b.shownSince(before), (QStringList{"syncing 33%", "syncing 100%", "syncFinish"}));
         EXPECT_EQ(b.tasks->names, (QStringList{"full", "local Note\\a.note", "cloud 7"}));
         // The queue is one instance for the process, so a count left here would go into the next
         // row's percentages.
         EXPECT_EQ(MessageMediator<SyncRunnable>::instance().total(), 0) << "the queue is reset after all work";
     }},
    {"a full sync stopped by the sync-folder guard: feedback notice naming the folder, syncFail; the next change runs a full sync",
     [](Bench& b) {
         const QString root = b.world.root();
         // The third argument is the text that goes with the code, here the folder, which the
         // notice has to name.
         b.tasks->scripts[QStringLiteral("full")] = failAfterGate(std::make_exception_ptr(SyncException(ErrorCode::PATH_ILLEGAL, std::nullopt, root)));
         const auto started = b.fullSync();
         b.runningTask(0).gate.open();
         ASSERT_TRUE(b.ended(started));
         ASSERT_TRUE(started->error);
         const QString message = combineString(tr(errorCodeKey(ErrorCode::PATH_ILLEGAL)), root);
         EXPECT_EQ(b.notices->shown, QStringList{QStringLiteral("feedback: ") + failedNotice(message)});
         ASSERT_FALSE(b.shown.empty());
         EXPECT_EQ(b.shown.back().status, SocketStatus::syncFail);
         EXPECT_EQ(b.shown.back().message, message);
         // The state carries the same message and the code but no address, because only the
         // storage notices lead to a web page.
         EXPECT_EQ(b.shown.back().state, (ErrorState{message, ErrorCode::PATH_ILLEGAL, std::nullopt}));
         // Compared as a whole list: a "canceled" or a second "end" after the failure would show
         // up here.
         EXPECT_EQ(b.overlay.calls, (QStringList{"start", "end false"})) << "the restart's late cancel is no second end";
         EXPECT_EQ(b.manager->state(), STATE::FAILURE);
         EXPECT_EQ(b.backups.last(), currentSyncSessionId + QStringLiteral("_end"));

         b.manager->onFromLocal(b.record(kNote));
         // The new full sync takes the same failing script, but it stays at its gate, so the names
         // can be compared before anything fails again.
         ASSERT_TRUE(waitUntil([&] { return b.tasks->names.size() == 2; }));
         EXPECT_EQ(b.tasks->names, (QStringList{"full", "full"})) << "the change is covered by a full sync, not a task of its own";
     }},
    {"a cancelled full sync completes its future without error, as neither synced nor ended",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("full")] = holdAtGate;
         const auto started = b.fullSync();
         b.runningTask(0);
         // The cancel reaches the task, whose cancel() opens the gate; that is what ends the held
         // script and with it the future.
         b.manager->cancel();
         ASSERT_TRUE(b.ended(started));
         EXPECT_FALSE(started->error) << started->errorText().toStdString();
         // The state is FAILURE although the future carries no error, so a caller can't tell a
         // cancel from a success by the future alone.
         EXPECT_EQ(b.manager->state(), STATE::FAILURE);
         EXPECT_FALSE(b.manager->isFileSyncRunning());
         EXPECT_TRUE(b.overlay.calls.contains(QStringLiteral("canceled")));
         b.settle();
         EXPECT_NE(b.manager->autoSyncManager().startSyncCount(), 10000) << "no setFullSynced";
         // The start backup is the last one made: a cancelled run writes none for its end.
         EXPECT_FALSE(b.backups.last().endsWith(QLatin1String("_end")));
         EXPECT_FALSE(b.shows(SocketStatus::syncFinish));
     }},
    {"a full sync cancelled before the queue took its task still ends",
     [](Bench& b) {
         // Posted when the run shows "syncing", just before its task is queued, so the cancel
         // runs before the queue takes the task: the stopped queue then drops its message.
         bool posted = false;
         b.onShown = [&](SocketStatus status) {
             // The exchange is reached only for "syncing" and lets just the first one through, so
             // the cancel is posted once however many times that status is shown.
             if (status != SocketStatus::syncing || std::exchange(posted, true)) return;
             // Queued, so it runs on a later turn of the event loop and not inside the status
             // call, where the manager is still in the middle of starting.
             QMetaObject::invokeMethod(qApp, [&b] { b.manager->cancel(); }, Qt::QueuedConnection);
         };
         const auto started = b.fullSync();
         ASSERT_TRUE(b.ended(started));
         // The task was made but never started; the future still has to end, or the caller would
         // wait for good.
         EXPECT_FALSE(b.tasks->made.at(0)->running);
         EXPECT_FALSE(started->error);
         EXPECT_FALSE(b.manager->isFileSyncRunning());
     }},
    {"after cancel a failing task shows no notice, its status still shows",
     [](Bench& b) {
         b.tasks->scripts[QStringLiteral("local")] = failAfterGate(std::make_exception_ptr(SyncException(ErrorCode::UNKNOWN)));
         b.manager->onFromLocal(b.record(kNote));
         ScriptedTask& task = b.runningTask(0);
         task.ignoresCancel = true;  // a task that goes on to fail after the queue's cancel
         b.manager->cancel();
         task.gate.open();
         ASSERT_TRUE(waitUntil([&] { return b.shows(SocketStatus::syncFail); }));
         EXPECT_TRUE(b.notices->shown.isEmpty());
         // The failure is shown without its text, in line with the missing notice: after a
         // sign-out the user isn't told of an error.
         EXPECT_EQ(b.shown.back().message, QString());
         EXPECT_EQ(b.overlay.calls.last(), QStringLiteral("end false"));
     }},
    {"skipped files under two codes: one notice whose dialog lists both codes with their paths",
     [](Bench& b) {
         // Nothing is awaited in this script; the co_return at its end is what makes the lambda a
         // coroutine.
         b.tasks->scripts[QStringLiteral("full")] = [](ScriptedTask& task) -> QCoro::Task<> {
             task.reports().onSkipped(ErrorCode::NAME_TOO_LONG,
                                      QStringLiteral("Note\\Projects\\a very long name of a note that the cloud refused to take.note"));
             task.reports().onSkipped(ErrorCode::FILE_IN_USE, QStringLiteral("Document\\busy.pdf"));
             task.reports().onSkipped(ErrorCode::FILE_IN_USE, QStringLiteral("Document\\Reports\\2024\\held.pdf"));
             // A skip without a path is allowed. It must not add a header or an empty line to the
             // dialog.
             task.reports().onSkipped(ErrorCode::FILE_IN_USE, std::nullopt);
             co_return;
         };
         const auto started = b.fullSync();
         ASSERT_TRUE(b.ended(started));
         const QString title = ExtString::toPrivate(tr(QStringLiteral("assistant_drive_storage")));
         // Four reports under two codes still give one notice, shown at the end of the run.
         EXPECT_EQ(b.notices->shown,
                   QStringList{QStringLiteral("learn more: ") + title + QLatin1Char(' ') + tr(QStringLiteral("file_explorer_sync_there_are_has_unsync_files"))});
         EXPECT_TRUE(b.manager->skipFiles().isEmpty());
         EXPECT_TRUE(b.overlay.calls.contains(QStringLiteral("skipped Document\\busy.pdf")));
         // Calling an empty function throws, so the row stops here if no action came with the
         // notice.
         ASSERT_TRUE(b.notices->learnMore);

         // The manager's own list is already empty by now, so the action must have kept what it
         // lists.
         b.notices->learnMore();
         ui::MessageDialog* dialog = nullptr;
         ASSERT_TRUE(waitUntil([&] {
             // The dialog isn't handed to the row, so it is looked for among the visible top-level
             // windows.
             for (QWidget* widget : QApplication::topLevelWidgets())
                 if (auto* found = qobject_cast<ui::MessageDialog*>(widget); found && found->isVisible()) dialog = found;
             return dialog != nullptr;
         }));
         EXPECT_EQ(dialog->titleLabel()->text(), tr(QStringLiteral("file_explorer_sync_there_are_has_unsync_files")));
         EXPECT_EQ(dialog->cancelButton(), nullptr);
         QStringList headers;
         for (QToolButton* header : dialog->findChildren<QToolButton*>()) headers << header->text();
         // One header for each code, in the order of the first report; the FILE_IN_USE paths share
         // theirs.
         EXPECT_EQ(headers, (QStringList{SyncException(ErrorCode::NAME_TOO_LONG).toString(), SyncException(ErrorCode::FILE_IN_USE).toString()}));
         QStringList texts;
         for (QLabel* label : dialog->contentArea()->findChildren<QLabel*>()) texts << label->text();
         EXPECT_TRUE(texts.contains(QStringLiteral("busy.pdf")));
         // Name and folder are separate labels: "Document\\Reports\\2024\\held.pdf" shows
         // "held.pdf" and its folder on its own.
         EXPECT_TRUE(texts.contains(QStringLiteral("Document\\Reports\\2024")));
         // U+2026 is the ellipsis character, so three plain dots wouldn't satisfy this.
         EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QChar(0x2026)); }))
             << "the long name is shortened in the middle";
         // Settles the size before the picture is taken, because the saved image is compared with
         // the dialog's size. The two agree at a device pixel ratio of 1, since grab() delivers
         // device pixels.
         dialog->adjustSize();
         const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
         QDir().mkpath(folder);
         const QString file = folder + QStringLiteral("/skipped_files_dialog.png");
         ASSERT_TRUE(dialog->grab().save(file));
         EXPECT_EQ(QImage(file).size(), dialog->size());
         dialog->close();
         dialog->deleteLater();
     }},
    {"a failing end backup is logged: the status settles, the queue resets, the future fails",
     [](Bench& b) {
         b.failEndBackup = true;
         const auto started = b.fullSync();
         ASSERT_TRUE(b.ended(started));
         // The caller learns of the failed backup through the future only; the display below ends
         // as after a good run.
         EXPECT_EQ(started->errorText(), QStringLiteral("backup refused"));
         EXPECT_EQ(b.shownSince(b.shown.size() - 2), (QStringList{"syncing 100%", "syncFinish"}));
         EXPECT_EQ(MessageMediator<SyncRunnable>::instance().total(), 0);
         // The sync itself succeeded, so it counts as fully synced, which the cancelled run above
         // must not.
         EXPECT_EQ(b.manager->autoSyncManager().startSyncCount(), 10000);
         EXPECT_FALSE(b.manager->isFileSyncRunning());
     }},
    {"a first download asked twice: the first is cancelled and awaited, the second downloads",
     [](Bench& b) {
         b.world.seedSynced({{QStringLiteral("Note\\a.note"), "a"}, {QStringLiteral("Note\\b.note"), "b"}});
         // Changed in the cloud after the seeding, so the second download has something to fetch
         // that can be seen on the disk.
         b.world.cloud().modify(QStringLiteral("Note\\b.note"), "b from the cloud");
         const auto first = b.start(b.manager->startFirstSync(QStringLiteral("Note\\a.note"), b.world.listener()));
         // Started without waiting for the first, which has already begun by then, so the two
         // really overlap.
         const auto second = b.start(b.manager->startFirstSync(QStringLiteral("Note\\b.note"), b.world.listener()));
         ASSERT_TRUE(b.ended(first));
         EXPECT_FALSE(first->error) << first->errorText().toStdString();
         ASSERT_TRUE(b.ended(second));
         EXPECT_FALSE(second->error) << second->errorText().toStdString();
         EXPECT_EQ(b.world.local().read(QStringLiteral("Note\\b.note")), QByteArray("b from the cloud"));
         EXPECT_TRUE(b.shown.empty()) << "a first download leaves the status alone";
         EXPECT_FALSE(b.manager->isFileSyncRunning());
     }},
};

TEST(SyncManagerTest, Table) {
    for (const ManagerRow& row : managerRows) {
        SCOPED_TRACE(row.name);
        // Made inside the loop, so its destructor ends each row's work and resets the globals
        // before the next row begins.
        Bench bench;
        row.run(bench);
        bench.settle();
    }
}

// parseError: the text, code, address and notice of each kind of error.
TEST(SyncManagerTest, ParseError) {
    struct ErrorRow {
        const char* name;
        std::exception_ptr error;
        QString message;
        // Empty for errors that have no code of their own; the message is then all that the state
        // carries.
        std::optional<ErrorCode> code;
        QString notice;  // "feedback", "update", "cloud <address>" or "error"
    };
    // One bench serves all rows, since parseError needs no run; only the list of notices is
    // emptied between them.
    Bench b;
    const QString full = tr(QStringLiteral("file_explorer_sync_cloud_storage_full"));
    const QString notEnough = tr(QStringLiteral("file_explorer_sync_inkwarden_not_enough_storage"));
    const QString web = F::getCloudWebUrl();
    // Each error carries the text "m". The general codes add it to their message through
    // combineString, whereas the storage codes have a fixed text in which it must not appear.
    const auto sync = [](ErrorCode code) { return std::make_exception_ptr(SyncException(code, std::nullopt, QStringLiteral("m"))); };
    const auto text = [](ErrorCode code) { return combineString(tr(errorCodeKey(code)), QStringLiteral("m")); };
    // The server's own code decides: E0333 and E0309 must give the same result as the two storage
    // exceptions, and any other falls to the general HTTP text with "answer" added.
    const auto http = [](const char* server) {
        return std::make_exception_ptr(SyncHttpException(-1, QString::fromLatin1(server), QStringLiteral("answer")));
    };
    // In the file-system row the path below the root is shown in the app's own form: root plus
    // "/Note/a.note" becomes "Note\\a.note", followed by the system's text for the error.
    const std::vector<ErrorRow> rows = {
        {"UNKNOWN", sync(ErrorCode::UNKNOWN), text(ErrorCode::UNKNOWN), ErrorCode::UNKNOWN, "feedback"},
        {"PATH_ILLEGAL", sync(ErrorCode::PATH_ILLEGAL), text(ErrorCode::PATH_ILLEGAL), ErrorCode::PATH_ILLEGAL, "feedback"},
        {"MD5_ERROR", sync(ErrorCode::MD5_ERROR), text(ErrorCode::MD5_ERROR), ErrorCode::MD5_ERROR, "feedback"},
        {"SQL_ERROR", sync(ErrorCode::SQL_ERROR), text(ErrorCode::SQL_ERROR), ErrorCode::SQL_ERROR, "feedback"},
        {"UPDATE_SYSTEM", sync(ErrorCode::UPDATE_SYSTEM), text(ErrorCode::UPDATE_SYSTEM), ErrorCode::UPDATE_SYSTEM, "update"},
        {"NOT_ENOUGH_STORAGE_WITH_TRASH", sync(ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH), full, ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH,
         "cloud " + web},
        {"HTTP E0333", http("E0333"), full, ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH, "cloud " + web},
        {"NOT_ENOUGH_STORAGE", sync(ErrorCode::NOT_ENOUGH_STORAGE), notEnough, ErrorCode::NOT_ENOUGH_STORAGE, "error"},
        {"HTTP E0309", http("E0309"), notEnough, ErrorCode::NOT_ENOUGH_STORAGE, "error"},
        {"another code", sync(ErrorCode::FILE_IN_USE), text(ErrorCode::FILE_IN_USE), ErrorCode::FILE_IN_USE, "error"},
        {"another HTTP error", http("E0078"), combineString(tr(errorCodeKey(ErrorCode::HTTP)), QStringLiteral("answer")), ErrorCode::HTTP,
         "error"},
        {"a file-system error", std::make_exception_ptr(FileSystemError(FsOp::rename, b.world.root() + QStringLiteral("/Note/a.note"), EACCES)),
         QStringLiteral("Note\\a.note ") + QString::fromLocal8Bit(std::strerror(EACCES)), std::nullopt, "error"},
        {"a network error",
         std::make_exception_ptr(http::HttpError(http::HttpErrorKind::connectionError, http::HttpRequest{}, QStringLiteral("refused"))),
         tr(QStringLiteral("file_explorer_sync_net_error")), ErrorCode::NETWORK, "error"},
        {"anything else", std::make_exception_ptr(std::runtime_error("odd")), tr(QStringLiteral("file_explorer_sync_failed_suffix")),
         std::nullopt, "error"},
    };
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.name);
        b.notices->shown.clear();
        // The call both returns the state and shows the notice, so one call is enough for all four
        // checks.
        const ErrorState state = b.manager->parseError(row.error);
        EXPECT_EQ(state.message, row.message);
        EXPECT_EQ(state.errorCode, row.code);
        // The address is set only for the two "cloud" notices, where the user is sent to the web
        // page to free up space.
        EXPECT_EQ(state.url, row.notice.startsWith(QLatin1String("cloud")) ? std::optional<QString>(web) : std::nullopt);
        // Compared as a complete list, so exactly one notice is shown, of the right kind and with
        // the right text.
        EXPECT_EQ(b.notices->shown, QStringList{row.notice + QStringLiteral(": ") + failedNotice(row.message)});
    }
}

// The rescans the folder watcher asks for, through the real watcher service and manager.
class FolderPrompts final : public SyncDirectoryPrompts {
public:
    // Declines at once, so no row can hang on a question that nobody answers.
    QCoro::Task<bool> confirmFirstSyncDirectory(QString, FirstRunChoices) override { co_return false; }
    void showToast(const QString&) override {}
};

TEST(SyncManagerTest, WatcherRescans) {
    using RawKind = dir_watch::RawEvent::Kind;
    struct RescanRow {
        const char* name;
        RawKind fault;
        bool removeRoot;
        // Doubles as the switch for how the row waits: with no task expected, it waits for the
        // folder check to ask and give up instead.
        QStringList tasks;
    };
    const std::vector<RescanRow> rows = {
        {"lost events: one full sync", RawKind::overflow, false, {"full"}},
        {"the sync root removed while signed in: the folder check stops it, nothing queued", RawKind::rootLost, true, {}},
    };
    DirectoryWatchService& watcher = DirectoryWatchService::instance();
    for (const RescanRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        // Points into the source that the service owns; it is null until the factory is called,
        // hence the test for null in the wait below.
        iw::test::SyntheticWatchSource* source = nullptr;
        // Must be set before init(), which starts the watcher; set later, the service would
        // already have made its source without it.
        watcher.setSourceFactory([&source] {
            auto made = std::make_unique<iw::test::SyntheticWatchSource>();
            source = made.get();
            return made;
        });
        QStringList changeSyncDirAsked;
        // Stands in for the dialog that asks for another folder. It notes the question and answers
        // false, as a user who declines.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("changeSyncDir"), [&changeSyncDirAsked] {
            changeSyncDirAsked << QStringLiteral("asked");
            return QVariant(false);
        });
        DependencyRegistry::instance().find<SettingsService>()->setSyncDirConfirmed();
        const auto folders = std::make_shared<SyncDirectoryService>(std::make_shared<FolderPrompts>(), nullptr);
        // Registered before the manager is made, because the real check has to find a service to
        // ask.
        DependencyRegistry::instance().put<SyncDirectoryService>(folders);

        // The real sync-folder check stands in for the recording one.
        SyncManagerCollaborators collaborators = SyncManagerCollaborators::standard();
        // Folder check and backups stay the standard ones here; only the tasks, the notices and
        // the two sources of changes are the bench's. The new manager takes the place of the
        // bench's first one, so the bench's destructor will end it as usual.
        collaborators.tasks = b.tasks;
        collaborators.notices = b.notices;
        collaborators.pushClient = &b.client;
        collaborators.localChanges = &b.localChanges;
        b.manager = SyncManager::create(collaborators);
        b.manager->init();
        ASSERT_TRUE(waitUntil([&] { return source && source->running(); }));
        // Counted once the watcher runs, so requests made while starting up don't matter.
        const std::size_t requestsBefore = b.world.fakeCloud().requests().size();

        // The sync-folder check starts on a timer of the fake clock.
        const auto ticking = [&](auto condition) {
            return waitUntil([&] {
                // Each poll moves the fake clock on by 10 ms. A plain waitUntil would leave that
                // clock standing, and the timer would never fire.
                b.world.clock().advance(std::chrono::milliseconds(10));
                return condition();
            });
        };
        if (row.removeRoot) {
            // Removed before the event is fed, so the check that the event sets off finds the
            // folder gone.
            ASSERT_TRUE(QDir(b.world.root()).removeRecursively());
        }
        source->feed(dir_watch::RawEvent{row.fault, b.world.root(), {}, false, false});
        if (row.tasks.isEmpty()) {
            ASSERT_TRUE(ticking([&] { return !changeSyncDirAsked.isEmpty(); })) << "the folder check asks for another folder";
            // The question comes first and the mode follows from its answer, so the two are waited
            // for one after the other.
            ASSERT_TRUE(ticking([&] { return GlobalPath::directorySyncResumeMode == DirectorySyncResumeMode::autoSyncInterrupted; }));
        } else {
            ASSERT_TRUE(ticking([&] { return b.tasks->names.size() == row.tasks.size(); }));
        }
        b.settle();
        // Compared again after settling: the wait above ends with the first task, and a second
        // full sync for the same fault would appear only now.
        EXPECT_EQ(b.tasks->names, row.tasks);
        EXPECT_EQ(b.world.fakeCloud().requests().size(), requestsBefore) << "no cloud request";

        // Ends the work while the folder service and the callback are still registered, since a
        // running check may still use them.
        b.manager->cancel();
        b.settle();
        watcher.setSourceFactory({});
        DependencyRegistry::instance().remove<SyncDirectoryService>({}, RemoveMode::force);
        // The earlier callback captures this iteration's list by reference, so an empty one
        // replaces it before the list goes.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("changeSyncDir"), [] {});
    }
}

}  // namespace
}  // namespace iw::file_sync::test
