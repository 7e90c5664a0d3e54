// The file-level readers: footer through the tail, FILE_FEATURE, the dirty generation and the
// highlight information, with every failure path leaving no file open.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "log_capture/log_capture.h"
#include "model_note.h"
#include "note_fixture/temp_folder.h"
#include "open_descriptors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::TempFolder;
using test::ModelNote;
using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;

// Follows a note from its tail to its data: the last bytes lead to the footer, the footer names
// the blocks, and FILE_FEATURE holds the offset of the highlight text. An IwFileLoad is bound to a
// path with init_fileload before its fetch calls, whereas loadHighlightinfoImpl takes the path
// itself. The failure tests start from a good model note or a small built file, spoil one thing,
// and compare the code or the fallback text. They also count open descriptors around the call,
// since a reader that returns early must still close what it opened.
TEST(FileLevelReaders, ReadFooterAndFileFeatureOfACurrentNote) {
    TempFolder folder;
    ModelNote note = test::modelNote();
    note.file.writeFile(folder.file("a.note"));
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(folder.file("a.note")));

    IwFileIndexModule index;
    IwFileFeature feature;
    ASSERT_EQ(load.fetchIndexFilefea(index, feature), 0);

    // The index has to keep the footer's items in their written order, as the vectors are compared
    // element by element.
    std::vector<IwFileIndexItem> expected;
    for (const auto& [key, offset] : note.footerItems) expected.push_back({key, offset});
    EXPECT_EQ(index.items(), expected);
    // Fields not set here keep their defaults, so the comparison also shows that reading leaves
    // them alone.
    IwFileFeature written;
    written.MODULE_LABEL = "notes";
    written.FILE_TYPE = "NOTE";
    written.APPLY_EQUIPMENT = "KESTREL";
    written.APP_VERSION = 12;
    written.FILE_ID = "F-1";
    written.STYLEUSAGETYPE = -3;
    written.HIGHLIGHTINFO = note.highlight;
    EXPECT_EQ(feature, written);

    IwFileFeature alone;
    EXPECT_EQ(load.fetchFileFeature(alone), 0);
    EXPECT_EQ(alone, written);
    EXPECT_EQ(load.fetchDirtyPages(), 7);
    std::string text;
    EXPECT_EQ(IwFileLoad().loadHighlightinfoImpl(text, folder.file("a.note")), "hello highlight");
    // The text is handed out twice, as return value and through the parameter, and the two must
    // agree.
    EXPECT_EQ(text, "hello highlight");
}

TEST(FileLevelReaders, FileFeatureWritesAllNineteenKeysInBlockOrder) {
    IwFileFeature feature;
    // Awkward input on purpose: APP_VERTION is accepted as a spelling of APP_VERSION, the second
    // FILE_ID wins over the first, and the lower-case key is ignored. Numbers are read up to the
    // first character that is no digit, so "7x" gives 7 and "abc" gives 0.
    setInfoOfFileFeature(feature, {{"APP_VERTION", "12"}, {"FILE_ID", "a"}, {"FILE_ID", "b"}, {"file_id", "c"},
                                   {"FILE_PARSE_TYPE", "7x"}, {"HORIZONTAL_CHECK", "abc"},
                                   {"FINALOPERATION_PAGE", "99999999999"}});
    ItemList items;
    fileFeatureToItems(feature, items);
    // Keys that were not given are still written, as "none" or "0" depending on the key.
    // 99999999999 does not fit 32 bits and keeps its low ones: less 23 times 4294967296 it is
    // 1215752191.
    EXPECT_EQ(items, (ItemList{{"MODULE_LABEL", "none"}, {"FILE_TYPE", "none"}, {"APPLY_EQUIPMENT", "none"},
                               {"FINALOPERATION_PAGE", "1215752191"}, {"FINALOPERATION_LAYER", "none"},
                               {"DEVICE_DPI", "none"}, {"SOFT_DPI", "none"}, {"FILE_PARSE_TYPE", "7"},
                               {"MORVO_ETMD", "none"}, {"APP_VERSION", "12"}, {"FILE_ID", "b"},
                               {"FILE_RECOGN_TYPE", "0"}, {"FILE_RECOGN_LANGUAGE", "none"}, {"PDFSTYLE", "none"},
                               {"PDFSTYLEMD5", "0"}, {"STYLEUSAGETYPE", "0"}, {"HIGHLIGHTINFO", "0"},
                               {"HORIZONTAL_CHECK", "0"}, {"IS_OLD_APPLY_EQUIPMENT", "0"}}));
}

TEST(FileLevelReaders, MachineTypesOutsideTheKnownFourBecomeTheDefault) {
    // The comparison is case-sensitive, so "heron" is as unknown as "PLOVER" and both become IBIS.
    for (const auto& [written, normalised] : std::vector<std::pair<std::string, std::string>>{
             {"WREN", "WREN"}, {"KESTREL", "KESTREL"}, {"IBIS", "IBIS"}, {"HERON", "HERON"},
             {"PLOVER", "IBIS"}, {"none", "IBIS"}, {"heron", "IBIS"}}) {
        IwFileFeature feature;
        feature.APPLY_EQUIPMENT = written;
        EXPECT_EQ(feature.normaliseMachineType(), normalised) << written;
    }
}

// One spoiled note, the reader to run on it and the code expected. damage may patch bytes of the
// finished file or replace the whole note, and an empty one leaves the model as it is.
struct CodeRow {
    const char* name;
    std::function<void(ModelNote&)> damage;  // applied to the finished note
    std::function<std::int32_t(IwFileLoad&)> read;
    std::int32_t code;
    std::string errorLine;  // an error line starts with it; empty: no error line
    // Set to false for a loader that was never given a path; its readers must give a code of their
    // own instead of opening anything.
    bool bind = true;
};

void PrintTo(const CodeRow& row, std::ostream* out) { *out << row.name; }

// This helper and the next two drop what was read and keep the code, which gives the readers one
// signature for the table.
std::int32_t readIndex(IwFileLoad& load) {
    IwFileIndexModule index;
    return load.fetchIndex(index);
}
std::int32_t readIndexAndFeature(IwFileLoad& load) {
    IwFileIndexModule index;
    IwFileFeature feature;
    return load.fetchIndexFilefea(index, feature);
}
std::int32_t readFeature(IwFileLoad& load) {
    IwFileFeature feature;
    return load.fetchFileFeature(feature);
}

ModelNote noteWithTail(std::string_view version, std::string_view tailWord,
                       std::function<void(ModelNote&)> beforeFooter = {}) {
    ModelNote note = test::modelNoteBody(version);
    // Has to run before finish writes the footer, because later changes to footerItems would no
    // longer reach the file.
    if (beforeFooter) beforeFooter(note);
    return test::finish(note, tailWord);
}

class FileLevelCodes : public testing::TestWithParam<CodeRow> {};

TEST_P(FileLevelCodes, GivesTheCodeAndClosesEveryFile) {
    TempFolder folder;
    ModelNote note = test::modelNote();
    if (GetParam().damage) GetParam().damage(note);
    note.file.writeFile(folder.file("a.note"));
    IwFileLoad load;
    if (GetParam().bind) {
        ASSERT_TRUE(load.init_fileload(folder.file("a.note")));
    }
    // Counted after binding, so a descriptor that init_fileload might keep is part of the
    // baseline. The log capture starts here too and holds only the reader's own lines.
    const int descriptors = test::openDescriptorCount();
    LogCapture log;

    EXPECT_EQ(GetParam().read(load), GetParam().code);

    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    if (GetParam().errorLine.empty()) {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
    } else {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(StartsWith(GetParam().errorLine)));
    }
}

const auto kVersion15 = "IW_FILE_VER_20230015";

// A missing tail word is an error for the current version alone: an older and a newer one without
// it both give 0. The explicit length 4 keeps the zero byte in "tai". The footer's offset stands
// in the file's last 4 bytes, so patching them with the file size points just past the end.
// Truncating to 20 bytes cuts into the 24-byte header; the index reader then gives 17 and the
// feature reader 14, so codes depend on the function called as well as on the damage.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileLevelCodes,
    testing::Values(
        CodeRow{"TailWordCutShort", [](auto& n) { n = noteWithTail(kCurrentFileVersion, std::string("tai\0", 4)); },
                readIndex, 3, "file trail str error"},
        CodeRow{"OtherTailWord", [](auto& n) { n = noteWithTail(kCurrentFileVersion, "TAIL"); }, readIndexAndFeature,
                3, "file trail str error"},
        CodeRow{"OlderVersionWithoutTailWord", [](auto& n) { n = noteWithTail(kVersion15, ""); }, readIndex, 0, ""},
        CodeRow{"NewerVersionWithoutTailWord", [](auto& n) { n = noteWithTail("IW_FILE_VER_20990099", ""); },
                readIndex, 0, ""},
        CodeRow{"TwentyByteFile", [](auto& n) { n.file.truncate(20); }, readIndex, 17,
                "read file version failed-----errno:"},
        CodeRow{"FooterOffsetPastTheEnd", [](auto& n) { n.file.patchInt32(n.file.size() - 4, n.file.size()); },
                readIndex, 17, "setInfoOfModuleIndexFromFile error"},
        CodeRow{"NoFileFeature",
                [](auto& n) {
                    // FILE_FEATURE is the first footer item, so erasing it leaves a valid footer
                    // that lacks the entry.
                    n = noteWithTail(kCurrentFileVersion, "tail", [](auto& m) { m.footerItems.erase(m.footerItems.begin()); });
                },
                readIndexAndFeature, 16, "filefeature not exist"},
        CodeRow{"FileFeatureAtZero",
                [](auto& n) {
                    // The entry exists but has offset 0, which counts as absent and gives the same
                    // code 16.
                    n = noteWithTail(kCurrentFileVersion, "tail", [](auto& m) { m.footerItems[0].second = 0; });
                },
                readFeature, 16, "filefeature not exist"},
        CodeRow{"FileFeatureBlockRefused",
                [](auto& n) { n.file.patchBytes(n.feature + 4, "X"); }, readIndexAndFeature, 17,
                "readModuleItemFromFile error"},
        CodeRow{"FeatureAfterUnreadableFooter", [](auto& n) { n.file.truncate(20); }, readFeature, 14, "read file version failed-----errno:"},
        CodeRow{"UnboundIndex", {}, readIndex, 12, "init path error", false},
        CodeRow{"UnboundIndexAndFeature", {}, readIndexAndFeature, 12, "init path error", false},
        CodeRow{"UnboundFeature", {}, readFeature, 30, "module not init", false}),
    [](const auto& info) { return std::string(info.param.name); });

// highlightSite writes whatever the case needs into the file and returns the offset that the
// feature will name, which need not lie inside the file.
struct HighlightRow {
    const char* name;
    std::function<std::int32_t(iw::test::NoteFileBuilder&)> highlightSite;  // written before the feature
    std::string errorLine;
};

void PrintTo(const HighlightRow& row, std::ostream* out) { *out << row.name; }

class HighlightInfo : public testing::TestWithParam<HighlightRow> {};

TEST_P(HighlightInfo, GivesNoneWhenTheBlockCannotBeRead) {
    TempFolder folder;
    iw::test::NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    // The site must be known before the feature is written, because the feature stores it as
    // decimal text.
    const std::int32_t site = GetParam().highlightSite(file);
    const std::int32_t feature = file.moduleBlock({{"HIGHLIGHTINFO", std::to_string(site)}});
    const std::int32_t footer = file.footer({{"FILE_FEATURE", feature}});
    file.tail("tail", footer);
    file.writeFile(folder.file("a.note"));
    const int descriptors = test::openDescriptorCount();
    LogCapture log;

    // The old content shows that a failure overwrites the parameter with "none" instead of leaving
    // it alone.
    std::string text = "former";
    EXPECT_EQ(IwFileLoad().loadHighlightinfoImpl(text, folder.file("a.note")), "none");

    EXPECT_EQ(text, "none");
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    if (GetParam().errorLine.empty()) {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), IsEmpty());
    } else {
        EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains(GetParam().errorLine));
    }
}

// Site 0 means that there is no highlight information and is no error. A length of -1 or 1048576
// is read but refused, while a site of 1048576 lies beyond this small file and is refused before
// any length is read, hence the different line.
INSTANTIATE_TEST_SUITE_P(
    Rows, HighlightInfo,
    testing::Values(HighlightRow{"NoHighlightInfo", [](auto&) { return 0; }, ""},
                    HighlightRow{"NegativeLength", [](auto& f) { return f.lengthWord(-1); },
                                 "read highlightinfo error"},
                    HighlightRow{"LengthBeyondTheFile", [](auto& f) { return f.lengthWord(1 << 20); },
                                 "read highlightinfo error"},
                    HighlightRow{"SiteNearTheEnd", [](auto&) { return 1 << 20; }, "highlightinfo site error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighlightInfoSite, TwoBytesBeforeTheEndGivesNone) {
    TempFolder folder;
    iw::test::NoteFileBuilder file;
    file.header("note", kCurrentFileVersion);
    // The feature's text holds a site of fixed width, patched once the file size is known.
    const std::int32_t feature = file.moduleBlock({{"HIGHLIGHTINFO", "0000000000"}});
    const std::int32_t footer = file.footer({{"FILE_FEATURE", feature}});
    file.tail("tail", footer);
    char site[12];
    // Two bytes before the end there is no room for a 4-byte length word. The format pads to the
    // same ten digits, and with the terminator they fit the 12-byte buffer.
    std::snprintf(site, sizeof site, "%010d", file.size() - 2);
    // The digits start behind the block's 4-byte length and the 15 characters of
    // "<HIGHLIGHTINFO:", at feature + 19.
    file.patchBytes(feature + 4 + static_cast<std::int32_t>(std::string_view("<HIGHLIGHTINFO:").size()), site);
    file.writeFile(folder.file("a.note"));
    LogCapture log;

    std::string text;
    EXPECT_EQ(IwFileLoad().loadHighlightinfoImpl(text, folder.file("a.note")), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), ElementsAreArray({"highlightinfo site error"}));
}

TEST(HighlightInfoSite, MissingFileGivesNone) {
    LogCapture log;
    std::string text;
    EXPECT_EQ(IwFileLoad().loadHighlightinfoImpl(text, "/no/such.note"), "none");
    EXPECT_THAT(log.messages(google::GLOG_ERROR), Contains("init_fileload error"));
}

TEST(FileLevelReaders, DirtyPagesAreZeroWithoutDirtyOrFooter) {
    TempFolder folder;
    // The dirty entry is the last footer item, so pop_back removes just that one.
    ModelNote note = noteWithTail(kCurrentFileVersion, "tail", [](auto& n) { n.footerItems.pop_back(); });
    note.file.writeFile(folder.file("a.note"));
    IwFileLoad load;
    ASSERT_TRUE(load.init_fileload(folder.file("a.note")));
    EXPECT_EQ(load.fetchDirtyPages(), 0);
    // A loader without a path gives 0 as well, so a caller cannot tell an unread note from one
    // without dirty pages by this value.
    EXPECT_EQ(IwFileLoad().fetchDirtyPages(), 0);
}

}  // namespace
}  // namespace notecore
