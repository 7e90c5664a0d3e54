// libnotecore.so as the application meets it: loaded by absolute path, every export resolved by
// name, internals hidden, and the context, set-up and utility exports called through the
// resolved functions.

#include "export_names.h"
#include "loaded_library.h"
#include "log_capture/log_capture.h"
#include "notecore/notecore.h"

#include <dlfcn.h>
#include <link.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using iw::test::LogCapture;
using notecore::test::LoadedLibrary;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// EXPECT rather than ASSERT lets one run list every name that fails to resolve.
TEST_F(LoadedLibrary, ResolvesEveryExportAndHidesInternals) {
    for (const char* name : notecore::test::kExportNames) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // The stroke classes and image functions are C++ exports for the recognition library.
    for (const char* name : {"_ZN8notecore14TrailContainerC1Ev", "_ZN8notecore10cimage2MatEPK6CIMAGE",
                             "_ZN8notecore17morvoDestroyImageEP6CIMAGE"}) {
        EXPECT_NE(dlsym(library_, name), nullptr) << name;
    }
    // A lookup through a library handle also searches that library's dependencies, so a null
    // result means that none of them exports the name either.
    EXPECT_EQ(dlsym(library_, "_ZN8notecore7iwfopenEPKcS1_"), nullptr) << "internal function exported";
}

TEST_F(LoadedLibrary, ContextLivesFromCreateToFreeAndIsRefusedAfterwards) {
    // The header's declaration supplies only the type here: decltype does not evaluate its
    // operand, so the address comes from dlsym and the test needs no link to the export.
    const auto create = resolve<decltype(createInkWardenNote)>("createInkWardenNote");
    const auto initNote = resolve<decltype(initNoteProcess)>("initNoteProcess");
    const auto rotate = resolve<decltype(screenRotation)>("screenRotation");
    const auto freeContext = resolve<decltype(freeCommon)>("freeCommon");
    LogCapture log;

    const std::int64_t handle = create();
    ASSERT_NE(handle, 0);
    const std::string id = std::to_string(handle);
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                AllOf(Contains("IwCommon begin"), Contains("IwCommon end"),
                      Contains("use default EMR_MAX_X: 20967   EMR_MAX_Y:15725"),
                      Contains("shellui native test common:" + id), Contains("shellui native test common pp:" + id)));
    EXPECT_THAT(allMessages(log), Not(Contains(HasSubstr("0x")))) << "no line shows the object's address";

    // Clearing before each step limits the next expectation to the lines of that step; the exact
    // lists matched with ElementsAre depend on it.
    log.clear();
    EXPECT_TRUE(initNote(5, handle));
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                AllOf(Contains("initNoteProcess Begin.//////////"), Contains("machineType:5"),
                      Contains("initNoteProcess End.//////////1")));
    log.clear();
    EXPECT_TRUE(rotate(handle, 1090, 3, 4));
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre("screenRotation Begin.//////////", "SCREENROTATION TYPE:1090 OFFSET_X:3 OFFSET_Y:4",
                            "screenRotation End.//////////"));
    log.clear();
    freeContext(handle);
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("~IwCommon"));

    // Two kinds of bad handle: one that was live until just now and a made-up number. Both must be
    // refused with an error line that names the export and the handle, not followed as a pointer.
    for (const std::int64_t refused : {handle, std::int64_t{0x1234}}) {
        SCOPED_TRACE(refused);
        log.clear();
        EXPECT_FALSE(initNote(3, refused));
        EXPECT_FALSE(rotate(refused, 1000, 0, 0));
        EXPECT_THAT(log.messages(google::GLOG_ERROR),
                    ElementsAre("initNoteProcess unknown context handle:" + std::to_string(refused),
                                "screenRotation unknown context handle:" + std::to_string(refused)));
        log.clear();
        // Freeing is the lenient case: a handle already freed, an unknown one and 0 are all
        // ignored without a line at any level.
        freeContext(refused);
        freeContext(0);
        EXPECT_THAT(allMessages(log), IsEmpty());
    }
}

TEST_F(LoadedLibrary, SwitchesOfAContext) {
    const std::int64_t handle = resolve<decltype(createInkWardenNote)>("createInkWardenNote")();
    LogCapture log;

    // Standard output is captured around the call while debug lines are switched on, to show that
    // the message goes to the log and nothing is printed.
    testing::internal::CaptureStdout();
    {
        const iw::test::DebugLines debug;
        EXPECT_EQ(resolve<decltype(changeDrawVersion)>("changeDrawVersion")(2, handle), 22);
    }
    // Fetching the text also ends the capture. GoogleTest allows one capture of standard output at
    // a time, so it must not be left open.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("Current DRAWVERSION:2"));
    log.clear();

    resolve<decltype(changeDirtyFlag)>("changeDirtyFlag")(true, handle);
    resolve<decltype(changeRecognStatus)>("changeRecognStatus")(false, handle);
    // The call comes from a second thread to show that a handle is not tied to the thread that
    // created it. Joining at once keeps the order of the log lines fixed for the list below.
    std::thread([&] { resolve<decltype(stopFileUpdate)>("stopFileUpdate")(handle); }).join();
    resolve<decltype(setLayersSaveFlagFalse)>("setLayersSaveFlagFalse")(handle);
    // Null pointers are accepted here, and the call adds no line: the list below has entries for
    // the other four calls only.
    resolve<decltype(setLinkCallback)>("setLinkCallback")(nullptr, nullptr, handle);
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre("turn on DIRTYFLAG", "REALTIMERECOGN changed:0", "stopFileUpdate suc.//////////",
                            "setLayersSaveFlagFalse Begin.//////////",
                            "setLayersSaveFlagFalse End.////////// cost time:"));
    EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
    resolve<decltype(freeCommon)>("freeCommon")(handle);
}

// Plays the host's side of callHost: it runs the callback the library hands over, then returns a
// value that callHost has to pass back unchanged.
std::int64_t callTheCallbackAndAnswer(CallHostCallback callback) {
    callback();
    return 42;
}

TEST_F(LoadedLibrary, UtilitiesAndHostTable) {
    EXPECT_EQ(resolve<decltype(sum)>("sum")(2, 3), 5);

    LogCapture log;
    const auto call = resolve<decltype(callHost)>("callHost");
    EXPECT_EQ(call(&callTheCallbackAndAnswer), 42);
    EXPECT_EQ(log.messages(google::GLOG_INFO).size(), 2U) << "one line for the call, one for the callback";
    EXPECT_EQ(call(nullptr), 0);
    // The log is not cleared after the first call, so a count of 1 also shows that the successful
    // call logged no error.
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 1U);

    const auto initHostApi = resolve<decltype(InitHostApiDL)>("InitHostApiDL");
    // The table ends with a null name. The entry the library needs stands second, so it has to be
    // found by name and not by position. The unary plus turns the lambda into a plain function
    // pointer, which the cast requires.
    static const NotecoreHostApiEntry entries[] = {
        {"other_entry", nullptr},
        {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(+[](int64_t, const NotecoreHostMessage*) { return true; })},
        {nullptr, nullptr},
    };
    NotecoreHostApi api{2, 0, entries};
    EXPECT_EQ(initHostApi(&api), 0);
    // The same table is offered again with only the major version changed, so the refusal can come
    // from nothing but the version.
    api.major = 1;
    EXPECT_EQ(initHostApi(&api), -1);
    EXPECT_EQ(initHostApi(nullptr), -1);

    EXPECT_NE(resolve<decltype(initLocale)>("initLocale")(), nullptr);
}

// The library keeps process-wide state, so closing its last handle leaves it loaded. It must ask
// for that itself (the nodelete flag): other objects binding to its symbols keep it loaded today
// only by accident of the build.
TEST(NotecoreLibrary, StaysLoadedAfterItsLastHandleIsClosed) {
    // This test stands outside the LoadedLibrary fixture and opens its own handle, so it does not
    // depend on one held by a suite.
    void* opened = dlopen(NOTECORE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(opened, nullptr) << dlerror();
    link_map* map = nullptr;
    // The link map leads to the library's dynamic section in memory, an array of tagged entries
    // that ends with DT_NULL. The flag is read before dlclose, while the map is certain to be
    // valid.
    ASSERT_EQ(dlinfo(opened, RTLD_DI_LINKMAP, &map), 0) << dlerror();
    bool asksToStay = false;
    for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == DT_FLAGS_1) asksToStay = (entry->d_un.d_val & DF_1_NODELETE) != 0;
    EXPECT_TRUE(asksToStay) << "linked without -z nodelete";
    dlclose(opened);
    // RTLD_NOLOAD loads nothing: it yields a handle if the library is still in memory and null
    // otherwise. A handle obtained this way adds a reference of its own, hence the second dlclose.
    void* still = dlopen(NOTECORE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the library was unloaded";
    if (still) dlclose(still);
}

}  // namespace
