#pragma once
// The rewrite engine of the note upgrade chain. A step never edits the note: it writes the
// whole note anew, in the step's target version, into the sibling "<note>.update", closes and
// verifies it, and replaces the note with it in one rename. Every step is one RewriteStep
// record run by runRewriteStep; the record says what the step does differently (its number and
// target, how it reads a page, which stages it runs, its log texts and close-failure rule).
// docs/notecore-upgrade.md describes the stages and the file they write.

#include "IwProcess/IwFileProcess/IwFileData/iw_file_feature.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_file_index_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/IwFileProcess/iwdatafile/stroke_sources.h"
#include "IwProcess/iwcommon.h"
#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "adapter/wfile_lock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notecore {

struct RewriteRun;
struct PageRewrite;

// A stage gives 0 to go on, kStepFinished when it has brought the note to the target itself
// (an in-place path: the step ends with 0), or the step's result.
inline constexpr std::int32_t kStepFinished = -1;
using RewriteStage = std::int32_t (*)(RewriteRun& run);
using PageStage = std::int32_t (*)(RewriteRun& run, PageRewrite& page);
// Reads page pageNumber of the note into page.
using PageReader = std::function<std::int32_t(IwFileLoad& load, IwPageFeature& page, int pageNumber)>;

// Whether a page's FIVESTAR entries are made anew from its five-star strokes or kept as read.
enum class FiveStarRule { FromStrokes, AsRead };

// What a failed close of the sibling after another failure gives.
enum class CloseFailureRule {
    Code25,                // 25 in place of the failure's code
    FailureCode,           // the failure's own code
    FailureCodeButStyles,  // the failure's own code, but 25 in the styles stage
};

// Where the step is when a failure closes the sibling; the stroke records keep their 18.
enum class FailurePlace { Ordinary, StrokeRecord, Styles };

// Which stored style a page's BGLAYER names: "STYLE_" + PAGESTYLE (the last such item), or for
// a user style ("user_...") "STYLE_" + PAGESTYLE + PAGESTYLEMD5 (the last such item), or the
// first item of either key.
enum class BackgroundStyleKey { PageStyle, UserStyleWithMd5, UserStyleWithOrWithoutMd5 };

// Reads every TITLE_ record of the note with its bitmap, in footer order.
using TitleListReader =
    std::function<std::int32_t(std::vector<IwTitleFeature>& titles, const IwFileIndexModule& index, std::string path)>;

struct RewriteStep {
    int number = 0;                  // N of the step's name
    std::string_view name = "updateFile";  // the log name is name + N
    std::string_view beginText = " Begin";  // the first line is the log name + beginText
    std::string_view targetVersion;  // the header's version and the one verified
    PageReader readPage{};
    const StrokeSource& (*strokeSource)(std::string_view version) = strokeSourceForVersion;
    FiveStarRule fiveStars = FiveStarRule::FromStrokes;
    bool testsExistence = false;     // 21 "file not exists" before anything else
    std::string_view keywordItemFailure = "writeModuleItemToFile";
    CloseFailureRule closeFailure = CloseFailureRule::Code25;
    // The version checkBeforeRewrite holds the note and its backup against.
    std::string_view sourceVersion{};
    bool logsStyleEntries = false;    // INFO "have style data" for every STYLE_ entry
    bool warnsPageWithoutStrokes = false;  // "page has no path data" at WARNING, not INFO
    BackgroundStyleKey backgroundStyleKey = BackgroundStyleKey::PageStyle;
    // A BGLAYER that cannot be read is written on the white style (PAGESTYLE "style_white")
    // instead of ending the step with 27.
    bool backgroundFallsBackToWhite = false;
    TitleListReader readTitleList = loadNoteTitleFeatureList;
    // A stop request seen at a page boundary is cleared as the step ends with 52.
    bool clearsStopAtPage = false;
    // BGLAYER is not read: a page with one gets a fresh BGLAYER block on its style's new block,
    // or on the white style (written once, when a page first needs it) with PAGESTYLE
    // "style_white" when its style was not copied. A negative BGLAYER gives 27, or the white
    // style when backgroundFallsBackToWhite.
    bool backgroundFromStyle = false;
    // Called with every bitmap layer (MAINLAYER ... LAYER3) of a page after it is read and
    // before it is written: 0 to go on, or the step's result.
    std::int32_t (*adjustLayer)(RewriteRun& run, PageRewrite& page, std::string_view key, IwLayerFeature& layer) = nullptr;
    // The mark layout and the texts of the mark steps.
    std::string_view typeWord = "note";  // the header's type word
    std::size_t copiedLayers = 4;        // of kBitmapLayers, from MAINLAYER on; marks copy 1
    // "current process page:" with the page's position, the context's current page and the stop
    // test at the start of every page; the oldest mark steps do none of it.
    bool reportsPageProgress = true;
    bool pageNumbersFromKeys = false;    // pages read and keyed by the number of their old PAGE key (13 without)
    std::string_view staleSiblingText = "updateFile had been created and failed to remove it.errno:";
    bool seeksEndAfterFooter = false;    // before the tail; a failed seek gives 38
    bool logsRenamePaths = false;        // "updateFile " + sibling and "srcPath " + file before 37
    std::vector<RewriteStage> stages{};
    std::vector<PageStage> pageStages{};
};

// The layers of a page that carry a bitmap of their own, in file order, with their log names.
struct PageLayerName {
    std::string_view key;      // MAINLAYER, LAYER1, LAYER2, LAYER3
    std::string_view logName;  // mainlayer, layer1, layer2, layer3
};
inline constexpr std::array<PageLayerName, 4> kBitmapLayers = {{
    {"MAINLAYER", "mainlayer"}, {"LAYER1", "layer1"}, {"LAYER2", "layer2"}, {"LAYER3", "layer3"}}};

// The page in work: its record as read, its strokes in the context, and its new offsets.
struct PageRewrite {
    int number = 0;      // the page's position among the PAGE items, from 1
    int pageNumber = 0;  // the number its PAGE key carries: read and written under it
    IwPageFeature record{};
    std::array<std::int32_t, kBitmapLayers.size()> layerOffsets{};
    std::int32_t bgLayerOffset = 0;
    std::int32_t strokeOffset = 0;
    std::vector<FiveStarEntry> fiveStars{};  // made from the strokes
};

// Everything one run of a step holds; every stage works on it.
struct RewriteRun {
    const RewriteStep& step;
    IwDataFile& dataFile;
    IwCommon& common;
    std::string path{};
    std::string bakPath{};                  // the caller's backup of the note, where the step takes one
    std::string updatePath{};
    std::string sourceVersion{};
    std::optional<ExclusiveFileLock> lock{};  // on the note, from the open to the replace
    IwStream target{};                      // the sibling
    IwFileIndexModule oldIndex{};
    IwFileFeature feature{};                // FILE_FEATURE as read, then as written
    ItemList styles{}, pages{}, keywords{}, titles{};  // taken from the old index
    IwIndexByKind kinds{};                  // the old index split by kind
    std::int32_t whiteStyleOffset = 0;      // where "STYLE_style_white" lies, once written
    std::vector<IwTitleFeature> titleRecords{};  // with bitmaps, for steps that redraw titles
    ItemList newIndex{};                    // (key, offset) in the order written

    // The sibling's position, where the next block starts.
    std::int32_t offset() const;
    // Closes the sibling if it is still open (close only) and gives code, or 25 after "fclose
    // error" as the step's rule and the place say.
    std::int32_t closeAfterFailure(std::int32_t code, FailurePlace place = FailurePlace::Ordinary);
    // Logs text, then closeAfterFailure.
    std::int32_t fail(std::string_view text, std::int32_t code, FailurePlace place = FailurePlace::Ordinary);
    // Writes the int32 length and the bytes at the sibling's position (not closing on failure).
    bool writeLengthAndBytes(const void* bytes, std::int32_t length);
};

// The stages of the step scheme, in order, and the page stages of its page stage.
std::vector<RewriteStage> schemeStages();
std::vector<PageStage> schemePageStages();

// Runs the step's stages on the note at path; 0, or the code of the first failing stage.
std::int32_t runRewriteStep(const RewriteStep& step, IwDataFile& dataFile, IwCommon& common, std::string path,
                            std::string bakPath = {});

}  // namespace notecore
