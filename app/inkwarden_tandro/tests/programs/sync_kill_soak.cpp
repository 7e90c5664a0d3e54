// The crash-safety run of the full sync, for developers (ctest runs a small form):
//   sync_kill_soak [--files <n>] [--kills <k>]   (2,000 files and 10 kills unless given)
// Each run is a sync_engine_runner child (see kill_soak.h). Prints what each kill met and every
// failure; the exit status is 1 when a check failed or a kill met nothing. IW_SYNC_KEEP=<folder>
// keeps the data folder there.

#include "sync_soak/kill_soak.h"
#include "sync_soak/own_folders.h"
#include "sync_soak/soak_world.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    int files = 2000;
    int kills = 10;
    bool understood = argc % 2 == 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--files") files = std::atoi(argv[i + 1]);
        else if (flag == "--kills") kills = std::atoi(argv[i + 1]);
        else understood = false;
    }
    if (!understood || files < 40 || kills < 1) {
        std::fprintf(stderr, "usage: sync_kill_soak [--files <n, at least 40>] [--kills <k, at least 1>]\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    iw::test::soak::useOwnFolders(home);
    QCoreApplication application(argc, argv);
    try {
        iw::test::soak::SoakWorld world(QStringLiteral(IW_SYNC_ENGINE_RUNNER), false);
        const iw::test::soak::KillSoakOutcome outcome = iw::test::soak::runKillSoak(world, files, kills);
        for (const QString& line : outcome.log) std::printf("%s\n", line.toUtf8().constData());
        for (const QString& line : outcome.failures) std::printf("failure: %s\n", line.toUtf8().constData());
        std::printf("%d of %d kills met, %lld failures\n", outcome.killsMet, kills, static_cast<long long>(outcome.failures.size()));
        return outcome.failures.isEmpty() && outcome.killsMet == kills ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("failure: %s\n", error.what());
        return 1;
    }
}
