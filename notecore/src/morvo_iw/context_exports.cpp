// The exports that create, set up and free a processing context.

#include "IwProcess/IwFileProcess/iwdatafile/upgrade_stop.h"
#include "IwProcess/iwcommon.h"
#include "log/note_log.h"
#include "morvo_iw/context_registry.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <cstdint>
#include <memory>
#include <string>

using notecore::ExportLines;
using notecore::IwCommon;
using notecore::lookUpContext;
using notecore::runExport;

namespace {

// The layers screenRotation resizes together; a layer left out here would keep its old image size
// after a rotation.
constexpr const char* kLayerNames[] = {"MAINLAYER", "LAYER1", "LAYER2", "LAYER3", "BGLAYER", "LASSOLAYER"};

// The initialisations' shared frame: the machine type line, the worker, the result after the
// End text.
template <typename Initialise>
bool initialiseContext(const char* name, std::int32_t machineType, std::int64_t handle, Initialise initialise) {
    // The false here is the answer when the body throws, so a caller can't tell an exception from
    // an initialisation that returned false.
    return runExport({name, ExportLines::BeginEnd}, false, [&](notecore::ExportCall& call) {
        NOTE_LOG(INFO) << "machineType:" << machineType;
        const std::shared_ptr<IwCommon> context = lookUpContext(handle, name);
        // For an unknown handle the && stops before initialise, which therefore gets a reference
        // to a live context in every call.
        const bool done = context && initialise(*context);
        // Set before the body returns, because the End line is written afterwards: a success ends
        // in 1, a failed initialisation or an unknown handle in 0.
        call.appendToEnd(done ? "1" : "0");
        return done;
    });
}

}  // namespace

extern "C" {

NOTECORE_API int64_t createInkWardenNote(void) {
    return runExport({"createInkWardenNote", ExportLines::None}, std::int64_t{0}, [] {
        auto context = std::make_shared<IwCommon>();
        // Done before registration, while no other thread can reach the context through a handle.
        notecore::setDefaultEmrRange(context->emrMaxX, context->emrMaxY);
        // The move leaves the local pointer empty, so from here on the context is reachable only
        // through its handle.
        const notecore::ContextHandle handle = notecore::registerContext(std::move(context));
        NOTE_LOG(INFO) << "shellui native test common:" << handle << '\n';
        NOTE_LOG(INFO) << "shellui native test common pp:" << handle << '\n';
        return handle;
    });
}

// An unknown or already removed handle yields null, and reset() on that does nothing. If another
// thread still holds the context from an earlier lookup, reset() drops only this share and the
// destructor waits for that holder.
NOTECORE_API void freeCommon(int64_t context) {
    // The registry hands the context back, so its destructor runs here, inside the frame.
    runExport({"freeCommon", ExportLines::None}, [&] { notecore::unregisterContext(context).reset(); });
}

NOTECORE_API bool initNoteProcess(int32_t machineType, int64_t context) {
    return initialiseContext("initNoteProcess", machineType, context,
                             [&](IwCommon& common) { return notecore::initNoteProcessImages(common, machineType); });
}

NOTECORE_API bool markInitProcess(int32_t machineType, int64_t context) {
    return initialiseContext("markInitProcess", machineType, context, [&](IwCommon& common) {
        // The extra ERROR line comes on top of the 0 in the End line; an unknown handle doesn't
        // get here and logs its own error in lookUpContext.
        if (notecore::initMarkProcessImages(common, machineType)) return true;
        NOTE_LOG(ERROR) << "markInitProcess error";
        return false;
    });
}

NOTECORE_API void changeDirtyFlag(bool flag, int64_t context) {
    runExport({"changeDirtyFlag", ExportLines::None}, [&] {
        // The shared pointer keeps the context alive to the end of the body, even if freeCommon
        // removes the handle on another thread meanwhile.
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "changeDirtyFlag");
        if (!common) return;
        common->dirtyFlag = flag ? 1 : 0;
        NOTE_LOG(INFO) << (flag ? "turn on DIRTYFLAG" : "turn off DIRTYFLAG");
    });
}

NOTECORE_API int32_t changeDrawVersion(int32_t drawVersion, int64_t context) {
    return runExport({"changeDrawVersion", ExportLines::None}, std::int32_t{0}, [&]() -> std::int32_t {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "changeDrawVersion");
        if (!common) return 0;
        // Only 1 and 3 are stored; any other number leaves the context's version as it was.
        if (drawVersion == 1 || drawVersion == 3) common->drawVersion = drawVersion;
        // The answer is the length of the line with a line break, which callers compare.
        const std::string line = "Current DRAWVERSION:" + std::to_string(drawVersion);
        NOTE_DEBUG_LOG() << line;
        // The text before the number has 20 characters, so version 3 gives 20 + 1 + 1 = 22 and a
        // two-digit number gives 23. Rewording the line changes the answer; 0 is left for an
        // unknown context or an exception.
        return static_cast<std::int32_t>(line.size() + 1);
    });
}

NOTECORE_API void changeRecognStatus(bool flag, int64_t context) {
    runExport({"changeRecognStatus", ExportLines::None}, [&] {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "changeRecognStatus");
        if (!common) return;
        common->realtimeRecogn = flag ? 1 : 0;
        NOTE_LOG(INFO) << "REALTIMERECOGN changed:" << (flag ? 1 : 0);
    });
}

NOTECORE_API bool screenRotation(int64_t context, int32_t rotationType, int32_t offsetX, int32_t offsetY) {
    return runExport({"screenRotation", ExportLines::BeginEnd}, false, [&] {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "screenRotation");
        if (!common) return false;
        // Resizing happens only on a change of rotation. A call that repeats the current type
        // leaves the layer images and the screen rectangle alone and just updates the offsets.
        if (rotationType != common->rotationType) {
            common->rotationType = rotationType;
            for (const char* layerName : kLayerNames) common->resizeLayerImage(layerName, rotationType);
            common->setScreenRect(rotationType);
        }
        // Stored on each successful call, as the offsets can change while the rotation stays the
        // same.
        common->offsetX = offsetX;
        common->offsetY = offsetY;
        NOTE_LOG(INFO) << "SCREENROTATION TYPE:" << rotationType << " OFFSET_X:" << offsetX << " OFFSET_Y:" << offsetY;
        return true;
    });
}

NOTECORE_API void stopFileUpdate(int64_t context) {
    runExport({"stopFileUpdate", ExportLines::None}, [&] {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "stopFileUpdate");
        if (!common) return;
        notecore::requestUpgradeStop(*common);
        NOTE_LOG(INFO) << "stopFileUpdate suc.//////////";
    });
}

NOTECORE_API void setLayersSaveFlagFalse(int64_t context) {
    runExport({"setLayersSaveFlagFalse", ExportLines::BeginEndMarked}, [&] {
        const std::shared_ptr<IwCommon> common = lookUpContext(context, "setLayersSaveFlagFalse");
        // With all flags at 0, saveCurrentLayers skips saveNotePage and still reports success,
        // until something sets one of the flags it checks again.
        if (common) common->layerSaveFlags.fill(0);
    });
}

}  // extern "C"
