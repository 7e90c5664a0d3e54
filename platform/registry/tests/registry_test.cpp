// The registry calls, one source for both platforms: on Linux over the hive files, on Windows
// (under wine64) over advapi32, with the same expectations.
#include "registry_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace iw::registry::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kAll = kRead | kSetValue | kCreateSubKey;

std::vector<std::u16string> listSubkeys(const Key& key) {
    std::vector<std::u16string> names;
    std::u16string name;
    // Any status but kSuccess ends the list, an error as well as the end of the keys, so a failure
    // shows up as missing names. The key must not change meanwhile, because the indexes would
    // shift.
    for (std::uint32_t index = 0; key.enumSubkey(index, name) == kSuccess; ++index) names.push_back(name);
    return names;
}

TEST_F(RegistryFixture, ValuesKeepTheirTypeAndStoredBytes) {
    struct Row {
        const char* scenario;
        std::u16string name;
        ValueType type;
        Bytes data;
    };
    const std::vector<Row> rows = {
        {"default string", u"", ValueType::kString, stringBytes(u"C:\\Sync\\Ä.txt")},
        {"named expandable string", u"Path", ValueType::kExpandString, stringBytes(u"%SystemRoot%\\x")},
        {"empty string is only its terminator", u"Empty", ValueType::kString, Bytes{0, 0}},
        {"number", u"Left", ValueType::kDword, Bytes{0x04, 0x03, 0x02, 0x01}},
        {"bytes", u"Blob", ValueType::kBinary, Bytes{0, 1, 2, 0xFF}},
    };
    Key key;
    ASSERT_EQ(user_.create(u"Values", kAll, key), kSuccess);
    // All rows are written before the first is read, so a value that disturbs another one is
    // caught.
    for (const Row& row : rows) ASSERT_EQ(key.setValue(row.name, row.type, row.data), kSuccess) << row.scenario;
    for (const Row& row : rows) {
        Value value;
        ASSERT_EQ(key.queryValue(row.name, value), kSuccess) << row.scenario;
        EXPECT_EQ(value.type, static_cast<std::uint32_t>(row.type)) << row.scenario;
        EXPECT_EQ(value.data, row.data) << row.scenario;
    }

    // Names ignore letter case; a value set again takes the new type; the helpers store as above.
    Value value;
    // This must replace the value "Left" and store its number low byte first, giving the same
    // bytes as the row above.
    ASSERT_EQ(key.setDword(u"LEFT", 0x01020304), kSuccess);
    ASSERT_EQ(key.queryValue(u"left", value), kSuccess);
    EXPECT_EQ(value.data, (Bytes{0x04, 0x03, 0x02, 0x01}));
    ASSERT_EQ(key.setString(u"path", u"plain"), kSuccess);
    ASSERT_EQ(key.queryValue(u"Path", value), kSuccess);
    // "Path" was an expandable string until the call above, which names no type and so stores a
    // plain one.
    EXPECT_EQ(value.type, static_cast<std::uint32_t>(ValueType::kString));
    EXPECT_EQ(stringOf(value), u"plain");

    EXPECT_EQ(key.queryValue(u"Missing", value), kFileNotFound);
    // The value still held "plain" from the earlier read; a failed query must clear it.
    EXPECT_TRUE(value.data.empty());
    ASSERT_EQ(key.deleteValue(u"blob"), kSuccess);
    EXPECT_EQ(key.queryValue(u"Blob", value), kFileNotFound);
    EXPECT_EQ(key.deleteValue(u"Blob"), kFileNotFound);
}

TEST_F(RegistryFixture, KeysOpenByEitherCaseAndCreateTheirWholePath) {
    Key created;
    // One call creates all three levels; neither Outer nor Middle exists before it.
    ASSERT_EQ(user_.create(u"Outer\\Middle\\Inner", kAll, created), kSuccess);
    ASSERT_EQ(created.setString(u"", u"deep"), kSuccess);

    Key opened;
    ASSERT_EQ(user_.open(u"OUTER\\middle\\INNER", kRead, opened), kSuccess);
    Value value;
    ASSERT_EQ(opened.queryValue(u"", value), kSuccess);
    EXPECT_EQ(stringOf(value), u"deep");

    // Creating an existing key opens it with its values.
    ASSERT_EQ(user_.create(u"outer\\middle\\inner", kRead, opened), kSuccess);
    ASSERT_EQ(opened.queryValue(u"", value), kSuccess);
    EXPECT_EQ(stringOf(value), u"deep");

    EXPECT_EQ(user_.open(u"Outer\\Missing", kRead, opened), kFileNotFound);
    // The variable held an open key until the failed call, which must leave it closed and not on
    // its former key.
    EXPECT_FALSE(opened.isOpen());
    // An empty path opens the key itself.
    ASSERT_EQ(created.open(u"", kRead, opened), kSuccess);
    ASSERT_EQ(opened.queryValue(u"", value), kSuccess);
}

TEST_F(RegistryFixture, SubkeysListInTheRegistrysOrder) {
    Key parent;
    ASSERT_EQ(user_.create(u"Listed", kAll, parent), kSuccess);
    // The names go in unsorted, so the listing cannot pass by keeping the order of creation.
    for (const char16_t* name : {u"b", u"_u", u"A", u"  .X", u"a1", u"   .X"}) {
        Key child;
        ASSERT_EQ(parent.create(name, kRead, child), kSuccess);
    }
    // Upper-cased units: more leading spaces first, 'b' as 'B' before '_'. Wine lower-cases
    // instead and lists '_' before the letters, so there only the other names are compared.
    std::vector<std::u16string> listed = listSubkeys(parent);
#ifdef _WIN32
    std::erase(listed, u"_u");
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"   .X", u"  .X", u"A", u"a1", u"b"}));
#else
    // At the third unit a space (0x20) meets a dot (0x2E), so the name with three spaces comes
    // first. "A" is the start of "A1" and precedes it, and 'B' (0x42) precedes '_' (0x5F).
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"   .X", u"  .X", u"A", u"a1", u"b", u"_u"}));
#endif

    std::u16string name;
    // Six subkeys have the indexes 0 to 5, so 6 is the first one past the end. This holds under
    // Wine too, where "_u" was taken out of the local list only.
    EXPECT_EQ(parent.enumSubkey(6, name), kNoMoreItems);
    // The first name has 5 units, three spaces, a dot and an X: a limit of 4 is too small and 5 is
    // just enough, since the limit leaves out the terminator.
    EXPECT_EQ(parent.enumSubkey(0, name, 4), kMoreData);
    EXPECT_EQ(parent.enumSubkey(0, name, 5), kSuccess);
    EXPECT_EQ(name, u"   .X");
}

TEST_F(RegistryFixture, RenameMovesAKeyWithItsValuesAndSubkeys) {
    Key parent;
    ASSERT_EQ(user_.create(u"Renamed", kAll, parent), kSuccess);
    Key child;
    // This creates the key to be renamed along with a subkey, so the rename has a tree to carry.
    ASSERT_EQ(parent.create(u"       .Old\\Below", kAll, child), kSuccess);
    ASSERT_EQ(child.setDword(u"Kept", 7), kSuccess);
    Key old;
    ASSERT_EQ(parent.open(u"       .Old", kAll, old), kSuccess);
    ASSERT_EQ(old.setString(u"", u"{class}"), kSuccess);
    // Reusing the variable closes the key "Below"; the key in old stays open across the rename.
    ASSERT_EQ(parent.create(u"        .Other", kRead, child), kSuccess);

    // The old name is given in another letter case, which must still find the key.
    ASSERT_EQ(parent.renameSubkey(u"       .old", u"         .New"), kSuccess);
    // The new name has more leading spaces than its sibling and the old one had fewer, so the key
    // must also move to its new place in the order.
    EXPECT_EQ(listSubkeys(parent), (std::vector<std::u16string>{u"         .New", u"        .Other"}));
    Key renamed;
    ASSERT_EQ(parent.open(u"         .New", kRead, renamed), kSuccess);
    Value value;
    ASSERT_EQ(renamed.queryValue(u"", value), kSuccess);
    EXPECT_EQ(stringOf(value), u"{class}");
    ASSERT_EQ(parent.open(u"         .New\\Below", kRead, renamed), kSuccess);
    ASSERT_EQ(renamed.queryValue(u"Kept", value), kSuccess);

    EXPECT_EQ(parent.renameSubkey(u"       .Old", u"Any"), kFileNotFound);
    // Only a refusal is required, not a particular code. The next check shows that neither key was
    // lost or merged by the attempt.
    EXPECT_NE(parent.renameSubkey(u"         .New", u"        .Other"), kSuccess);
    EXPECT_EQ(listSubkeys(parent), (std::vector<std::u16string>{u"         .New", u"        .Other"}));
}

TEST_F(RegistryFixture, RenamingSiblingsOneAfterAnotherKeepsEachOfThemFindable) {
    // Wine's own key rename loses keys in this sequence; the layer must not.
    Key parent;
    ASSERT_EQ(user_.create(u"Siblings", kAll, parent), kSuccess);
    for (const char16_t* name : {u"   .Synced", u"   .Syncing", u"   .Failed"}) {
        Key child;
        ASSERT_EQ(parent.create(name, kRead, child), kSuccess);
    }
    ASSERT_EQ(parent.renameSubkey(u"   .Synced", u"__tmp_synced"), kSuccess);
    ASSERT_EQ(parent.renameSubkey(u"   .Syncing", u"__tmp_syncing"), kSuccess);
    ASSERT_EQ(parent.renameSubkey(u"   .Failed", u"__tmp_failed"), kSuccess);
    // All three share a prefix, and "synced" precedes "syncing" because 'E' comes before 'I'.
    EXPECT_EQ(listSubkeys(parent), (std::vector<std::u16string>{u"__tmp_failed", u"__tmp_synced", u"__tmp_syncing"}));
    for (const char16_t* name : {u"__tmp_synced", u"__tmp_syncing", u"__tmp_failed"}) {
        Key child;
        // Each key is also opened by name, because a complete listing does not prove that lookups
        // find every key.
        EXPECT_EQ(parent.open(name, kRead, child), kSuccess);
    }
}

TEST_F(RegistryFixture, DeletingAKeyTakesItsTreeOnlyWhenAsked) {
    Key parent;
    ASSERT_EQ(user_.create(u"Deleted", kAll, parent), kSuccess);
    Key leaf;
    ASSERT_EQ(parent.create(u"Tree\\Branch\\Leaf", kAll, leaf), kSuccess);
    // Taking the new key closes the handle on Leaf, which is deleted below.
    ASSERT_EQ(parent.create(u"Single", kRead, leaf), kSuccess);

    // Tree still has Branch below it, so the plain delete must refuse and leave both in place.
    EXPECT_EQ(parent.deleteSubkey(u"Tree"), kAccessDenied);
    EXPECT_EQ(parent.deleteSubkey(u"single"), kSuccess);
    EXPECT_EQ(parent.deleteSubkey(u"Single"), kFileNotFound);
    // Only the last key of the path goes; Branch stays and is opened next.
    EXPECT_EQ(parent.deleteSubkey(u"Tree\\Branch\\Leaf"), kSuccess);

    Key branch;
    // This key is held open on purpose while its parent's tree is deleted, for the last two
    // checks.
    ASSERT_EQ(parent.open(u"Tree\\Branch", kAll, branch), kSuccess);
    EXPECT_EQ(parent.deleteTree(u"tree"), kSuccess);
    EXPECT_EQ(listSubkeys(parent), std::vector<std::u16string>{});
    EXPECT_EQ(parent.deleteTree(u"Tree"), kFileNotFound);
    // A key open while it was deleted answers so.
    Value value;
    // The expected answer is kKeyDeleted and not kFileNotFound, so a caller can tell a vanished
    // key from a missing value.
    EXPECT_EQ(branch.setDword(u"Late", 1), kKeyDeleted);
    EXPECT_EQ(branch.queryValue(u"", value), kKeyDeleted);
}

TEST_F(RegistryFixture, MachineWritesFollowTheProcesssAccess) {
    ASSERT_EQ(machine_.setString(u"", u"written while elevated"), kSuccess);
    Key readable;
    // The empty path gives a second key on the same place with read access only, used at the end
    // of the test.
    ASSERT_EQ(machine_.open(u"", kRead, readable), kSuccess);

    // machine_ was opened with full access before this, so the refusals on it below show that the
    // switch is asked at each call and not just at open.
    setMachineWriteAccess(MachineWriteAccess::kDenied);
    const Key machineRoot = Key::root(Hive::kLocalMachine);
    Key key;
    // The new key is wanted for reading only, but creating it is itself a write.
    EXPECT_EQ(machineRoot.create(testRoot_ + u"\\New", kRead, key), kAccessDenied);
    // The key exists and could be read; the kSetValue bit alone makes the open fail.
    EXPECT_EQ(machineRoot.open(testRoot_, kRead | kSetValue, key), kAccessDenied);
    EXPECT_EQ(machine_.setDword(u"Denied", 1), kAccessDenied);
    EXPECT_EQ(machine_.deleteValue(u""), kAccessDenied);
    EXPECT_EQ(machineRoot.deleteTree(testRoot_), kAccessDenied);
    // Reading stays allowed, and the user's hive is not the machine's.
    ASSERT_EQ(machineRoot.open(testRoot_, kRead, key), kSuccess);
    Value value;
    ASSERT_EQ(key.queryValue(u"", value), kSuccess);
    // The text is still there, so the refused deleteValue and deleteTree changed nothing.
    EXPECT_EQ(stringOf(value), u"written while elevated");
    EXPECT_EQ(user_.setDword(u"Allowed", 1), kSuccess);
    // The default value was set in the machine hive only; the same path in the user's hive must
    // not show it.
    EXPECT_EQ(user_.queryValue(u"", value), kFileNotFound);

    // A key opened for reading never writes.
    setMachineWriteAccess(MachineWriteAccess::kElevated);
    // Machine writes are allowed again here, so this refusal comes from the key's own access bits.
    EXPECT_EQ(readable.setDword(u"ReadOnly", 1), kAccessDenied);

#ifndef _WIN32
    // Linux has no elevated process but the one that says so.
    setMachineWriteAccess(MachineWriteAccess::kDefault);
    // This expects that the environment variable named by kElevatedEnvironment is not "1" in the
    // test run, since that would turn kDefault into kElevated.
    EXPECT_EQ(machine_.setDword(u"Denied", 1), kAccessDenied);
#endif
}

}  // namespace
}  // namespace iw::registry::testing
