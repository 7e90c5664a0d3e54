// The snapshot between processes as the product meets it: a writer process publishes and the
// probe, the file manager's stand-in, loads the extension module in a process of its own and
// asks. One source for Linux and, under wine64, Windows; over the real named objects, in the
// test program's own namespace, which both children inherit.
#include "child_process.h"

#include <gtest/gtest.h>

#include <map>

namespace iw::overlay::testing {
namespace {

const std::vector<std::u16string> kAsked = {
    u"c:\\sync\\a.txt", u"c:\\sync\\b",     u"c:\\sync\\c.pdf",     u"c:\\sync\\d.txt",
    u"C:/Sync/A.TXT",   u"\\\\?\\c:\\sync\\a.txt", u"c:\\sync\\a.txt\\",
};

class CrossProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writer_.started()); }

    // The writer's answer to one command.
    std::string tell(const std::string& command) {
        if (!writer_.writeLine(command)) return "not written";
        return writer_.readLine().value_or("no answer");
    }

    // What the probe answers for each asked path, in order.
    static std::vector<std::string> probe() {
        std::vector<std::u16string> arguments = {std::filesystem::absolute(IW_OVERLAY_MODULE).u16string()};
        arguments.insert(arguments.end(), kAsked.begin(), kAsked.end());
        std::vector<std::string> statuses;
        for (const std::string& line : RunForLines(std::filesystem::absolute(IW_OVERLAY_PROBE), arguments)) {
            const std::size_t status = line.find('\t');
            const std::size_t end = line.find('\t', status + 1);
            if (status != std::string::npos) statuses.push_back(line.substr(status + 1, end - status - 1));
        }
        return statuses;
    }

    static std::vector<std::string> answers(const char* a, const char* b, const char* c) {
        return {a, b, c, "unsynced", a, a, a};
    }

    ChildProcess writer_{std::filesystem::absolute(IW_SNAPSHOT_WRITER), {}};
};

TEST_F(CrossProcessTest, TheProbeAnswersWhatTheWriterPublished) {
    EXPECT_EQ(probe(), answers("unsynced", "unsynced", "unsynced"));  // nothing published yet
    struct Row {
        const char* snapshot;
        std::vector<std::string> answers;
    };
    const std::vector<Row> rows = {
        {"three", answers("synced", "syncing", "failed")},
        // A wrong hash drops that entry only.
        {"bad-hash", answers("unsynced", "syncing", "failed")},
        // A key outside the payload discards the whole snapshot, until the next publish.
        {"outside", answers("unsynced", "unsynced", "unsynced")},
        {"three", answers("synced", "syncing", "failed")},
        // Of two entries with one key the first answers.
        {"duplicates", answers("synced", "unsynced", "unsynced")},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(tell(std::string("publish ") + row.snapshot), "ok") << row.snapshot;
        EXPECT_EQ(probe(), row.answers) << row.snapshot;
    }
}

TEST_F(CrossProcessTest, AWriterHoldingTheMutexOrEndedLeavesEveryPathUnsynced) {
    ASSERT_EQ(tell("publish three"), "ok");
    ASSERT_EQ(tell("lock"), "ok");
    EXPECT_EQ(probe(), answers("unsynced", "unsynced", "unsynced"));  // each question waits 250 ms
    ASSERT_EQ(tell("unlock"), "ok");
    EXPECT_EQ(probe(), answers("synced", "syncing", "failed"));

    writer_.kill();  // as a crash: no close of its own
    EXPECT_EQ(probe(), answers("unsynced", "unsynced", "unsynced"));
}

}  // namespace
}  // namespace iw::overlay::testing
