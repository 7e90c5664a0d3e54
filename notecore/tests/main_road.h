#pragma once
// The main-road note of the page-render tests and the pixels they probe, named after what
// covers them on the stored 1404 x 1872 page.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "note_fixture/main_road_note.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <string>

namespace notecore::test {

struct Probe {
    const char* name;
    int x, y;
};
inline constexpr Probe kP1{"P1 MAINLAYER only", 150, 120};
inline constexpr Probe kP2{"P2 half ink on a grey row", 420, 150};
inline constexpr Probe kP3{"P3 LAYER1 only", 350, 350};
inline constexpr Probe kP4{"P4 uncovered grey row", 1000, 1000};
inline constexpr Probe kP5{"P5 uncovered", 1000, 1010};
inline constexpr Probe kP6{"P6 MAINLAYER over LAYER1", 250, 170};

// A pixel of four equal-looking channels, so BGRA and RGBA read alike: grey g at alpha a.
inline cv::Vec4b grey(unsigned char value, unsigned char alpha) { return {value, value, value, alpha}; }
inline const cv::Vec4b kClear{0, 0, 0, 0};

inline cv::Vec4b at(const cv::Mat& picture, const Probe& probe) { return picture.at<cv::Vec4b>(probe.y, probe.x); }

// The page record as the renders' callers read it: every key, no strokes.
inline IwPageFeature readPageRecord(const std::string& path, int pageNumber = 1) {
    IwFileLoad load;
    EXPECT_TRUE(load.init_fileload(path));
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    EXPECT_EQ(load.fetchIndexFilefeaPagefea(index, feature, page, pageNumber, PageFeatureMask::allButStrokes()), 0);
    return page;
}

inline std::string writeMainRoad(const std::string& path, const iw::test::MainRoadNote& note = {}) {
    iw::test::writeMainRoadNote(path, note);
    return path;
}

}  // namespace notecore::test
