/*
 * Converts a title between the fields of its record and the key/value items of its TITLE block,
 * and loads and decodes its bitmap. Writing goes through a seven-slot table filled by position:
 * titleFeatureFromValues2 supplies the keys, titleFeatureToItemTable overwrites the values, and
 * titleItemsToList appends the pairs. Reading in setInfoOfTitleFeature goes by key name instead.
 * The decoders work on the bytes that this reading step loaded, so they return false for a record
 * read without its bitmap.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"

#include "IwProcess/IwFileProcess/IwFileData/annotation_data_block.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

namespace notecore {
namespace {

const DataBlockTexts kBitmapTexts{
    "m_titlebitmap size error",
    " compress data len read file failed-----errno:",
    " compress data m_l_compressTitle error",
    "malloc failed",
    " compress data read file failed-----errno:",
    "fclose error",
};

}  // namespace

// A site of 0 or below is ignored, not stored: after 500, a call with 0 leaves 500, so this cannot
// detach a bitmap.
void IwTitleFeature::setBitmapSite(std::int32_t site) {
    if (site > 0) TITLEBITMAP = site;
}

void IwTitleFeature::titleFeatureToItems(ItemList& items) const {
    // The default table is taken for its keys; the next step replaces all seven values.
    TitleItemTable table = titleFeatureFromValues2();
    titleFeatureToItemTable(*this, table);
    items.clear();
    titleItemsToList(table, items);
}

std::int32_t IwTitleFeature::setInfoOfTitleFeature(const ItemList& items, const BlockSource& note, bool loadBitmap) {
    for (const auto& [key, value] : items) {
        if (key == "TITLESEQNO") TITLESEQNO = streamInt32(value);
        else if (key == "TITLELEVEL") TITLELEVEL = streamInt32(value);
        else if (key == "TITLESTYLE") TITLESTYLE = streamInt32(value);
        else if (key == "TITLERECT") TITLERECT = value;
        else if (key == "TITLERECTORI") TITLERECTORI = value;
        else if (key == "TITLEPROTOCOL") TITLEPROTOCOL = firstWord(value);
        else if (key == "TITLEBITMAP") {
            // The offset is stored before the block is read, so it stays set when the read fails.
            TITLEBITMAP = streamInt32(value);
            if (!loadBitmap || TITLEBITMAP == 0) continue;
            const std::int32_t result = readAnnotationDataBlock(note, TITLEBITMAP, kBitmapTexts,
                                                                CloseFailure::KeepsBufferFailures,
                                                                m_p_compressTitle, m_l_compressTitle);
            // Later items are not applied after a failed read. In block order TITLEPROTOCOL and
            // TITLESTYLE follow TITLEBITMAP, so they keep their former values.
            if (result != 0) return result;
        }
    }
    return 0;
}

bool IwTitleFeature::fetchCompressedTitle(unsigned char** pixels, std::uint64_t pixelCount, int rleVersion) const {
    if (!hasBitmap()) return false;
    if (rleVersion == 1) {
        NOTE_LOG(INFO) << "RLE_VERSION::RLE_1";
        // The length passed is m_l_compressTitle, not the vector's size, which also counts the
        // closing zero byte: a block of 1200 bytes is held in 1201.
        if (uncompresseDataByRLEInto(pixels, pixelCount, m_p_compressTitle.data(), m_l_compressTitle)) return true;
        NOTE_LOG(ERROR) << " uncompresseDataByRLE_1_to_14 error";
        return false;
    }
    NOTE_LOG(INFO) << "RLE_VERSION::RLE_0";
    // Any rleVersion other than 1 ends here. The buffer *pixels held is released, so it must not
    // point to memory outside the C heap.
    if (uncompresseDataByRLE(pixels, pixelCount, m_p_compressTitle.data(), m_l_compressTitle)) return true;
    NOTE_LOG(ERROR) << "uncompresseDataByRLE error";
    return false;
}

bool IwTitleFeature::fetchCompressedTitleForUpdate(unsigned char** pixels, std::uint64_t pixelCount) const {
    if (!hasBitmap()) return false;
    if (uncompresseDataByRLE_1_to_14(pixels, pixelCount, m_p_compressTitle.data(), m_l_compressTitle)) return true;
    NOTE_LOG(ERROR) << "uncompresseDataByRLE error";
    return false;
}

IwTitleFeature copyTitleFeature(const IwTitleFeature& source) {
    IwTitleFeature copy = source;
    // Keeps length and buffer in agreement: a source with a length but no bytes gives a copy with
    // length 0.
    if (copy.m_p_compressTitle.empty()) copy.m_l_compressTitle = 0;
    return copy;
}

TitleItemTable titleFeatureFromValues2() {
    // The order of these entries is a contract: the two functions below write by index, so moving
    // a key here means changing both.
    return {{{"TITLESEQNO", "0"},
             {"TITLELEVEL", "1"},
             {"TITLERECT", "none"},
             {"TITLERECTORI", "none"},
             {"TITLEBITMAP", "0"},
             {"TITLEPROTOCOL", "MORVO_RLE"},
             {"TITLESTYLE", "1000000"}}};
}

void titleFeatureFromValues(TitleItemTable& table, std::int32_t sequenceNumber, std::int32_t level, std::string rect,
                            std::string rectOri, std::uint64_t bitmapSite, std::string protocol, std::int32_t style) {
    // Only the values are set; the table must already carry its keys, as one from
    // titleFeatureFromValues2 does.
    table[0].second = std::to_string(sequenceNumber);
    table[1].second = std::to_string(level);
    table[2].second = std::move(rect);
    table[3].second = std::move(rectOri);
    table[4].second = std::to_string(bitmapSite);
    table[5].second = std::move(protocol);
    table[6].second = std::to_string(style);
}

void titleFeatureToItemTable(const IwTitleFeature& title, TitleItemTable& table) {
    table[0].second = std::to_string(title.TITLESEQNO);
    table[1].second = std::to_string(title.TITLELEVEL);
    table[2].second = title.TITLERECT;
    table[3].second = title.TITLERECTORI;
    table[4].second = std::to_string(title.TITLEBITMAP);
    table[5].second = title.TITLEPROTOCOL;
    table[6].second = std::to_string(title.TITLESTYLE);
}

void titleItemsToList(const TitleItemTable& table, ItemList& list) { list.insert(list.end(), table.begin(), table.end()); }

}  // namespace notecore
