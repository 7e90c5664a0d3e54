// The conversions the upgrade chains make, applied to a snapshot read before the run.

#include "chain_expectations.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/layer_regrouping.h"
#include "IwProcess/IwFileProcess/iwdatafile/title_redraw.h"
#include "IwProcess/IwFileProcess/iwupdatefile/mark15_page.h"
#include "IwProcess/iwgenericsfunction/eraser_lines.h"
#include "IwProcess/iwgenericsfunction/five_star_strokes.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "note_fixture/rle_stream_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <regex>
#include <sstream>

namespace notecore::test {

std::string valueOf(const ItemList& items, std::string_view key) {
    const auto found = std::find_if(items.begin(), items.end(), [key](const auto& item) { return item.first == key; });
    return found == items.end() ? std::string() : found->second;
}

void setValue(ItemList& items, std::string_view key, const std::string& value) {
    for (auto& item : items)
        if (item.first == key) item.second = value;
}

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

namespace {

constexpr std::int32_t kMaxX = 20967, kMaxY = 15725;
constexpr int kPagePixelsWide = 1404;

bool before(std::string_view version, std::string_view step) { return compareFileVersions(version, step) < 0; }

// The footer keys of one kind ("TITLE_", "LINKO_"), in the order their records are read.
std::vector<std::string> keysOf(const NoteSnapshot& note, std::string_view prefix) {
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
    const std::vector<unsigned char> page = decodePagePixels({data.begin(), data.end()}, version);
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
void takeNewIds(NoteSnapshot& expected, const NoteSnapshot& upgraded) {
    EXPECT_TRUE(std::regex_match(upgraded.feature.FILE_ID, std::regex("^F[0-9]{20}[0-9A-Za-z]{12}$")));
    expected.feature.FILE_ID = upgraded.feature.FILE_ID;
    for (std::size_t page = 0; page < expected.pages.size() && page < upgraded.pages.size(); ++page) {
        const std::string id = valueOf(upgraded.pages[page].values, "PAGEID");
        EXPECT_TRUE(std::regex_match(id, std::regex("^P[0-9]{20}[0-9A-Za-z]{12}$"))) << id;
        setValue(expected.pages[page].values, "PAGEID", id);
    }
}

bool storesStyle(const NoteSnapshot& note, const std::string& style) {
    return std::any_of(note.styles.begin(), note.styles.end(),
                       [&style](const auto& block) { return block.first == "STYLE_" + style; });
}

std::string styleBytes(const NoteSnapshot& note, const std::string& style) {
    for (const auto& [key, bytes] : note.styles) {
        if (key == "STYLE_" + style) return bytes;
    }
    ADD_FAILURE() << "no style " << style;
    return {};
}

// A page whose style the note does not store goes on the white style; styles no page uses are
// dropped at 20210010.
void expectStyles(NoteSnapshot& expected, std::string_view from) {
    for (PageSnapshot& page : expected.pages) {
        if (!storesStyle(expected, valueOf(page.values, "PAGESTYLE"))) setValue(page.values, "PAGESTYLE", "style_white");
    }
    if (!before(from, "IW_FILE_VER_20210010")) return;
    std::erase_if(expected.styles, [&expected](const auto& block) {
        return std::none_of(expected.pages.begin(), expected.pages.end(), [&block](const PageSnapshot& page) {
            return block.first == "STYLE_" + valueOf(page.values, "PAGESTYLE");
        });
    });
}

// The layer with the titles' pixels drawn where it is blank.
void drawTitles(LayerSnapshot& layer, const std::vector<IwTitleFeature>& titles) {
    IwLayerFeature main;
    main.LAYERNAME = layer.key;
    main.LAYERBITMAP = main.m_siteCompressData = 1;
    main.m_p_comopressData.assign(layer.bitmap.begin(), layer.bitmap.end());
    main.m_p_comopressData.push_back(0);
    main.m_lenCompressData = layer.bitmap.size();
    EXPECT_EQ(redrawTitlesIntoLayer(main, titles), TitleRedraw::Done);
    layer.bitmap.assign(main.m_p_comopressData.begin(),
                        main.m_p_comopressData.begin() + static_cast<std::ptrdiff_t>(main.m_lenCompressData));
    layer.pixels = decodePagePixels(layer.bitmap, kCurrentVersion);
}

// Regrouped at 20210010.
void regroupAsOfChain(TrailList& strokes, std::string_view from) {
    if (!before(from, "IW_FILE_VER_20210010")) return;
    IwCommon common;
    EXPECT_TRUE(regroupStrokesByLayer(common, strokes));
}

// Kind texts widened before 20230014, colours and kinds upgraded at 20230015.
void upgradeKindsAndColours(TrailList& strokes, std::string_view from) {
    for (TrailContainer& stroke : strokes) {
        if (before(from, "IW_FILE_VER_20230014")) widenKindText(stroke);
        upgradeTrailColor(stroke);
    }
}

// The page's values, strokes and layers as the steps from version from leave them; titles
// are the page's own (read with their bitmaps), style the bytes of its style.
void expectPage(PageSnapshot& page, int pageNumber, const std::vector<IwTitleFeature>& titles,
                const std::string& style, std::string_view from) {
    setValue(page.values, "ORIENTATION", "1000");
    // FIVESTAR rebuilt from the five-star strokes the oldest loaders give.
    if (before(from, "IW_FILE_VER_20200006")) {
        std::erase_if(page.values, [](const auto& item) { return item.first == "FIVESTAR"; });
        for (const std::string& text : fiveStarTexts(page.strokes)) page.values.emplace_back("FIVESTAR", text);
    }
    regroupAsOfChain(page.strokes, from);
    // The note's 20210010 loader gives marker pens their colour variants.
    if (before(from, "IW_FILE_VER_20210010")) {
        for (TrailContainer& stroke : page.strokes) stroke.toMarkerColor();
    }
    // Title strokes are new strokes: numbered on from the page's own.
    for (const IwTitleFeature& title : titles) {
        TrailContainer stroke = titleStrokeFromRecord(title, pageNumber, kMaxX, kMaxY);
        stroke.m_trailNumInPage = nextTrailNumber(page.strokes);
        page.strokes.push_back(std::move(stroke));
    }
    upgradeKindsAndColours(page.strokes, from);
    for (LayerSnapshot& layer : page.layers) {
        if (layer.key == "MAINLAYER" && !titles.empty()) drawTitles(layer, titles);
        if (layer.key == "BGLAYER") {
            // Written afresh on the page's style, typed as the note.
            layer.type = "NOTE";
            layer.bitmap.assign(style.begin(), style.end());
            layer.pixels = decodePagePixels(layer.bitmap, kCurrentVersion);
        }
    }
}

// The whole-page bitmaps of titles and links cut to their rectangles at 20230014.
void cutToRectangle(AnnotationSnapshot& annotation, std::string_view rectKey, std::string_view from) {
    if (before(from, "IW_FILE_VER_20230014"))
        annotation.data = cutWholePage(annotation.data, textToRect(valueOf(annotation.values, rectKey)), from);
}

// The keywords' footer keys, from page and rectangle.
std::vector<std::string> keywordKeys(const NoteSnapshot& note) {
    std::vector<std::string> keys;
    for (const AnnotationSnapshot& keyword : note.keywords) {
        keys.push_back(keywordKey(std::stoi(valueOf(keyword.values, "KEYWORDPAGE")),
                                  textToRect(valueOf(keyword.values, "KEYWORDRECT"))));
    }
    return keys;
}

// Titles older than 20220011 live on only as title strokes; incoming links go at 20230014.
// Keywords, titles and outgoing links are keyed by page and rectangle; COVER_0 and DIRTY
// join the footer.
void expectAnnotationsAndFooter(NoteSnapshot& expected, const NoteSnapshot& source, std::string_view from) {
    std::vector<std::string> keys = keywordKeys(expected);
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

}  // namespace

// The note the chain is to leave from source (read at version from, titles with their
// bitmaps): the conversions of each step on the way applied.
NoteSnapshot expectedNoteAfterChain(const NoteSnapshot& source, const std::vector<IwTitleFeature>& titles,
                                    std::string_view from, const NoteSnapshot& upgraded) {
    NoteSnapshot expected = source;
    expected.version = kCurrentVersion;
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
        PageSnapshot& page = expected.pages[number];
        expectPage(page, pageNumber, pageTitles, styleBytes(expected, valueOf(page.values, "PAGESTYLE")), from);
    }
    expectAnnotationsAndFooter(expected, source, from);
    return expected;
}

// Marks keep only MAINLAYER, as drawn, and their strokes as regrouped (their 20210010 step
// rewrites only the header, so marker pens keep their colours); they lose titles, links,
// covers, styles and the page data blocks at 20230015, where the page's ORIENTATION follows
// its THUMBNAILTYPE and the mark asks for its landscape pages.
NoteSnapshot expectedMarkAfterChain(const NoteSnapshot& source, std::string_view from, const NoteSnapshot& upgraded) {
    NoteSnapshot expected = source;
    expected.version = kCurrentVersion;
    if (from == "IW_FILE_VER_20230015") return expected;  // the last step rewrites only the header
    if (before(from, "IW_FILE_VER_20220012")) takeNewIds(expected, upgraded);
    expected.feature.HORIZONTAL_CHECK = 1;
    for (PageSnapshot& page : expected.pages) {
        const std::int32_t thumbnailType = std::stoi(valueOf(page.values, "THUMBNAILTYPE"));
        setValue(page.values, "ORIENTATION", std::to_string(markOrientationOf(thumbnailType)));
        // The oldest mark steps keep no FIVESTAR entries.
        if (before(from, "IW_FILE_VER_20200006"))
            std::erase_if(page.values, [](const auto& item) { return item.first == "FIVESTAR"; });
        std::erase_if(page.layers, [](const LayerSnapshot& layer) { return layer.key != "MAINLAYER"; });
        page.dataBlocks.clear();
        regroupAsOfChain(page.strokes, from);
        upgradeKindsAndColours(page.strokes, from);
    }
    expected.styles.clear();
    expected.titles.clear();
    expected.outgoingLinks.clear();
    expected.incomingLinks.clear();
    std::vector<std::string> footer;
    for (const std::string& key : source.footerKeys) {
        if (key.starts_with("TITLE_") || key.starts_with("KEYWORD_") || key.starts_with("LINK") ||
            key.starts_with("STYLE_") || key.starts_with("COVER_") || key == "DIRTY")
            continue;
        if (key == "FILE_FEATURE") {
            const std::vector<std::string> keywords = keywordKeys(expected);
            footer.insert(footer.end(), keywords.begin(), keywords.end());
            footer.push_back("DIRTY");
        }
        footer.push_back(key);
    }
    expected.footerKeys = footer;
    return expected;
}

}  // namespace notecore::test
