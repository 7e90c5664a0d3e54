// The crash-safety run of the file sync in its small form (sync_kill_soak runs the large one, see
// kill_soak.h): 200 files, a download, a single upload and the user's folder rename and moves
// each killed; nothing lost, doubled or trashed.

#include "sync_soak/kill_soak.h"
#include "sync_soak/soak_world.h"

#include <gtest/gtest.h>

namespace iw::test::soak {
namespace {

TEST(SyncKillSoak, TwoHundredFilesThroughThreeKills) {
    SoakWorld world(QStringLiteral(IW_SYNC_ENGINE_RUNNER), false);
    const KillSoakOutcome outcome = runKillSoak(world, 200, 3);
    const std::string log = outcome.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outcome.failures.isEmpty()) << log << "\n" << outcome.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(outcome.killsMet, 3) << log;
}

}  // namespace
}  // namespace iw::test::soak
