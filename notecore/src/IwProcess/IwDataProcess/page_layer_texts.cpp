// The LAYERINFO and LAYERSEQ workers of page_layer_texts.h. A changed text is stored by
// appending the whole page block again (IwFileChange::changePageFeature), so the record is read
// with every key; the strokes are left in the file, only the TOTALPATH offset is carried over.

#include "IwProcess/IwDataProcess/page_layer_texts.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "log/note_log.h"

#include <algorithm>

namespace notecore {
namespace {

// The description as stored: the block format reserves ':' for the key separator.
std::string storedLayerInfo(std::string layerInfo) {
    // The replacement is one-way: "a:b" is stored as "a#b", and the readers below hand back "a#b"
    // without restoring the ':'.
    std::replace(layerInfo.begin(), layerInfo.end(), ':', '#');
    return layerInfo;
}

}  // namespace

std::string fetchPageLayerinfoImpl(std::string path, int pageNumber) {
    // Checked before the file is opened, so a bad page number costs no file access. A caller
    // cannot tell a failure from a page whose stored text is itself "none".
    if (pageNumber <= 0) {
        NOTE_LOG(ERROR) << "illeage para iPage:" << pageNumber;
        return "none";
    }
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return "none";
    }
    IwPageFeature page;
    if (file.fileLoad().fetchPageFeatureLayerinfo(page, pageNumber) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeatureLayerinfo error";
        return "none";
    }
    return page.m_layerinfo;
}

std::string fetchPageLayerSeqText(std::string path, int pageNumber) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return "nolayer";
    }
    IwPageFeature page;
    // Just the LAYERSEQ entry is asked for, so this record is fit for reading that text and must
    // not be handed to changePageFeature, which stores a whole page block.
    if (file.fileLoad().fetchPageFeature(page, pageNumber, PageFeatureMask::only({PageMaskEntry::LayerSeq})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return "nolayer";
    }
    return page.m_layerseq;
}

bool setPageLayerinfoImpl(std::string path, int pageNumber, std::string layerInfo) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return false;
    }
    IwPageFeature page;
    if (file.fileLoad().fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return false;
    }
    // Converted before the comparison because the page holds the '#' form. Comparing the raw "a:b"
    // with a stored "a#b" would count as a change and append the same block again on each call.
    std::string stored = storedLayerInfo(std::move(layerInfo));
    NOTE_LOG(INFO) << "replace Layerinfo:" << stored;
    if (page.m_layerinfo == stored) {
        NOTE_LOG(INFO) << "same layerinfo, no need save, return directlt";
        return true;
    }
    // Up to here only the record in memory differs; the file is touched by changePageFeature.
    page.setLayerInfo(std::move(stored));
    if (file.fileChange().changePageFeature(page, pageNumber) != 0) {
        NOTE_LOG(ERROR) << "changePageFeature error";
        return false;
    }
    return true;
}

std::int32_t setPageLayerinfoandseqImpl(std::string path, int pageNumber, std::string layerInfo,
                                        std::string layerSeq) {
    IwDataFile file;
    if (!file.init_datafile(std::move(path))) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return -1;
    }
    // The index is read once and passed to both the page read and the append, so the two steps
    // work from the same one.
    IwFileIndexModule index;
    if (file.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return -1;
    }
    IwPageFeature page;
    if (file.fileLoad().fetchPageFeatureWithIndex(page, index, pageNumber, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return -1;
    }
    std::string stored = storedLayerInfo(std::move(layerInfo));
    // Both texts have to match to skip the write. The layer list is compared and stored as given,
    // while the description is compared in its '#' form. The result 1 is a success too, so callers
    // must test for -1 and not for a value other than 0.
    if (page.m_layerinfo == stored && page.m_layerseq == layerSeq) {
        NOTE_LOG(INFO) << "same layerinfo and layerseq, return true directly";
        return 1;
    }
    page.setLayerInfo(std::move(stored));
    page.setLayerSeq(std::move(layerSeq));
    // One append stores both texts, even when just one of them changed, so the file does not grow
    // by two page blocks for one call.
    if (file.fileChange().changePageFeature(page, index, pageNumber) != 0) {
        NOTE_LOG(ERROR) << "changePageFeature error";
        return -1;
    }
    return 0;
}

}  // namespace notecore
