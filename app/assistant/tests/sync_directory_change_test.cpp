// The sync-folder change flow and the migration dialog over the real sync-folder service in
// temporary folders, with the fake clock.

#include "assistant/service/service_helper.h"
#include "assistant/ui/page/settings/sync_directory/sync_directory_change_flow.h"
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_dialog.h"
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_logic.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/interface_locale.h"
#include "lib_base/local_paths.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_history.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/ui/message_dialog.h"
#include "page_fixture.h"
#include "test_support/failing_file_system_ops.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

using iw::test::runTask;

// Answers no to the first-run question and drops the service's toasts, so the dialogs and toasts
// that the tests see are those of the change flow.
class NoPrompts final : public SyncDirectoryPrompts {
public:
    QCoro::Task<bool> confirmFirstSyncDirectory(QString, FirstRunChoices) override { co_return false; }
    void showToast(const QString&) override {}
};

// The sync state table: emptied by a switch to an empty folder.
class CountedHistory final : public SyncHistory {
public:
    QCoro::Task<bool> hasHistory() override { co_return rows > 0; }
    QCoro::Task<> clear() override {
        rows = 0;
        co_return;
    }
    // Starts above zero so that a clear shows. Until then hasHistory() is true.
    int rows = 5;
};

// The folder is made first because QFile does not create missing parents. The ASSERT leaves only
// this helper, and the test that called it goes on.
void makeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns paths relative to root, such as "Note/a.note", by putting the folder's name in front of
// each result of the recursive call. The list is sorted so that comparisons do not depend on the
// order of the disk. Folders without files leave no entry, and a missing root gives an empty list.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDir dir(root);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : filesBelow(dir.filePath(sub))) files << sub + QLatin1Char('/') + file;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) files << file;
    files.sort();
    return files;
}

// Searches the top-level windows, since the flow does not hand out its dialogs. Hidden ones are
// passed over, because a dialog that was answered may still exist for a while.
ui::MessageDialog* openMessageDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ui::MessageDialog*>(window); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

SyncDirectoryMigrationDialog* openMigrationDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<SyncDirectoryMigrationDialog*>(window); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// The widget must be an existing QPushButton; there is no check for null.
void press(QWidget* button) { qobject_cast<QPushButton*>(button)->click(); }

// Registers real auth, settings and sync-folder services over temporary folders, then lets each
// test run the flow or the migration logic through drive(). The disk object injects failures,
// history shows whether the sync state was emptied, and shell records the calls around a
// migration.
class SyncDirectoryChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests find dialogs and compare toasts by their English texts.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        clock.install();
        auto& registry = DependencyRegistry::instance();
        auth = registry.put(std::make_shared<AuthService>(stores.path()));
        runTask(auth->init());
        auth->setToken(QStringLiteral("token"));
        UserInfoEntity user;
        // The same id is the suffix that settingText() puts on the setting keys.
        user.userId = 7;
        service_helper::setUserInfo(user);
        settings = registry.put(std::make_shared<SettingsService>(stores.path()));
        runTask(settings->init());
        // The fixture keeps its own reference to history, so a test can look at the rows after the
        // service has worked on them.
        service = registry.put(std::make_shared<SyncDirectoryService>(std::make_shared<NoPrompts>(), history));
        auto& factory = FileOpenServiceFactory::instance();
        // Reads the field at the time of the call, so a test can switch the running sync on and
        // off between flows.
        factory.registerCallback(QStringLiteral("isFileSyncRunning"), [this] { return syncRunning; });
        factory.registerCallback(QStringLiteral("prepareSyncDirectoryMigration"), [this] { shell << QStringLiteral("prepare"); });
        factory.registerCallback(QStringLiteral("finishSyncDirectoryMigration"), [this] { shell << QStringLiteral("finish"); });
        // One level below "home", so that the table of refused folders can also pick a parent of
        // the current folder that is still inside the temporary one.
        current = work.path() + QStringLiteral("/home/current");
        settings->setRootPath(current);
        settings->setSyncDirConfirmed();
        QDir().mkpath(current);
    }
    void TearDown() override {
        // The factory lives longer than the fixture, and the registered callbacks capture it, so
        // empty ones take their place.
        for (const char* name : {"isFileSyncRunning", "prepareSyncDirectoryMigration", "finishSyncDirectoryMigration"})
            FileOpenServiceFactory::instance().registerCallback(QString::fromLatin1(name), [] {});
        // The pending save has to end before the settings service is removed and the temporary
        // folder goes away.
        runTask(settings->settingsBox().lastSave().wait());
        auto& registry = DependencyRegistry::instance();
        // Removed in the reverse order of their registration in SetUp().
        registry.remove<SyncDirectoryService>({}, RemoveMode::force);
        registry.remove<SettingsService>({}, RemoveMode::force);
        registry.remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        setClock(nullptr);
    }

    // Runs the task, letting `act` answer the dialogs, the disk worker run and the clock move
    // 10 ms whenever a timer waits.
    template <class T>
    T drive(QCoro::Task<T> task, std::function<void()> act = {}) {
        std::optional<T> result;
        bool done = false;
        // Everything the coroutine needs is passed as a parameter, because parameters are kept in
        // its own frame. It stores the value before it sets the flag, so a set flag means that
        // there is a result.
        auto settle = [](QCoro::Task<T> running, std::optional<T>* into, bool* finished) -> QCoro::Task<> {
            *into = co_await std::move(running);
            *finished = true;
        };
        QCoro::Task<> settling = settle(std::move(task), &result, &done);
        // This deadline runs in real time, unlike the fake clock. A flow that hangs therefore ends
        // in a failed check after 20 s and not in an endless loop.
        QDeadlineTimer deadline(20000);
        while (!done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (act) act();
            // An answer given by act can finish the task at once. Leaving here keeps a clock step
            // that nobody waited for out of elapsed.
            if (done) break;
            // Time moves only while a timer is waiting, so elapsed counts what the flow waited for
            // and not how long the disk took. A wait of 1200 ms takes 120 rounds.
            if (clock.activeTimerCount() > 0) {
                clock.advance(10ms);
                elapsed += 10ms;
            } else {
                // With no timer waiting, the flow can only be held up by other work such as the
                // disk worker, so the processor is given up to it.
                QThread::yieldCurrentThread();
            }
        }
        EXPECT_TRUE(done) << "the flow did not end";
        // A task that did not end gives a default value, false for a bool, after the failed check
        // above.
        return result.value_or(T{});
    }

    // The picker answers at once with the given path; nullopt means that the user cancelled it.
    QCoro::Task<bool> flow(std::optional<QString> picked) {
        note::FolderPicker picker = [picked]() -> QCoro::Task<std::optional<QString>> { co_return picked; };
        return runChangeSyncDirectoryFlow(picker);
    }

    // Gives the stored value as JSON text: a string comes with its quotation marks and a flag as
    // true or false.
    QString settingText(const QString& prefix) { return QString::fromStdString(settings->settingsBox().read(prefix + QStringLiteral("7")).dump()); }

    iw::test::FakeClock clock;
    // Outlives the service, whose disk work may still run while a test ends.
    iw::test::FailingFileSystemOps disk;
    QTemporaryDir stores;
    QTemporaryDir work;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<CountedHistory> history = std::make_shared<CountedHistory>();
    std::shared_ptr<SyncDirectoryService> service;
    QString current;
    bool syncRunning = false;
    // Holds "prepare" and "finish" in the order of the calls, so both a missing and a repeated
    // call show.
    QStringList shell;
    // Fake time added up over all drive() calls of one test.
    std::chrono::milliseconds elapsed{0};
};

// Each row picks one folder and names the toast it must lead to, an empty text meaning none. No
// row may end in a change, and only the last gets as far as the confirmation.
TEST_F(SyncDirectoryChangeTest, TheFlowRefusesWhatItMustNotChange) {
    const QString full = work.path() + QStringLiteral("/full");
    makeFile(full + QStringLiteral("/a.txt"));
    const QString ignorable = work.path() + QStringLiteral("/ignorable");
    // Neither of these two files makes the folder count as filled, so the flow goes on to ask.
    makeFile(ignorable + QStringLiteral("/desktop.ini"));
    makeFile(ignorable + QStringLiteral("/._x"));
    struct Row {
        const char* name;
        bool running;
        QString picked;
        const char* toast;
        bool confirmationShown;
    };
    // The first row picks the filled folder as well, yet expects the sync message, so the running
    // sync has to be reported first. The long path is built to 241 UTF-8 bytes: with a temporary
    // path of 40 bytes, a slash and 200 letters follow, 40 + 1 + 200 = 241.
    const Row rows[] = {
        {"a sync runs", true, full, "Sync in progress. Cannot change folder.", false},
        {"the folder in use", false, current, "", false},
        {"inside the current folder", false, current + QStringLiteral("/inner"), "Cannot choose a parent folder or subfolder of the current sync folder.", false},
        {"around the current folder", false, work.path() + QStringLiteral("/home"), "Cannot choose a parent folder or subfolder of the current sync folder.", false},
        {"a target holding a file", false, full, "Please select an empty folder.", false},
        {"241 bytes", false, work.path() + QLatin1Char('/') + QString(241 - work.path().toUtf8().size() - 1, QLatin1Char('n')), "Folder path is too long.", false},
        {"only ignorable entries", false, ignorable, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        syncRunning = row.running;
        // A toast left from the row before would be read as this row's, which matters for the rows
        // that expect none.
        ui::EasyFloat::instance().dismiss();
        bool confirmationShown = false;
        const bool result = drive(flow(row.picked), [&] {
            ui::MessageDialog* dialog = openMessageDialog();
            if (!dialog) return;
            // Both branches cancel; this one also notes that the confirmation came up. The title
            // is checked for null because a message dialog may have none.
            if (dialog->titleLabel() && dialog->titleLabel()->text() == QStringLiteral("Change Sync Folder")) {
                confirmationShown = true;
                press(dialog->cancelButton());  // no move in this table
            } else {
                press(dialog->cancelButton());  // "Select New Folder"
            }
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(lastToastText(), plain(QString::fromUtf8(row.toast)));
        EXPECT_EQ(confirmationShown, row.confirmationShown);
        EXPECT_EQ(openMigrationDialog(), nullptr);
    }
}

// With the current folder gone, the flow opens a choice dialog before any picking. Esc must not
// answer it, and the cancel button leads to the picker, which here returns nothing.
TEST_F(SyncDirectoryChangeTest, AMissingCurrentFolderKeepsItsChoiceDialogOpenOnEsc) {
    QDir(current).removeRecursively();
    bool escaped = false;
    const bool result = drive(flow(std::nullopt), [&] {
        ui::MessageDialog* dialog = openMessageDialog();
        if (!dialog) return;
        if (!escaped) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &esc);
            escaped = true;
            // Ends this round, so the flow can react to the key before the dialog is looked for
            // again.
            return;
        }
        EXPECT_TRUE(dialog->isVisible()) << "Esc kept it";
        press(dialog->cancelButton());  // pick, and the picker is cancelled
    });
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(result);
}

TEST_F(SyncDirectoryChangeTest, ThreeFilesMoveInAtLeastTheMinimumTime) {
    // Three entries: the folder and its two files.
    for (const char* file : {"Note/a.note", "Note/b.note"}) makeFile(current + QLatin1Char('/') + QString::fromLatin1(file));
    const QString target = work.path() + QStringLiteral("/target");
    // The target exists and is empty, which lets the flow reach the confirmation.
    QDir().mkpath(target);
    QStringList counts;
    const bool result = drive(flow(target), [&] {
        if (SyncDirectoryMigrationDialog* dialog = openMigrationDialog()) {
            // drive() looks many times at the same text, so only a change is added to the list.
            if (dialog->countLabel() && (counts.isEmpty() || counts.last() != dialog->countLabel()->text())) counts << dialog->countLabel()->text();
            // While the migration dialog is open, no message dialog is answered.
            return;
        }
        if (ui::MessageDialog* dialog = openMessageDialog()) {
            if (dialog->titleLabel()->text() == QStringLiteral("Change Sync Folder")) press(dialog->confirmButton());
            else press(dialog->cancelButton());
        }
    });
    EXPECT_TRUE(result);
    // Moving two tiny files needs no fake time, so this minimum comes from waits in the flow
    // itself.
    EXPECT_GE(elapsed, 1200ms);
    EXPECT_TRUE(counts.contains(QStringLiteral("3 / 3"))) << counts.join(QLatin1Char(',')).toStdString() << " " << shell.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(lastToastText(), plain(QStringLiteral("Sync Folder Change Successful")));
    EXPECT_EQ(filesBelow(target + QStringLiteral("/Note")), (QStringList{QStringLiteral("a.note"), QStringLiteral("b.note")}));
    // The setting is compared as JSON, hence the quotation marks around the path.
    EXPECT_EQ(settingText(QStringLiteral("rootPath_")), QStringLiteral("\"") + target + QStringLiteral("\""));
    EXPECT_EQ(settingText(QStringLiteral("syncDirConfirmed_")), QStringLiteral("true"));
    EXPECT_EQ(settingText(QStringLiteral("syncDirIsCustom_")), QStringLiteral("true"));
    // One call each, with the preparation before the end.
    EXPECT_EQ(shell, (QStringList{QStringLiteral("prepare"), QStringLiteral("finish")}));
}

TEST_F(SyncDirectoryChangeTest, CancelAtOnceThenRetryMovesEverything) {
    // Pads the number to two digits, giving n00.note to n29.note.
    for (int i = 0; i < 30; ++i) makeFile(current + QStringLiteral("/Note/n%1.note").arg(i, 2, 10, QLatin1Char('0')));
    const QString target = work.path() + QStringLiteral("/target");
    QDir().mkpath(target);
    auto logic = std::make_shared<SyncDirectoryMigrationLogic>(target, true);
    SyncDirectoryMigrationDialog dialog(logic);
    dialog.show();
    bool cancelled = false;
    QCoro::Task<> started = logic->onReady();
    // Lets the dialog take in the state that onReady() has just set before the picture is saved.
    QCoreApplication::processEvents();
    saveScreenshot(dialog, QStringLiteral("sync_directory_migration_running.png"));
    // drive() needs a task with a value, so the empty task is wrapped in one that returns an int.
    // The logic and the task are parameters and not captures, since the lambda is a temporary that
    // is gone while its coroutine still runs.
    drive([](SyncDirectoryMigrationLogic* running, QCoro::Task<> task) -> QCoro::Task<int> {
        co_await std::move(task);
        co_return running->failed() ? 1 : 0;
    }(logic.get(), std::move(started)), [&] {
        // Pressed before the mover has begun: the press must not be lost.
        if (!cancelled && dialog.button(QStringLiteral("Cancel"))) {

            dialog.button(QStringLiteral("Cancel"))->click();
            cancelled = true;
        }
    });
    // A cancelled run also counts as failed; what sets it apart from an error is the dialog's
    // title and status.
    ASSERT_TRUE(logic->failed());
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Cancelled"));
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("Cancelled"));
    EXPECT_NE(dialog.button(QStringLiteral("Retry")), nullptr);
    EXPECT_NE(dialog.button(QStringLiteral("Back")), nullptr);
    EXPECT_EQ(filesBelow(current + QStringLiteral("/Note")).size(), 30) << "the landed roll-back put them back";
    // The buttons and texts have changed since the first picture, so the dialog is fitted to them
    // first.
    dialog.adjustSize();
    QCoreApplication::processEvents();
    saveScreenshot(dialog, QStringLiteral("sync_directory_migration_cancelled.png"));

    int cancelOffered = 0;
    // Uses the same logic object and target again, which works only if the cancelled run has left
    // both ready for another.
    QCoro::Task<> retried = logic->retry();
    drive([](QCoro::Task<> task) -> QCoro::Task<int> {
        co_await std::move(task);
        co_return 0;
    }(std::move(retried)), [&] {
        // Counting the folder as the three-file test does, there are 31 entries, and a tenth of
        // them is 3.1. A count of 4 or more is therefore past it, and no Cancel button may be
        // there from then on.
        if (logic->processedCount() > 3 && dialog.button(QStringLiteral("Cancel"))) ++cancelOffered;
    });
    EXPECT_FALSE(logic->failed());
    EXPECT_EQ(cancelOffered, 0) << "no cancel past a tenth";
    EXPECT_EQ(filesBelow(target + QStringLiteral("/Note")).size(), 30);
}

TEST_F(SyncDirectoryChangeTest, TheDefaultPathSkipsThePickerAndAnUnlistableFolderIsNotMoved) {
    makeFile(current + QStringLiteral("/Note/a.note"));
    // The folder exists but cannot be listed, so the flow cannot learn what there would be to
    // move.
    disk.failOn(FsOp::list, current, EACCES);
    settings->setIsAutoSyncOpen(true);
    // A process-wide value, set to none so that the change made by the flow shows, and put back at
    // the end for the tests that follow.
    GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::none;
    int picks = 0;
    note::FolderPicker picker = [&picks]() -> QCoro::Task<std::optional<QString>> {
        // Counts the calls, as the default path must be taken without asking for a folder.
        ++picks;
        co_return std::nullopt;
    };
    bool confirmationShown = false;
    const bool result = drive(runChangeSyncDirectoryFlow(picker), [&] {
        if (ui::MessageDialog* dialog = openMessageDialog()) {
            if (dialog->titleLabel()->text() == QStringLiteral("Change Sync Folder")) confirmationShown = true;
            press(dialog->confirmButton());  // "Use Default Path"
        }
    });
    disk.clearFailures();
    EXPECT_TRUE(result);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(confirmationShown);
    EXPECT_EQ(settings->rootPath(), util::getDefaultSyncPath());
    // The default folder has its Note folder although nothing was moved into place.
    EXPECT_TRUE(QFileInfo(util::getDefaultSyncPath() + QStringLiteral("/Note")).isDir());
    // With no files moved and the history emptied from 5 rows to 0, the next sync has to start
    // from a full comparison.
    EXPECT_EQ(GlobalPath::directorySyncResumeMode, DirectorySyncResumeMode::directoryResyncRequired);
    // The counterpart of the picked folder above, where this flag becomes true.
    EXPECT_EQ(settingText(QStringLiteral("syncDirIsCustom_")), QStringLiteral("false"));
    EXPECT_EQ(history->rows, 0) << "\"file_sync_info\" emptied";
    GlobalPath::directorySyncResumeMode = DirectorySyncResumeMode::none;
}

TEST_F(SyncDirectoryChangeTest, AFileThatCannotGoBackIsNamedAndHoldsTheChangeUntilRetry) {
    makeFile(current + QStringLiteral("/Note/a.note"), "aaa");
    makeFile(current + QStringLiteral("/Note/bb.note"), "bbb");
    const QString target = work.path() + QStringLiteral("/target");
    QDir().mkpath(target);
    // bb.note does not move, and the roll-back cannot bring a.note back.
    for (FsOp op : {FsOp::rename, FsOp::copy}) {
        // Failures are tied to a path: bb.note fails where it starts and a.note where it has
        // landed. Renaming and copying both fail, so neither way gets the file across.
        disk.failOn(op, current + QStringLiteral("/Note/bb.note"), EIO);
        disk.failOn(op, target + QStringLiteral("/Note/a.note"), EIO);
    }
    auto logic = std::make_shared<SyncDirectoryMigrationLogic>(target, true);
    // Drives a task without answering any dialog, as this test uses the logic alone.
    const auto run = [this](QCoro::Task<> task) {
        drive([](QCoro::Task<> running) -> QCoro::Task<int> {
            co_await std::move(running);
            co_return 0;
        }(std::move(task)));
    };
    run(logic->onReady());
    ASSERT_TRUE(logic->failed());
    // The status must name the file left behind in the target, by its path below the sync folder.
    EXPECT_TRUE(logic->statusText().contains(QStringLiteral("Note/a.note"))) << logic->statusText().toStdString();
    EXPECT_TRUE(service->hasUnfinishedMigration()) << "the sync stays stopped";
    // The setting keeps the old folder as long as the migration is unfinished, even though a.note
    // already lies in the new one.
    EXPECT_EQ(settings->rootPath(), current);

    // Has to come before the retry, which would otherwise meet the same errors.
    disk.clearFailures();
    run(logic->retry());
    EXPECT_FALSE(logic->failed());
    EXPECT_FALSE(service->hasUnfinishedMigration());
    EXPECT_EQ(settings->rootPath(), target);
    EXPECT_EQ(filesBelow(target + QStringLiteral("/Note")), (QStringList{QStringLiteral("a.note"), QStringLiteral("bb.note")}));
}

TEST_F(SyncDirectoryChangeTest, AMoveErrorShowsTheFailure) {
    makeFile(current + QStringLiteral("/Note/a.note"));
    const QString target = work.path() + QStringLiteral("/made/target");  // made by the run: no cancel
    // Only the source path fails, so this file never leaves its folder and nothing has to be
    // brought back.
    disk.failOn(FsOp::rename, current + QStringLiteral("/Note/a.note"), EIO);
    disk.failOn(FsOp::copy, current + QStringLiteral("/Note/a.note"), EIO);
    auto logic = std::make_shared<SyncDirectoryMigrationLogic>(target, true);
    SyncDirectoryMigrationDialog dialog(logic);
    bool cancelSeen = false;
    // Looks at every change signal and not once per round of drive(), so that even a briefly
    // offered Cancel button is noticed. The failed state is left out because only the running one
    // is of interest.
    QObject::connect(logic.get(), &SyncDirectoryMigrationLogic::changed, &dialog, [&] {
        if (!logic->failed() && dialog.button(QStringLiteral("Cancel"))) cancelSeen = true;
    });
    QCoro::Task<> started = logic->onReady();
    drive([](QCoro::Task<> task) -> QCoro::Task<int> {
        co_await std::move(task);
        co_return 0;
    }(std::move(started)));
    ASSERT_TRUE(logic->failed());
    EXPECT_FALSE(cancelSeen);
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Sync Folder Change Failed"));
    // Only the beginning is compared, since the cause of the error follows it.
    EXPECT_TRUE(dialog.statusLabel()->text().startsWith(QStringLiteral("Failed to change sync folder: "))) << dialog.statusLabel()->text().toStdString();
    EXPECT_EQ(settings->rootPath(), current);
}

}  // namespace
}  // namespace iw::assistant::test
