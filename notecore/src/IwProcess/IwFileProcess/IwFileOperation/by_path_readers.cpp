/*
 * Three readers that start from a path, each built on the one before: the stroke reader asks the
 * page reader, which asks the footer reader where the page block lies. The reading itself is done
 * by the footer_through_tail helpers on a stream opened here. Its result code passes through
 * closeReaderStream, so a failed close replaces it with 25.
 */
#include "IwProcess/IwFileProcess/IwFileOperation/by_path_readers.h"

#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

namespace notecore {

using log::ErrmsgLabel;

std::int32_t fetchIndexByPath(std::string path, IwFileIndexModule& index) {
    IwStream stream = openForReading(path, ErrmsgLabel::Comma);
    if (!stream) return 1;
    return closeReaderStream(
        stream, readFooterThroughTail(stream.get(), index, TailWordRule::CurrentVersionOnly, "file tail str error"));
}

std::int32_t fetchPageFeatureByPath(std::string path, IwPageFeature& page, int pageNumber,
                                    const PageFeatureMask& mask) {
    IwFileIndexModule index;
    // This call opens and closes a stream of its own, so the file is opened a second time below
    // for the page block. Whatever code the footer read gave, the caller sees 14.
    if (fetchIndexByPath(path, index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return 14;
    }
    const std::int32_t site = index.fetchIndexSiteWithNumber(std::string(container::kPageKeyPrefix), pageNumber);
    // An offset of 0 counts as no page, just as a negative one does, and the file is then not
    // opened again.
    if (site <= 0) {
        NOTE_LOG(ERROR) << "page moudle not exist:" << pageNumber;
        return 6;
    }
    IwStream stream = openForReading(path, ErrmsgLabel::Comma);
    if (!stream) return 1;
    return closeReaderStream(stream, readPageBlock(stream, site, [&](const ItemList& items) {
                                 return setInfoOfPageFeature(page, items, path, mask);
                             }));
}

std::int32_t fetchPageTextBoxInfoImpl(TrailList& strokes, std::string path, int pageNumber) {
    IwPageFeature page;
    const PageFeatureMask mask =
        PageFeatureMask::only({PageMaskEntry::TotalPath, PageMaskEntry::StrokeHead, PageMaskEntry::Strokes});
    if (fetchPageFeatureByPath(std::move(path), page, pageNumber, mask) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return 26;
    }
    strokes = page.m_trails;
    NOTE_LOG(INFO) << "PAGETRAILS size:" << strokes.size();
    return 0;
}

}  // namespace notecore
