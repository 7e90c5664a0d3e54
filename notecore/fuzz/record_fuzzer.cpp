// libFuzzer target over the stroke-record readers and the TOTALPATH block decoder. The first
// input byte picks the entry point, the rest is the record or block payload.

#include "IwProcess/iwprocessglobal/total_path.h"
#include "IwProcess/iwprocessglobal/trail_record.h"
#include "IwProcess/iwprocessglobal/trail_record_legacy.h"

#include <glog/logging.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

using notecore::TrailRecordReader;

constexpr std::array<TrailRecordReader, 6> kReaders{notecore::data2Trail,      notecore::data2Trail_0001,
                                                    notecore::data2Trail_0002, notecore::data2Trail_016,
                                                    notecore::data2Trail_007,  notecore::data2Trail_010};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FLAGS_minloglevel = google::GLOG_FATAL;
    if (size == 0 || size > INT_MAX) return 0;
    const std::uint8_t selector = data[0];
    const TrailRecordReader reader = kReaders[selector % kReaders.size()];
    const std::uint8_t* payload = data + 1;
    const std::size_t length = size - 1;
    if (selector & 0x80) {
        notecore::TrailList strokes;
        notecore::decodeTotalPathBlock(payload, length, strokes, reader);
    } else {
        notecore::TrailContainer trail;
        reader(payload, static_cast<std::int32_t>(length), trail);
    }
    return 0;
}
