// Writes the seed notes of the fuzz targets into a fresh folder (first argument): a current
// note with annotations, an older note with a stroke block, an old sound note and a legacy
// note, each made by the fixture builder from the file format. A second folder (second
// argument) is emptied for the inputs a run adds.

#include "note_fixture/legacy_note.h"
#include "note_fixture/old_note.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/sample_notes.h"
#include "note_fixture/stroke_record_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace iw::test;

std::string currentNote() {
    PagedNotePlan plan;
    plan.pages.resize(2);
    plan.pages[0].keywords = {"kestrel"};
    plan.pages[0].titles = 1;
    plan.pages[0].fiveStar = true;
    plan.pages[1].linksOut = 1;
    plan.pages[1].recognText = "wren";
    return buildPagedNote(plan).file.bytes();
}

std::string olderNote() {
    StrokeFields stroke;
    stroke.points = {{100, 200}, {140, 260}, {180, 300}};
    stroke.pressures = {900, 1000, 1100};
    stroke.angles = {{0, 0}, {0, 0}, {0, 0}};
    stroke.drawBits = {1, 1, 1};
    stroke.statusValues[2] = 1;
    OldNotePlan plan{.version = "IW_FILE_VER_20230014"};
    plan.keywords.push_back({.footerKey = "KEYWORD_00010010", .text = "owl"});
    plan.pages.push_back({.mainLayer = "", .strokes = {StrokeRecord(stroke).bytes()}});
    return buildOldNote(plan).file.bytes();
}

std::string legacyNote() {
    LegacyNotePlan plan;
    plan.pages.push_back({.pageNumber = 1, .fiveStars = {"100,200,60,50"}});
    return buildLegacyNote(plan);
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder> [<corpus folder>]\n", argv[0]);
        return 2;
    }
    for (int index = 1; index < argc; ++index) {
        std::filesystem::remove_all(argv[index]);
        std::filesystem::create_directories(argv[index]);
    }
    const std::filesystem::path seeds = argv[1];
    write(seeds / "current.note", currentNote());
    write(seeds / "older.note", olderNote());
    write(seeds / "sound.note", soundNote("IW_FILE_VER_20200008", 2).file.bytes());
    write(seeds / "legacy.note", legacyNote());
    return 0;
}
