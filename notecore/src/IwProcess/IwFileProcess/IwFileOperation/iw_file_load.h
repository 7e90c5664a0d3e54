#pragma once
// The part of a data-file handle through which a file is read: the footer index, FILE_FEATURE,
// pages, layers, style blocks and keyword texts. Every reader opens the file by path ("rb")
// and closes it on every path out; nothing is cached between calls. Codes: 0 success, 1 open
// failed, 3 wrong tail word, 5 / 6 page not in the footer, 11 no memory, 12 / 30 part not
// bound, 14 footer not read, 16 no FILE_FEATURE, 17 read or parse failed, 25 close failed,
// 27 one of a page's layers not read, 34 layer block refused, 38 seek failed.

#include "IwProcess/IwDataProcess/iw_link_export_info.h"
#include "IwProcess/IwFileProcess/IwFileData/annotation_list_entries.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_external_link_info.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_keyword_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_part.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"

#include <cstdint>
#include <functional>
#include <opencv2/core/mat.hpp>

#include <string>
#include <vector>

namespace notecore {

class IwFileLoad : public IwFilePart {
public:
    // Binds the part; "init_fileload error, strPath empty" for an empty path.
    bool init_fileload(std::string path) { return bind(std::move(path), "init_fileload error, strPath empty"); }

    // File level. On failure the records keep what they had (fetchIndexFilefea: what the
    // steps before the failure gave them).
    std::int32_t fetchIndex(IwFileIndexModule& index);
    std::int32_t fetchIndexFilefea(IwFileIndexModule& index, IwFileFeature& feature);
    std::int32_t fetchFileFeature(IwFileFeature& feature);
    std::int32_t fetchFileFeatureWithIndex(const IwFileIndexModule& index, IwFileFeature& feature);
    // The DIRTY value of the footer; 0 when missing or unreadable.
    std::int32_t fetchDirtyPages();
    // Binds this part to path and gives the decoded HIGHLIGHTINFO text, "none" when there is
    // none or it cannot be read.
    std::string loadHighlightinfoImpl(std::string& text, std::string path);
    // Appends MAINLAYER, LAYER1, LAYER2 and LAYER3 of a page (those with an offset above 0) to
    // the file at destination and sets the page's and the out offsets to their new places;
    // the others stay untouched. 0, or 5 at the first layer that could not be appended.
    std::int32_t copyNoteLayer(std::string destination, IwPageFeature& page, IwLayerFeature& mainLayer,
                               IwLayerFeature& layer1, IwLayerFeature& layer2, IwLayerFeature& layer3,
                               std::int32_t& mainOffset, std::int32_t& layer1Offset, std::int32_t& layer2Offset,
                               std::int32_t& layer3Offset);
    // The same at the position of the caller's open stream, which the caller keeps at the
    // file's end; it stays open, nothing flushed or synced (closed after a failed write).
    std::int32_t copyNoteLayer(IwStream& destination, IwPageFeature& page, IwLayerFeature& mainLayer,
                               IwLayerFeature& layer1, IwLayerFeature& layer2, IwLayerFeature& layer3,
                               std::int32_t& mainOffset, std::int32_t& layer1Offset, std::int32_t& layer2Offset,
                               std::int32_t& layer3Offset);

    // Family A: version, tail, footer, FILE_FEATURE and page block through one open file. The
    // tail word is tested for every version from the current one on.
    std::int32_t fetchIndexFilefeaPagefea(IwFileIndexModule& index, IwFileFeature& feature, IwPageFeature& page,
                                          int pageNumber, const PageFeatureMask& mask);
    std::int32_t fetchIndexFilefeaPagefeaForCopy(IwFileIndexModule& index, IwFileFeature& feature,
                                                 IwPageFeature& page, int pageNumber);
    std::int32_t fetchIndexFilefeaPagefeaWithoutParseTrail(IwFileIndexModule& index, IwFileFeature& feature,
                                                           IwPageFeature& page, int pageNumber);
    // Family A without FILE_FEATURE, with every mask entry.
    std::int32_t fetchIndexPagefea(IwFileIndexModule& index, IwPageFeature& page, int pageNumber);

    // Family B: the page looked up in a footer read by fetchIndex or given by the caller.
    std::int32_t fetchPageFeature(IwPageFeature& page, int pageNumber, const PageFeatureMask& mask);
    std::int32_t fetchPageFeatureWithIndex(IwPageFeature& page, const IwFileIndexModule& index, int pageNumber,
                                           const PageFeatureMask& mask);
    std::int32_t fetchPageFeatureForSearch(IwPageFeature& page, const IwFileIndexModule& index, int pageNumber);
    std::int32_t fetchPageFeatureLayerinfo(IwPageFeature& page, int pageNumber);
    std::int32_t fetchPageFeatureOld(IwPageFeature& page, int pageNumber);

    // The layer of that name of the page; 0 without opening the file when the page has none.
    std::int32_t fetchLayerFeature(IwLayerFeature& layer, const IwPageFeature& page, std::string layerName);
    // The same through note, so that one open serves several layers: an empty note is opened
    // from path() first (1 when that fails). The caller closes note; a failed block read has
    // closed it already.
    std::int32_t fetchLayerFeature(IwStream& note, IwLayerFeature& layer, const IwPageFeature& page,
                                   std::string_view layerName);
    // Binds this part to path, then reads the page's five layers; 27 at the first failure.
    std::int32_t fetchLayersFeature(IwLayerFeature& mainLayer, IwLayerFeature& layer1, IwLayerFeature& layer2,
                                    IwLayerFeature& layer3, IwLayerFeature& bgLayer, IwPageFeature page,
                                    std::string path);
    // Reads the length-prefixed text at offset of the caller's open file, leaving the file after
    // the block. On failure the file is closed and the handle cleared.
    std::int32_t fetchKeywordBySite(IwStream& file, std::int32_t offset, std::int32_t& length, std::string& text);
    // The STYLE_ block at site: 0; 12 unbound (no log); 32 when it could not be read.
    std::int32_t fetchStyleData(IwDataBuffer& buffer, std::int32_t site);

    // The data blocks a page block names (RECOGNTEXT, RECOGNFILE, IDTABLE, EXTERNALLINKINFO),
    // copied byte for byte into another file by the upgrade steps: the length reader first,
    // then, for a length above 0, the data reader with a zeroed buffer of length + 1 bytes.
    // Length readers: the block's length word; 0 when the page has no block or it cannot be
    // read, also for a negative word or one that runs past the end of the file (logged).
    // Data readers: length bytes from after the length word into buffer: 0; 1 open failed,
    // 5 block outside the file, 6 no block, 12 unbound, 17 short read, 21 path missing,
    // 25 / 33 close failed, 38 seek failed.
    std::int32_t fetchPageRecognTextLen(const IwPageFeature& page);
    std::int32_t fetchPageRecognText(const IwPageFeature& page, unsigned char* buffer, std::int32_t length);
    std::int32_t fetchPageRecognFileLen(const IwPageFeature& page);
    std::int32_t fetchPageRecognFile(const IwPageFeature& page, unsigned char* buffer, std::int32_t length);
    std::int32_t fetchPageIdTableLen(const IwPageFeature& page);
    std::int32_t fetchPageIdTable(const IwPageFeature& page, unsigned char* buffer, std::int32_t length);
    std::int32_t fetchExternalLinkInfoLen(const IwPageFeature& page);
    std::int32_t fetchExternalLinkInfoData(const IwPageFeature& page, unsigned char* buffer, std::int32_t length);

    // Bind this part to path and give one value of the page, after logging why when there is
    // none: the EXTERNALLINKINFO and RECOGNTEXT blocks as text up to their first zero byte (""
    // when there is none), RECOGNLANGUAGE ("none").
    std::string getExternalLinkInfoImpl(std::string path, int pageNumber);
    std::string fetchPageRecognTextImpl(std::string path, int pageNumber);
    std::string fetchPageRecognLanguageImpl(std::string path, int pageNumber);

    // External links of the selected pages (those whose LAYERSEQ names BGLAYER) for an export
    // of the pages in that order, appended to links: 0; 17 a page not read; 30 unbound.
    std::int32_t getExternalLinkInfoForExportImpl(std::string path, const std::vector<std::int32_t>& pages,
                                                  std::vector<IwExternalLinkInfo>& links);
    // Outgoing links of the selected pages for an export, appended to links in key order: 0;
    // 2 path missing or not opened, 3 footer not read, 4 none on the pages, 5 none in the file,
    // 6 a link block not read, 13 FILE_FEATURE or a page not read, 17 FILE_ID not set,
    // 25 close failed, 30 unbound.
    std::int32_t loadNoteLinkOListForExportImpl(std::string path, const std::vector<std::int32_t>& pages,
                                                std::vector<IwLinkExportInfo>& links);

    // The current number of the page with the id: the remembered page when it holds the id,
    // else the highest page that does; 0 when none does or a page of the walk cannot be read.
    // fetchPagenumByPageidImpl reads only notes of a known version.
    std::int32_t fetchPagenumByPageidImpl(std::string path, std::string pageId, std::int32_t rememberedPage);
    std::int32_t fetchPageFeatureByPageId(std::string path, std::string pageId, std::int32_t rememberedPage);

    // Page renders into an 8-bit, 4-channel image through the installed page renderers
    // (page_renderer_table.h): a note page with its LAYERSEQ, a mark page with its MAINLAYER in
    // the caller's mark colour type. False, logged, when the page cannot be read or drawn.
    bool loadNotePageForPCImpl(std::string path, int pageNumber, cv::Mat& image);
    bool loadMarkPageImpl(std::string path, int pageNumber, cv::Mat& image, std::int32_t colourType);

    // Titles, keywords and links through the footer, entries numbered from 1 in key order
    // (page, then the key's position fields). Codes: 0; 2 path missing or not opened; 3 footer
    // not read; 4 no entry of the kind (of the page); 5 the file has none at all (the list
    // workers); 6 n outside 1 to the count, a block or a key not read, or the parser failed;
    // 17 a keyword text not read; 25 close failed; 30 unbound. Records keep what was set
    // before a failure; lists keep the entries appended before it.
    std::int32_t loadNoteTitleFeature(IwTitleFeature& title, std::string path, std::int32_t n, bool loadBitmap);
    std::int32_t loadNoteTitleListImpl(std::string path, std::vector<TitleListEntry>& entries);
    std::int32_t loadPageTitleFeature(IwTitleFeature& title, std::string path, std::int32_t page, std::int32_t n,
                                      bool loadBitmap);
    std::int32_t loadNoteKeywordFeature(IwKeywordFeature& keyword, std::string path, std::int32_t n);
    std::int32_t loadNoteKeywordFeatureList(std::string path, const IwFileIndexModule& index,
                                            std::vector<IwKeywordFeature>& keywords);
    std::int32_t loadNoteKeywordListImpl(std::string path, std::vector<KeywordListEntry>& entries);
    std::int32_t loadPageKeywordFeature(IwKeywordFeature& keyword, std::string path, std::int32_t page,
                                        std::int32_t n);
    std::int32_t loadNoteLinkFeatureForUpdate(IwLinkFeature& link, std::string path, std::int32_t n, bool incoming,
                                              bool loadBitmap);
    std::int32_t loadPageLinkFeature(IwLinkFeature& link, std::string path, std::int32_t page, std::int32_t n,
                                     bool incoming, bool loadBitmap);

private:
    // The ready check and the footer of family B: 0, 30 or 14.
    std::int32_t readIndexForPage(IwFileIndexModule& index);
    std::int32_t readPageThroughFooter(IwFileIndexModule& index, IwFileFeature* feature, IwPageFeature& page,
                                       int pageNumber, const PageFeatureMask& mask, std::string_view missingPageText);
    using PageFiller = std::function<std::int32_t(const ItemList& items)>;
    std::int32_t readPageFromIndex(const IwFileIndexModule& index, int pageNumber, std::int32_t missingCode,
                                   std::string_view missingText, const PageFiller& fill);
};

// The loaders of the scheme above that work from a footer the caller read.
std::int32_t loadNoteTitleFeatureList(std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index,
                                      std::string path);
std::int32_t loadNoteLinkFeatureList(std::vector<IwLinkFeature>& links, const IwFileIndexModule& index,
                                     std::string path, bool incoming);
std::int32_t loadPageLinkFeatureWithIndex(IwLinkFeature& link, const IwFileIndexModule& index, std::string path,
                                          std::int32_t page, std::int32_t n, bool incoming, bool loadBitmap);

// The ORIENTATION of the page (1000 when its block has none); -1 when it cannot be read.
std::int32_t fetchPageOrientationImpl(std::string path, int pageNumber);

}  // namespace notecore
