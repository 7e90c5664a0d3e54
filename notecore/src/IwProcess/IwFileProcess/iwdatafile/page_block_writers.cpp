/*
 * Binds each kind of page block to the record member and source readers it needs, and leaves the
 * copying to copyPageBlocks. The three writers differ only in their block tables and the text
 * logged for a data file that is not initialised. Each changes the record in place, so the page
 * has to be written after them to carry the new offsets.
 */
#include "IwProcess/IwFileProcess/iwdatafile/page_block_writers.h"

#include "IwProcess/IwFileProcess/iwdatafile/page_block_copy.h"

namespace notecore {
namespace {

// The offset member and both readers must belong to the same block, since the copy uses them
// together and the compiler cannot tell a mixed set apart: the types are the same for every kind.
constexpr PageBlockKind kRecognFile{&IwPageFeature::m_recognfile, &IwFileLoad::fetchPageRecognFileLen,
                                    &IwFileLoad::fetchPageRecognFile, "malloc error", "fetchPageRecognFile failed"};
constexpr PageBlockKind kRecognText{&IwPageFeature::m_recogntext, &IwFileLoad::fetchPageRecognTextLen,
                                    &IwFileLoad::fetchPageRecognText, "malloc error", "fetchPageRecognText failed"};
constexpr PageBlockKind kExternalLinkInfo{&IwPageFeature::m_externallinkinfo, &IwFileLoad::fetchExternalLinkInfoLen,
                                          &IwFileLoad::fetchExternalLinkInfoData, "malloc failed",
                                          "fetchExternalLinkInfoData failed"};
constexpr PageBlockKind kIdTable{&IwPageFeature::m_idtable, &IwFileLoad::fetchPageIdTableLen,
                                 &IwFileLoad::fetchPageIdTable, "malloc failed", "fetchPageIdTable failed"};

}  // namespace

int writeRecogn(IwDataFile& dataFile, IwStream& output, IwPageFeature& page) {
    // Table order is file order: the recognition data comes before its text.
    static constexpr PageBlockKind kBlocks[] = {kRecognFile, kRecognText};
    return copyPageBlocks(dataFile, output, page, kBlocks, "writeRecogn not init");
}

int writeExternal(IwDataFile& dataFile, IwStream& output, IwPageFeature& page) {
    static constexpr PageBlockKind kBlocks[] = {kExternalLinkInfo};
    return copyPageBlocks(dataFile, output, page, kBlocks, "writeExternal not init");
}

int writeIdTable(IwDataFile& dataFile, IwStream& output, IwPageFeature& page) {
    static constexpr PageBlockKind kBlocks[] = {kIdTable};
    return copyPageBlocks(dataFile, output, page, kBlocks, "isHadInit not init");
}

}  // namespace notecore
