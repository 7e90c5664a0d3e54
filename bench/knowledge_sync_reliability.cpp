// The reliability check of the knowledge sync, run outside ctest (support/seed_program.h for the
// arguments). Each seed runs two devices in knowledge_sync_runner children (see
// knowledge_seed.h); a failed seed prints its seed, change log, failures and replay command.

#include "knowledge_reliability/knowledge_seed.h"
#include "support/seed_program.h"

int main(int argc, char** argv) {
    return iw::bench::runSeedProgram(argc, argv, [](std::uint64_t seed) {
        const iw::test::knowledge_reliability::KnowledgeSeedOutcome outcome =
            iw::test::knowledge_reliability::runKnowledgeSeed(seed, QStringLiteral(IW_KNOWLEDGE_SYNC_RUNNER));
        return iw::bench::SeedResult{outcome.passed, outcome.report};
    });
}
