// Layer bitmaps of files before the current code table hold greys in the old codes (0x63, 0x64,
// 0x67, 0x68). Upgraded to the current version, a note's and a mark's layers decode to exactly
// the pixels they decoded to before.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "note_fixture/temp_folder.h"
#include "notecore/notecore.h"
#include "upgrade_marks.h"
#include "upgrade_notes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace notecore {
namespace {

using test::kPagePixels;
using test::RleStreamBuilder;

constexpr std::string_view kOldVersion = "IW_FILE_VER_20230014";

// Transparent, then one run of each old grey code, then transparent again.
std::string oldGreyLayer() {
    RleStreamBuilder stream;
    stream.run(0xFF, 1000);
    for (const unsigned char code : {0x63, 0x64, 0x67, 0x68}) stream.pair(code, 39);
    return stream.run(0xFF, kPagePixels - 1000 - 4 * 40).bytes();
}

// The named layers of the page, decoded with the table of the file's version.
std::vector<std::string> layerPixels(const std::string& path, int page, const std::vector<const char*>& names) {
    const bool oldTable = compareFileVersions(readFileVersion(path.c_str()), "IW_FILE_VER_20230015") < 0;
    IwFileLoad load;
    EXPECT_TRUE(load.init_fileload(path));
    IwPageFeature record;
    EXPECT_EQ(load.fetchPageFeature(record, page, PageFeatureMask::allButStrokes()), 0);
    std::vector<std::string> layers;
    for (const char* name : names) {
        IwLayerFeature layer;
        if (load.fetchLayerFeature(layer, record, name) != 0 || !layer.hasBitmapData()) continue;
        unsigned char* pixels = nullptr;
        EXPECT_EQ(layer.fetchCompressedData(&pixels, kPagePixels, oldTable ? 1 : 0), 0) << name;
        layers.emplace_back(reinterpret_cast<char*>(pixels), kPagePixels);
        std::free(pixels);
    }
    return layers;
}

TEST(CodeTableUpgrade, EveryLayerPixelDecodesTheSameAfterTheUpgrade) {
    auto note = test::threePageNote(std::string(kOldVersion), test::StrokeLayout::Current,
                                    test::StrokeBlockForm::LengthFirst);
    note.pages[0].mainLayer = oldGreyLayer();
    note.pages[0].layer1 = oldGreyLayer();
    auto mark = test::threePageMark(std::string(kOldVersion), test::StrokeLayout::Current,
                                    test::StrokeBlockForm::LengthFirst);
    mark.pages[0].mainLayer = oldGreyLayer();
    // A mark keeps only its main layer through the upgrade.
    using Upgrade = bool (*)(const char*, const char*, std::int64_t);
    using Layers = std::vector<const char*>;
    const std::tuple<const char*, test::OldNotePlan, Upgrade, Layers> files[] = {
        {"note", note, &updateNoteFile, {"MAINLAYER", "LAYER1"}}, {"mark", mark, &updateMarkFile, {"MAINLAYER"}}};
    for (const auto& [name, plan, upgrade, layers] : files) {
        iw::test::TempFolder folder;
        const std::string path = folder.file(std::string("grey.") + name);
        buildOldNote(plan).file.writeFile(path);
        const std::vector<std::string> before = layerPixels(path, 1, layers);
        ASSERT_EQ(before.size(), layers.size()) << name;
        ASSERT_EQ(static_cast<unsigned char>(before[0][1000]), 0x9D) << name << ": the old grey";

        const std::int64_t context = createInkWardenNote();
        ASSERT_TRUE(upgrade(path.c_str(), "", context)) << name;
        freeCommon(context);

        ASSERT_EQ(readFileVersion(path.c_str()), kCurrentFileVersion) << name;
        EXPECT_TRUE(layerPixels(path, 1, layers) == before) << name << ": a layer decodes to other pixels";
    }
}

}  // namespace
}  // namespace notecore
