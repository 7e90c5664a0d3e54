// The reliability check of the whole file sync engine, run outside ctest (support/seed_program.h
// for the arguments). Each seed runs the engine in sync_engine_runner children (see
// reliability_seed.h); a failed seed prints its seed, change log, failures and replay command.

#include "support/seed_program.h"
#include "sync_reliability/reliability_seed.h"

int main(int argc, char** argv) {
    return iw::bench::runSeedProgram(argc, argv, [](std::uint64_t seed) {
        const iw::test::reliability::SeedOutcome outcome = iw::test::reliability::runSeed(seed, QStringLiteral(IW_SYNC_ENGINE_RUNNER));
        return iw::bench::SeedResult{outcome.passed, outcome.report};
    });
}
