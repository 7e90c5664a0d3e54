// Both loaders read the block with the shared decoder of the current layout, then upgrade and
// append its strokes one at a time.

#include "IwProcess/IwFileProcess/iwupdatefile/total_path_upgrade_loaders.h"

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/total_path.h"
#include "log/note_log.h"

#include <cstdio>
#include <vector>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Selects the stroke change, and for Info also an extra check of the file feature in
// loadWithUpgrade.
enum class Upgrade { Info, Color };

// The payload of the block at offset (the bytes after its length word); 0 or the code.
std::uint8_t readBlockPayload(IwStream& file, std::int32_t offset, std::vector<unsigned char>& payload) {
    // The file's size is measured first, because both the offset and the stored length are checked
    // against it before anything is allocated.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
        return 38;
    }
    const std::int64_t size = std::ftell(file.get());
    // The length word itself must fit: in a file of 100 bytes, offset 96 passes and 97 gives 17.
    // The sum is done in 64 bits so that a large offset cannot overflow.
    if (offset < 0 || size < offset + std::int64_t{4}) {
        NOTE_LOG(ERROR) << "totalpath site error";
        return 17;
    }
    if (std::fseek(file.get(), offset, SEEK_SET) != 0) {
        NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
        return 38;
    }
    std::int32_t length = 0;
    if (std::fread(&length, sizeof length, 1, file.get()) != 1) {
        NOTE_LOG_SYSTEM_ERROR("read totalpath tmpTrailsLen error-----errno:", ErrmsgLabel::Comma);
        return 17;
    }
    // Bounds the length before the resize below, so a damaged word cannot ask for a huge buffer.
    // With size 100 and offset 80, 16 bytes remain after the length word, so 16 is accepted and 17
    // is refused. The lower bound of 4 also turns away negative lengths, which would become
    // enormous in the cast to size_t.
    if (length < 4 || offset + std::int64_t{4} + length > size) {
        NOTE_LOG(ERROR) << "read totalpath trailsize error: block length " << length;
        return 17;
    }
    payload.resize(static_cast<std::size_t>(length));
    if (std::fread(payload.data(), payload.size(), 1, file.get()) != 1) {
        NOTE_LOG_SYSTEM_ERROR("read trail data error-----errno:", ErrmsgLabel::Comma);
        return 17;
    }
    return 0;
}

// 0, or 46 for a title or link stroke whose kind text is not of the older width.
std::uint8_t upgradeStroke(TrailContainer& trail, Upgrade upgrade) {
    // The colour change applies to every stroke, whatever its kind, and has no failure code here.
    if (upgrade == Upgrade::Color) {
        upgradeTrailColor(trail);
        return 0;
    }
    if (!trail.isTitleTrail() && !trail.isLinkTrail()) return 0;
    // The count is taken before the text is widened, so a stroke already in the wider form is
    // refused with 46 and not widened a second time.
    const std::size_t fields = decodeKindFields(trail.m_kindInfo).size();
    if (fields != kNarrowKindFields) {
        NOTE_LOG(ERROR) << "decodeShadowInfo size error:" << fields;
        return 46;
    }
    widenKindText(trail);
    return 0;
}

// The shared body of both loaders. It binds the path, reads the whole block into memory, decodes
// it into a local list and only then moves the strokes one by one to the caller. A block that
// fails to decode therefore adds nothing, while a stroke that fails to upgrade ends the load after
// the ones before it were handed over.
std::uint8_t loadWithUpgrade(std::string path, std::int32_t offset, TrailList& strokes, std::int32_t& count,
                             Upgrade upgrade) {
    IwFileLoad load;
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return 30;
    }
    // Tested after the path is bound, so a path that cannot be bound gives 30 even when there is
    // no block. This return leaves count unwritten.
    if (offset == 0) return 0;
    // Only the success of this read matters: the feature is local and no value of it is used
    // further on.
    if (upgrade == Upgrade::Info) {
        IwFileFeature feature;
        if (load.fetchFileFeature(feature) != 0) {
            NOTE_LOG(ERROR) << "fetchIndexFilefea error";
            return 17;
        }
    }
    IwStream file = iwfopen(path.c_str(), "rb");
    if (!file) {
        NOTE_LOG(ERROR) << "file open error";
        return 1;
    }
    std::vector<unsigned char> payload;
    if (const std::uint8_t result = readBlockPayload(file, offset, payload); result != 0) return result;
    TrailList loaded;
    if (!decodeTotalPathBlock(payload.data(), payload.size(), loaded)) {
        NOTE_LOG(ERROR) << "data2Trail error";
        return 46;
    }
    for (TrailContainer& trail : loaded) {
        // Upgraded while still in the local list, so the caller's list receives only strokes in
        // the new form.
        if (const std::uint8_t result = upgradeStroke(trail, upgrade); result != 0) return result;
        strokes.push_back(std::move(trail));
    }
    if (!iwfclose(file, kCloseOnly)) {
        NOTE_LOG(ERROR) << "fclose error";
        return 25;
    }
    // Counts the caller's whole list: 3 strokes present before the call and 5 loaded here give 8.
    count = static_cast<std::int32_t>(strokes.size());
    return 0;
}

}  // namespace

std::uint8_t loadTotalPathWithInfoUpgrade(std::string path, std::int32_t offset, TrailList& strokes,
                                          std::int32_t& count) {
    return loadWithUpgrade(std::move(path), offset, strokes, count, Upgrade::Info);
}

std::uint8_t loadTotalPathWithColorUpgrade(std::string path, std::int32_t offset, TrailList& strokes,
                                           std::int32_t& count) {
    return loadWithUpgrade(std::move(path), offset, strokes, count, Upgrade::Color);
}

}  // namespace notecore
