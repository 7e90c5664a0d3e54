// The built program carries its resources, read from its file as the system and the updater
// read them: the manifest through an activation context, the two icon groups as icons, the
// updater's public key as the bytes of the key file the build was given.

#include "program_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace iw::host {
namespace {

// The process manifest: resource 1 of type RT_MANIFEST (24).
const wchar_t* const kManifestType = MAKEINTRESOURCEW(24);
const wchar_t* const kProcessManifest = MAKEINTRESOURCEW(1);

class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(test::programPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "error " << GetLastError();
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    std::string_view resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        return {static_cast<const char*>(LockResource(LoadResource(module_, found))), SizeofResource(module_, found)};
    }

    HMODULE module_ = nullptr;
};

TEST_F(ProgramResourcesTest, TheManifestRunsAsTheUserAwareOfMonitorsAndLongPathsOnWindows7To10) {
    const std::string_view manifest = resource(kManifestType, kProcessManifest);
    for (const char* declared : {
             R"(level="asInvoker")",
             ">PerMonitorV2</dpiAwareness>",
             ">true</longPathAware>",
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
         })
        EXPECT_NE(manifest.find(declared), std::string_view::npos) << declared;

    // The system's own reader takes it and sees its settings.
    const std::wstring program = test::programPath();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program.c_str();
    request.lpResourceName = kProcessManifest;
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    wchar_t value[32] = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"dpiAwareness", value, std::size(value), &written));
    EXPECT_STREQ(value, L"PerMonitorV2");
    ReleaseActCtx(context);
}

TEST_F(ProgramResourcesTest, BothIconGroupsGiveTheIconAtEverySizeAsked) {
    for (const int group : {101, 32512}) {
        for (const int size : {16, 32, 48, 256}) {
            HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(group), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr) << "group " << group << ", size " << size;
            ICONINFO parts{};
            ASSERT_TRUE(GetIconInfo(icon, &parts));
            BITMAP colour{};
            GetObjectW(parts.hbmColor, sizeof colour, &colour);
            EXPECT_EQ(colour.bmWidth, size) << "group " << group;
            EXPECT_EQ(colour.bmBitsPixel, 32) << "group " << group;
            DeleteObject(parts.hbmColor);
            DeleteObject(parts.hbmMask);
            DestroyIcon(icon);
        }
    }
}

TEST_F(ProgramResourcesTest, TheUpdaterKeyIsThePublicKeyTheBuildWasGiven) {
    std::ifstream file(IW_UPDATE_SIGNING_KEY, std::ios::binary);
    ASSERT_TRUE(file) << IW_UPDATE_SIGNING_KEY;
    const std::string given{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string_view key = resource(L"DSAPEM", L"DSAPUB");
    EXPECT_EQ(key, given);
    EXPECT_TRUE(key.starts_with("-----BEGIN PUBLIC KEY-----")) << "only a public key belongs in the program";
}

}  // namespace
}  // namespace iw::host
