// The reliability check of the to-do sync, run outside ctest (support/seed_program.h for the
// arguments): two devices of one user and the fake cloud per seed, in this process
// (todo_seed.h); a failed seed prints its seed, edit log, failures and replay command.

#include "support/seed_program.h"
#include "todo_reliability/todo_seed.h"

int main(int argc, char** argv) {
    return iw::bench::runSeedProgram(argc, argv, [](std::uint64_t seed) {
        const iw::calendar::test::TodoSeedOutcome outcome = iw::calendar::test::runTodoSeed(seed);
        return iw::bench::SeedResult{outcome.passed, outcome.report};
    });
}
