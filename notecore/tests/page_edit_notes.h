#pragma once
// The notes the page-edit tests start from and what they read back of them: footer keys,
// the page a MAINLAYER shows (by the generator's seed), the file's bytes.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "note_fixture/annotation_blocks.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace notecore::test {

// Pages A to E: keywords on B (two) and D, titles on C and E, outgoing links on B and E, an
// incoming link on E, a five-star stroke on C, a recognition text on B and external links on E.
inline iw::test::PagedNotePlan editNotePlan(int pageCount = 5) {
    iw::test::PagedNotePlan plan;
    plan.dirty = 7;
    plan.finalOperationPage = 5;
    plan.pages.resize(std::size_t(pageCount));
    for (int index = 0; index < pageCount; ++index) plan.pages[std::size_t(index)].strokes = 2;
    if (pageCount < 5) return plan;
    plan.pages[1].keywords = {"kestrel", "wren"};
    plan.pages[1].linksOut = 1;
    plan.pages[1].recognText = "recognised B";
    plan.pages[2].titles = 1;
    plan.pages[2].fiveStar = true;
    plan.pages[3].keywords = {"heron"};
    plan.pages[4].titles = 1;
    plan.pages[4].linksOut = 1;
    plan.pages[4].linksIn = 1;
    plan.pages[4].externalLinkInfo = iw::test::externalLinkInfoText({{"a", "b"}});
    return plan;
}

// The footer keys of the page's annotations in editNotePlan, as the page number gives them.
inline std::string keywordOf(int page, int k) { return iw::test::keywordKey(page, 100 * (k + 1)); }
inline std::string titleOf(int page) { return iw::test::titleKey(page, 200, 20, 30, 40); }
inline std::string linkOutOf(int page) { return iw::test::linkOutKey(page, 300, 30, 30, 40); }
inline std::string linkInOf(int page) { return iw::test::linkInKey(page, "F-other0"); }

inline IwFileIndexModule readFooter(const std::string& path) {
    IwFileLoad load;
    IwFileIndexModule index;
    EXPECT_TRUE(load.init_fileload(path));
    EXPECT_EQ(load.fetchIndex(index), 0);
    return index;
}

// The footer's keys, sorted as text.
inline std::vector<std::string> footerKeys(const std::string& path) {
    std::vector<std::string> keys;
    const IwFileIndexModule index = readFooter(path);
    for (const IwFileIndexItem& item : index.items()) keys.push_back(item.key.str());
    std::sort(keys.begin(), keys.end());
    return keys;
}

inline std::vector<std::string> sortedKeys(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The sorted footer keys of an edited note of the given page count: its annotations' keys, the
// file-level keys and one PAGE key per page (DIRTY once an edit has counted a save).
inline std::vector<std::string> editNoteKeys(std::vector<std::string> annotations, int pages, bool dirty = true) {
    annotations.emplace_back("FILE_FEATURE");
    annotations.emplace_back("STYLE_style_lines");
    if (dirty) annotations.emplace_back("DIRTY");
    for (int page = 1; page <= pages; ++page) annotations.push_back("PAGE" + std::to_string(page));
    return sortedKeys(std::move(annotations));
}

// A test that edits one generated note, "edit.note" in its own folder.
class PagedNoteTest : public testing::Test {
protected:
    // Writes the note of the plan and gives its bytes.
    std::string write(const iw::test::PagedNotePlan& plan) {
        iw::test::buildPagedNote(plan).file.writeFile(path);
        return iw::test::readFileBytes(path);
    }

    iw::test::TempFolder folder;
    std::string path = folder.file("edit.note");
};

// The footer block's payload as the file holds it: items, order and offsets.
inline std::string footerText(const std::string& path) {
    const std::string bytes = iw::test::readFileBytes(path);
    const auto wordAt = [&](std::size_t at) {
        return container::decodeInt32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
    };
    const auto footer = std::size_t(wordAt(bytes.size() - 4));
    return bytes.substr(footer + container::kLengthWordSize, std::size_t(wordAt(footer)));
}

inline std::int32_t footerValue(const std::string& path, const std::string& key) {
    const IwFileIndexModule index = readFooter(path);
    for (const IwFileIndexItem& item : index.items())
        if (item.key == key) return item.offset;
    ADD_FAILURE() << "no footer item " << key;
    return -1;
}

inline IwFileFeature readFeature(const std::string& path) {
    IwFileLoad load;
    IwFileFeature feature;
    EXPECT_TRUE(load.init_fileload(path));
    EXPECT_EQ(load.fetchFileFeature(feature), 0);
    return feature;
}

inline IwPageFeature readPage(const std::string& path, int page) {
    IwFileLoad load;
    IwPageFeature record;
    EXPECT_TRUE(load.init_fileload(path));
    EXPECT_EQ(load.fetchPageFeature(record, page, PageFeatureMask::all()), 0) << "page " << page;
    return record;
}

// The page's MAINLAYER block with the bytes of its bitmap.
inline IwLayerFeature readMainLayer(const std::string& path, int page) {
    IwFileLoad load;
    EXPECT_TRUE(load.init_fileload(path));
    const IwPageFeature record = readPage(path, page);
    IwLayerFeature layer;
    EXPECT_EQ(load.fetchLayerFeature(layer, record, "MAINLAYER"), 0);
    return layer;
}

// The layer's decoded bitmap at the paged notes' size; empty when it has none.
inline std::string decodedPixels(const IwLayerFeature& layer) {
    unsigned char* pixels = nullptr;
    const std::size_t count = std::size_t(iw::test::kPagedNoteWidth) * iw::test::kPagedNoteHeight;
    EXPECT_EQ(layer.fetchCompressedData(&pixels, count, 0), 0);
    std::string result = pixels ? std::string(reinterpret_cast<char*>(pixels), count) : std::string();
    std::free(pixels);
    return result;
}

// The decoded MAINLAYER of the page; empty when it has none.
inline std::string mainLayerPixels(const std::string& path, int page) { return decodedPixels(readMainLayer(path, page)); }

// Each page of the note shows the MAINLAYER of the plan's page given for it (numbers from 1).
inline void expectPagesShow(const std::string& path, const iw::test::PagedNotePlan& plan,
                            const std::vector<int>& sourcePages) {
    ASSERT_EQ(readFooter(path).countPages(), int(sourcePages.size()));
    for (std::size_t index = 0; index < sourcePages.size(); ++index)
        EXPECT_TRUE(mainLayerPixels(path, int(index) + 1) == iw::test::pagedMainLayer(plan, sourcePages[index]))
            << "page " << index + 1 << " should show page " << sourcePages[index];
}

// The file is sound, and its first bytes are those it had before the edit.
inline void expectAppendedTo(const std::string& path, const std::string& before) {
    const std::string after = iw::test::readFileBytes(path);
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(after.compare(0, before.size(), before) == 0) << "bytes before the edit changed";
    EXPECT_TRUE(verifyNoteFileUseful(path.c_str()));
}

}  // namespace notecore::test
