/*
 * Adds the background layer to a page's layer sequence, testing the special words before treating
 * the text as a list; otherwise "none" would become "none,BGLAYER".
 */
#include "IwProcess/IwFileProcess/iwdatafile/background_layer_sequence.h"

#include "IwProcess/iwcommon.h"
#include "log/note_log.h"

namespace notecore {
namespace {

constexpr std::string_view kBackground = "BGLAYER";

}  // namespace

std::string withBackgroundLayer(std::string layerSeq, std::int32_t page) {
    if (layerSeq == "nolayer") {
        NOTE_LOG(INFO) << "过渡版本,nolayer表示所有图层关闭,无需处理";
        return layerSeq;
    }
    if (layerSeq == "none") {
        layerSeq = kBackground;
        NOTE_LOG(INFO) << "none--new layerseq:" << layerSeq;
        return layerSeq;
    }
    if (layerListHasBackground(layerSeq)) {
        NOTE_LOG(INFO) << "no need add bglayer";
        return layerSeq;
    }
    NOTE_LOG(INFO) << "need add bglayer. page:" << page;
    // Keeps one separator before the new item: "A,B" and "A,B," both become "A,B,BGLAYER".
    if (!layerSeq.ends_with(',')) layerSeq += ',';
    layerSeq += kBackground;
    NOTE_LOG(INFO) << "new layerseq:" << layerSeq;
    return layerSeq;
}

}  // namespace notecore
