/*
 * Writes notes rich in things to navigate by: strokes, text boxes, titles, keywords, links and
 * stars spread over four pages. The tables at file level hold the expected values, and the helpers
 * turn them into stroke records and item lists. writeNavNote adds the blocks page by page,
 * collects their offsets in one footer list and writes that last. writeDestinationNote makes the
 * note that a link of the first one leads to, by way of the plain writeSimpleNote.
 */
#include "note_fixture/navigation_notes.h"

#include "note_fixture/annotation_blocks.h"
#include "note_fixture/stroke_record_builder.h"

#include <algorithm>

namespace iw::test {
namespace {

constexpr std::string_view kVersion = "IW_FILE_VER_20260016";
// The page size in digitizer units. Points are scaled by the same factor, so pixel x = 1404 falls
// exactly on the maximum.
constexpr std::int32_t kDigitizerWidth = 1404 * kNavDigitizerPerPixel;
constexpr std::int32_t kDigitizerHeight = 1872 * kNavDigitizerPerPixel;
constexpr std::string_view kFiveStarValue = "1,2,3,4,5,6,7,8,9,10,1";

// Fields not set here keep the values of a new stroke. The pixels are scaled to digitizer units,
// and each adds one entry to all four lists, so their lengths agree. A stroke without pixels gives
// four empty lists.
std::string strokeRecordOf(const NavStroke& stroke, const std::string& kindText) {
    StrokeFields fields;
    fields.penType = stroke.penType;
    fields.penColor = stroke.penColor;
    fields.layer = stroke.layer;
    fields.predictName = stroke.predictName;
    fields.recogCorners = stroke.corners;
    fields.axis = 0;
    fields.maxX = kDigitizerWidth;
    fields.maxY = kDigitizerHeight;
    fields.statusValues[0] = stroke.status;
    fields.statusValues[2] = stroke.number;
    fields.trailType = stroke.trailType;
    fields.kindInfo = kindText;
    for (const auto& [x, y] : stroke.pixels) {
        fields.points.push_back({x * kNavDigitizerPerPixel, y * kNavDigitizerPerPixel});
        fields.pressures.push_back(1000);
        fields.angles.push_back({0, 0});
        fields.drawBits.push_back(1);
    }
    return StrokeRecord(fields).bytes();
}


// The text box is number 11, the number left free in the table, but it is appended last. The
// numbers in the block thus run 1 to 10, 12, 13, 11, and position and number differ from the
// eleventh record on.
std::string page1Strokes() {
    std::vector<std::string> records;
    for (const NavStroke& stroke : kNavPage1Strokes) records.push_back(strokeRecordOf(stroke, "none"));
    records.push_back(textBoxRecord(kNavTextBox, 11));
    return plainTotalPath(records);
}

std::string page2Strokes() {
    std::vector<std::string> fields = kNavTextBox;
    // Field 13, counted from 0, gets 19 numbers here in place of the five in kNavTextBox. The
    // change is made to a copy, as the other pages use the table too.
    fields[13] = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19";
    return plainTotalPath({textBoxRecord(fields, 1)});
}

std::string page3Strokes(const std::vector<NavTextBox>& boxes) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at < boxes.size(); ++at) {
        std::vector<std::string> fields = kNavTextBox;
        // The kind becomes the first number of field 13: kind 2 gives "2,2,3,4.5,5.5". Field 18
        // takes the digest, so kNavTextBox must keep at least 19 fields.
        fields[13] = std::to_string(boxes[at].kind) + ",2,3,4.5,5.5";
        fields[18] = boxes[at].digest;
        // Stroke numbers count from 1, while at counts from 0.
        records.push_back(textBoxRecord(fields, std::int32_t(at + 1)));
    }
    return plainTotalPath(records);
}

// An empty style removes the TITLESTYLE item altogether, which is not the same as storing an empty
// value. TITLERECTORI keeps its default "none".
TextItems titleWithRect(std::string rect, std::string style) {
    TextItems title = titleItems();
    setItem(title, "TITLERECT", std::move(rect));
    if (style.empty())
        std::erase_if(title, [](const auto& item) { return item.first == "TITLESTYLE"; });
    else
        setItem(title, "TITLESTYLE", std::move(style));
    return title;
}

TextItems link(std::string type, std::string rect) {
    TextItems items = linkItems();
    setItem(items, "LINKTYPE", std::move(type));
    setItem(items, "LINKRECT", std::move(rect));
    return items;
}

// The numbers are block offsets, with 0 where the page has no such block. LAYERSEQ names two
// layers but no layer offsets follow, so these pages carry no bitmaps.
TextItems pageItems(std::string pageId, std::int32_t strokes, std::int32_t externalLinks) {
    TextItems items = {{"PAGESTYLE", "none"}, {"LAYERSEQ", "MAINLAYER,BGLAYER"},
                       {"TOTALPATH", std::to_string(strokes)}, {"PAGEID", std::move(pageId)},
                       {"EXTERNALLINKINFO", std::to_string(externalLinks)}, {"PAGEMACHINETYPE", "KESTREL"}};
    return items;
}

}  // namespace

// A text box is a stroke record without points; its content is all in the kind text, and
// kNavTextBoxKind marks it as a box.
std::string textBoxRecord(const std::vector<std::string>& fields, std::int32_t number) {
    const NavStroke box{"others", {}, number, 0, 0, 0, kNavTextBoxKind, {}, 0};
    return strokeRecordOf(box, textBoxKindText(fields));
}

// Number 11 is missing on purpose of page1Strokes, which gives it to the text box. Stroke 4 lies
// at x = 1410 and 1420, to the right of the 1404-pixel page. The coordinates are pixels and are
// scaled only when the record is built.
const std::vector<NavStroke> kNavPage1Strokes = {
    {"others", {100, 200, 150, 250, 300, 400}, 1, 0, 0, 0, 0, {{100, 100}, {110, 105}, {120, 110}, {130, 115}}},
    {"others", {1, 2, 3, 4, 5, 6}, 2, 0, 0, 0, 0, {{200, 300}, {210, 310}}},
    {"others", {7, 8, 9, 10, 11, 12}, 3, 0, 0, 0, 0, {{50, 60}}},
    {"others", {0, 0, 0, 0, 0, 0}, 4, 0, 0, 0, 0, {{1410, 100}, {1420, 110}}},
    {"others", {0, 0, 0, 0, 0, 0}, 5, 3, 0, 0, 0, {{300, 300}, {301, 301}, {302, 302}}},
    {"others", {0, 0, 0, 0, 0, 0}, 6, 9, 0, 0, 0, {{400, 400}, {401, 401}, {402, 402}}},
    {"others", {0, 0, 0, 0, 0, 0}, 7, 0, 255, 0, 0, {{500, 500}, {501, 501}, {502, 502}}},
    {"fiveStarsSignal", {0, 0, 0, 0, 0, 0}, 8, 0, 0, 0, 0, {{600, 600}, {610, 590}, {620, 600}, {605, 610}, {615, 610}}},
    {"others", {0, 0, 0, 0, 0, 0}, 9, 0, 0, 1, 0, {{700, 700}, {701, 701}, {702, 702}}},
    {"others", {0, 0, 0, 0, 0, 0}, 10, 0, 0, 0, 1000001, {{800, 800}, {801, 801}, {802, 802}}},
    {"others", {0, 0, 0, 0, 0, 0}, 12, 0, 0, 0, 20000001, {{900, 900}, {901, 901}, {902, 902}}},
    {"others", {0, 0, 0, 0, 0, 0}, 13, 0, 0, 0, 0, {{950, 950}, {951, 951}, {952, 952}}, -1},
};

// Nineteen plain fields, encoded one by one in textBoxKindText. The page functions replace fields
// 13 and 18 by index, so a field added or removed before them shifts what they change.
const std::vector<std::string> kNavTextBox = {
    "0",  "1",  "2", "t3",         "100,200,300,40", "1,2,3,4",       "t6", "t7", "t8", "none",
    "24.75", "first", "box text", "1,2,3,4.5,5.5", "30", "x", "x", "x", "digest"};

// Each entry has nine plain fields; externalLinkInfoText encodes them. writeNavNote uses both
// entries again for page 4.
const std::vector<std::vector<std::string>> kNavPage1Links = {
    {"1", "none", "4", "5", "6", "7", "8", "2", "https://a.test"},
    {"1", "none", "2", "1", "1", "1", "1", "3", "second"},
};

const std::vector<std::vector<std::string>> kNavPage3Links = {
    {"3", "P2", "2", "1", "2", "3", "4", "0", "to P2"},
    {"3", "none", "9", "11", "12", "13", "14", "2", "web"},
};

// Encoding each field keeps "100,200,300,40" a single field despite its commas. There is no comma
// after the last field, unlike in markingKindText.
std::string textBoxKindText(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (at > 0) text += ",";
        text += base64Text(fields[at]);
    }
    return text;
}

void writeNavNote(const std::filesystem::path& path, const NavNote& note) {
    NoteFileBuilder file;
    file.header("note", kVersion);
    NoteFileBuilder::OffsetItems footer;
    // Added before the feature module, which stores this block's offset as HIGHLIGHTINFO.
    const std::int32_t highlight = file.base64Block("hello highlight");
    footer.emplace_back("FILE_FEATURE", file.moduleBlock({{"MODULE_LABEL", "none"},
                                                          {"FILE_TYPE", "NOTE"},
                                                          {"APPLY_EQUIPMENT", "KESTREL"},
                                                          {"FINALOPERATION_PAGE", "3"},
                                                          {"FILE_ID", note.fileId},
                                                          {"FILE_RECOGN_TYPE", "1"},
                                                          {"FILE_RECOGN_LANGUAGE", "de_DE"},
                                                          {"HIGHLIGHTINFO", std::to_string(highlight)}}));

    // C++ leaves open which of the two dataBlock calls runs first, so the order of these blocks in
    // the file isn't fixed. Each offset still reaches its own item.
    TextItems page1 = pageItems("none", file.dataBlock(page1Strokes()),
                                file.dataBlock(externalLinkInfoText(kNavPage1Links)));
    footer.emplace_back("PAGE1", file.moduleBlock(page1));

    TextItems page2 = pageItems("P2", file.dataBlock(page2Strokes()), 0);
    // The recognised text is base64 in a block of its own, and the item holds only the offset. The
    // stars, by contrast, stand directly in the item.
    page2.insert(page2.end(), {{"RECOGNSTATUS", "2"},
                               {"RECOGNLANGUAGE", "de_DE"},
                               {"RECOGNTEXT", std::to_string(file.dataBlock(base64Text("Hallo Welt")))},
                               {"FIVESTAR", std::string(kFiveStarValue)}});
    footer.emplace_back("PAGE2", file.moduleBlock(page2));

    // Without text boxes the page stores 0 instead of the offset of an empty stroke block.
    const std::int32_t page3 = note.page3TextBoxes.empty() ? 0 : file.dataBlock(page3Strokes(note.page3TextBoxes));
    footer.emplace_back("PAGE3", file.moduleBlock(pageItems("P3", page3, file.dataBlock(externalLinkInfoText(kNavPage3Links)))));

    // A copy of the first link without its last field, so eight fields instead of nine. It follows
    // a complete entry in page 4's list.
    std::vector<std::string> shortLink = kNavPage1Links[0];
    shortLink.pop_back();
    TextItems page4 = pageItems("P4", 0, file.dataBlock(externalLinkInfoText({kNavPage1Links[1], shortLink})));
    page4.insert(page4.end(), {{"ORIENTATION", "1090"}, {"FIVESTAR", std::string(kFiveStarValue)}});
    footer.emplace_back("PAGE4", file.moduleBlock(page4));

    // A plain number, not the offset of a block like the entries around it.
    footer.emplace_back("DIRTY", 7);
    // The key repeats the rect as y, x, height, width: "10,20,30,40" on page 1 becomes titleKey(1,
    // 20, 10, 40, 30).
    footer.emplace_back(titleKey(1, 20, 10, 40, 30), file.titleBlock(titleWithRect("10,20,30,40", "1000001"), ""));
    footer.emplace_back(titleKey(2, 60, 50, 80, 70), file.titleBlock(titleWithRect("50,60,70,80", "1000002"), ""));
    // The empty style leaves this title without a TITLESTYLE item, the only one of the three.
    footer.emplace_back(titleKey(2, 100, 90, 120, 110), file.titleBlock(titleWithRect("90,100,110,120", ""), ""));
    footer.emplace_back(keywordKey(1, 10), file.keywordBlock(keywordItems(), "abc"));
    // The keyword of page 2 has empty text, between two pages whose keywords have some.
    footer.emplace_back(keywordKey(2, 10), file.keywordBlock(keywordItems(), ""));
    footer.emplace_back(keywordKey(3, 10), file.keywordBlock(keywordItems(), "xyz"));

    // This link leads to the note of writeDestinationNote: LINKFILEID matches when both get the
    // same id, and "PD3" is the last of that note's three pages. The path and the shown text are
    // base64, the ids are plain.
    TextItems intoNote = link("0", "10,20,30,40");
    setItem(intoNote, "LINKFILE", base64Text(note.destinationPath));
    setItem(intoNote, "LINKFILEID", note.destinationFileId);
    setItem(intoNote, "PAGEID", "PD3");
    setItem(intoNote, "OBJPAGE", "1");
    setItem(intoNote, "LINKTIMESTAMP", "20261221120000");
    setItem(intoNote, "FONTSIZE", "12.500000");
    setItem(intoNote, "SHOWTEXT", base64Text("see there"));
    footer.emplace_back(linkOutKey(3, 10, 10, 10, 10), file.linkBlock(intoNote, ""));
    // The y of 50 keeps this key apart from the one before. The numbers in these link keys are not
    // taken from LINKRECT.
    footer.emplace_back(linkOutKey(3, 50, 10, 10, 10), file.linkBlock(link("4", "5,6,7,8"), ""));
    // An inward link has a key of another form, here "LINKI_00030001".
    footer.emplace_back(linkInKey(3, "0001"), file.linkBlock(link("0", "1,1,1,1"), ""));

    file.tail("tail", file.footer(footer));
    file.writeFile(path);
}

// The third page's id must stay "PD3", because the link in writeNavNote names it.
void writeDestinationNote(const std::filesystem::path& path, const std::string& fileId) {
    writeSimpleNote(path, kVersion, {{"FILE_ID", fileId}},
                    {{{"PAGEID", "PD1"}}, {{"PAGEID", "PD2"}}, {{"PAGEID", "PD3"}}});
}

// The items are written as given, with nothing added, so a page has just what the caller lists.
// Footer keys count from 1: pages[0] becomes PAGE1. Without pages the footer holds only
// FILE_FEATURE.
void writeSimpleNote(const std::filesystem::path& path, std::string_view version,
                     const NoteFileBuilder::TextItems& feature, const std::vector<NoteFileBuilder::TextItems>& pages) {
    NoteFileBuilder file;
    file.header("note", version);
    NoteFileBuilder::OffsetItems footer;
    footer.emplace_back("FILE_FEATURE", file.moduleBlock(feature));
    for (std::size_t page = 0; page < pages.size(); ++page)
        footer.emplace_back("PAGE" + std::to_string(page + 1), file.moduleBlock(pages[page]));
    file.tail("tail", file.footer(footer));
    file.writeFile(path);
}

}  // namespace iw::test
