/*
 * Gives each test a temporary folder with resource and configuration files, and a record of what
 * the engine was asked to do. A test describes its strokes as lists of points, passes them with an
 * instance to the library, and then checks the returned text or looks up the recorded calls by
 * name. The record runs on through the whole test, set-up included, until the test clears it.
 * Instances aren't freed by the fixture: each test calls freeMyScript itself.
 */
#pragma once
// An instance's world for the in-process tests: a resource folder "res" with its "conf"
// folder, a journal of the stand-in engine's calls on this thread, strokes made from points.

#include "ink_export/ink_export.h"
#include "note_fixture/temp_folder.h"
#include "sdk_stand_in/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ink_export::test {

// Strokes in the library's input form; the list points into this object.
class Trails {
public:
    // The pointers are taken in a second pass, when no point array will grow any more and move its
    // buffer. A stroke without points gets a null pointer and the count 0.
    explicit Trails(std::vector<std::vector<std::pair<int, int>>> strokes) {
        for (const auto& stroke : strokes) {
            points_.emplace_back();
            for (const auto& [x, y] : stroke) points_.back().push_back(PointerEvent{x, y, 1, -1});
        }
        for (auto& points : points_) {
            TrailInfo trail{};
            trail.events = points.empty() ? nullptr : points.data();
            trail.eventCount = int32_t(points.size());
            trails_.push_back(trail);
        }
    }
    // The list owns nothing, so it may be used only while this object lives.
    GetTrailsList list() { return GetTrailsList{trails_.empty() ? nullptr : trails_.data(), int32_t(trails_.size())}; }

private:
    std::vector<std::vector<PointerEvent>> points_;
    std::vector<TrailInfo> trails_;
};

class InkExportTest : public testing::Test {
protected:
    InkExportTest() : scope_(journal_) {
        std::filesystem::create_directories(folder_.path() / "res/conf");
        write("res/conf/en_US.conf", "stand-in en_US");
        write("res/conf/de_DE.conf", "stand-in de_DE");
        write("res/engine_conf.json", R"({"recognition":{"mode":"text"}})");
        write("res/part_conf.json", R"({"export":{"jiix":{"strokes":false}}})");
    }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder_.path() / name, std::ios::binary) << content;
    }
    std::string path(const std::string& name) const { return folder_.file(name); }
    std::string confFolder() const { return path("res/conf"); }

    // myscriptInit on "res/conf" and createEditor at scale 1.
    int64_t readyInstance(const char* lang = "en_US") {
        const int64_t instance =
            myscriptInit(confFolder().c_str(), folder_.path().c_str(), path("package.iink").c_str(), lang, 1, 1);
        createEditor(1.0f, 1.0f, instance);
        return instance;
    }

    // exportTxt's text, released.
    static std::string exported(GetTrailsList trails, int64_t instance) {
        char* text = exportTxt(trails, instance);
        // "<null>" keeps a null result apart from an empty text, so a test that expects "" fails
        // when the library returns null.
        std::string copy = text ? text : "<null>";
        freeExportTxt(text);
        return copy;
    }

    // The pointers lead into the journal, so calls must be looked up again after journal_ is
    // cleared.
    std::vector<const iink::stand_in::Call*> calls(const std::string& name) const {
        std::vector<const iink::stand_in::Call*> found;
        for (const auto& call : journal_.calls())
            if (call.name == name) found.push_back(&call);
        return found;
    }

    iw::test::TempFolder folder_;
    iink::stand_in::Journal journal_;

private:
    // Declared after journal_, which it refers to: members are built in this order and destroyed
    // in reverse, so the journal outlives its scope.
    iink::stand_in::JournalScope scope_;
};

}  // namespace ink_export::test
