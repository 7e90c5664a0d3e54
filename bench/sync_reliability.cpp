// The reliability check of the whole file sync engine, run outside ctest:
//   sync_reliability --seeds <n>    seeds 1 to n
//   sync_reliability --seed <n>     that one seed (the replay of a failure)
// Each seed runs the engine in sync_engine_runner children (see reliability_seed.h). A failed
// seed prints its seed, change log, failures and replay command; the end is "<n> passed, <m>
// failed", and the exit status is 1 when a seed failed.

#include "sync_reliability/reliability_seed.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage() {
    std::fprintf(stderr, "usage: sync_reliability --seeds <count> | --seed <seed>\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--seeds") != 0 && std::strcmp(argv[1], "--seed") != 0)) {
        usage();
        return 2;
    }
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    try {
        const std::uint64_t value = std::stoull(argv[2]);
        const bool one = std::strcmp(argv[1], "--seed") == 0;
        first = one ? value : 1;
        last = value;
    } catch (const std::exception&) {
        usage();
        return 2;
    }
    // This process's own stores (the soak world's sign-in) stay out of the user's folders.
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication application(argc, argv);

    int passed = 0;
    int failed = 0;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        const iw::test::reliability::SeedOutcome outcome = iw::test::reliability::runSeed(seed, QStringLiteral(IW_SYNC_ENGINE_RUNNER));
        if (outcome.passed) {
            ++passed;
            std::printf("seed %llu passed\n", static_cast<unsigned long long>(seed));
        } else {
            ++failed;
            std::printf("%s\nreplay: %s --seed %llu\n", outcome.report.toUtf8().constData(), argv[0], static_cast<unsigned long long>(seed));
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
