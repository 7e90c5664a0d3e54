#pragma once
// A rewrite step made of the rewrite frame's stages alone, for the tests and the benchmark of
// the frame: pages read with every key but the stroke block, strokes through the stroke source
// of the note's version, FIVESTAR as read, the source read before the sibling is made, the
// DIRTY item, the PDFSTYLELIST copy, the cover, and a BGLAYER that falls back on the white style.

#include "IwProcess/IwFileProcess/iwdatafile/rewrite_stages.h"

#include <string_view>

namespace notecore::test {

inline RewriteStep frameDrivenStep(std::string_view targetVersion) {
    return RewriteStep{
        .number = 99,
        .targetVersion = targetVersion,
        .readPage = [](IwFileLoad& load, IwPageFeature& page,
                       int pageNumber) { return load.fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()); },
        .fiveStars = FiveStarRule::AsRead,
        .backgroundStyleKey = BackgroundStyleKey::UserStyleWithOrWithoutMd5,
        .backgroundFallsBackToWhite = true,
        .stages = frameStages({.readsSourceFirst = true, .dirtyItem = true, .pdfStyleList = true, .cover = true}),
        .pageStages = schemePageStages(),
    };
}

}  // namespace notecore::test
