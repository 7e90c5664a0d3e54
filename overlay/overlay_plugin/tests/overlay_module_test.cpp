// The overlay module found, loaded and asked to repair, over the machine's registry keys and a
// stand-in module of the tests; the elevated runner and the restart are recorded (and, once per
// platform, the real runner runs). One source for Linux and for Windows under wine64.
#include "overlay_plugin/overlay_module.h"

#include "overlay_registration/overlay_registration.h"
#include "registry_fixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace iw::overlay {
namespace {

namespace fs = std::filesystem;
using registry::Hive;
using registry::Key;
using registry::MachineWriteAccess;

constexpr std::uint32_t kAll = registry::kRead | registry::kSetValue | registry::kCreateSubKey;

// This process without administrator rights: Linux denies by default; Wine's registry lets
// anyone write, so there the seam denies.
#ifdef _WIN32
constexpr MachineWriteAccess kNotElevated = MachineWriteAccess::kDenied;
#else
constexpr MachineWriteAccess kNotElevated = MachineWriteAccess::kDefault;
#endif

// One export of a loaded module, called.
template <typename Result, typename... Args>
Result call(const LoadedOverlayModule& module, const char* name, Args... args) {
    void* entry = module_system::FindExport(module.handle, name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? reinterpret_cast<Result (*)(Args...)>(entry)(args...) : Result();
}

class OverlayModuleTest : public registry::testing::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        removeOurKeys();
#ifdef _WIN32
        scratch_ = fs::temp_directory_path() /
                   ("inkwarden_overlay_module_" + std::to_string(GetCurrentProcessId()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
#else
        scratch_ = dataHome_ / "modules";
#endif
        fs::create_directories(scratch_ / "program");
        fs::create_directories(scratch_ / "registered");
        beside_ = (scratch_ / "program" / fs::path(kOverlayModuleName)).u16string();
        fs::copy_file(IW_TEST_OVERLAY_MODULE, fs::path(beside_), fs::copy_options::overwrite_existing);
        environment_.executableFolder = [this] { return (scratch_ / "program").u16string() + kSeparator; };
        environment_.runElevated = [this](std::u16string_view parameters) {
            runnerParameters_.emplace_back(parameters);
            return runner_ ? runner_() : 0L;
        };
        environment_.restartFileManager = [this] { ++restarts_; };
        registry::setMachineWriteAccess(kNotElevated);
    }

    void TearDown() override {
        registry::setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeOurKeys();
        std::error_code ignored;  // a loaded module's file stays busy on Windows
        fs::remove_all(scratch_, ignored);
        RegistryFixture::TearDown();
    }

    static void removeOurKeys() {
        const Key root = Key::root(Hive::kLocalMachine);
        root.deleteTree(kIdentifierKey);
        for (const OverlayHandler& handler : kOverlayHandlers)
            root.deleteTree(u"Software\\Classes\\CLSID\\" + std::u16string(handler.classId));
    }

    // The synced handler's server, as the registry names it.
    static void registerServer(const std::u16string& path) {
        registry::setMachineWriteAccess(MachineWriteAccess::kElevated);
        Key key;
        ASSERT_EQ(Key::root(Hive::kLocalMachine)
                      .create(u"Software\\Classes\\CLSID\\" + std::u16string(kOverlayHandlers[0].classId) + u"\\InprocServer32", kAll, key),
                  registry::kSuccess);
        ASSERT_EQ(key.setString(u"", path), registry::kSuccess);
        registry::setMachineWriteAccess(kNotElevated);
    }

    // What an elevated process does with the module: the module's registry layer allowed to
    // write for the call, then this process's rights again.
    static void asElevated(const LoadedOverlayModule& module, const std::function<void()>& work) {
        call<void>(module, "TestOverlayModuleSetMachineWriteAccess", static_cast<int>(MachineWriteAccess::kElevated));
        registry::setMachineWriteAccess(MachineWriteAccess::kElevated);
        work();
        registry::setMachineWriteAccess(kNotElevated);
        call<void>(module, "TestOverlayModuleSetMachineWriteAccess", static_cast<int>(kNotElevated));
    }

    static void addForeignIdentifiers(int count, int spaces) {
        for (int index = 0; index < count; ++index) {
            Key key;
            const std::u16string name = std::u16string(spaces, u' ') + u"Foreign" + static_cast<char16_t>(u'A' + index);
            ASSERT_EQ(Key::root(Hive::kLocalMachine).create(std::u16string(kIdentifierKey) + u"\\" + name, kAll, key), registry::kSuccess);
            ASSERT_EQ(key.setString(u"", u"{00000000-0000-0000-0000-00000000F00D}"), registry::kSuccess);
        }
    }

    LoadedOverlayModule loaded() {
        const std::optional<LoadedOverlayModule> module = LoadOverlayModule(environment_);
        EXPECT_TRUE(module);
        return module.value_or(LoadedOverlayModule{});
    }

#ifdef _WIN32
    static constexpr char16_t kSeparator = u'\\';
#else
    static constexpr char16_t kSeparator = u'/';
#endif
    fs::path scratch_;
    std::u16string beside_;
    OverlayModuleEnvironment environment_;
    std::function<long()> runner_;
    std::vector<std::u16string> runnerParameters_;
    int restarts_ = 0;
};

// Paths compare as the file system does (Wine may report a module's name in other letter case).
bool samePath(const std::u16string& a, const std::u16string& b) { return fs::equivalent(fs::path(a), fs::path(b)); }

TEST_F(OverlayModuleTest, TheRegisteredServerIsLoadedElseTheModuleBesideTheExecutable) {
    const std::u16string registered = (scratch_ / "registered" / "registered_overlay_icons.module").u16string();
    fs::copy_file(IW_TEST_OVERLAY_MODULE, fs::path(registered));
    registerServer(registered);
    EXPECT_TRUE(samePath(loaded().path, registered));

    registerServer((scratch_ / "registered" / "gone.module").u16string());
    EXPECT_TRUE(samePath(loaded().path, beside_));
    // Only by absolute path: a relative one (here naming the registered file) is not loaded.
    registerServer(fs::relative(fs::path(registered)).u16string());
    EXPECT_TRUE(samePath(loaded().path, beside_));
    registerServer((scratch_ / "registered").u16string());
    EXPECT_TRUE(samePath(loaded().path, beside_));

    // Neither (the program's folder without the module): nothing loads, the repair fails and
    // the status is missing.
    environment_.executableFolder = [this] { return (scratch_ / "registered").u16string() + kSeparator; };
    EXPECT_FALSE(LoadOverlayModule(environment_));
    EXPECT_EQ(RepairOverlayIcons(environment_), "failed");
    EXPECT_EQ(OverlayRegistrationStatusText(environment_), "missing");
    EXPECT_TRUE(runnerParameters_.empty());
    EXPECT_EQ(restarts_, 0);
}

TEST_F(OverlayModuleTest, RepairAnswersAndRestartsAsTheRegistrationEndsUp) {
    const LoadedOverlayModule module = loaded();
    const std::u16string parameters = u"\"" + module.path + u"\",RepairSyncOverlayEntry";
    struct Row {
        const char* scenario;
        std::function<void()> before;   // the registration before the repair
        std::function<long()> runner;   // what the elevated runner does
        std::string answer;
        bool runnerStarted;
        int restarts;
        std::string statusAfter;
    };
    const auto registerOurs = [&] { asElevated(module, [&] { EXPECT_EQ(call<std::int32_t>(module, "RegisterSyncOverlayHandlers"), 0); }); };
    const std::vector<Row> rows = {
        {"already registered", registerOurs, {}, "ok", false, 1, "ok"},
        {"repaired by the elevated runner", [] {},
         [&] {
             asElevated(module, [&] { call<std::int32_t>(module, "RepairSyncOverlayEntryW"); });
             return 0L;
         },
         "ok", true, 1, "ok"},
        {"elevation declined", [] {}, [] { return kErrorCancelled; }, "cancelled", true, 0, "missing"},
        {"declined, as an HRESULT", [] {}, [] { return static_cast<long>(0x800704C7u); }, "cancelled", true, 0, "missing"},
        {"the runner cannot start", [] {}, [] { return 2L; }, "failed", true, 0, "missing"},
        {"still missing after the runner", [] {}, [] { return 0L; }, "failed", true, 0, "missing"},
        {"still crowded after the runner", [] {},
         [&] {
             asElevated(module, [&] {
                 call<std::int32_t>(module, "RegisterSyncOverlayHandlers");
                 addForeignIdentifiers(15, 70);
             });
             return 0L;
         },
         "failed", true, 1, "crowded"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scenario);
        registry::setMachineWriteAccess(MachineWriteAccess::kElevated);
        removeOurKeys();
        registry::setMachineWriteAccess(kNotElevated);
        row.before();
        runner_ = row.runner;
        runnerParameters_.clear();
        restarts_ = 0;
        EXPECT_EQ(RepairOverlayIcons(environment_), row.answer);
        EXPECT_EQ(runnerParameters_, row.runnerStarted ? std::vector<std::u16string>{parameters} : std::vector<std::u16string>{});
        EXPECT_EQ(restarts_, row.restarts);
        EXPECT_EQ(OverlayRegistrationStatusText(environment_), row.statusAfter);
    }
}

TEST_F(OverlayModuleTest, TheSystemsElevatedRunnerRunsTheModulesRepairEntry) {
#ifdef _WIN32
    // rundll32 from the system folder with the verb "runas": Wine starts it without a prompt.
    const std::u16string runner = module_system::RepairRunnerPath();
#else
    const std::u16string runner = fs::path(IW_REPAIR_RUNNER).u16string();
#endif
    environment_.runElevated = [&runner](std::u16string_view parameters) { return module_system::RunElevated(runner, parameters); };
    ASSERT_EQ(OverlayRegistrationStatusText(environment_), "missing");
    EXPECT_EQ(RepairOverlayIcons(environment_), "ok");
    EXPECT_EQ(restarts_, 1);
    EXPECT_EQ(OverlayRegistrationStatusText(environment_), "ok");
}

#ifndef _WIN32
// The extension module keeps its own copy of the registry layer, so the runner's elevation has to
// reach it from outside its symbols.
TEST_F(OverlayModuleTest, TheRunnerRepairsTheRealExtensionModule) {
    fs::copy_file(IW_OVERLAY_ICONS_MODULE, fs::path(beside_), fs::copy_options::overwrite_existing);
    const std::u16string runner = fs::path(IW_REPAIR_RUNNER).u16string();
    environment_.runElevated = [&runner](std::u16string_view parameters) { return module_system::RunElevated(runner, parameters); };
    ASSERT_EQ(OverlayRegistrationStatusText(environment_), "missing");
    EXPECT_EQ(RepairOverlayIcons(environment_), "ok");
    EXPECT_EQ(OverlayRegistrationStatusText(environment_), "ok");
}
#endif

TEST_F(OverlayModuleTest, RunnerParametersQuoteTheModuleAndFitIn1024Units) {
    EXPECT_EQ(RepairRunnerParameters(u"C:\\Program Files\\overlay_icons.dll"),
              u"\"C:\\Program Files\\overlay_icons.dll\",RepairSyncOverlayEntry");
    const std::size_t fits = 1023 - 3 - kRepairEntryName.size();
    EXPECT_EQ(RepairRunnerParameters(std::u16string(fits, u'a')).size(), 1023u);
    EXPECT_TRUE(RepairRunnerParameters(std::u16string(fits + 1, u'a')).empty());
}

}  // namespace
}  // namespace iw::overlay
