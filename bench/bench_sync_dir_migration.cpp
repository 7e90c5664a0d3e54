// A folder change of 10,000 files spread over the six standard subfolders in folders of 100,
// through SyncDirectoryService::runMigration with the migration dialog controller's progress
// handler, each against its baseline on the same tree in the same run:
// - within one file system, files of 1 KiB: a plain loop of rename(2) over the same files into
//   a target tree made beforehand; target <= 3x;
// - across file systems (the temporary folder and /dev/shm, both ways), files of 1-64 KiB
//   (seeded sizes): `cp -a` of the six subfolders into the target, `sync -f` of the target and
//   `rm -r` of the source's subfolders; target <= 2x. Printed and left out when both folders
//   are on one file system.
// The application-support folder (settings, migration marker) is a temporary XDG_DATA_HOME.

#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_logic.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/sync_directory/sync_directory_prompts.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "core/app_paths.h"

#include "support/ratio_main.h"
#include "test_support/run_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using iw::test::runTask;

constexpr int kFiles = 10000;
constexpr int kFilesPerFolder = 100;
constexpr int kUser = 7;

QTemporaryDir& dataHome() {
    static QTemporaryDir made;
    return made;
}

// The temporary folder and one on /dev/shm, made once for the whole run.
QString scratch(bool onShm) {
    static QTemporaryDir temp;
    static QTemporaryDir shm(QStringLiteral("/dev/shm/iw-bench-migration-XXXXXX"));
    return onShm ? shm.path() : temp.path();
}

bool sameFileSystem(const QString& a, const QString& b) {
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev;
}

struct TreeFile {
    QString relative;
    int size;
};

// Paths relative to a sync folder with their sizes, the same for every run.
std::vector<TreeFile> treeFiles(bool varied) {
    std::vector<TreeFile> built;
    std::mt19937 sizes(20240305);
    std::uniform_int_distribution<int> kibibytes(1, 64);
    const QStringList& subfolders = iw::standardSubdirectories();
    for (int i = 0; i < kFiles; ++i)
        built.push_back({QStringLiteral("%1/part%2/file%3.note")
                             .arg(subfolders[i % subfolders.size()])
                             .arg(i / (kFilesPerFolder * subfolders.size()))
                             .arg(i),
                         varied ? kibibytes(sizes) * 1024 : 1024});
    return built;
}

void makeTree(const QString& root, const std::vector<TreeFile>& files, bool withFiles) {
    static const QByteArray bytes(64 * 1024, 'n');
    for (const TreeFile& file : files) {
        const QString path = root + QLatin1Char('/') + file.relative;
        QDir().mkpath(QFileInfo(path).path());
        if (!withFiles) continue;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes.constData(), file.size) != file.size) qFatal("cannot write %s", qPrintable(path));
    }
}

int filesBelow(const QString& root, const std::vector<TreeFile>& files) {
    int count = 0;
    for (const TreeFile& file : files) count += QFileInfo(root + QLatin1Char('/') + file.relative).size() == file.size;
    return count;
}

void run(const QString& program, const QStringList& arguments) {
    if (QProcess::execute(program, arguments) != 0) qFatal("%s failed", qPrintable(program));
}

class NoPrompts final : public iw::SyncDirectoryPrompts {
public:
    QCoro::Task<bool> confirmFirstSyncDirectory(QString, FirstRunChoices) override { co_return false; }
    void showToast(const QString&) override {}
};

// The signed-in user's settings and the sync-folder service, as the application has them.
std::shared_ptr<iw::SyncDirectoryService> services() {
    static const std::shared_ptr<iw::SyncDirectoryService> service = [] {
        auto& registry = iw::DependencyRegistry::instance();
        const QString folder = iw::applicationSupportDir();
        auto auth = registry.put(std::make_shared<iw::AuthService>(folder));
        runTask(auth->init());
        auth->setToken(QStringLiteral("token"));
        iw::StoreJson user = iw::StoreJson::object();
        user["userId"] = kUser;
        auth->userBox().write(iw::auth_keys::user, user);
        auto settings = registry.put(std::make_shared<iw::SettingsService>(folder));
        runTask(settings->init());
        return registry.put(std::make_shared<iw::SyncDirectoryService>(std::make_shared<NoPrompts>(), nullptr));
    }();
    return service;
}

// One folder change as the migration dialog runs it; answers the steps the dialog was shown.
int migrate(const QString& source, const QString& target) {
    const auto service = services();
    const auto settings = iw::DependencyRegistry::instance().find<iw::SettingsService>();
    settings->setRootPath(source);
    runTask(settings->setSyncDirConfirmed().wait());
    iw::assistant::SyncDirectoryMigrationLogic dialog(target, true);
    int steps = 0;
    QObject::connect(&dialog, &iw::assistant::SyncDirectoryMigrationLogic::changed, [&steps] { ++steps; });
    runTask(service->runMigration(target, source, [&dialog](const iw::MigrationProgress& step) { dialog.onMigrationProgress(step); }));
    if (dialog.processedCount() != dialog.totalCount()) qFatal("the dialog was not shown the end");
    return steps;
}

// A fresh pair of folders under the scratch folders; the target is made empty.
struct Layout {
    QTemporaryDir sourceHome;
    QTemporaryDir targetHome;
    QString source() const { return sourceHome.path() + QStringLiteral("/Old"); }
    QString target() const { return targetHome.path() + QStringLiteral("/New"); }
    Layout(bool sourceOnShm, bool targetOnShm)
        : sourceHome(scratch(sourceOnShm) + QStringLiteral("/s-XXXXXX")), targetHome(scratch(targetOnShm) + QStringLiteral("/t-XXXXXX")) {
        QDir().mkpath(target());
    }
    // While the timing is paused, so no run pays for the removal.
    void remove() {
        sourceHome.remove();
        targetHome.remove();
    }
};

void BM_RenameLoopBaseline(benchmark::State& state) {
    const std::vector<TreeFile> files = treeFiles(false);
    for (auto _ : state) {
        state.PauseTiming();
        Layout layout(false, false);
        makeTree(layout.source(), files, true);
        makeTree(layout.target(), files, false);
        std::vector<std::pair<QByteArray, QByteArray>> moves;
        for (const TreeFile& file : files)
            moves.emplace_back(QFile::encodeName(layout.source() + QLatin1Char('/') + file.relative),
                               QFile::encodeName(layout.target() + QLatin1Char('/') + file.relative));
        state.ResumeTiming();
        for (const auto& [from, to] : moves)
            if (::rename(from.constData(), to.constData()) != 0) qFatal("rename failed");
        state.PauseTiming();
        if (filesBelow(layout.target(), files) != kFiles) qFatal("the baseline lost files");
        layout.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_CopySyncRemoveBaseline(benchmark::State& state, bool sourceOnShm) {
    const std::vector<TreeFile> files = treeFiles(true);
    for (auto _ : state) {
        state.PauseTiming();
        Layout layout(sourceOnShm, !sourceOnShm);
        makeTree(layout.source(), files, true);
        QStringList subfolders;
        for (const QString& name : iw::standardSubdirectories()) subfolders << layout.source() + QLatin1Char('/') + name;
        state.ResumeTiming();
        run(QStringLiteral("cp"), QStringList{QStringLiteral("-a")} + subfolders + QStringList{layout.target()});
        run(QStringLiteral("sync"), {QStringLiteral("-f"), layout.target()});
        run(QStringLiteral("rm"), QStringList{QStringLiteral("-r")} + subfolders);
        state.PauseTiming();
        if (filesBelow(layout.target(), files) != kFiles) qFatal("the baseline lost files");
        layout.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Migration(benchmark::State& state, bool sourceOnShm, bool targetOnShm) {
    const bool across = sourceOnShm != targetOnShm;
    const std::vector<TreeFile> files = treeFiles(across);
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Layout layout(sourceOnShm, targetOnShm);
        makeTree(layout.source(), files, true);
        state.ResumeTiming();
        steps = migrate(layout.source(), layout.target());
        state.PauseTiming();
        if (filesBelow(layout.target(), files) != kFiles) qFatal("the migration lost files");
        layout.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["dialog_steps"] = steps;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome().path()));
    QCoreApplication application(argc, argv);
    const auto add = [](const std::string& name, auto&&... arguments) {
        benchmark::RegisterBenchmark(name.c_str(), arguments...)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
        return name + "/iterations:1/repeats:3/real_time";
    };
    std::vector<iw::bench::RatioTarget> ratios{
        {add("BM_RenameLoopBaseline", BM_RenameLoopBaseline), add("BM_MigrationSameFileSystem", BM_Migration, false, false),
         "migration / rename(2) loop, one file system", 3.0}};
    if (sameFileSystem(scratch(false), scratch(true))) {
        std::printf("the temporary folder and /dev/shm are one file system here: the move across file systems is not measured\n");
    } else {
        ratios.push_back({add("BM_CopyToShmBaseline", BM_CopySyncRemoveBaseline, false),
                          add("BM_MigrationToShm", BM_Migration, false, true),
                          "migration / cp -a + sync -f + rm -r, temporary folder to /dev/shm", 2.0});
        ratios.push_back({add("BM_CopyFromShmBaseline", BM_CopySyncRemoveBaseline, true),
                          add("BM_MigrationFromShm", BM_Migration, true, false),
                          "migration / cp -a + sync -f + rm -r, /dev/shm to temporary folder", 2.0});
    }
    return iw::bench::runInterleavedWithRatios(argc, argv, ratios);
}
