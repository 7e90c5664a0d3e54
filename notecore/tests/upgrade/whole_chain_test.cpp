// Builder-made notes of every older version through the note dispatcher to the current
// version: each ends sound, with its blocks back to back, and reads back field by field as the
// builder wrote it, changed only by the conversions the steps on its way make. A write failure
// at any write point of any run leaves the note as it was before the failing step.

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"
#include "IwProcess/IwFileProcess/iwdatafile/title_redraw.h"
#include "IwProcess/iwgenericsfunction/five_star_strokes.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_verification.h"
#include "log/note_clock.h"
#include "note_fixture/file_bytes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "stored_layouts.h"
#include "support/note_snapshot.h"
#include "support/offset_audit.h"
#include "upgrade_notes.h"
#include "write_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <regex>

namespace notecore {
namespace {

using iw::test::TempFolder;
using testing::IsEmpty;

constexpr std::string_view kCurrent = "IW_FILE_VER_20260016";
constexpr std::int32_t kMaxX = 20967, kMaxY = 15725;
constexpr int kPagePixelsWide = 1404;

bool before(std::string_view version, std::string_view step) { return compareFileVersions(version, step) < 0; }

// Notes store links from 20220013 on; incoming ones until 20230014.
std::string writeNoteOfVersion(const TempFolder& folder, std::string_view version) {
    const std::string path = folder.file("chain.note");
    const test::StoredLayout stored = test::storedLayoutOf(version);
    iw::test::OldNotePlan plan = test::threePageNote(std::string(version), stored.layout, stored.form);
    if (!before(version, "IW_FILE_VER_20220013"))
        plan.links = {{.footerKey = "LINKO_000102000100", .rect = "100,200,50,60", .bitmap = test::layerBitmap(900)}};
    if (version == "IW_FILE_VER_20220013")
        plan.links.push_back({.footerKey = "LINKI_000100000000", .rect = "0,0,10,10", .bitmap = test::layerBitmap(950)});
    iw::test::buildOldNote(plan).file.writeFile(path);
    return path;
}

std::string valueOf(const ItemList& items, std::string_view key) {
    const auto found = std::find_if(items.begin(), items.end(), [key](const auto& item) { return item.first == key; });
    return found == items.end() ? std::string() : found->second;
}

void setValue(ItemList& items, std::string_view key, const std::string& value) {
    for (auto& item : items)
        if (item.first == key) item.second = value;
}

// The note's titles with their bitmaps, as the steps read them.
std::vector<IwTitleFeature> titlesOf(const std::string& path, std::size_t count) {
    std::vector<IwTitleFeature> titles(count);
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) ADD_FAILURE() << "cannot bind " << path;
    for (std::size_t n = 0; n < count; ++n) {
        if (dataFile.fileLoad().loadNoteTitleFeature(titles[n], path, static_cast<std::int32_t>(n + 1), true) != 0)
            ADD_FAILURE() << "title " << n + 1 << " not read";
    }
    return titles;
}

// The footer keys of one kind ("TITLE_", "LINKO_"), in the order their records are read.
std::vector<std::string> keysOf(const test::NoteSnapshot& note, std::string_view prefix) {
    std::vector<std::string> keys;
    std::copy_if(note.footerKeys.begin(), note.footerKeys.end(), std::back_inserter(keys),
                 [prefix](const std::string& key) { return key.starts_with(prefix); });
    return keys;
}

// The page an annotation's footer key names ("KEYWORD_" or "TITLE_" + 4 page digits + ...).
int pageOfKey(const std::string& key) { return std::stoi(key.substr(key.find('_') + 1, 4)); }

// Footer keys the later layouts give: the page, then the rectangle's top (and left for titles).
std::string fourDigits(int value) {
    std::ostringstream text;
    text << std::setw(4) << std::setfill('0') << value;
    return text.str();
}
std::string keywordKey(int page, const Rect& rect) { return "KEYWORD_" + fourDigits(page) + fourDigits(rect.y); }
std::string titleKey(int page, const Rect& rect) {
    return "TITLE_" + fourDigits(page) + fourDigits(rect.y) + fourDigits(rect.x);
}
std::string outgoingLinkKey(int page, const Rect& rect) {
    return "LINKO_" + fourDigits(page) + fourDigits(rect.y) + fourDigits(rect.x) + fourDigits(rect.height) +
           fourDigits(rect.width);
}

// A whole-page bitmap cut to its rectangle.
std::string cutWholePage(const std::string& data, const Rect& rect, std::string_view version) {
    const std::vector<unsigned char> page = test::decodePagePixels({data.begin(), data.end()}, version);
    std::string cut;
    for (int row = rect.y; row < rect.y + rect.height; ++row)
        cut.append(reinterpret_cast<const char*>(page.data()) + row * kPagePixelsWide + rect.x,
                   static_cast<std::size_t>(rect.width));
    return iw::test::referenceRleEncode(cut);
}

// FIVESTAR entries of the page's five-star strokes: their first five points and the flag 1.
std::vector<std::string> fiveStarTexts(const TrailList& strokes) {
    std::vector<std::string> texts;
    for (const FiveStarEntry& entry : fiveStarEntriesOf(strokes)) {
        std::string text;
        for (const std::int32_t value : entry.headPoints) text += std::to_string(value) + ",";
        texts.push_back(text + std::to_string(entry.value));
    }
    return texts;
}

// FILE_ID and the PAGEIDs the rewrite of 20220011 to 20220013 gives anew, taken from upgraded
// once they have the form of new ids.
void takeNewIds(test::NoteSnapshot& expected, const test::NoteSnapshot& upgraded) {
    EXPECT_TRUE(std::regex_match(upgraded.feature.FILE_ID, std::regex("^F[0-9]{20}[0-9A-Za-z]{12}$")));
    expected.feature.FILE_ID = upgraded.feature.FILE_ID;
    for (std::size_t page = 0; page < expected.pages.size() && page < upgraded.pages.size(); ++page) {
        const std::string id = valueOf(upgraded.pages[page].values, "PAGEID");
        EXPECT_TRUE(std::regex_match(id, std::regex("^P[0-9]{20}[0-9A-Za-z]{12}$"))) << id;
        setValue(expected.pages[page].values, "PAGEID", id);
    }
}

bool storesStyle(const test::NoteSnapshot& note, const std::string& style) {
    return std::any_of(note.styles.begin(), note.styles.end(),
                       [&style](const auto& block) { return block.first == "STYLE_" + style; });
}

std::string styleBytes(const test::NoteSnapshot& note, const std::string& style) {
    for (const auto& [key, bytes] : note.styles) {
        if (key == "STYLE_" + style) return bytes;
    }
    ADD_FAILURE() << "no style " << style;
    return {};
}

// A page whose style the note does not store goes on the white style; styles no page uses are
// dropped at 20210010.
void expectStyles(test::NoteSnapshot& expected, std::string_view from) {
    for (test::PageSnapshot& page : expected.pages) {
        if (!storesStyle(expected, valueOf(page.values, "PAGESTYLE"))) setValue(page.values, "PAGESTYLE", "style_white");
    }
    if (!before(from, "IW_FILE_VER_20210010")) return;
    std::erase_if(expected.styles, [&expected](const auto& block) {
        return std::none_of(expected.pages.begin(), expected.pages.end(), [&block](const test::PageSnapshot& page) {
            return block.first == "STYLE_" + valueOf(page.values, "PAGESTYLE");
        });
    });
}

// The layer with the titles' pixels drawn where it is blank.
void drawTitles(test::LayerSnapshot& layer, const std::vector<IwTitleFeature>& titles) {
    IwLayerFeature main;
    main.LAYERNAME = layer.key;
    main.LAYERBITMAP = main.m_siteCompressData = 1;
    main.m_p_comopressData = layer.bitmap;
    main.m_p_comopressData.push_back(0);
    main.m_lenCompressData = layer.bitmap.size();
    EXPECT_EQ(redrawTitlesIntoLayer(main, titles), TitleRedraw::Done);
    layer.bitmap.assign(main.m_p_comopressData.begin(),
                        main.m_p_comopressData.begin() + static_cast<std::ptrdiff_t>(main.m_lenCompressData));
    layer.pixels = test::decodePagePixels(layer.bitmap, kCurrent);
}

// The page's values, strokes and layers as the steps from version from leave them; titles
// are the page's own (read with their bitmaps), style the bytes of its style.
void expectPage(test::PageSnapshot& page, int pageNumber, const std::vector<IwTitleFeature>& titles,
                const std::string& style, std::string_view from) {
    setValue(page.values, "ORIENTATION", "1000");
    // FIVESTAR rebuilt from the five-star strokes the oldest loaders give.
    if (before(from, "IW_FILE_VER_20200006")) {
        std::erase_if(page.values, [](const auto& item) { return item.first == "FIVESTAR"; });
        for (const std::string& text : fiveStarTexts(page.strokes)) page.values.emplace_back("FIVESTAR", text);
    }
    // Regrouped at 20210010, whose loader gives marker pens their colour variants.
    if (before(from, "IW_FILE_VER_20210010")) {
        IwCommon common;
        EXPECT_TRUE(regroupStrokesByLayer(common, page.strokes));
        for (TrailContainer& stroke : page.strokes) stroke.toMarkerColor();
    }
    for (const IwTitleFeature& title : titles) page.strokes.push_back(titleStrokeFromRecord(title, pageNumber, kMaxX, kMaxY));
    for (TrailContainer& stroke : page.strokes) {
        if (before(from, "IW_FILE_VER_20230014")) widenKindText(stroke);
        upgradeTrailColor(stroke);
    }
    for (test::LayerSnapshot& layer : page.layers) {
        if (layer.key == "MAINLAYER" && !titles.empty()) drawTitles(layer, titles);
        if (layer.key == "BGLAYER") {
            // Written afresh on the page's style, typed as the note.
            layer.type = "NOTE";
            layer.bitmap.assign(style.begin(), style.end());
            layer.pixels = test::decodePagePixels(layer.bitmap, kCurrent);
        }
    }
}

// The whole-page bitmaps of titles and links cut to their rectangles at 20230014.
void cutToRectangle(test::AnnotationSnapshot& annotation, std::string_view rectKey, std::string_view from) {
    if (before(from, "IW_FILE_VER_20230014"))
        annotation.data = cutWholePage(annotation.data, textToRect(valueOf(annotation.values, rectKey)), from);
}

// Titles older than 20220011 live on only as title strokes; incoming links go at 20230014.
// Keywords, titles and outgoing links are keyed by page and rectangle; COVER_0 and DIRTY
// join the footer.
void expectAnnotationsAndFooter(test::NoteSnapshot& expected, const test::NoteSnapshot& source, std::string_view from) {
    std::vector<std::string> keys;
    for (const test::AnnotationSnapshot& keyword : expected.keywords) {
        keys.push_back(keywordKey(std::stoi(valueOf(keyword.values, "KEYWORDPAGE")),
                                  textToRect(valueOf(keyword.values, "KEYWORDRECT"))));
    }
    if (before(from, "IW_FILE_VER_20220011")) expected.titles.clear();
    std::vector<std::string> titleKeys;
    for (std::size_t n = 0; n < expected.titles.size(); ++n) {
        cutToRectangle(expected.titles[n], "TITLERECT", from);
        titleKeys.push_back(titleKey(pageOfKey(keysOf(source, "TITLE_").at(n)),
                                     textToRect(valueOf(expected.titles[n].values, "TITLERECT"))));
    }
    keys.insert(keys.begin(), titleKeys.begin(), titleKeys.end());
    expected.incomingLinks.clear();
    for (std::size_t n = 0; n < expected.outgoingLinks.size(); ++n) {
        cutToRectangle(expected.outgoingLinks[n], "LINKRECT", from);
        keys.push_back(outgoingLinkKey(pageOfKey(keysOf(source, "LINKO_").at(n)),
                                       textToRect(valueOf(expected.outgoingLinks[n].values, "LINKRECT"))));
    }
    std::vector<std::string> footer;
    for (const std::string& key : source.footerKeys) {
        if (key.starts_with("TITLE_") || key.starts_with("KEYWORD_") || key.starts_with("LINK")) continue;
        if (key.starts_with("STYLE_") && !storesStyle(expected, key.substr(6))) continue;
        if (key == "FILE_FEATURE") {
            footer.insert(footer.end(), keys.begin(), keys.end());
            footer.insert(footer.end(), {"COVER_0", "DIRTY"});
        }
        footer.push_back(key);
    }
    expected.footerKeys = footer;
}

// The note the chain is to leave from source (read at version from, titles with their
// bitmaps): the conversions of each step on the way applied.
test::NoteSnapshot expectedAfterChain(const test::NoteSnapshot& source, const std::vector<IwTitleFeature>& titles,
                                      std::string_view from, const test::NoteSnapshot& upgraded) {
    test::NoteSnapshot expected = source;
    expected.version = kCurrent;
    if (from == "IW_FILE_VER_20230015") return expected;  // the last step rewrites only the header
    // (A 20220012 note reaches 20220013 by a new header alone.)
    if (before(from, "IW_FILE_VER_20220012")) takeNewIds(expected, upgraded);
    expectStyles(expected, from);
    for (std::size_t number = 0; number < expected.pages.size(); ++number) {
        const int pageNumber = static_cast<int>(number + 1);
        std::vector<IwTitleFeature> pageTitles;
        for (std::size_t n = 0; n < titles.size() && before(from, "IW_FILE_VER_20220011"); ++n) {
            if (pageOfKey(keysOf(source, "TITLE_").at(n)) == pageNumber) pageTitles.push_back(titles[n]);
        }
        test::PageSnapshot& page = expected.pages[number];
        expectPage(page, pageNumber, pageTitles, styleBytes(expected, valueOf(page.values, "PAGESTYLE")), from);
    }
    test::numberStrokesInPageOrder(expected);
    expectAnnotationsAndFooter(expected, source, from);
    return expected;
}

TEST(WholeNoteChain, EveryOlderVersionReachesTheCurrentOneWithItsContent) {
    const std::int64_t context = createInkWardenNote();
    for (const std::string_view version : test::kOlderVersions) {
        SCOPED_TRACE(version);
        const TempFolder folder;
        const std::string path = writeNoteOfVersion(folder, version);
        const test::NoteSnapshot source = test::readNoteSnapshot(path);
        const std::vector<IwTitleFeature> titles = titlesOf(path, source.titles.size());
        ASSERT_TRUE(updateNoteFile(path.c_str(), folder.file("chain.bak").c_str(), context));
        EXPECT_EQ(readFileVersion(path.c_str()), kCurrent);
        EXPECT_TRUE(verifyFileUseful(path.c_str()));
        EXPECT_THAT(test::auditOffsets(path), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
        const test::NoteSnapshot upgraded = test::readNoteSnapshot(path);
        EXPECT_EQ(upgraded.version, kCurrent);
        const test::NoteSnapshot expected = expectedAfterChain(source, titles, version, upgraded);
        test::expectSameContent(expected, upgraded);
    }
    freeCommon(context);
}

// Keeps the note's bytes at every pause between two steps of a run.
class StepStates final : public NoteClock {
public:
    explicit StepStates(std::string path) : path_(std::move(path)) { setNoteClock(this); }
    ~StepStates() override { setNoteClock(nullptr); }
    WallTime now() const override { return WallTime{}; }
    void sleepFor(std::chrono::milliseconds duration) override {
        if (duration == std::chrono::milliseconds(10)) states.push_back(iw::test::readFileBytes(path_));
    }
    std::vector<std::string> states;

private:
    std::string path_;
};

// The note's bytes with the ids a run gives anew masked (ids have one length, so nothing moves).
std::string withNewIdsMasked(const std::string& bytes) {
    static const std::regex id("<(FILE_ID|PAGEID):[FP][0-9]{20}[0-9A-Za-z]{12}>");
    return std::regex_replace(bytes, id, "<$1:(new id)>");
}

// The note with the ids a run gives anew left out.
test::NoteSnapshot withoutNewIds(test::NoteSnapshot note) {
    note.feature.FILE_ID.clear();
    for (test::PageSnapshot& page : note.pages) setValue(page.values, "PAGEID", "");
    return note;
}

// The states a failure may leave: each state between two steps, and, for a step that only
// rewrites the header in place, the state before it with the header of the state after it.
std::vector<std::string> statesAFailureMayLeave(const std::vector<std::string>& between) {
    std::vector<std::string> states = between;
    constexpr std::size_t kHeader = 24;  // type word and version
    for (std::size_t next = 1; next < between.size(); ++next)
        states.push_back(between[next].substr(0, kHeader) + between[next - 1].substr(kHeader));
    return states;
}

// One run per older version (each its own test, as the runs of the oldest versions pass
// hundreds of write points).
class WholeNoteChainFailures : public testing::TestWithParam<std::string_view> {
protected:
    ~WholeNoteChainFailures() override { freeCommon(context); }
    const std::int64_t context = createInkWardenNote();
};

TEST_P(WholeNoteChainFailures, AWriteFailureAtEachWritePointLeavesTheStateBeforeTheFailingStep) {
    const std::string_view version = GetParam();
    const TempFolder folder;
    const std::string path = writeNoteOfVersion(folder, version);
    const std::string initial = iw::test::readFileBytes(path);
    std::vector<std::string> states{initial};
    int points = 0;
    {
        StepStates clock(path);
        points = test::countWritePoints([&] { EXPECT_TRUE(updateNoteFile(path.c_str(), "", context)); });
        states.insert(states.end(), clock.states.begin(), clock.states.end());
    }
    std::transform(states.begin(), states.end(), states.begin(), withNewIdsMasked);
    states = statesAFailureMayLeave(states);
    const std::string done = withNewIdsMasked(iw::test::readFileBytes(path));
    const test::NoteSnapshot upgraded = withoutNewIds(test::readNoteSnapshot(path));
    ASSERT_GT(points, 5);
    for (int failing = 1; failing <= points; ++failing) {
        SCOPED_TRACE(testing::Message() << "write point " << failing << " of " << points);
        iw::test::writeFileBytes(path, initial);
        bool result = true;
        test::withWritePointFailing(failing, [&] { result = updateNoteFile(path.c_str(), "", context); });
        const std::string after = withNewIdsMasked(iw::test::readFileBytes(path));
        // A sync once a step has moved its file over the note leaves that step done.
        if (!result) {
            EXPECT_NE(std::find(states.begin(), states.end(), after), states.end()) << "not a state between steps";
            EXPECT_FALSE(std::filesystem::exists(path + ".update"));
            ASSERT_TRUE(updateNoteFile(path.c_str(), "", context));
        }
        EXPECT_TRUE(withNewIdsMasked(iw::test::readFileBytes(path)) == done) << "not the note a whole run gives";
        EXPECT_FALSE(std::filesystem::exists(path + ".update"));
    }
    test::expectSameContent(upgraded, withoutNewIds(test::readNoteSnapshot(path)));
}

INSTANTIATE_TEST_SUITE_P(OlderVersions, WholeNoteChainFailures, testing::ValuesIn(test::kOlderVersions),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param.substr(info.param.size() - 8));
                         });

}  // namespace
}  // namespace notecore
