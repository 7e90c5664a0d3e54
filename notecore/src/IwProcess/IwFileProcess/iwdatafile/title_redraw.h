#pragma once
// Titles of notes before 20220011 live on in the 20220011 layout as title strokes of their page,
// their pixels drawn into the page's MAINLAYER; no TITLE_ entry is written for them.
//
// The redraw works on codes, not colours: the MAINLAYER stream is decoded with the current
// table, the exact inverse of the encoder, so encoding the canvas again gives back every stored
// code (the old greys 0x63, 0x64, 0x67, 0x68 included) wherever no title pixel lands.

#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <cstdint>
#include <vector>

namespace notecore {

// The title stroke of a TITLE_ record: kind number TITLESTYLE; a 14-field kind text (field 3
// TITLESTYLE, field 5 TITLERECT, field 6 TITLERECTORI, fields 11 to 14 "0", "none", "none",
// "none", the others "none"); as points the corners (X, Y) and (X + W, Y + H) of TITLERECT in
// digitizer units of the 1404 x 1872 upright page and the ranges maxX, maxY, each with pressure
// 0, angle 0 and its draw bit set; render flag 1, layer 0, page pageNumber.
TrailContainer titleStrokeFromRecord(const IwTitleFeature& title, std::int32_t pageNumber, std::int32_t maxX,
                                     std::int32_t maxY);

enum class TitleRedraw { Done, LayerNotDecoded, TitleNotDecoded, NotEncoded };

// Draws the titles' whole-page bitmaps into the layer's bitmap: the canvas is the layer's
// 1404 x 1872 page (all 255 when it holds no bitmap), and a title pixel other than 255 lands
// only where the canvas is 255. The layer then holds the canvas's stream. A stream that does
// not fit the page fails; the layer is then unchanged.
TitleRedraw redrawTitlesIntoLayer(IwLayerFeature& layer, const std::vector<IwTitleFeature>& titles);

}  // namespace notecore
