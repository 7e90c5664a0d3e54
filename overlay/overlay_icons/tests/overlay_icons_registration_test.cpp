// The module's registration exports, loaded by path: they write the handlers naming this very
// module, where the machine's keys may be written (Wine's registry), and are refused where they
// may not (Linux, where no process of a test stands for an elevated one).
#include "overlay_probe/overlay_probe.h"
#include "registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <cstdlib>
#endif

namespace iw::overlay {
namespace {

const std::filesystem::path& modulePath() {
    static const std::filesystem::path path = std::filesystem::absolute(IW_OVERLAY_MODULE);
    return path;
}

std::u16string registeredServer() {
    registry::Key server;
    registry::Value value;
    if (registry::Key::root(registry::Hive::kLocalMachine)
                .open(u"Software\\Classes\\CLSID\\{8F4D2A10-3C5B-4E21-9A7F-1B2C3D4E5F60}\\InprocServer32", registry::kRead,
                      server) != registry::kSuccess ||
        server.queryValue(u"", value) != registry::kSuccess) {
        return {};
    }
    return registry::stringOf(value);
}

TEST(OverlayIconsRegistrationTest, TheExportsRegisterAndRepairThisModuleWhereTheMachinesKeysMayBeWritten) {
#ifndef _WIN32
    const std::filesystem::path dataHome = std::filesystem::current_path() / "overlay_icons_registration_data";
    std::filesystem::remove_all(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
#endif
    const OverlayModule module(modulePath());
    ASSERT_TRUE(module.isLoaded());
    const auto exported = [&module](const char* name) {
        return reinterpret_cast<OverlayRegistrationFunction>(module.symbol(name));
    };
    const auto status = reinterpret_cast<OverlayRegistrationStatusFunction>(module.symbol("GetSyncOverlayRegistrationStatus"));
    ASSERT_NE(status, nullptr);
    for (const char* name : {"RegisterSyncOverlayHandlers", "DllRegisterServer", "UnregisterSyncOverlayHandlers",
                             "DllUnregisterServer", "RepairSyncOverlayHandlers", "RepairSyncOverlayEntryW"}) {
        ASSERT_NE(exported(name), nullptr) << name;
    }
    EXPECT_EQ(exported("DllUnregisterServer")(), S_OK);
    EXPECT_EQ(status(), 1u);
#ifdef _WIN32
    EXPECT_EQ(exported("DllRegisterServer")(), S_OK);
    EXPECT_EQ(status(), 0u);
    EXPECT_TRUE(std::filesystem::equivalent(registeredServer(), modulePath()));
    EXPECT_EQ(exported("UnregisterSyncOverlayHandlers")(), S_OK);
    EXPECT_EQ(status(), 1u);
    EXPECT_EQ(exported("RepairSyncOverlayEntryW")(), S_OK);
    EXPECT_EQ(status(), 0u);
    EXPECT_EQ(exported("UnregisterSyncOverlayHandlers")(), S_OK);
#else
    EXPECT_EQ(exported("RegisterSyncOverlayHandlers")(), E_ACCESSDENIED);
    EXPECT_EQ(exported("RepairSyncOverlayHandlers")(), E_ACCESSDENIED);
    EXPECT_EQ(registeredServer(), u"");
#endif
    EXPECT_EQ(status(), 1u);
}

}  // namespace
}  // namespace iw::overlay
