// The free functions of the result records. Each releases the buffers inside a record (never
// the record passed by value), tests every pointer before it frees it, and walks a list by its
// signed count, so a failure record (null pointers, count 0) frees nothing.

#include "log/note_log.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <cstdlib>

using notecore::ExportLines;
using notecore::runExport;

namespace {

template <typename Pointer>
void freeIfSet(Pointer pointer) {
    if (pointer != nullptr) std::free(pointer);
}

// Frees and clears the three buffers of an image, each logged under prefix.
void freeImageBuffers(CNoteImage& image, const char* prefix) {
    if (image.pixel != nullptr) {
        NOTE_LOG(INFO) << prefix << " pixel";
        std::free(image.pixel);
        image.pixel = nullptr;
    }
    if (image.bytes != nullptr) {
        NOTE_LOG(INFO) << prefix << " bytes";
        std::free(image.bytes);
        image.bytes = nullptr;
    }
    if (image.trailPixel != nullptr) {
        NOTE_LOG(INFO) << prefix << " trailPixel";
        std::free(image.trailPixel);
        image.trailPixel = nullptr;
    }
}

void freeImage(CNoteImage image) {
    NOTE_LOG(INFO) << "freeCNoteImage";
    freeImageBuffers(image, "freeCNoteImage");
}

// The producers fill digestData with a malloc'd string or null, so it is freed with the others.
// Its line is a debug line: a text-box search frees every box of every note it reads.
void freeTextBox(const TextBoxInfo& info) {
    NOTE_DEBUG_LOG() << "freeTextBoxInfo";
    freeIfSet(info.firstText);
    freeIfSet(info.text);
    freeIfSet(info.digestData);
}

void freeTrail(const TrailInfo& trail) {
    freeIfSet(trail.name);
    if (trail.eventCount > 0) freeIfSet(trail.events);
}

template <typename List, typename FreeItem>
void freeList(const List& list, FreeItem freeItem) {
    if (list.count <= 0 || list.items == nullptr) return;
    for (int32_t index = 0; index < list.count; ++index) freeItem(list.items[index]);
    std::free(list.items);
}

}  // namespace

extern "C" {

NOTECORE_API void freeCNoteImage(CNoteImage image) {
    runExport({"freeCNoteImage", ExportLines::None}, [&] { freeImage(image); });
}

NOTECORE_API void freeCNoteImageList(CNoteImageList list) {
    runExport({"freeCNoteImageList", ExportLines::None}, [&] { freeList(list, freeImage); });
}

NOTECORE_API void freeNoteImagePtr(CNoteImage* image) {
    runExport({"freeNoteImagePtr", ExportLines::None}, [&] {
        NOTE_LOG(INFO) << "freeNoteImagePtr";
        if (image == nullptr) return;
        freeImageBuffers(*image, "freeNoteImagePtr");
        delete image;
    });
}

NOTECORE_API void freeTextBoxInfo(TextBoxInfo info) {
    runExport({"freeTextBoxInfo", ExportLines::None}, [&] { freeTextBox(info); });
}

NOTECORE_API void freeTextBoxInfoList(TextBoxList list) {
    runExport({"freeTextBoxInfoList", ExportLines::None}, [&] { freeList(list, freeTextBox); });
}

NOTECORE_API void freeTrails(TrailInfo trail) {
    runExport({"freeTrails", ExportLines::None}, [&] { freeTrail(trail); });
}

NOTECORE_API void freeTrailsList(GetTrailsList list) {
    runExport({"freeTrailsList", ExportLines::None}, [&] { freeList(list, freeTrail); });
}

}  // extern "C"
