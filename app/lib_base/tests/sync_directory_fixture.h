#pragma once
// Helpers of the sync-folder tests: a file system that fails chosen operations, folder trees
// written and read back by the test, a driver that moves the fake clock while a task runs, and
// the service's prompts and sync history as fakes.

#include "store_fixture.h"

#include "lib_base/file_open_service_factory.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "test_support/failing_file_system_ops.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_history.h"
#include "test_support/fake_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <tuple>

#include <sys/stat.h>

namespace iw::test {

// --- folder trees ------------------------------------------------------------------------

inline void makeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    writeBytes(path, bytes);
}

inline void makeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

inline void makeLink(const QString& target, const QString& link) {
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

inline bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// Every entry below a folder: "d" for a folder, "l" for a link, else the file's bytes and
// modification time in nanoseconds.
using TreeSnapshot = std::map<QString, std::pair<QByteArray, qint64>>;

inline void snapshotInto(const QString& root, const QString& relative, TreeSnapshot& into) {
    const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = relative.isEmpty() ? info.fileName() : relative + QLatin1Char('/') + info.fileName();
        if (info.isSymLink()) {
            into[path] = {"l", 0};
        } else if (info.isDir()) {
            into[path] = {"d", 0};
            snapshotInto(root, path, into);
        } else {
            struct stat st {};
            ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
            into[path] = {readBytes(info.filePath()), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        }
    }
}

inline TreeSnapshot snapshot(const QString& root) {
    TreeSnapshot tree;
    snapshotInto(root, {}, tree);
    return tree;
}

inline QStringList filesIn(const QString& root) {
    QStringList files;
    for (const auto& [path, entry] : snapshot(root))
        if (entry.first != "d" && entry.first != "l") files.append(path);
    return files;
}

// --- time --------------------------------------------------------------------------------

// Runs the task, answering the disk worker's events and moving the clock 10 ms at a time while
// a timer waits. `advanced` receives how far the clock moved.
template <class T>
T drive(QCoro::Task<T> task, FakeClock& clock, std::chrono::milliseconds* advanced = nullptr) {
    QEventLoop unused;
    detail::Outcome<T> outcome;
    QCoro::Task<> settling = detail::settle(std::move(task), &outcome, &unused);
    std::chrono::milliseconds moved{0};
    while (!outcome.done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (outcome.done) break;
        if (clock.activeTimerCount() > 0) {
            clock.advance(std::chrono::milliseconds(10));
            moved += std::chrono::milliseconds(10);
        } else {
            QThread::yieldCurrentThread();
        }
    }
    if (advanced) *advanced = moved;
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

// --- fakes of the service's collaborators ---------------------------------------------------

class FakePrompts final : public SyncDirectoryPrompts {
public:
    enum class Press { startSync, change };

    QCoro::Task<bool> confirmFirstSyncDirectory(QString folder, FirstRunChoices choices) override {
        shownFor.append(folder);
        if (failWith) throw IwError(failWith->toStdString());
        const std::vector<Press> script = presses;
        for (Press press : script) {
            const std::function<QCoro::Task<bool>()>& action = press == Press::startSync ? choices.startSync : choices.change;
            QCoro::Task<bool> running = action();
            const bool closes = co_await std::move(running);
            answers.push_back(closes);
            if (closes) co_return true;
        }
        co_return false;  // the script ran out with the dialog still open
    }
    void showToast(const QString& text) override { toasts.append(text); }

    std::vector<Press> presses{Press::startSync};
    std::optional<QString> failWith;
    QStringList shownFor;
    std::vector<bool> answers;  // what each press answered
    QStringList toasts;
};

class FakeHistory final : public SyncHistory {
public:
    QCoro::Task<bool> hasHistory() override {
        if (broken) throw IwError(std::string("database closed"));
        co_return rows > 0;
    }
    QCoro::Task<> clear() override {
        rows = 0;
        co_return;
    }
    int rows = 0;
    bool broken = false;
};

// Signed in as user 7 with an application-support folder of the test's own, a fake clock and
// a file system that fails on demand. Named callbacks registered by a test are removed after it.
class SyncDirectoryTest : public ServicesTest {
protected:
    void SetUp() override {
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        ServicesTest::SetUp();
        signInAs(7);
        clock.install();
    }
    void TearDown() override {
        for (const char* name : {"refreshSyncOverlayRoot", "requestFileSyncAfterDirectoryReady", "changeSyncDir",
                                 "pickSyncDirectory"})
            FileOpenServiceFactory::instance().registerCallback(QString::fromLatin1(name), [] {});
        ServicesTest::TearDown();
        qputenv("XDG_DATA_HOME", previousDataHome_);
    }
    // A folder of its own below the test's temporary folder.
    QString scratch(const QString& relative) const { return work.path() + QLatin1Char('/') + relative; }

    QTemporaryDir dataHome;
    QTemporaryDir work;
    FakeClock clock;
    FailingFileSystemOps fs;

private:
    QByteArray previousDataHome_;
};

}  // namespace iw::test
