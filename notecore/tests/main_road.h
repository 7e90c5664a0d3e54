#pragma once
// In-process helpers of the page-render tests on the main-road note.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "note_fixture/main_road_note.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <string>

namespace notecore::test {

using iw::test::Probe;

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
