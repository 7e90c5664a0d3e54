/*
 * Reads a note into a NoteSnapshot and compares two snapshots, so that a test can tell whether a
 * rewrite kept the content. readNoteSnapshot takes the version first, then the footer index, and
 * from the index finds annotations, styles and pages. The version picks the page reader, the
 * stroke source and the bitmap decoding. Offsets move in a rewrite, so the known offset items are
 * dropped and the bytes they name are stored in their place. expectSameContent does not compare
 * the version, which a rewrite may change.
 */
#include "support/note_snapshot.h"

#include "support/layer_keys.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwprocessglobal/rle_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace notecore::test {
namespace {

// Page keys whose values are offsets: they differ between a note and its rewrite.
constexpr std::array<std::string_view, 10> kPageOffsetKeys = {"MAINLAYER", "LAYER1",     "LAYER2",
                                                              "LAYER3",    "BGLAYER",    "TOTALPATH",
                                                              "RECOGNTEXT", "RECOGNFILE", "EXTERNALLINKINFO",
                                                              "IDTABLE"};
// 2,628,288 pixels, one byte each once decoded. The bitmap of a layer is expected to fill exactly
// this many.
constexpr std::uint64_t kPagePixels = 1404ull * 1872ull;
// Page blocks of notes before this version hold only the keys of the old page reader.
constexpr std::string_view kFirstFullPageVersion = "IW_FILE_VER_20200005";

// Decodes a layer's bitmap with the RLE version that belongs to the file version. A layer without
// a bitmap gives an empty result and no failure; one that does not decode gives an empty result
// and a test failure.
std::vector<unsigned char> decodedPixels(const IwLayerFeature& layer, std::string_view version) {
    if (!layer.hasBitmapData()) return {};
    unsigned char* pixels = nullptr;
    const std::int32_t result = layer.fetchCompressedData(&pixels, kPagePixels, rleVersionOfFile(version));
    std::vector<unsigned char> copy;
    // The decoder hands over a raw buffer that this function must release, so the pixels are
    // copied out before the free. After a failed decode the pointer may still be null, which free
    // accepts.
    if (result == 0 && pixels) copy.assign(pixels, pixels + kPagePixels);
    else ADD_FAILURE() << "layer " << layer.LAYERNAME << " does not decode: " << result;
    std::free(pixels);
    return copy;
}

// The page data blocks and their readers.
struct PageDataBlock {
    std::string_view key;
    std::int32_t IwPageFeature::*offset;
    std::int32_t (IwFileLoad::*length)(const IwPageFeature&);
    std::int32_t (IwFileLoad::*read)(const IwPageFeature&, unsigned char*, std::int32_t);
};
// Each row ties a page key to the member holding its offset and to the two IwFileLoad methods that
// give length and bytes. The row order is also the order of PageSnapshot::dataBlocks, which is
// compared as a vector.
const std::array<PageDataBlock, 4> kPageDataBlocks = {{
    {"RECOGNTEXT", &IwPageFeature::m_recogntext, &IwFileLoad::fetchPageRecognTextLen, &IwFileLoad::fetchPageRecognText},
    {"RECOGNFILE", &IwPageFeature::m_recognfile, &IwFileLoad::fetchPageRecognFileLen, &IwFileLoad::fetchPageRecognFile},
    {"IDTABLE", &IwPageFeature::m_idtable, &IwFileLoad::fetchPageIdTableLen, &IwFileLoad::fetchPageIdTable},
    {"EXTERNALLINKINFO", &IwPageFeature::m_externallinkinfo, &IwFileLoad::fetchExternalLinkInfoLen,
     &IwFileLoad::fetchExternalLinkInfoData},
}};

void readPageDataBlocks(IwFileLoad& load, const IwPageFeature& page, PageSnapshot& snapshot) {
    for (const PageDataBlock& block : kPageDataBlocks) {
        // Offset 0 means that the page has no such block, so nothing is recorded for it.
        if (page.*block.offset == 0) continue;
        // A negative length is raised to 0 before the cast; -1 would otherwise become an enormous
        // size_t.
        std::string bytes(static_cast<std::size_t>(std::max((load.*block.length)(page), 0)), '\0');
        if ((load.*block.read)(page, reinterpret_cast<unsigned char*>(bytes.data()),
                               static_cast<std::int32_t>(bytes.size())) != 0)
            ADD_FAILURE() << block.key << " not read";
        // A block that could not be read is recorded as well, with whatever its buffer holds, next
        // to the failure already reported.
        snapshot.dataBlocks.emplace_back(block.key, std::move(bytes));
    }
}

// Reads one page: its items, then its layers, its data blocks and its strokes. If the page block
// itself cannot be read, the snapshot stays empty, because the later steps take their offsets from
// it; a failure in one of those steps is reported and the reading goes on.
PageSnapshot readPage(IwFileLoad& load, const std::string& path, const std::string& version, int number) {
    PageSnapshot snapshot;
    IwPageFeature page;
    const std::int32_t result = compareFileVersions(version, kFirstFullPageVersion) < 0
                                    ? load.fetchPageFeatureOld(page, number)
                                    : load.fetchPageFeature(page, number, PageFeatureMask::allButStrokes());
    if (result != 0) {
        ADD_FAILURE() << "page " << number << " not read: " << result;
        return snapshot;
    }
    pageFeatureToItems(page, snapshot.values);
    // The items are compared by value, so the offset items have to go: a page moved from 500 to
    // 620 would differ although its content is the same.
    std::erase_if(snapshot.values, [](const auto& item) {
        return std::find(kPageOffsetKeys.begin(), kPageOffsetKeys.end(), item.first) != kPageOffsetKeys.end();
    });
    for (const std::string_view key : kLayerKeys) {
        // A key without an offset and an offset of 0 are treated alike: the page has no such
        // layer, and that is no failure.
        if (layerOffsetByName(page, key).value_or(0) == 0) continue;
        IwLayerFeature layer;
        if (load.fetchLayerFeature(layer, page, std::string(key)) != 0) {
            ADD_FAILURE() << "page " << number << " layer " << key << " not read";
            continue;
        }
        // The entry is made only after the layer was read, so a failed layer leaves none. The
        // reference stays valid because nothing else is added to the vector during this pass.
        LayerSnapshot& shot = snapshot.layers.emplace_back();
        shot.key = key;
        shot.type = layer.LAYERTYPE;
        shot.protocol = layer.LAYERPROTOCOL;
        shot.name = layer.LAYERNAME;
        // The copy stops at m_lenCompressData and not at the end of the buffer, which may hold a
        // spare byte that is not part of the stored bitmap.
        if (layer.hasBitmapData())
            shot.bitmap.assign(layer.m_p_comopressData.begin(),
                               layer.m_p_comopressData.begin() + static_cast<std::ptrdiff_t>(layer.m_lenCompressData));
        shot.pixels = decodedPixels(layer, version);
    }
    readPageDataBlocks(load, page, snapshot);
    IwCommon common;
    std::int32_t count = 0;
    // Strokes do not come through load: the source for the note's version gets the path and the
    // page's TOTALPATH offset.
    const std::int32_t strokes = strokeSourceForVersion(version).load(common, path, page.m_totalpath, snapshot.strokes, count);
    if (strokes != 0) ADD_FAILURE() << "page " << number << " strokes not read: " << strokes;
    return snapshot;
}

// The bytes of the data block at site, empty for site 0.
std::string dataBlockAt(const std::string& path, std::int32_t site) {
    std::uint64_t length = 0;
    if (site == 0) return {};
    std::string bytes;
    // The length word is read first, since the buffer must have its final size before the bytes
    // are read into it. A failure of either read ends in the same report and an empty result.
    if (readLenFromFile(path.c_str(), site, length)) {
        bytes.resize(length);
        if (readDataFromFile(path.c_str(), site, bytes.data(), bytes.size())) return bytes;
    }
    ADD_FAILURE() << "data block at " << site << " not read";
    return {};
}

// Takes the items by value because it removes the item that holds the data block's offset; the
// bytes of that block are passed in as data and take its place.
AnnotationSnapshot annotationOf(ItemList items, std::string_view siteKey, std::string data) {
    std::erase_if(items, [siteKey](const auto& item) { return item.first == siteKey; });
    return {std::move(items), std::move(data)};
}

void readAnnotations(IwFileLoad& load, const std::string& path, const IwFileIndexModule& index, NoteSnapshot& snapshot) {
    // Annotations are numbered from 1 up to the count of footer items with the prefix. One that
    // fails to load still adds an entry, so the later ones keep their position.
    for (std::int32_t n = 1; n <= index.countIndexItemsByPrefix("KEYWORD_"); ++n) {
        IwKeywordFeature keyword;
        if (load.loadNoteKeywordFeature(keyword, path, n) != 0) ADD_FAILURE() << "keyword " << n << " not read";
        ItemList items;
        keyword.keywordFeatureToItems(items);
        snapshot.keywords.push_back(annotationOf(items, "KEYWORDSITE", dataBlockAt(path, keyword.KEYWORDSITE)));
    }
    for (std::int32_t n = 1; n <= index.countIndexItemsByPrefix("TITLE_"); ++n) {
        IwTitleFeature title;
        if (load.loadNoteTitleFeature(title, path, n, false) != 0) ADD_FAILURE() << "title " << n << " not read";
        ItemList items;
        title.titleFeatureToItems(items);
        snapshot.titles.push_back(annotationOf(items, "TITLEBITMAP", dataBlockAt(path, title.TITLEBITMAP)));
    }
    // Two passes over the same code: the first reads LINKO_ items into outgoingLinks, the second
    // LINKI_ items into incomingLinks.
    for (const bool incoming : {false, true}) {
        auto& links = incoming ? snapshot.incomingLinks : snapshot.outgoingLinks;
        for (std::int32_t n = 1; n <= index.countIndexItemsByPrefix(incoming ? "LINKI_" : "LINKO_"); ++n) {
            IwLinkFeature link;
            if (load.loadNoteLinkFeatureForUpdate(link, path, n, incoming, false) != 0)
                ADD_FAILURE() << "link " << n << " not read";
            ItemList items;
            link.linkFeatureToItems(items);
            links.push_back(annotationOf(items, "LINKBITMAP", dataBlockAt(path, link.LINKBITMAP)));
        }
    }
}

}  // namespace

NoteSnapshot readNoteSnapshot(const std::string& path) {
    NoteSnapshot snapshot;
    snapshot.version = readFileVersion(path.c_str());
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        ADD_FAILURE() << "cannot bind " << path;
        return snapshot;
    }
    IwFileLoad& load = dataFile.fileLoad();
    IwFileIndexModule index;
    // Without the index no other block can be found, so a failure here ends the snapshot.
    // FILE_FEATURE is not tried when the index has already failed.
    if (load.fetchIndex(index) != 0 || load.fetchFileFeature(snapshot.feature) != 0) {
        ADD_FAILURE() << "footer or FILE_FEATURE of " << path << " not read";
        return snapshot;
    }
    // The sort comes before the keys are collected, so footerKeys has the sorted order;
    // expectSameContent compares that order too.
    index.sortItems();
    for (const IwFileIndexItem& item : index.items()) snapshot.footerKeys.push_back(item.key.str());
    readAnnotations(load, path, index, snapshot);
    ItemList styles;
    index.fetchIndexItemsOfKind(styles, "STYLE_");
    for (const auto& [key, offset] : styles) {
        if (std::atoi(offset.c_str()) == 0) continue;  // names no style block
        IwDataBuffer style;
        if (load.fetchStyleData(style, std::atoi(offset.c_str())) != 0) {
            ADD_FAILURE() << "style " << key << " not read";
            continue;
        }
        // Only length bytes are taken, because the style buffer ends with a zero that is not in
        // the file.
        snapshot.styles.emplace_back(key, std::string(style.data.begin(), style.data.begin() + style.length));
    }
    ItemList pages;
    index.fetchIndexItemsOfKind(pages, "PAGE");
    // Pages are read by number from 1 to the count of PAGE items, not by their keys, so the
    // numbers must run without gaps.
    for (int number = 1; number <= static_cast<int>(pages.size()); ++number)
        snapshot.pages.push_back(readPage(load, path, snapshot.version, number));
    return snapshot;
}

// Builds a layer in memory around the bitmap so that decodedPixels can do the work; no file is
// read.
std::vector<unsigned char> decodePagePixels(const std::vector<unsigned char>& bitmap, std::string_view version) {
    IwLayerFeature layer;
    layer.LAYERNAME = "bitmap";
    layer.LAYERBITMAP = layer.m_siteCompressData = 1;  // any site: the bytes are held
    layer.m_p_comopressData.assign(bitmap.begin(), bitmap.end());
    layer.m_p_comopressData.push_back(0);  // the reader's buffers hold one byte beyond the stream
    // The length leaves out the byte added above: a bitmap of 100 bytes gives a buffer of 101 and
    // a length of 100.
    layer.m_lenCompressData = bitmap.size();
    return decodedPixels(layer, version);
}

// Uses EXPECT for values, so that one run shows all the fields that differ, and ASSERT for sizes,
// since the loops index both sides by the expected size. A failed ASSERT leaves only this
// function; the calling test goes on.
void expectSameContent(const NoteSnapshot& expected, const NoteSnapshot& actual) {
    EXPECT_TRUE(expected.feature == actual.feature) << "FILE_FEATURE differs";
    EXPECT_EQ(expected.footerKeys, actual.footerKeys);
    EXPECT_EQ(expected.styles, actual.styles);
    EXPECT_EQ(expected.keywords, actual.keywords);
    EXPECT_EQ(expected.titles, actual.titles);
    EXPECT_EQ(expected.outgoingLinks, actual.outgoingLinks);
    EXPECT_EQ(expected.incomingLinks, actual.incomingLinks);
    ASSERT_EQ(expected.pages.size(), actual.pages.size());
    for (std::size_t page = 0; page < expected.pages.size(); ++page) {
        const PageSnapshot& before = expected.pages[page];
        const PageSnapshot& after = actual.pages[page];
        EXPECT_EQ(before.values, after.values) << "page " << page + 1;
        EXPECT_EQ(before.dataBlocks, after.dataBlocks) << "page " << page + 1;
        ASSERT_EQ(before.layers.size(), after.layers.size()) << "page " << page + 1;
        for (std::size_t layer = 0; layer < before.layers.size(); ++layer) {
            const LayerSnapshot& a = before.layers[layer];
            const LayerSnapshot& b = after.layers[layer];
            EXPECT_EQ(a.key, b.key);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.protocol, b.protocol);
            // Compared inside EXPECT_TRUE so that a mismatch prints this short message and no
            // elements of the large buffers.
            EXPECT_TRUE(a.bitmap == b.bitmap) << "page " << page + 1 << " " << a.key << " bitmap bytes differ";
            EXPECT_TRUE(a.pixels == b.pixels) << "page " << page + 1 << " " << a.key << " pixels differ";
        }
        ASSERT_EQ(before.strokes.size(), after.strokes.size()) << "page " << page + 1;
        for (std::size_t stroke = 0; stroke < before.strokes.size(); ++stroke)
            EXPECT_TRUE(before.strokes[stroke] == after.strokes[stroke]) << "page " << page + 1 << " stroke " << stroke;
    }
}

}  // namespace notecore::test
