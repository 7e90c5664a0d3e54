// The free functions of the result records. The sanitizers of the dev build do the checking:
// a record freed incompletely is a reported leak, a buffer freed that should have stayed the
// caller's becomes a double free when the test releases it itself.

#include "log_capture/log_capture.h"
#include "notecore/notecore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using iw::test::LogCapture;
using testing::ElementsAre;
using testing::IsEmpty;

template <typename T>
T* allocate(std::size_t count = 1) {
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

char* copyText(const char* text) {
    char* copy = allocate<char>(std::strlen(text) + 1);
    std::strcpy(copy, text);
    return copy;
}

CNoteImage filledImage() {
    CNoteImage image{};
    image.pixel = allocate<uint32_t>(4);
    image.trailPixel = allocate<uint32_t>(4);
    image.bytes = allocate<unsigned char>(3);
    image.width = image.height = 2;
    image.status = 1;
    return image;
}

TextBoxInfo filledTextBox() {
    TextBoxInfo info{};
    info.firstText = copyText("first");
    info.text = copyText("text");
    info.digestData = copyText("{\"digest\":1}");
    return info;
}

TrailInfo filledTrail(int32_t events) {
    TrailInfo trail{};
    trail.name = copyText("stroke");
    trail.events = allocate<PointerEvent>(events > 0 ? static_cast<std::size_t>(events) : 1);
    trail.eventCount = events;
    return trail;
}

TEST(FreeExports, FailureRecordsFreeNothing) {
    LogCapture log;
    freeCNoteImage(CNoteImage{});
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("freeCNoteImage"));
    log.clear();
    freeCNoteImageList(CNoteImageList{});
    freeTextBoxInfoList(TextBoxList{});
    freeTrails(TrailInfo{});
    freeTrailsList(GetTrailsList{});
    EXPECT_THAT(log.messages(google::GLOG_INFO), IsEmpty());
    {
        const iw::test::DebugLines debug;
        freeTextBoxInfo(TextBoxInfo{});
    }
    freeNoteImagePtr(nullptr);
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("freeTextBoxInfo", "freeNoteImagePtr"));
}

TEST(FreeExports, FilledRecordsAreReleasedWhole) {
    LogCapture log;
    freeCNoteImage(filledImage());
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("freeCNoteImage", "freeCNoteImage pixel",
                                                             "freeCNoteImage bytes", "freeCNoteImage trailPixel"));
    freeTextBoxInfo(filledTextBox());
    freeTrails(filledTrail(3));

    CNoteImageList images{allocate<CNoteImage>(2), 2};
    images.items[0] = filledImage();
    images.items[1].pixel = allocate<uint32_t>(1);
    freeCNoteImageList(images);

    TextBoxList boxes{allocate<TextBoxInfo>(2), 2};
    boxes.items[0] = filledTextBox();
    boxes.items[1] = filledTextBox();
    std::free(boxes.items[1].digestData);
    boxes.items[1].digestData = nullptr;  // producers may leave it null
    freeTextBoxInfoList(boxes);

    GetTrailsList trails{allocate<TrailInfo>(2), 2};
    trails.items[0] = filledTrail(2);
    trails.items[1] = filledTrail(5);
    freeTrailsList(trails);
}

TEST(FreeExports, CountsOfZeroLeaveTheCallersBuffers) {
    CNoteImageList images{allocate<CNoteImage>(1), 0};
    images.items[0] = filledImage();
    freeCNoteImageList(images);
    freeCNoteImage(images.items[0]);  // still there to be freed
    std::free(images.items);

    TrailInfo trail = filledTrail(0);
    freeTrails(trail);
    std::free(trail.events);  // the name went, the events stayed
}

TEST(FreeExports, ImageRecordMadeWithNewIsDestroyed) {
    LogCapture log;
    freeNoteImagePtr(new CNoteImage(filledImage()));
    EXPECT_THAT(log.messages(google::GLOG_INFO), ElementsAre("freeNoteImagePtr", "freeNoteImagePtr pixel",
                                                             "freeNoteImagePtr bytes", "freeNoteImagePtr trailPixel"));
}

}  // namespace
