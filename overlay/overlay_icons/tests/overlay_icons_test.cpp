// The extension module as the file manager meets it, loaded by path: one source for
// liboverlay_icons.so and, under wine64, overlay_icons.dll. The snapshot is published by this
// process's own store over the real named objects, in the test program's own namespace.
#include "overlay_core/status_store.h"
#include "overlay_probe/overlay_probe.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace iw::overlay {
namespace {

const std::filesystem::path& modulePath() {
    static const std::filesystem::path path = std::filesystem::absolute(IW_OVERLAY_MODULE);
    return path;
}

class OverlayIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.isLoaded()) << modulePath().string();
        getClassObject_ = module_.getClassObject();
        canUnloadNow_ = module_.canUnloadNow();
        ASSERT_NE(getClassObject_, nullptr);
        ASSERT_NE(canUnloadNow_, nullptr);
    }

    IClassFactory* factory(const CLSID& classId) {
        IClassFactory* made = nullptr;
        EXPECT_EQ(getClassObject_(classId, IID_IClassFactory, reinterpret_cast<void**>(&made)), S_OK);
        return made;
    }

    void publishThree() {
        store_.root = NormalizeOverlayPath(u"C:\\Sync");
        store_.map = {{u"c:\\sync\\a.txt", OverlayStatusCode::kSynced},
                      {u"c:\\sync\\b", OverlayStatusCode::kSyncing},
                      {u"c:\\sync\\c.pdf", OverlayStatusCode::kFailed}};
        ASSERT_TRUE(PublishStatusMap(store_));
    }

    OverlayModule module_{modulePath()};
    DllGetClassObjectFunction getClassObject_ = nullptr;
    DllCanUnloadNowFunction canUnloadNow_ = nullptr;
    StatusStore store_;
};

TEST_F(OverlayIconsTest, ClassObjectsAnswerOnlyTheirClassesAndInterfaces) {
    const CLSID otherClass = {0x8F4D2A10, 0x3C5B, 0x4E21, {0x9A, 0x7F, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x63}};
    void* untouched = &untouched;
    EXPECT_EQ(getClassObject_(otherClass, IID_IClassFactory, &untouched), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(untouched, &untouched);
    EXPECT_EQ(getClassObject_(kSyncedOverlayClassId, IID_IClassFactory, nullptr), E_POINTER);

    // Another interface: null out, and the factory made for the question is gone again.
    void* object = &object;
    EXPECT_EQ(getClassObject_(kSyncingOverlayClassId, IID_IShellIconOverlayIdentifier, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(canUnloadNow_(), S_OK);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(getClassObject_(kFailedOverlayClassId, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    IClassFactory* classFactory = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&classFactory)), S_OK);
    object = &object;
    EXPECT_EQ(classFactory->QueryInterface(IID_IShellIconOverlayIdentifier, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    // The handler: no outer object (any object stands for one), only its own interface.
    object = &object;
    EXPECT_EQ(classFactory->CreateInstance(unknown, IID_IShellIconOverlayIdentifier, &object), CLASS_E_NOAGGREGATION);
    object = &object;
    EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    IShellIconOverlayIdentifier* handler = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&handler)), S_OK);
    EXPECT_EQ(handler->AddRef(), 2u);
    EXPECT_EQ(handler->Release(), 1u);
    EXPECT_EQ(handler->Release(), 0u);
    EXPECT_EQ(classFactory->Release(), 1u);
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(OverlayIconsTest, TheModuleUnloadsOnlyWhenNothingIsReferencedOrLocked) {
    IClassFactory* classFactory = factory(kSyncedOverlayClassId);
    ASSERT_NE(classFactory, nullptr);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the factory
    IShellIconOverlayIdentifier* handler = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IShellIconOverlayIdentifier, reinterpret_cast<void**>(&handler)),
              S_OK);
    EXPECT_EQ(classFactory->LockServer(1), S_OK);
    classFactory->Release();
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the handler and the lock
    handler->Release();
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the lock
    IClassFactory* another = factory(kSyncedOverlayClassId);
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(another->LockServer(0), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the second factory
    another->Release();
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(OverlayIconsTest, EachHandlerClaimsOnlyItsOwnStatusInsideTheRoot) {
    publishThree();
    const OverlayProbe probe(module_);
    ASSERT_TRUE(probe.ready());
    struct Row {
        std::u16string path;
        std::array<HRESULT, 3> answers;  // synced, syncing, failed
    };
    const std::vector<Row> rows = {
        {u"C:\\Sync\\A.txt", {S_OK, S_FALSE, S_FALSE}},
        {u"c:\\sync\\b", {S_FALSE, S_OK, S_FALSE}},  // a folder answers for its own path
        {u"c:\\sync\\b\\", {S_FALSE, S_OK, S_FALSE}},
        {u"c:\\sync\\c.pdf", {S_FALSE, S_FALSE, S_OK}},
        {u"c:\\sync\\d.txt", {S_FALSE, S_FALSE, S_FALSE}},
        {u"c:\\other\\a.txt", {S_FALSE, S_FALSE, S_FALSE}},  // outside the root
        {u"c:\\syncx\\a", {S_FALSE, S_FALSE, S_FALSE}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(probe.memberships(row.path), row.answers) << std::filesystem::path(row.path).string();
    }
}

TEST_F(OverlayIconsTest, OverlayInfoNamesTheModuleAndTheHandlersIcon) {
    const OverlayProbe probe(module_);
    ASSERT_TRUE(probe.ready());
    const std::u16string file = modulePath().u16string();
    for (std::size_t handler = 0; handler < 3; ++handler) {
        const OverlayInfo info = probe.info(handler);
        EXPECT_EQ(info.result, S_OK);
        EXPECT_TRUE(std::filesystem::equivalent(info.iconFile, modulePath())) << handler;
        EXPECT_EQ(info.iconIndex, static_cast<int>(handler));
        EXPECT_EQ(info.flags, 3u);
        EXPECT_EQ(info.priority, 0);
    }
    // A short buffer: S_OK, the path cut to the buffer and terminated.
    const OverlayInfo cut = probe.info(1, 6);
    EXPECT_EQ(cut.result, S_OK);
    EXPECT_EQ(cut.iconFile.size(), 5u);
    EXPECT_EQ(cut.iconIndex, 1);
    const OverlayInfo full = probe.info(1);
    EXPECT_EQ(full.iconFile.substr(0, 5), cut.iconFile);
}

TEST_F(OverlayIconsTest, NullArgumentsAreRefused) {
    IClassFactory* classFactory = factory(kFailedOverlayClassId);
    ASSERT_NE(classFactory, nullptr);
    EXPECT_EQ(classFactory->CreateInstance(nullptr, IID_IShellIconOverlayIdentifier, nullptr), E_POINTER);
    EXPECT_EQ(classFactory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    IShellIconOverlayIdentifier* handler = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IShellIconOverlayIdentifier, reinterpret_cast<void**>(&handler)),
              S_OK);
    classFactory->Release();
    WCHAR buffer[8];
    int index = 0;
    DWORD flags = 0;
    EXPECT_EQ(handler->IsMemberOf(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(handler->GetOverlayInfo(nullptr, 8, &index, &flags), E_INVALIDARG);
    EXPECT_EQ(handler->GetOverlayInfo(buffer, 0, &index, &flags), E_INVALIDARG);
    EXPECT_EQ(handler->GetOverlayInfo(buffer, -1, &index, &flags), E_INVALIDARG);
    EXPECT_EQ(handler->GetOverlayInfo(buffer, 8, nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(handler->GetOverlayInfo(buffer, 8, &index, nullptr), E_INVALIDARG);
    EXPECT_EQ(handler->GetPriority(nullptr), E_INVALIDARG);
    EXPECT_EQ(handler->QueryInterface(IID_IShellIconOverlayIdentifier, nullptr), E_POINTER);
    handler->Release();
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

#ifdef _WIN32
// The icon groups 101, 102 and 103, each of eight PNG images of the sizes the file manager picks
// from. A group's directory entry is 14 bytes after a 6-byte header; its last 2 bytes name the
// image's resource. The types: 14 an icon group (RT_GROUP_ICON), 3 an image (RT_ICON).
TEST(OverlayIconsResourceTest, TheModuleHoldsThreeIconGroupsOfEightPngImages) {
    const HMODULE resources = LoadLibraryExW(modulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    const auto bytesOf = [resources](WORD id, LPCWSTR type) {
        const HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(id), type);
        const HGLOBAL loaded = found != nullptr ? LoadResource(resources, found) : nullptr;
        const auto* data = static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
        return std::string(reinterpret_cast<const char*>(data), data != nullptr ? SizeofResource(resources, found) : 0);
    };
    for (const WORD group : {101, 102, 103}) {
        const std::string directory = bytesOf(group, MAKEINTRESOURCEW(14));
        ASSERT_GE(directory.size(), 6u) << group;
        const int count = static_cast<std::uint8_t>(directory[4]) | (static_cast<std::uint8_t>(directory[5]) << 8);
        ASSERT_EQ(count, 8) << group;
        ASSERT_EQ(directory.size(), 6u + 14u * 8u) << group;
        std::vector<int> sizes;
        for (int entry = 0; entry < count; ++entry) {
            const char* at = directory.data() + 6 + 14 * entry;
            sizes.push_back(static_cast<std::uint8_t>(at[0]) == 0 ? 256 : static_cast<std::uint8_t>(at[0]));
            EXPECT_EQ(static_cast<std::uint8_t>(at[6]), 32) << group;  // bits per pixel
            const WORD image = static_cast<WORD>(static_cast<std::uint8_t>(at[12]) | (static_cast<std::uint8_t>(at[13]) << 8));
            EXPECT_EQ(bytesOf(image, MAKEINTRESOURCEW(3)).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << group;
        }
        EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256})) << group;
    }
    FreeLibrary(resources);
}
#endif

}  // namespace
}  // namespace iw::overlay
