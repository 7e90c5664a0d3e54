// The background layer added to layer sequences by the rewrite into the 20210009 layout.

#include "IwProcess/IwFileProcess/iwdatafile/background_layer_sequence.h"
#include "log_capture/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notecore {
namespace {

using testing::Contains;

TEST(BackgroundLayerSequence, AddsBackgroundWhereMissing) {
    const std::pair<std::string, std::string> rows[] = {
        {"nolayer", "nolayer"},
        {"none", "BGLAYER"},
        {"MAINLAYER", "MAINLAYER,BGLAYER"},
        {"MAINLAYER,", "MAINLAYER,BGLAYER"},
        {"a,BGLAYER,b", "a,BGLAYER,b"},
        {"BGLAYER", "BGLAYER"},
        {"bglayer", "bglayer,BGLAYER"},
        {" BGLAYER", " BGLAYER,BGLAYER"},
        {"BGLAYERX", "BGLAYERX,BGLAYER"},
        {"", ",BGLAYER"},
    };
    for (const auto& [before, after] : rows) EXPECT_EQ(withBackgroundLayer(before, 3), after) << '"' << before << '"';
}

TEST(BackgroundLayerSequence, LogsEachCase) {
    iw::test::LogCapture log;
    withBackgroundLayer("nolayer", 1);
    withBackgroundLayer("none", 1);
    withBackgroundLayer("BGLAYER", 1);
    withBackgroundLayer("MAINLAYER", 7);

    const auto lines = log.messages(google::GLOG_INFO);
    // The line of "nolayer" as UTF-8 bytes.
    EXPECT_THAT(lines, Contains("\xE8\xBF\x87\xE6\xB8\xA1\xE7\x89\x88\xE6\x9C\xAC,nolayer\xE8\xA1\xA8\xE7\xA4\xBA"
                                "\xE6\x89\x80\xE6\x9C\x89\xE5\x9B\xBE\xE5\xB1\x82\xE5\x85\xB3\xE9\x97\xAD,"
                                "\xE6\x97\xA0\xE9\x9C\x80\xE5\xA4\x84\xE7\x90\x86"));
    EXPECT_THAT(lines, Contains("none--new layerseq:BGLAYER"));
    EXPECT_THAT(lines, Contains("no need add bglayer"));
    EXPECT_THAT(lines, Contains("need add bglayer. page:7"));
    EXPECT_THAT(lines, Contains("new layerseq:MAINLAYER,BGLAYER"));
}

}  // namespace
}  // namespace notecore
