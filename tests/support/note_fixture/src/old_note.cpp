/*
 * Turns a plan of pages, styles, titles, keywords and links into the bytes of a note, and keeps
 * the offsets of its style, stroke and page blocks for the caller. Each block is written as soon
 * as the data it points to is in the file, and its key and offset are queued for the footer, which
 * goes in last. Styles have to precede pages, because a page's background may reuse a style's data
 * block. An offset of 0 means that the thing is absent.
 */
#include "note_fixture/old_note.h"

#include "note_fixture/stroke_record_builder.h"

#include <algorithm>

namespace iw::test {
namespace {

std::string text(std::int32_t value) { return std::to_string(value); }

// The layer's block as NoteFileBuilder::layerBlock writes it, for a bitmap block already written.
std::int32_t layerBlockAt(NoteFileBuilder& file, const std::string& name, std::int32_t bitmapOffset) {
    return file.moduleBlock({{"LAYERTYPE", name}, {"LAYERPROTOCOL", "MORVO_RLE"}, {"LAYERNAME", name},
                             {"LAYERPATH", "0"}, {"LAYERBITMAP", text(bitmapOffset)}, {"LAYERVECTORGRAPH", "0"},
                             {"LAYERRECOGN", "0"}});
}

std::int32_t optionalLayer(NoteFileBuilder& file, const std::string& name, const std::optional<std::string>& bitmap) {
    // No value gives offset 0 and no block. An empty string still writes a layer block, whose
    // LAYERBITMAP is then 0.
    return bitmap ? file.layerBlock(name, *bitmap) : 0;
}

// Looks the style up by its footer key, "STYLE_" plus the page style, and takes the first match.
// It relies on note.styleBlocks having one entry per plan style in the same order. A result of 0
// means either no such style or a style without bytes.
std::int32_t styleOffsetOf(const OldNotePlan& plan, const OldNote& note, const std::string& pageStyle) {
    for (std::size_t index = 0; index < plan.styles.size(); ++index) {
        if (plan.styles[index].footerKey == "STYLE_" + pageStyle) return note.styleBlocks[index];
    }
    return 0;
}

}  // namespace

OldNote buildOldNote(const OldNotePlan& plan) {
    OldNote note;
    NoteFileBuilder& file = note.file;
    NoteFileBuilder::OffsetItems footer;
    file.header(plan.typeWord, plan.version);
    // A copy, because the highlight item can be added only once its data block has an offset.
    NoteFileBuilder::TextItems feature = plan.feature;
    if (!plan.highlightInfo.empty()) feature.emplace_back("HIGHLIGHTINFO", text(file.dataBlock(plan.highlightInfo)));
    footer.emplace_back("FILE_FEATURE", file.moduleBlock(feature));
    if (!plan.pdfStyleList.empty()) footer.emplace_back("PDFSTYLELIST", file.dataBlock(plan.pdfStyleList));
    // A cover without bytes keeps its footer key, with offset 0.
    for (const auto& [key, bytes] : plan.covers) footer.emplace_back(key, bytes.empty() ? 0 : file.dataBlock(bytes));

    for (const OldKeyword& keyword : plan.keywords) {
        const std::int32_t site = file.dataBlock(keyword.text);
        // The four characters after the 8-character prefix "KEYWORD_" are the page:
        // "KEYWORD_00030100" gives "0003". A key shorter than 8 characters makes substr throw.
        const std::string page = keyword.footerKey.substr(8, 4);
        footer.emplace_back(keyword.footerKey,
                            file.moduleBlock({{"KEYWORDPAGE", page}, {"KEYWORDSEQNO", "1"},
                                              {"KEYWORDRECT", keyword.rectOri}, {"KEYWORDRECTORI", keyword.rectOri},
                                              {"KEYWORDSITE", text(site)},
                                              {"KEYWORDLEN", text(static_cast<std::int32_t>(keyword.text.size()))},
                                              {"KEYWORD", "k"}}));
    }
    for (const OldTitle& title : plan.titles) {
        const std::int32_t site = file.dataBlock(title.bitmap);
        footer.emplace_back(title.footerKey,
                            file.moduleBlock({{"TITLESEQNO", "1"}, {"TITLELEVEL", "1"},
                                              {"TITLERECT", title.rect.empty() ? title.rectOri : title.rect},
                                              {"TITLERECTORI", title.rectOri}, {"TITLEBITMAP", text(site)},
                                              {"TITLEPROTOCOL", "MORVO_RLE"}, {"TITLESTYLE", title.style}}));
    }
    for (const OldLink& link : plan.links) {
        const std::int32_t site = link.bitmap.empty() ? 0 : file.dataBlock(link.bitmap);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool outgoing = link.footerKey.rfind("LINKO_", 0) == 0;
        footer.emplace_back(link.footerKey,
                            file.moduleBlock({{"LINKTYPE", "0"}, {"LINKINOUT", outgoing ? "0" : "1"},
                                              {"LINKBITMAP", text(site)}, {"LINKSTYLE", link.style},
                                              {"LINKTIMESTAMP", "none"}, {"LINKRECT", link.rect},
                                              {"LINKRECTORI", link.rect}, {"LINKPROTOCAL", "MORVO_RLE"},
                                              {"LINKFILE", "none"}, {"LINKFILEID", "none"}, {"PAGEID", "none"},
                                              {"OBJPAGE", "1"}, {"FONTSIZE", "0"}, {"FONTPATH", "none"},
                                              {"FULLTEXT", "none"}, {"SHOWTEXT", "none"}}));
    }
    for (const OldStyle& style : plan.styles) {
        const std::int32_t site = style.bytes.empty() ? 0 : file.dataBlock(style.bytes);
        // Pushed even when it is 0, or the indexes that styleOffsetOf shares with plan.styles
        // would drift apart.
        note.styleBlocks.push_back(site);
        footer.emplace_back(style.footerKey, site);
    }

    int pageNumber = 0;
    for (const OldPage& page : plan.pages) {
        ++pageNumber;
        const std::int32_t main = optionalLayer(file, "MAINLAYER", page.mainLayer);
        const std::int32_t layer1 = optionalLayer(file, "LAYER1", page.layer1);
        const std::int32_t layer2 = optionalLayer(file, "LAYER2", page.layer2);
        const std::int32_t layer3 = optionalLayer(file, "LAYER3", page.layer3);
        std::int32_t background = 0;
        if (page.bgLayer) {
            // The style's data block wins over the page's own bytes, which are written only if no
            // style offset was found. An empty bgLayer without a style still gets a layer block,
            // with bitmap 0.
            std::int32_t bitmap = styleOffsetOf(plan, note, page.pageStyle);
            if (bitmap == 0 && !page.bgLayer->empty()) bitmap = file.dataBlock(*page.bgLayer);
            background = layerBlockAt(file, "BGLAYER", bitmap);
        }
        std::int32_t strokes = 0;
        if (!page.strokes.empty()) {
            const std::string payload = plainTotalPath(page.strokes);
            // With CountFirst the offset points straight at the payload; in the other form a
            // length word comes before it.
            strokes = plan.strokeForm == StrokeBlockForm::CountFirst ? file.rawBytes(payload) : file.rawBlock(payload);
        }
        note.strokeBlocks.push_back(strokes);
        NoteFileBuilder::TextItems items = {
            {"PAGESTYLE", page.pageStyle}, {"MAINLAYER", text(main)},     {"LAYER1", text(layer1)},
            {"LAYER2", text(layer2)},      {"LAYER3", text(layer3)},      {"BGLAYER", text(background)},
            {"TOTALPATH", text(strokes)},  {"LAYERINFO", page.layerInfo}, {"LAYERSEQ", page.layerSeq},
        };
        // Dropping comes before the additions below, so a plan can drop a standard key and supply
        // its own version through extraItems, or leave it out altogether.
        std::erase_if(items, [&page](const auto& item) {
            return std::find(page.droppedKeys.begin(), page.droppedKeys.end(), item.first) != page.droppedKeys.end();
        });
        for (const std::string& fiveStar : page.fiveStars) items.emplace_back("FIVESTAR", fiveStar);
        items.insert(items.end(), page.extraItems.begin(), page.extraItems.end());
        // These data blocks land just before the page block that names them.
        for (const auto& [key, bytes] : page.dataBlocks) items.emplace_back(key, text(file.dataBlock(bytes)));
        const std::int32_t block = file.moduleBlock(items);
        note.pageBlocks.push_back(block);
        // The number counts pages with their own key too, so an unnamed page after one such page
        // is PAGE2, not PAGE1.
        footer.emplace_back(page.footerKey.empty() ? "PAGE" + std::to_string(pageNumber) : page.footerKey, block);
    }
    note.footer = file.footer(footer);
    file.tail("tail", note.footer);
    return note;
}

}  // namespace iw::test
