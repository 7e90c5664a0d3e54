// The kill check of the sync-folder change: a child process moves a 30-file tree (three levels)
// to a new folder with a real settings store and is killed (SIGKILL) at each mutating disk step
// in turn; a fresh child then starts the service (init: roll-back or completion) and checks that
// the folder the settings name holds every file once with its bytes, that no copy stands in the
// other folder, and that the change run again completes. Once with the target on the same file
// system, once on /dev/shm when that is another one (printed and skipped when it is not).
//
//   sync_dir_kill_check                       runs every step of both layouts
//   sync_dir_kill_check migrate <src> <dst> <k>   (child) moves, pausing at step k (0: never)
//   sync_dir_kill_check verify <src> <dst>        (child) starts the service and checks
// Each child's application-support folder is XDG_DATA_HOME, which the parent sets.

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "core/app_paths.h"
#include "test_support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace iw {
namespace {

using test::runTask;

// The POSIX file system that counts its mutating calls and, at the chosen one, announces it
// and waits to be killed before doing it.
class PausingFileSystemOps final : public PosixFileSystemOps {
public:
    // A stopAt of 0 never pauses, because the count is already 1 at the first call; the counting
    // run relies on this to get through the whole change.
    explicit PausingFileSystemOps(int stopAt) : stopAt_(stopAt) {}
    int steps() const { return steps_; }

    // Each override counts first and works second, so a pause at step k leaves operation k undone.
    // The qualified call runs the base class's code; an unqualified one would call the override
    // again without end.
    void writeFile(const QString& p, const QByteArray& b) override { step(); PosixFileSystemOps::writeFile(p, b); }
    void replaceFile(const QString& p, const QByteArray& b) override { step(); PosixFileSystemOps::replaceFile(p, b); }
    void removeFile(const QString& p) override { step(); PosixFileSystemOps::removeFile(p); }
    void removeDirectory(const QString& p) override { step(); PosixFileSystemOps::removeDirectory(p); }
    void makeDirectory(const QString& p) override { step(); PosixFileSystemOps::makeDirectory(p); }
    void rename(const QString& a, const QString& b) override { step(); PosixFileSystemOps::rename(a, b); }
    void renameNoReplace(const QString& a, const QString& b) override { step(); PosixFileSystemOps::renameNoReplace(a, b); }
    void copyFile(const QString& a, const QString& b) override { step(); PosixFileSystemOps::copyFile(a, b); }
    void copyFileNoReplace(const QString& a, const QString& b) override { step(); PosixFileSystemOps::copyFileNoReplace(a, b); }
    void copyFileUnflushed(const QString& a, const QString& b) override { step(); PosixFileSystemOps::copyFileUnflushed(a, b); }
    void moveToTrash(const QString& p) override { step(); PosixFileSystemOps::moveToTrash(p); }

private:
    void step() {
        // The increment is atomic and its result is compared at once, so calls from several
        // threads would get different numbers and only one of them could match stopAt_.
        if (++steps_ != stopAt_) return;
        std::printf("STEP %d\n", stopAt_);
        // The parent reads this through a pipe, where stdout is buffered in blocks; without the
        // flush the line would stay in this process and the parent would go on waiting for it.
        std::fflush(stdout);
        // Does not return, so the announced operation has not begun when the SIGKILL comes.
        for (;;) QThread::sleep(1);
    }

    std::atomic<int> steps_{0};
    int stopAt_;
};

// Takes the user's place in a process that has none: the first-folder question is answered with
// no, and toasts are dropped.
class NoPrompts final : public SyncDirectoryPrompts {
public:
    QCoro::Task<bool> confirmFirstSyncDirectory(QString, FirstRunChoices) override { co_return false; }
    void showToast(const QString&) override {}
};

// Writing and checking both take their paths from this list, so it must give the same result in
// every child. The remainders spread the files over the folders and i keeps each name unique: i =
// 7 gives Document/level1/deeper3/file7.bin.
QStringList treeFiles() {
    QStringList files;
    const char* const tops[] = {"Note", "Document", "EXPORT"};
    for (int i = 0; i < 30; ++i)
        files << QStringLiteral("%1/level%2/deeper%3/file%4.bin").arg(QLatin1String(tops[i % 3])).arg(i % 2).arg(i % 4).arg(i);
    return files;
}

// The content is made from the file's own path, so a file that ends up under another's name is
// noticed as well as a truncated one. Note/level0/deeper0/file0.bin has 29 characters, 30 with the
// line end, which makes 1200 bytes.
QByteArray bytesOf(const QString& relative) { return (relative + QLatin1Char('\n')).toUtf8().repeated(40); }

// migrate passes fresh as true to set up a signed-in user and the source folder. verify must pass
// false: it has to see the root path that the killed child left in the data folder, and setting
// source here would overwrite it.
std::shared_ptr<SyncDirectoryService> startServices(const QString& source, bool fresh) {
    auto& registry = DependencyRegistry::instance();
    const QString folder = applicationSupportDir();
    auto auth = registry.put(std::make_shared<AuthService>(folder));
    runTask(auth->init());
    auto settings = registry.put(std::make_shared<SettingsService>(folder));
    runTask(settings->init());
    if (fresh) {
        auth->setToken(QStringLiteral("token-7"));
        StoreJson user = StoreJson::object();
        user["userId"] = 7;
        auth->userBox().write(auth_keys::user, user);
        settings->setRootPath(source);
        runTask(settings->setSyncDirConfirmed().wait());
    }
    return registry.put(std::make_shared<SyncDirectoryService>(std::make_shared<NoPrompts>(), nullptr));
}

int migrate(const QString& source, const QString& target, int stopAt) {
    PausingFileSystemOps disk(stopAt);
    // Installed before the services start, so a disk step they take through it is numbered too, in
    // the counting run and in the killed run alike.
    setFileSystemOps(&disk);
    const auto service = startServices(source, true);
    // runMigration takes the new folder first and the old one second, the reverse of this
    // function's own parameters.
    runTask(service->runMigration(target, source, {}));
    // Reached only when no step paused; checkLayout reads the number of steps from this line.
    std::printf("STEPS %d\n", disk.steps());
    // disk lives in this function's frame, so the pointer handed out above is replaced before disk
    // is destroyed.
    setFileSystemOps(nullptr);
    return 0;
}

// Every file once, with its bytes, in `holder`; none of them in `other`.
QString checkTree(const QString& holder, const QString& other) {
    // Stops at the first problem and returns it as text; an empty string means none. Only the 30
    // listed paths are looked at, so other files in either folder do not change the result.
    for (const QString& file : treeFiles()) {
        QFile held(holder + QLatin1Char('/') + file);
        if (!held.open(QIODevice::ReadOnly)) return file + QStringLiteral(" missing in ") + holder;
        if (held.readAll() != bytesOf(file)) return file + QStringLiteral(" has other bytes in ") + holder;
        if (QFileInfo::exists(other + QLatin1Char('/') + file)) return file + QStringLiteral(" also stands in ") + other;
    }
    return {};
}

int verify(const QString& source, const QString& target) {
    const auto service = startServices(source, false);
    // The interrupted change is settled in here, so the root path is read only afterwards.
    runTask(service->init());
    const auto settings = DependencyRegistry::instance().find<SettingsService>();
    // A missing root path becomes an empty string, which the next line reports as a failure.
    const QString named = settings->rootPath().value_or(QString());
    if (named != source && named != target) return std::printf("FAIL the settings name %s\n", qPrintable(named)), 1;
    // Both outcomes are accepted: source is named after a roll-back, target after a completion.
    // Whichever it is, the other folder must hold none of the files.
    const QString problem = checkTree(named, named == source ? target : source);
    if (!problem.isEmpty()) return std::printf("FAIL after start: %s\n", qPrintable(problem)), 1;
    // After a completion there is nothing left to move. After a roll-back the second run has to
    // reach the same end, so one check below serves both cases.
    if (named == source) runTask(service->runMigration(target, source, {}));
    const QString afterRun = checkTree(target, source);
    if (!afterRun.isEmpty()) return std::printf("FAIL after the change ran again: %s\n", qPrintable(afterRun)), 1;
    std::printf("OK\n");
    return 0;
}

// An exitCode of -9 is set by runChild itself for a child it killed. The output is stdout only,
// since stderr is forwarded to the parent's own.
struct Child {
    int exitCode;
    QString output;
};

Child runChild(const QString& dataHome, const QStringList& arguments, std::optional<int> killAt) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QString output;
    // The second condition keeps the loop reading after the child has ended, until its last output
    // is taken.
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        child.waitForReadyRead(100);
        output += QString::fromUtf8(child.readAll());
        // Searches everything read so far, not just the last piece, because the line may arrive
        // split over two reads.
        if (killAt && output.contains(QStringLiteral("STEP %1\n").arg(*killAt))) {
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            // Waits for the killed child to be gone, so that the verify child does not start on
            // the same data folder beside it.
            child.waitForFinished(10000);
            return {-9, output};
        }
        if (child.state() == QProcess::NotRunning && !child.bytesAvailable()) break;
    }
    return {child.exitCode(), output};
}

void writeTree(const QString& source) {
    for (const QString& file : treeFiles()) {
        // Opening a QFile for writing creates the file but not its parent folders.
        QDir().mkpath(QFileInfo(source + QLatin1Char('/') + file).path());
        QFile out(source + QLatin1Char('/') + file);
        out.open(QIODevice::WriteOnly);
        out.write(bytesOf(file));
    }
}

// Every step of one layout; the number of failures.
int checkLayout(const QString& name, const QString& scratch, const QString& targetRoot) {
    // Clears and rebuilds one run's folders, so each step starts from the same state. For "step"
    // in the first layout these are scratch/step/data, scratch/step/source and
    // scratch/targets/step/target; the target is only named here, not created.
    const auto fresh = [&](const QString& run) {
        const QString home = scratch + QLatin1Char('/') + run;
        QDir(home).removeRecursively();
        QDir(targetRoot + QLatin1Char('/') + run).removeRecursively();
        QDir().mkpath(home + QStringLiteral("/data"));
        writeTree(home + QStringLiteral("/source"));
        return std::pair{home, targetRoot + QLatin1Char('/') + run + QStringLiteral("/target")};
    };
    auto [home, target] = fresh(QStringLiteral("count"));
    const Child counted = runChild(home + QStringLiteral("/data"), {QStringLiteral("migrate"), home + QStringLiteral("/source"), target, QStringLiteral("0")}, std::nullopt);
    const int at = static_cast<int>(counted.output.indexOf(QStringLiteral("STEPS ")));
    // "STEPS " is 6 characters long, so "STEPS 57" and its line end leave 57 after trimming. Text
    // that is no number gives 0, which counts as a failed run like a missing line.
    const int steps = at < 0 ? 0 : counted.output.mid(at + 6).trimmed().toInt();
    if (steps == 0) return std::printf("%s: the uninterrupted change failed: %s\n", qPrintable(name), qPrintable(counted.output)), 1;
    int failures = 0;
    // Step 1 is killed before the first mutating call, the last step with only the final call not
    // done.
    for (int k = 1; k <= steps; ++k) {
        auto [stepHome, stepTarget] = fresh(QStringLiteral("step"));
        const QString source = stepHome + QStringLiteral("/source");
        const QString data = stepHome + QStringLiteral("/data");
        // The result is not used: the verdict comes from the verify child, which gets the same
        // data folder and so the settings and files left at the kill.
        runChild(data, {QStringLiteral("migrate"), source, stepTarget, QString::number(k)}, k);
        const Child verified = runChild(data, {QStringLiteral("verify"), source, stepTarget}, std::nullopt);
        if (verified.exitCode == 0 && verified.output.contains(QStringLiteral("OK"))) continue;
        ++failures;
        std::printf("%s: killed at step %d of %d: %s  replay: XDG_DATA_HOME=%s %s migrate %s %s %d; then verify %s %s\n",
                    qPrintable(name), k, steps, qPrintable(verified.output.trimmed()), qPrintable(data),
                    qPrintable(QCoreApplication::applicationFilePath()), qPrintable(source), qPrintable(stepTarget), k,
                    qPrintable(source), qPrintable(stepTarget));
    }
    std::printf("%s: %d steps, %d failures\n", qPrintable(name), steps, failures);
    return failures;
}

int checkAll() {
    QTemporaryDir scratch;
    int failures = checkLayout(QStringLiteral("same file system"), scratch.path(), scratch.path() + QStringLiteral("/targets"));
    struct stat tmp {}, shm {};
    // Different device numbers mean different file systems. A plain rename cannot cross them, so
    // the second layout makes the change move its files another way.
    if (::stat(QFile::encodeName(scratch.path()).constData(), &tmp) == 0 && ::stat("/dev/shm", &shm) == 0 && tmp.st_dev != shm.st_dev) {
        // Declared inside the branch, so the folder in shared memory is removed as soon as its
        // layout is done.
        QTemporaryDir other(QStringLiteral("/dev/shm/iw_kill_check_XXXXXX"));
        failures += checkLayout(QStringLiteral("across file systems"), scratch.path(), other.path());
    } else {
        std::printf("across file systems: /dev/shm is the temporary folder's file system here; not run\n");
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace iw

int main(int argc, char** argv) {
    // Needed before all three modes: the arguments are read from it, and runChild asks it for the
    // program's own path to start the children.
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The size includes the program's name: 5 is the name, the word migrate, two folders and the
    // step. Arguments that fit neither child form lead to the full check.
    if (arguments.size() == 5 && arguments[1] == QLatin1String("migrate"))
        return iw::migrate(arguments[2], arguments[3], arguments[4].toInt());
    if (arguments.size() == 4 && arguments[1] == QLatin1String("verify")) return iw::verify(arguments[2], arguments[3]);
    return iw::checkAll();
}
