// The note association's keys and values, written through the registry layer and read back: on
// Linux into the test's own hive files, under wine64 into Wine's registry.
#include "file_associations/file_associations.h"

#include "registry_fixture.h"

namespace iw::file_associations {
namespace {

using registry::Key;
using registry::testing::RegistryFixture;

// An absent key, an absent value and a value of another type all answer "<missing>". That keeps
// them apart from the empty text that two rows of the table store on purpose.
std::u16string readString(const Key& classes, const std::u16string& path, const std::u16string& name) {
    Key key;
    registry::Value value;
    if (classes.open(path, registry::kRead, key) != registry::kSuccess ||
        key.queryValue(name, value) != registry::kSuccess || value.type != static_cast<std::uint32_t>(registry::ValueType::kString)) {
        return u"<missing>";
    }
    return registry::stringOf(value);
}

class FileAssociationTest : public RegistryFixture {};

TEST_F(FileAssociationTest, TheNoteAssociationIsWrittenInOrderAndReadsBackAfterASecondRun) {
    const std::vector<AssociationValue> table = noteFileAssociation(u"C:\\Program Files\\Inkwarden Tandro");
    // The rows are spelled out in full instead of being joined from the folder, so a change to a
    // key, a name or the quoting of the command shows up here.
    const std::vector<AssociationValue> expected = {
        {u".note\\OpenWithProgids", u"InkwardenFile.note", u""},
        {u"InkwardenFile.note", u"", u"Inkwarden File"},
        {u"InkwardenFile.note\\DefaultIcon", u"", u"C:\\Program Files\\Inkwarden Tandro\\inkwarden_tandro.exe"},
        {u"InkwardenFile.note\\shell\\open\\command", u"",
         u"\"C:\\Program Files\\Inkwarden Tandro\\inkwarden_tandro.exe\" \"%1\""},
        {u"Applications\\inkwarden_tandro.exe\\SupportedTypes", u".myp", u""},
    };
    // Asserted before the loop, which indexes expected by the rows of table.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        EXPECT_EQ(table[row].key, expected[row].key) << row;
        EXPECT_EQ(table[row].name, expected[row].name) << row;
        EXPECT_EQ(table[row].data, expected[row].data) << row;
    }

    Key classes;
    ASSERT_EQ(user_.create(u"Classes", registry::kRead | registry::kSetValue | registry::kCreateSubKey, classes),
              registry::kSuccess);
    ASSERT_EQ(writeFileAssociation(classes, table), registry::kSuccess);
    // The second run meets keys that already exist, so create has to open them and setString has
    // to replace their values with the same text.
    ASSERT_EQ(writeFileAssociation(classes, table), registry::kSuccess);
    for (const AssociationValue& value : expected) {
        EXPECT_EQ(readString(classes, value.key, value.name), value.data);
    }
}

TEST_F(FileAssociationTest, TheUsersOwnClassesKeyGetsTheAssociation) {
    // The user's real classes key: on Linux in the test's hive files, under Wine in the build's
    // throwaway prefix; removed again below.
    ASSERT_EQ(writeNoteFileAssociation(u"C:\\App"), registry::kSuccess);
    const Key userRoot = Key::root(registry::Hive::kCurrentUser);
    Key classes;
    ASSERT_EQ(userRoot.open(u"SOFTWARE\\Classes", registry::kRead | registry::kCreateSubKey, classes), registry::kSuccess);
    // The open command is the row to check because it holds the folder, the program's name and
    // both pairs of quotes.
    EXPECT_EQ(readString(classes, u"InkwardenFile.note\\shell\\open\\command", u""),
              u"\"C:\\App\\inkwarden_tandro.exe\" \"%1\"");
    // Each entry is the topmost key the association owns, and deleteTree takes the keys below it
    // along. For the third, only the program's own key goes; "Applications" itself is kept because
    // other programs may have keys there.
    for (const char16_t* written : {u".note", u"InkwardenFile.note", u"Applications\\inkwarden_tandro.exe"}) {
        EXPECT_EQ(classes.deleteTree(written), registry::kSuccess);
    }
}

TEST_F(FileAssociationTest, AFailedWriteEndsTheRunWithItsCode) {
    // The machine's hive, denied, stands for keys that cannot be written.
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kDenied);
    EXPECT_EQ(writeFileAssociation(machine_, noteFileAssociation(u"C:\\App")), registry::kAccessDenied);
    // Access is given back before the hive is read. No subkey at index 0 means that the denied run
    // created nothing, not even the first row's key.
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kElevated);
    std::u16string name;
    EXPECT_EQ(machine_.enumSubkey(0, name), registry::kNoMoreItems);

    // A default-constructed Key is not open, so the first create fails and its code comes back
    // unchanged.
    EXPECT_EQ(writeFileAssociation(Key(), noteFileAssociation(u"C:\\App")), registry::kInvalidHandle);
}

}  // namespace
}  // namespace iw::file_associations
