// The Linux registry's hive files: where they are, their modes, damaged files and changes from
// several processes at once.
#include "registry_fixture.h"

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace iw::registry::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next registry call.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t modeOf(const fs::path& path) {
    // Zeroed, so a failed stat records a failure and then returns mode 0 instead of garbage.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

class HiveFileTest : public RegistryFixture {
protected:
    // The fixture points XDG_DATA_HOME at dataHome_, so this folder belongs to the running test
    // alone.
    fs::path folder() const { return dataHome_ / "inkwarden/inkwarden_tandro/registry"; }
};

TEST_F(HiveFileTest, HivesArePrivateFilesUnderTheApplicationSupportFolder) {
    ASSERT_EQ(user_.setString(u"", u"user"), kSuccess);
    ASSERT_EQ(machine_.setString(u"", u"machine"), kSuccess);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() / "user.hive"), 0600u);
    EXPECT_EQ(modeOf(folder() / "machine.hive"), 0600u);
    // No update file may stay beside the hive once the calls have returned.
    EXPECT_FALSE(fs::exists(folder() / "user.hive.update"));
}

TEST_F(HiveFileTest, ADamagedHiveFailsEveryCallAndIsLeftAsItWas) {
    Key key;
    ASSERT_EQ(user_.create(u"Child", kRead | kSetValue | kCreateSubKey, key), kSuccess);
    ASSERT_EQ(key.setString(u"Name", u"value"), kSuccess);
    const fs::path hive = folder() / "user.hive";
    const std::string good = readFile(hive);

    struct Row {
        const char* scenario;
        std::string bytes;
    };
    std::string wrongMagic = good;
    // Each row spoils a good file in one way only, so a failing row names the check that missed
    // it. The last three change just the length, by -12, -1 and +1 bytes.
    wrongMagic[0] = 'X';
    std::string wrongVersion = good;
    wrongVersion[4] = 9;
    const std::vector<Row> rows = {
        {"wrong magic", wrongMagic},
        {"other version", wrongVersion},
        {"cut inside the values", good.substr(0, good.size() - 12)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"bytes after the root", good + '\0'},
    };
    for (const Row& row : rows) {
        // The key was opened while the file was good, so the calls below must notice damage that
        // came after the open.
        writeFile(hive, row.bytes);
        Value value;
        EXPECT_EQ(key.queryValue(u"Name", value), kBadDatabase) << row.scenario;
        EXPECT_EQ(key.setString(u"Name", u"lost?"), kBadDatabase) << row.scenario;
        // Compared after the refused write, this shows that setString did not replace the damaged
        // file with a fresh one.
        EXPECT_EQ(readFile(hive), row.bytes) << row.scenario;
    }
    // With the good bytes back the same key must work again, without being reopened.
    writeFile(hive, good);
    Value value;
    ASSERT_EQ(key.queryValue(u"Name", value), kSuccess);
    EXPECT_EQ(stringOf(value), u"value");
}

TEST_F(HiveFileTest, ChangesFromSeveralProcessesAtOnceAreAllKept) {
    constexpr int kProcesses = 6;
    constexpr int kKeysEach = 15;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int index = 0; index < kKeysEach; ++index) {
                const std::string name = "P" + std::to_string(process) + "K" + std::to_string(index);
                Key key;
                // Each failed call adds 1. The child counts instead of asserting because a failure
                // recorded in its copy of the test would not reach the parent.
                failures += user_.create(std::u16string(name.begin(), name.end()), kRead | kSetValue | kCreateSubKey, key) != kSuccess;
                failures += key.setDword(u"", static_cast<std::uint32_t>(index)) != kSuccess;
            }
            // Leaving here keeps the child from returning into the test runner, where TearDown
            // would delete the keys its siblings are still writing.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children must have ended before the keys are counted.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::u16string name;
    std::uint32_t listed = 0;
    while (user_.enumSubkey(listed, name) == kSuccess) ++listed;
    // The names P0K0 to P5K14 are all different, so 6 * 15 = 90 keys are expected, and a change
    // overwritten by another process lowers the count.
    EXPECT_EQ(listed, static_cast<std::uint32_t>(kProcesses * kKeysEach));
}

}  // namespace
}  // namespace iw::registry::testing
