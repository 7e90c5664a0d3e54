// The context exports in process: the images and geometry the initialisations leave, the
// switches they store, the stop flag across threads, contexts that outlive freeCommon while in
// use, and the host table.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "fake_note_clock.h"
#include "log_capture/log_capture.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/host_api.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace notecore {
namespace {

using iw::test::LogCapture;
using testing::Contains;

// The geometry is shared by the whole process, so it is reset before and after each test;
// otherwise the size one test chose would leak into the next. The handle's initialiser runs before
// the constructor body, so the context already exists when the first reset happens.
class ContextExports : public testing::Test {
protected:
    ContextExports() { resetGeometry(); }
    ~ContextExports() override {
        freeCommon(handle_);
        resetGeometry();
    }

    // The reference outlives the local shared pointer only because the registry keeps its own. Use
    // it only while the handle is registered, not after freeCommon.
    IwCommon& context() {
        const std::shared_ptr<IwCommon> found = findContext(handle_);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    std::int64_t handle_ = createInkWardenNote();
};

void expectSize(const CIMAGE* image, int width, int height) {
    // Stops before a null image is dereferenced, but leaves only this helper; the calling test
    // continues.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
}

TEST_F(ContextExports, SecondInitialisationKeepsTheImagesButNotTheGeometry) {
    ASSERT_TRUE(initNoteProcess(5, handle_));
    expectSize(context().portraitWorkImage, 1920, 2560);
    expectSize(context().landscapeWorkImage, 2560, 1920);
    // The address is kept to show that the second call leaves the same image object in place, not
    // an equal new one.
    const CIMAGE* portrait = context().portraitWorkImage;

    ASSERT_TRUE(initNoteProcess(3, handle_));
    EXPECT_EQ(context().portraitWorkImage, portrait);
    expectSize(context().portraitWorkImage, 1920, 2560);
    // Geometry and images now differ on purpose: the screen is 1404 by 1872 while the work image
    // stays at 1920 by 2560.
    EXPECT_EQ(currentGeometry().portrait, (PageGeometry::Size{1404, 1872}));
    EXPECT_EQ(context().screenRect, (Rect{0, 0, 1404, 1872}));
}

TEST_F(ContextExports, MarkInitialisationMakesTheMainLayer) {
    LogCapture log;
    ASSERT_TRUE(markInitProcess(3, handle_));
    expectSize(context().mainLayerImage, 1404, 1872);
    expectSize(context().portraitWorkImage, 1404, 1872);
    // Checks that each message is present, not the order they were logged in.
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                testing::AllOf(Contains("markInitProcess Begin.//////////"), Contains("MAINLAYERCIMAGE create"),
                               Contains("markInitProcess End.//////////1")));
}

TEST_F(ContextExports, RotationResizesOnlyExistingLayers) {
    ASSERT_TRUE(initNoteProcess(3, handle_));
    ASSERT_TRUE(screenRotation(handle_, 1090, 0, 0));
    EXPECT_EQ(context().mainLayerImage, nullptr) << "no page loaded, no layer image";
    EXPECT_EQ(context().screenRect, (Rect{0, 0, 1872, 1404}));

    // Makes sure LAYER1 has an image, so that the next rotation has a layer to resize.
    ASSERT_NE(context().layerImageByName("LAYER1"), nullptr);
    ASSERT_TRUE(screenRotation(handle_, 2000, 7, 8));
    // Both sides are 4/3 of the rotated screen: 1872 becomes 2496 and 1404 becomes 1872.
    expectSize(context().layer1Image, 2496, 1872);
    const CIMAGE* layer1 = context().layer1Image;
    // Only the offsets differ from the call before, and they must be stored even though the image
    // is left alone.
    ASSERT_TRUE(screenRotation(handle_, 2000, 9, 10));
    EXPECT_EQ(context().layer1Image, layer1) << "same rotation, nothing re-created";
    EXPECT_EQ(context().offsetX, 9);
    EXPECT_EQ(context().offsetY, 10);
}

TEST_F(ContextExports, SwitchesAreStored) {
    changeDrawVersion(3, handle_);
    changeDrawVersion(2, handle_);
    EXPECT_EQ(context().drawVersion, 3) << "only 1 and 3 are kept";
    changeDirtyFlag(true, handle_);
    EXPECT_EQ(context().dirtyFlag, 1);
    changeRecognStatus(true, handle_);
    EXPECT_EQ(context().realtimeRecogn, 1);
    // Mixed values, so the check afterwards proves that the set flags were cleared and the unset
    // one stayed at zero.
    context().layerSaveFlags = {1, 1, 0, 1, 1};
    setLayersSaveFlagFalse(handle_);
    EXPECT_EQ(context().layerSaveFlags, (std::array<std::uint8_t, 5>{}));
}

TEST_F(ContextExports, StopRequestFromAnotherThreadReachesTheRunningUpgrade) {
    // Held for the whole test, so the thread can use the context by reference.
    const std::shared_ptr<IwCommon> upgrading = findContext(handle_);
    std::atomic<bool> seen = false;
    std::thread upgrade([&] {
        while (!upgradeStopRequested(*upgrading)) std::this_thread::yield();
        seen = true;
    });
    std::thread([&] { stopFileUpdate(handle_); }).join();
    // Returns only once the loop has seen the request, which was made through the handle and not
    // through the shared pointer.
    upgrade.join();
    EXPECT_TRUE(seen);
}

TEST_F(ContextExports, ContextInUseOutlivesFreeCommon) {
    std::shared_ptr<IwCommon> inUse = findContext(handle_);
    // Capturing starts before the context is freed, so a destructor message logged too early would
    // be caught.
    LogCapture log;
    freeCommon(handle_);
    EXPECT_EQ(findContext(handle_), nullptr);
    EXPECT_FALSE(initNoteProcess(3, handle_));
    EXPECT_THAT(log.messages(google::GLOG_INFO), testing::Not(Contains("~IwCommon")));
    requestUpgradeStop(*inUse);  // still a live object
    // Drops the last reference, and only now does the destructor run.
    inUse.reset();
    EXPECT_THAT(log.messages(google::GLOG_INFO), Contains("~IwCommon"));

    const std::int64_t next = createInkWardenNote();
    EXPECT_GT(next, handle_) << "ids are never reused";
    freeCommon(next);
}

TEST(LongRunningSum, WaitsFiveMilliseconds) {
    test::FakeNoteClock clock;
    const WallTime start = clock.now();
    EXPECT_EQ(sum_long_running(2, 3), 5);
    // An exact match is possible because the wait goes through the fake clock; real sleeping could
    // take longer.
    EXPECT_EQ(clock.now() - start, std::chrono::milliseconds(5));
    EXPECT_EQ(sum(INT64_MAX, 1), INT64_MIN) << "wraps instead of overflowing";
}

// Keeps the text as its own string, so it can be checked after the post call has returned.
struct PostedMessage {
    std::int64_t port = 0;
    std::int32_t type = 0;
    bool flag = false;
    std::string text;
};
// Global because the poster is a plain function pointer and has no object to store its result in.
PostedMessage lastPosted;

bool recordPost(std::int64_t port, const NotecoreHostMessage* message) {
    // Reads only the value that the message type announces and leaves the other field at false or
    // empty.
    lastPosted = {port, message->type, message->type == NOTECORE_HOST_MESSAGE_BOOL && message->value.asBool,
                  message->type == NOTECORE_HOST_MESSAGE_STRING ? message->value.asString : ""};
    return true;
}

bool refusePost(std::int64_t, const NotecoreHostMessage*) { return false; }

// The entries are static because the returned table only points to them, and the entry with a null
// name ends the list. Each call overwrites the same array, so a table made earlier then shows the
// newer poster as well.
NotecoreHostApi hostApi(std::int32_t major, NotecoreHostPostMessage poster) {
    static NotecoreHostApiEntry entries[3];
    entries[0] = {"new_native_port", nullptr};
    entries[1] = {NOTECORE_HOST_POST_MESSAGE, reinterpret_cast<void (*)(void)>(poster)};
    entries[2] = {nullptr, nullptr};
    return {major, 0, entries};
}

TEST(HostApi, TakesThePostEntryOfVersionTwoOnly) {
    const NotecoreHostApi current = hostApi(2, &recordPost);
    ASSERT_EQ(InitHostApiDL(const_cast<NotecoreHostApi*>(&current)), 0);
    EXPECT_EQ(hostPostMessage(), &recordPost);
    EXPECT_TRUE(postToHost(7, true));
    EXPECT_EQ(std::make_tuple(lastPosted.port, lastPosted.type, lastPosted.flag), std::make_tuple(7, 1, true));
    EXPECT_TRUE(postToHost(8, std::string("F-1")));
    EXPECT_EQ(std::make_tuple(lastPosted.port, lastPosted.type, lastPosted.text), std::make_tuple(8, 5, "F-1"));

    LogCapture log;
    // This also replaces the poster behind the first table. The check below still finds
    // recordPost, so the entry must have been copied when it was taken.
    NotecoreHostApi older = hostApi(1, &refusePost);
    EXPECT_EQ(InitHostApiDL(&older), -1);
    EXPECT_EQ(InitHostApiDL(nullptr), -1);
    const NotecoreHostApiEntry noPoster[] = {{"other", nullptr}, {nullptr, nullptr}};
    NotecoreHostApi withoutPoster{2, 0, noPoster};
    EXPECT_EQ(InitHostApiDL(&withoutPoster), -1);
    EXPECT_EQ(hostPostMessage(), &recordPost) << "a refused table leaves the taken entry";
    // One error for each refusal: the older version, the null table and the table without a post
    // entry.
    EXPECT_EQ(log.messages(google::GLOG_ERROR).size(), 3U);
}

}  // namespace
}  // namespace notecore
