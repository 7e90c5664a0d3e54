// Registration, status and repair of the overlay handlers, one source for the Linux hives and
// for Wine's registry (under wine64).
#include "overlay_registration/overlay_registration.h"

#include "registry_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace iw::overlay {
namespace {

namespace fs = std::filesystem;
using registry::Hive;
using registry::Key;
using registry::kSuccess;

// Covers what the helpers do with a key they create: write its default value and make subkeys
// below it.
constexpr std::uint32_t kAll = registry::kRead | registry::kSetValue | registry::kCreateSubKey;

// Leading spaces decide the listing order in these tests: a space sorts before a letter, so a name
// with 8 spaces comes ahead of one with 7, whatever follows the spaces.
std::u16string spaced(int spaces, std::u16string_view name) { return std::u16string(spaces, u' ') + std::u16string(name); }

// Gives each test an empty identifier list, a module file that exists on disk and an environment
// whose modulePath names that file. The helpers use ASSERT, which leaves only the helper itself,
// so a test goes on after a helper has failed and reports its own mismatches as well.
class OverlayRegistrationTest : public registry::testing::RegistryFixture {
protected:
    // The base runs first because the Linux branch below builds on dataHome_. Keys left by an
    // interrupted run are removed before the test body can see them.
    void SetUp() override {
        RegistryFixture::SetUp();
        removeOurKeys();
#ifdef _WIN32
        // The process id keeps test processes that run at the same time in separate folders.
        scratch_ = fs::temp_directory_path() / ("inkwarden_overlay_" + std::to_string(GetCurrentProcessId()));
#else
        scratch_ = dataHome_ / "modules";
#endif
        // Creates scratch_ along with the subfolder, so it has to come before the module file is
        // written. The subfolder serves the row whose server path is a folder.
        fs::create_directories(scratch_ / "folder_server");
        server_ = (scratch_ / "overlay_icons.dll").u16string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any test registers it. It must exist: a registered server whose file is gone counts as
        // kMissing.
        std::ofstream(fs::path(server_)) << "module";
        // Reads server_ when called, through the captured fixture; tests may replace the function
        // to simulate a failing lookup.
        environment_.modulePath = [this](std::u16string& path) {
            path = server_;
            return kSuccess;
        };
    }

    void TearDown() override {
        // Write access is restored before the removal because the denied-writes test ends with it
        // switched off; the removal would otherwise leave its keys for the next test.
        registry::setMachineWriteAccess(registry::MachineWriteAccess::kElevated);
        removeOurKeys();
        fs::remove_all(scratch_);
        RegistryFixture::TearDown();
    }

    // Deletes the whole identifier key, foreign entries included, so that positions are counted
    // from an empty list. Results are ignored, since on a fresh hive there is nothing to delete.
    static void removeOurKeys() {
        const Key root = Key::root(Hive::kLocalMachine);
        root.deleteTree(kIdentifierKey);
        for (const OverlayHandler& handler : kOverlayHandlers)
            root.deleteTree(u"Software\\Classes\\CLSID\\" + std::u16string(handler.classId));
    }

    // An identifier subkey naming that class id (a foreign one by default).
    static void addIdentifier(const std::u16string& name, std::u16string_view classId = u"{00000000-0000-0000-0000-00000000F00D}") {
        Key key;
        ASSERT_EQ(Key::root(Hive::kLocalMachine).create(std::u16string(kIdentifierKey) + u"\\" + name, kAll, key), kSuccess);
        ASSERT_EQ(key.setString(u"", classId), kSuccess);
    }
    // Numbering starts at 100 so the digits keep one width: addForeign(13, 8) makes Foreign100 to
    // Foreign112, each behind 8 spaces. Only a count of spaces above the registered 7 places them
    // ahead of our handlers.
    static void addForeign(int count, int spaces) {
        for (int index = 0; index < count; ++index) {
            std::u16string name = spaced(spaces, u"Foreign");
            for (const char digit : std::to_string(100 + index)) name.push_back(static_cast<char16_t>(digit));
            addIdentifier(name);
        }
    }
    // The synced handler's server value, replaced.
    static void setServer(registry::ValueType type, std::u16string_view path) {
        // The rows call this after registering, so the create opens the existing server key and
        // only its default value changes.
        Key key;
        ASSERT_EQ(Key::root(Hive::kLocalMachine)
                      .create(u"Software\\Classes\\CLSID\\" + std::u16string(kOverlayHandlers[0].classId) + u"\\InprocServer32",
                              kAll, key),
                  kSuccess);
        ASSERT_EQ(key.setString(u"", path, type), kSuccess);
    }

    // The leading spaces of the identifiers naming synced, syncing and failed (the last listed of
    // each), or -1 for one that is missing; and whether a temporary name is left.
    static std::vector<int> ourSpaces() {
        std::vector<OverlayIdentifier> identifiers;
        // The result is not checked: without an identifier key the list stays empty and each
        // handler reports -1, which the unregister test relies on.
        EnumOverlayIdentifiers(identifiers);
        std::vector<int> spaces(3, -1);
        for (const OverlayIdentifier& identifier : identifiers) {
            EXPECT_EQ(identifier.name.find(u"__tmp"), std::u16string::npos);
            for (std::size_t handler = 0; handler < 3; ++handler) {
                // Both the class id and the base name have to match, so a duplicate under another
                // name, such as ZDuplicate, is not counted.
                if (identifier.classId == kOverlayHandlers[handler].classId &&
                    identifier.name.ends_with(kOverlayHandlers[handler].baseName)) {
                    // The index of the first character that is not a space equals the number of
                    // leading spaces. A later match overwrites an earlier one.
                    spaces[handler] = static_cast<int>(identifier.name.find_first_not_of(u' '));
                }
            }
        }
        return spaces;
    }
    static std::vector<int> all(int spaces) { return {spaces, spaces, spaces}; }

    void registerOurs() { ASSERT_EQ(RegisterSyncOverlayHandlers(environment_), kOk); }

    fs::path scratch_;
    std::u16string server_;
    RegistrationEnvironment environment_;
};

TEST_F(OverlayRegistrationTest, StatusTellsWhetherTheFileManagerSeesAllThreeHandlers) {
    struct Row {
        const char* scenario;
        std::function<void()> arrange;
        OverlayRegistrationStatus status;
    };
    using Status = OverlayRegistrationStatus;
    // Positions count from 0 and the last one that still works is 14. Twelve foreign names with 8
    // spaces take 0 to 11 and leave 12 to 14 for ours; a thirteenth pushes our last handler to 15,
    // and one handler out of reach is enough for kCrowded.
    const std::vector<Row> rows = {
        {"no identifier key", [] {}, Status::kMissing},
        {"an empty identifier key",
         [] {
             Key key;
             ASSERT_EQ(Key::root(Hive::kLocalMachine).create(kIdentifierKey, kAll, key), kSuccess);
         },
         Status::kMissing},
        {"registered", [this] { registerOurs(); }, Status::kOk},
        {"ours at positions 12 to 14",
         [this] {
             registerOurs();
             addForeign(12, 8);
         },
         Status::kOk},
        {"one of ours at position 15",
         [this] {
             registerOurs();
             addForeign(13, 8);
         },
         Status::kCrowded},
        {"fifteen foreign identifiers with more spaces",
         [this] {
             registerOurs();
             addForeign(15, 10);
         },
         Status::kCrowded},
        {"a server file that is missing",
         [this] {
             registerOurs();
             setServer(registry::ValueType::kString, (scratch_ / "gone.dll").u16string());
         },
         Status::kMissing},
        {"a server that is a folder",
         [this] {
             registerOurs();
             setServer(registry::ValueType::kString, (scratch_ / "folder_server").u16string());
         },
         Status::kMissing},
        {"an empty server",
         [this] {
             registerOurs();
             setServer(registry::ValueType::kString, u"");
         },
         Status::kMissing},
        {"a server of type REG_EXPAND_SZ",
         [this] {
             registerOurs();
             // The path is the valid one, so kMissing here comes from the value type alone.
             setServer(registry::ValueType::kExpandString, server_);
         },
         Status::kMissing},
        {"a second synced identifier listed last, past 14",
         [this] {
             // The foreign names take 0 to 10, our three 11 to 13, A1 and A2 14 and 15, and the
             // duplicate 16. Our regular entries are all in reach, so kCrowded shows that the last
             // entry listed for a class id decides.
             registerOurs();
             addForeign(11, 8);
             addIdentifier(u"A1");
             addIdentifier(u"A2");
             addIdentifier(u"ZDuplicate", kOverlayHandlers[0].classId);
         },
         Status::kCrowded},
        {"a second synced identifier listed first",
         [this] {
             registerOurs();
             // With 30 spaces the duplicate takes position 0 and ours move to 1 to 3, where the
             // last synced entry is still in reach.
             addIdentifier(spaced(30, u"Duplicate"), kOverlayHandlers[0].classId);
         },
         Status::kOk},
    };
    for (const Row& row : rows) {
        // Each row starts from no keys, so the rows don't depend on their order.
        removeOurKeys();
        row.arrange();
        EXPECT_EQ(GetSyncOverlayRegistrationStatus(), row.status) << row.scenario;
    }
}

TEST_F(OverlayRegistrationTest, RegisteringWritesOurKeysAgainAndUnregisteringRemovesThem) {
    registerOurs();
    // The second call runs over existing keys and must succeed without changing the names.
    registerOurs();
    EXPECT_EQ(ourSpaces(), all(kRegisteredSpaces));
    Key server;
    ASSERT_EQ(Key::root(Hive::kLocalMachine)
                  .open(u"Software\\Classes\\CLSID\\" + std::u16string(kOverlayHandlers[2].classId) + u"\\InprocServer32",
                        registry::kRead, server),
              kSuccess);
    registry::Value value;
    ASSERT_EQ(server.queryValue(u"ThreadingModel", value), kSuccess);
    EXPECT_EQ(registry::stringOf(value), u"Apartment");

    EXPECT_EQ(UnregisterSyncOverlayHandlers(environment_), kOk);
    EXPECT_EQ(ourSpaces(), all(-1));
    EXPECT_EQ(GetSyncOverlayRegistrationStatus(), OverlayRegistrationStatus::kMissing);
    // Unregistering with nothing left to remove still counts as success.
    EXPECT_EQ(UnregisterSyncOverlayHandlers(environment_), kOk);

    // A failure of modulePath comes back as an HRESULT: 122 is 0x7A, and 0x80070000 combined with
    // it gives 0x8007007A. Registering and repairing both pass it on.
    environment_.modulePath = [](std::u16string&) { return 122L; };
    EXPECT_EQ(RegisterSyncOverlayHandlers(environment_), static_cast<HResult>(0x8007007A));
    EXPECT_EQ(RepairSyncOverlayHandlers(environment_), static_cast<HResult>(0x8007007A));
}

TEST_F(OverlayRegistrationTest, RepairGivesOurKeysMoreSpacesOnlyAsFarAsNeeded) {
    struct Row {
        const char* scenario;
        std::function<void()> arrange;
        bool failingRename;
        int spaces;
        OverlayRegistrationStatus status;
    };
    using Status = OverlayRegistrationStatus;
    // When crowded, the repair goes two spaces beyond the longest foreign indent: 20 gives 22 and
    // 10 gives 12. The cap of 64 stays below 70, so the last row remains crowded although the
    // repair itself answers kOk.
    const std::vector<Row> rows = {
        {"not crowded: the registered 7", [] { addForeign(3, 5); }, false, 7, Status::kOk},
        {"crowded beside a foreign 20: 22",
         [] {
             addForeign(13, 8);
             addIdentifier(spaced(20, u"Foreign20"));
         },
         false, 22, Status::kOk},
        {"the same through the copy path of a failing rename",
         [] {
             addForeign(13, 8);
             addIdentifier(spaced(20, u"Foreign20"));
         },
         true, 22, Status::kOk},
        {"fifteen foreign with more spaces: 12", [] { addForeign(15, 10); }, false, 12, Status::kOk},
        {"beside fifteen foreign 70s: at most 64, still crowded", [] { addForeign(15, 70); }, false, 64,
         Status::kCrowded},
    };
    for (const Row& row : rows) {
        removeOurKeys();
        registerOurs();
        row.arrange();
        // A denied rename forces the fallback that copies the keys. It has to end with the same
        // names, and ourSpaces also checks that no temporary name is left behind.
        environment_.renameSubkey = [&row](const Key& parent, std::u16string_view from, std::u16string_view to) {
            return row.failingRename ? registry::kAccessDenied : parent.renameSubkey(from, to);
        };
        EXPECT_EQ(RepairSyncOverlayHandlers(environment_), kOk) << row.scenario;
        EXPECT_EQ(ourSpaces(), all(row.spaces)) << row.scenario;
        EXPECT_EQ(GetSyncOverlayRegistrationStatus(), row.status) << row.scenario;
    }
}

// Registering writes the 7-space names without looking for repaired ones, so the 22-space entries
// stay and each handler is listed twice. The middle handler stands for all three.
TEST_F(OverlayRegistrationTest, RegisteringAfterARepairAddsSevenSpaceKeysBeside) {
    registerOurs();
    addForeign(13, 8);
    addIdentifier(spaced(20, u"Foreign20"));
    ASSERT_EQ(RepairSyncOverlayHandlers(environment_), kOk);
    registerOurs();
    std::vector<OverlayIdentifier> identifiers;
    ASSERT_TRUE(EnumOverlayIdentifiers(identifiers));
    int ours = 0;
    for (const OverlayIdentifier& identifier : identifiers) {
        if (identifier.name.ends_with(kOverlayHandlers[1].baseName)) {
            EXPECT_TRUE(identifier.name == spaced(22, kOverlayHandlers[1].baseName) ||
                        identifier.name == spaced(7, kOverlayHandlers[1].baseName));
            ++ours;
        }
    }
    EXPECT_EQ(ours, 2);
}

TEST_F(OverlayRegistrationTest, DeniedMachineWritesAnswerAccessDenied) {
    registerOurs();
    // Fifteen names with 10 spaces crowd ours out, so the repair has something to write and runs
    // into the denial.
    addForeign(15, 10);
    registry::setMachineWriteAccess(registry::MachineWriteAccess::kDenied);
    EXPECT_EQ(RegisterSyncOverlayHandlers(environment_), kAccessDenied);
    EXPECT_EQ(RepairSyncOverlayHandlers(environment_), kAccessDenied);
    EXPECT_EQ(GetSyncOverlayRegistrationStatus(), OverlayRegistrationStatus::kCrowded);
    // Unregistering answers kOk even though the denial kept it from removing anything; the
    // unchanged 7 spaces below show that the keys are still there and that the repair moved
    // nothing.
    EXPECT_EQ(UnregisterSyncOverlayHandlers(environment_), kOk);
    EXPECT_EQ(ourSpaces(), all(7));
}

}  // namespace
}  // namespace iw::overlay
