/*
 * Generates a note of several pages whose ink, titles, keywords and links follow from the plan and
 * the page number, so equal plans lead to the same coordinates, seeds and keys. For each page it
 * writes the strokes, layers and text data, then the page block that holds their offsets, then the
 * annotations. Footer entries are gathered by group along the way and put in order at the end,
 * just before the footer and tail are written. Page blocks and ids are also recorded in the
 * returned note, in page order.
 */
#include "note_fixture/paged_note.h"

#include "note_fixture/annotation_blocks.h"
#include "note_fixture/handwritten_layer.h"
#include "note_fixture/navigation_notes.h"
#include "note_fixture/rle_stream_builder.h"
#include "note_fixture/stroke_record_builder.h"

#include <algorithm>
#include <string>

namespace iw::test {
namespace {

constexpr int kDigitizerPerPixel = 10;
constexpr const char* kExtraLayerNames[] = {"LAYER1", "LAYER2", "LAYER3"};

// Without a seed of its own a page uses its number, so pages differ from one another by default.
std::uint32_t seedOf(const PagedNotePage& page, int number) { return page.seed.value_or(std::uint32_t(number)); }

// Takes the offset of a bitmap already in the file, which lets many layer blocks share one bitmap.
std::int32_t layerModule(NoteFileBuilder& file, const std::string& name, std::int32_t bitmap) {
    return file.moduleBlock({{"LAYERTYPE", "NOTE"}, {"LAYERPROTOCOL", "MORVO_RLE"}, {"LAYERNAME", name},
                             {"LAYERPATH", "0"}, {"LAYERBITMAP", std::to_string(bitmap)},
                             {"LAYERVECTORGRAPH", "0"}, {"LAYERRECOGN", "0"}});
}

std::int32_t handwrittenLayerBlock(NoteFileBuilder& file, const std::string& name, std::uint32_t seed) {
    const std::int32_t bitmap =
        file.dataBlock(referenceRleEncode(handwrittenLayer(kPagedNoteWidth, kPagedNoteHeight, seed)));
    return layerModule(file, name, bitmap);
}

std::string linedPagedNoteBackground() {
    std::string pixels(std::size_t(kPagedNoteWidth) * kPagedNoteHeight, char(0xFF));
    // Every fiftieth row, starting with row 0, becomes a full-width line of 0xC9 on 0xFF.
    for (int y = 0; y < kPagedNoteHeight; y += 50) pixels.replace(std::size_t(y) * kPagedNoteWidth, kPagedNoteWidth, kPagedNoteWidth, char(0xC9));
    return pixels;
}

// A short black line on MAINLAYER; its place depends on the page and the stroke.
std::string strokeRecord(int number, int index, bool fiveStar) {
    StrokeFields stroke;
    stroke.thickness = 300;
    stroke.axis = 0;
    stroke.maxX = kPagedNoteWidth * kDigitizerPerPixel;
    stroke.maxY = kPagedNoteHeight * kDigitizerPerPixel;
    if (fiveStar) stroke.predictName = "fiveStarsSignal";
    // Places are worked out in pixels and scaled by ten when stored. Page 2, index 1 starts at
    // pixel (120, 1020), stored as (1200, 10200), and its sixth point is (1700, 10450). The
    // FIVESTAR item in buildPagedNote repeats this formula, so the two must change together.
    const int x0 = 100 + 20 * index;
    const int y0 = 1000 + 10 * number;
    for (int point = 0; point < 6; ++point) {
        stroke.points.push_back({(x0 + 10 * point) * kDigitizerPerPixel, (y0 + 5 * point) * kDigitizerPerPixel});
        stroke.pressures.push_back(1000);
        stroke.angles.push_back({0, 0});
        stroke.drawBits.push_back(1);
    }
    // The index counts from 0 but the stored number from 1.
    stroke.statusValues[2] = index + 1;  // number in page
    return StrokeRecord(stroke).bytes();
}

// The size is fixed at 40 by 30; smallBitmap and the title and link keys below use the same two
// numbers.
std::string rect(int x, int y) { return std::to_string(x) + "," + std::to_string(y) + ",40,30"; }

// A title's or link's bitmap: a few RLE pairs that differ by page and item.
std::string smallBitmap(int number, int item) {
    RleStreamBuilder stream;
    // The two runs add up to 1200 pixels, exactly the 40 by 30 of rect. Page 1, item 10 gives 1189
    // blank pixels and 11 black ones. The sum of page and item must stay below 1200, or the first
    // length would wrap around.
    stream.run(0xFF, std::uint64_t(40 * 30 - number - item));
    stream.run(0x00, std::uint64_t(number + item));
    return stream.bytes();
}

// The footer items by group, written as the library writes a footer: pages by number, then
// titles, keywords, outgoing and incoming links and the other keys, each group by key bytes.
// A file the library wrote never needs its footer re-sorted, and neither does this one.
struct FooterGroups {
    NoteFileBuilder::OffsetItems pages, titles, keywords, linksOut, linksIn, others;

    NoteFileBuilder::OffsetItems inWritingOrder() const {
        // Pages keep the order in which they were added; sorting them by bytes would put PAGE10
        // before PAGE2.
        NoteFileBuilder::OffsetItems footer = pages;
        for (const NoteFileBuilder::OffsetItems* group : {&titles, &keywords, &linksOut, &linksIn, &others}) {
            NoteFileBuilder::OffsetItems sorted = *group;
            // Stable, so entries with equal keys stay in the order they were added.
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const auto& first, const auto& second) { return first.first < second.first; });
            footer.insert(footer.end(), sorted.begin(), sorted.end());
        }
        return footer;
    }
};

}  // namespace

std::string pagedMainLayer(const PagedNotePlan& plan, int number) {
    // Returns the pixels before encoding, from the same size and seed that buildPagedNote uses for
    // MAINLAYER. Pages count from 1, and at() throws for a number outside the plan, 0 included.
    return handwrittenLayer(kPagedNoteWidth, kPagedNoteHeight, seedOf(plan.pages.at(std::size_t(number) - 1), number));
}

PagedNote buildPagedNote(const PagedNotePlan& plan) {
    PagedNote note;
    NoteFileBuilder& file = note.file;
    file.header(plan.fileType, plan.version);
    NoteFileBuilder::TextItems featureItems = {{"MODULE_LABEL", "none"},
                                               {"FILE_TYPE", "NOTE"},
                                               {"APPLY_EQUIPMENT", plan.model},
                                               {"FINALOPERATION_PAGE", std::to_string(plan.finalOperationPage)},
                                               {"FILE_ID", "F-paged"}};
    // An unset option leaves its key out of the block instead of writing an empty value.
    if (plan.fileRecognType) featureItems.emplace_back("FILE_RECOGN_TYPE", std::to_string(*plan.fileRecognType));
    if (plan.fileRecognLanguage) featureItems.emplace_back("FILE_RECOGN_LANGUAGE", *plan.fileRecognLanguage);
    const std::int32_t feature = file.moduleBlock(featureItems);
    FooterGroups footer;
    footer.others.emplace_back("FILE_FEATURE", feature);
    if (plan.styleBlock) {
        // Written once, before the pages, whose BGLAYER blocks all point at this one bitmap.
        note.styleBlock = file.dataBlock(referenceRleEncode(linedPagedNoteBackground()));
        footer.others.emplace_back("STYLE_" + plan.style, note.styleBlock);
    }
    // The plan's value goes in as it is; unlike the offsets around it, no block is written for it.
    if (plan.dirty) footer.others.emplace_back("DIRTY", *plan.dirty);

    for (std::size_t index = 0; index < plan.pages.size(); ++index) {
        const PagedNotePage& page = plan.pages[index];
        const int number = int(index) + 1;
        std::vector<std::string> records;
        for (int stroke = 0; stroke < page.strokes; ++stroke) records.push_back(strokeRecord(number, stroke, false));
        // The star takes the index after the last ordinary stroke. With 3 strokes they are
        // numbered 1 to 3, the star 4, and text boxes start at 5; without a star, 4 is left
        // unused.
        if (page.fiveStar) records.push_back(strokeRecord(number, page.strokes, true));
        for (std::size_t box = 0; box < page.textBoxes.size(); ++box) {
            std::vector<std::string> fields = kNavTextBox;
            // Only this field differs from box to box; the rest comes from the shared template,
            // copied afresh each time.
            fields[12] = page.textBoxes[box];
            records.push_back(textBoxRecord(fields, std::int32_t(page.strokes + 2 + box)));
        }
        const std::int32_t strokes = records.empty() ? 0 : file.dataBlock(plainTotalPath(records));
        const std::int32_t mainLayer = handwrittenLayerBlock(file, "MAINLAYER", seedOf(page, number));
        // Layers that are not asked for keep offset 0. A plan asking for more than three still
        // gets three, the size of this array and of kExtraLayerNames.
        std::int32_t extra[3] = {};
        std::string layerSeq = "MAINLAYER";
        for (int layer = 0; layer < page.extraLayers && layer < 3; ++layer) {
            // Derived from the page's seed but spread apart: page 2 without its own seed uses 2
            // for MAINLAYER and 1014, 1015 and 1016 for the extra layers. The arithmetic is
            // unsigned, so a large seed wraps around.
            extra[layer] = handwrittenLayerBlock(file, kExtraLayerNames[layer], seedOf(page, number) * 7 + 1000 + layer);
            layerSeq += std::string(",") + kExtraLayerNames[layer];
        }
        const std::int32_t background = layerModule(file, "BGLAYER", note.styleBlock);
        const std::int32_t recognText = page.recognText.empty() ? 0 : file.dataBlock(page.recognText);
        const std::int32_t externalLinks = page.externalLinkInfo.empty() ? 0 : file.dataBlock(page.externalLinkInfo);
        const std::string pageId = page.pageId.empty() ? "P" + std::to_string(number) : page.pageId;
        NoteFileBuilder::TextItems items = {{"PAGESTYLE", plan.style},
                                            {"PAGESTYLEMD5", "0"},
                                            {"LAYERINFO", "none"},
                                            {"LAYERSEQ", layerSeq + ",BGLAYER"},
                                            {"MAINLAYER", std::to_string(mainLayer)},
                                            {"LAYER1", std::to_string(extra[0])},
                                            {"LAYER2", std::to_string(extra[1])},
                                            {"LAYER3", std::to_string(extra[2])},
                                            {"BGLAYER", std::to_string(background)},
                                            {"TOTALPATH", std::to_string(strokes)},
                                            {"RECOGNTEXT", std::to_string(recognText)},
                                            {"PAGEID", pageId},
                                            {"EXTERNALLINKINFO", std::to_string(externalLinks)},
                                            {"ORIENTATION", "1000"},
                                            {"PAGEMACHINETYPE", plan.model}};
        if (page.recognStatus) items.emplace_back("RECOGNSTATUS", std::to_string(*page.recognStatus));
        if (page.fiveStar) {
            // The same start as the star's stroke record, whose index is also page.strokes. Five
            // of its six points are listed as x,y pairs, followed by a 1: on page 1 without
            // strokes the text begins "1000,10100,1100,10150,".
            const int x0 = 100 + 20 * page.strokes;
            const int y0 = 1000 + 10 * number;
            std::string entry;
            for (int point = 0; point < 5; ++point)
                entry += std::to_string((x0 + 10 * point) * kDigitizerPerPixel) + "," +
                         std::to_string((y0 + 5 * point) * kDigitizerPerPixel) + ",";
            items.emplace_back("FIVESTAR", entry + "1");
        }
        note.pageBlocks.push_back(file.moduleBlock(items));
        note.pageIds.push_back(pageId);
        footer.pages.emplace_back("PAGE" + std::to_string(number), note.pageBlocks.back());

        for (std::size_t k = 0; k < page.keywords.size(); ++k) {
            auto keyword = keywordItems();
            // Rows 100 pixels apart give each keyword its own rectangle and its own y in the
            // footer key.
            const int y = 100 * (int(k) + 1);
            setItem(keyword, "KEYWORDSEQNO", std::to_string(k));
            setItem(keyword, "KEYWORDRECT", rect(10, y));
            setItem(keyword, "KEYWORDRECTORI", rect(10, y));
            setItem(keyword, "KEYWORDLEN", std::to_string(page.keywords[k].size()));
            // An empty keyword shows as "none" with KEYWORDLEN 0, and keywordBlock then writes no
            // data and leaves KEYWORDSITE as the template has it.
            setItem(keyword, "KEYWORD", page.keywords[k].empty() ? "none" : page.keywords[k]);
            footer.keywords.emplace_back(keywordKey(number, y), file.keywordBlock(keyword, page.keywords[k]));
        }
        for (int t = 0; t < page.titles; ++t) {
            auto title = titleItems();
            const int y = 200 * (t + 1);
            setItem(title, "TITLERECT", rect(20, y));
            setItem(title, "TITLERECTORI", rect(20, y));
            // An empty string makes titleBlock skip the data block, so TITLEBITMAP keeps the
            // template's value.
            const std::string bitmap = page.titleBitmaps ? smallBitmap(number, t) : std::string();
            // The key takes y before x and height before width, the reverse of the
            // x,y,width,height order in rect.
            footer.titles.emplace_back(titleKey(number, y, 20, 30, 40), file.titleBlock(title, bitmap));
        }
        for (int l = 0; l < page.linksOut; ++l) {
            auto link = linkItems();
            const int y = 300 * (l + 1);
            setItem(link, "LINKRECT", rect(30, y));
            setItem(link, "LINKRECTORI", rect(30, y));
            setItem(link, "PAGEID", pageId);
            // Applied last, so the plan can override any item set above. The footer key still
            // comes from the computed place, even if LINKRECT is replaced.
            if (std::size_t(l) < page.linkOutItems.size())
                for (const auto& [key, value] : page.linkOutItems[std::size_t(l)]) setItem(link, key, value);
            footer.linksOut.emplace_back(linkOutKey(number, y, 30, 30, 40),
                                         file.linkBlock(link, smallBitmap(number, 10 + l)));
        }
        for (int l = 0; l < page.linksIn; ++l) {
            auto link = linkItems();
            setItem(link, "LINKINOUT", "1");
            setItem(link, "PAGEID", pageId);
            // The running number keeps the keys of several incoming links on one page apart.
            footer.linksIn.emplace_back(linkInKey(number, "F-other" + std::to_string(l)),
                                file.linkBlock(link, smallBitmap(number, 20 + l)));
        }
    }
    // The inner call runs first: the footer is written, and its offset then goes into the tail.
    file.tail("tail", file.footer(footer.inWritingOrder()));
    return note;
}

}  // namespace iw::test
