// The page readers of IwFileLoad. Family A reads the footer, FILE_FEATURE and the page block
// through one open file; family B looks the page up in a footer it reads first or is given.

#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Turns a page number into a filled page feature: the footer index gives the offset of the page
// block, the block is read as a list of items, and a filler copies those the mask selects. One
// route does all this on a single stream and can also deliver the file feature; the other closes
// the file between index and page, so a caller can reuse one index for many pages. The handle must
// be bound to a path first. Results are 0 for success and otherwise a code that depends on the
// route taken.
const std::string kPagePrefix(container::kPageKeyPrefix);

}  // namespace

// Runs as a chain in which each stage starts only while result is still 0, so the first failing
// stage decides the code. The index is filled for the caller as well, and a null feature leaves
// out the file feature stage.
std::int32_t IwFileLoad::readPageThroughFooter(IwFileIndexModule& index, IwFileFeature* feature, IwPageFeature& page,
                                               int pageNumber, const PageFeatureMask& mask,
                                               std::string_view missingPageText) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "init path error";
        return 12;
    }
    IwStream stream = openForReading(path(), ErrmsgLabel::Comma);
    if (!stream) return 1;
    std::int32_t result = readFooterThroughTail(stream.get(), index, TailWordRule::FromCurrentVersionOn);
    if (result == 0 && feature) {
        // The file feature is located through the index just read, so this cannot move ahead of
        // the footer. An index without a site for it gives 16, and the page is then not read.
        const std::optional<std::int32_t> site = fileFeatureSite(index);
        result = site ? readFileFeatureBlock(stream, *site, *feature) : 16;
    }
    if (result == 0) {
        // An offset of 0 or less means the index has no such page; it is refused before any seek
        // and reported as 5.
        const std::int32_t site = index.fetchIndexSiteWithNumber(kPagePrefix, pageNumber);
        if (site <= 0) {
            NOTE_LOG(ERROR) << missingPageText << pageNumber;
            result = 5;
        } else {
            result = readPageBlock(stream, site, [&](const ItemList& items) {
                return setInfoOfPageFeature(page, items, path(), mask);
            });
        }
    }
    // The single exit once the file is open: the failures above set result instead of returning,
    // so the stream is closed in each case.
    return closeReaderStream(stream, result);
}

std::int32_t IwFileLoad::fetchIndexFilefeaPagefea(IwFileIndexModule& index, IwFileFeature& feature,
                                                  IwPageFeature& page, int pageNumber, const PageFeatureMask& mask) {
    return readPageThroughFooter(index, &feature, page, pageNumber, mask, "no page data find ");
}

std::int32_t IwFileLoad::fetchIndexFilefeaPagefeaForCopy(IwFileIndexModule& index, IwFileFeature& feature,
                                                         IwPageFeature& page, int pageNumber) {
    return readPageThroughFooter(index, &feature, page, pageNumber, PageFeatureMask::all(), "no page data find ");
}

// Passes a mask that leaves out the strokes, for callers that need the other page fields without
// that data.
std::int32_t IwFileLoad::fetchIndexFilefeaPagefeaWithoutParseTrail(IwFileIndexModule& index, IwFileFeature& feature,
                                                                   IwPageFeature& page, int pageNumber) {
    return readPageThroughFooter(index, &feature, page, pageNumber, PageFeatureMask::allButStrokes(),
                                 "no page data find ");
}

std::int32_t IwFileLoad::fetchIndexPagefea(IwFileIndexModule& index, IwPageFeature& page, int pageNumber) {
    return readPageThroughFooter(index, nullptr, page, pageNumber, PageFeatureMask::all(), "no page data find:");
}

// The lookup comes before the open, so a missing page costs no file access. The code and text for
// that case are parameters because callers differ: fetchPageFeature reports 6, the others here 5.
std::int32_t IwFileLoad::readPageFromIndex(const IwFileIndexModule& index, int pageNumber, std::int32_t missingCode,
                                           std::string_view missingText, const PageFiller& fill) {
    const std::int32_t site = index.fetchIndexSiteWithNumber(kPagePrefix, pageNumber);
    if (site <= 0) {
        NOTE_LOG(ERROR) << missingText << pageNumber;
        return missingCode;
    }
    IwStream stream = openForReading(path(), ErrmsgLabel::Comma);
    if (!stream) return 1;
    return closeReaderStream(stream, readPageBlock(stream, site, fill));
}

// Folds each failure of fetchIndex into 14, so the original code is lost to the caller; 30 means
// that no path was bound.
std::int32_t IwFileLoad::readIndexForPage(IwFileIndexModule& index) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    if (fetchIndex(index) == 0) return 0;
    NOTE_LOG(ERROR) << "fetchIndex error";
    return 14;
}

std::int32_t IwFileLoad::fetchPageFeature(IwPageFeature& page, int pageNumber, const PageFeatureMask& mask) {
    IwFileIndexModule index;
    if (const std::int32_t result = readIndexForPage(index); result != 0) return result;
    return readPageFromIndex(index, pageNumber, 6, "page moudle not exist:", [&](const ItemList& items) {
        return setInfoOfPageFeature(page, items, path(), mask);
    });
}

// For callers that already hold the footer, as the page-id search does when it tries page after
// page with one index. That index must come from the file this handle is bound to, since its
// offsets are applied to that file.
std::int32_t IwFileLoad::fetchPageFeatureWithIndex(IwPageFeature& page, const IwFileIndexModule& index, int pageNumber,
                                                   const PageFeatureMask& mask) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    return readPageFromIndex(index, pageNumber, 5, "page moudle not exist:", [&](const ItemList& items) {
        return setInfoOfPageFeature(page, items, path(), mask);
    });
}

std::int32_t IwFileLoad::fetchPageFeatureForSearch(IwPageFeature& page, const IwFileIndexModule& index,
                                                   int pageNumber) {
    return fetchPageFeatureWithIndex(page, index, pageNumber, PageFeatureMask::only({PageMaskEntry::FiveStar}));
}

// Goes through the variant with an index, so a missing page is reported as 5 here and not as the 6
// of fetchPageFeature.
std::int32_t IwFileLoad::fetchPageFeatureLayerinfo(IwPageFeature& page, int pageNumber) {
    IwFileIndexModule index;
    if (const std::int32_t result = readIndexForPage(index); result != 0) return result;
    return fetchPageFeatureWithIndex(page, index, pageNumber, PageFeatureMask::only({PageMaskEntry::LayerInfo}));
}

std::int32_t IwFileLoad::fetchPageFeatureOld(IwPageFeature& page, int pageNumber) {
    IwFileIndexModule index;
    if (const std::int32_t result = readIndexForPage(index); result != 0) return result;
    // The older setter takes neither mask nor path and its outcome is not reported, so the filler
    // answers 0 itself.
    return readPageFromIndex(index, pageNumber, 5, "page data not exist:", [&](const ItemList& items) {
        setInfoOfPageFeatureOld(page, items);
        return 0;
    });
}

}  // namespace notecore
