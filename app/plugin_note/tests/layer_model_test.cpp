/*
 * Checks how a page's layer information is parsed from JSON text, written back and turned into an
 * entity with a display name. Parsing is strict about flags and types, but treats absent
 * information as an empty answer and not as an error.
 */
#include <plugin_note/common/global.h>
#include <plugin_note/data/models/layer_model.h>

#include <gtest/gtest.h>

namespace iw::note {
namespace {

// The flags a valid layer needs, without braces, so that layerText can add further keys behind
// them.
const char* const kFlags =
    R"("isBackgroundLayer": false, "isAllowAdd": true, "isCurrentLayer": true, "isVisible": true, )"
    R"("isDeleted": false, "isAllowUp": false, "isAllowDown": true)";

// The extra text must bring its own leading comma. An empty one leaves a valid object with the
// flags alone.
QString layerText(const QString& extra) { return QStringLiteral("[{%1%2}]").arg(QLatin1String(kFlags), extra); }

TEST(LayerModelTest, LayerInformationIsReadStrictly) {
    struct Row {
        const char* name;
        QString text;
        bool valid;
    };
    // Name and id may be missing or null, but a value of the wrong type is refused: 3 is no name
    // and 1.5 is no id.
    const std::vector<Row> rows = {
        {"name and id", layerText(R"(, "name": "ink", "layerId": 2)"), true},
        {"null name and id", layerText(R"(, "name": null, "layerId": null)"), true},
        {"neither", layerText(""), true},
        {"a flag as a number", QStringLiteral(R"([{"isVisible": 1}])"), false},
        {"a missing flag", QStringLiteral(R"([{"isVisible": true}])"), false},
        {"a numeric name", layerText(R"(, "name": 3)"), false},
        {"a fractional id", layerText(R"(, "layerId": 1.5)"), false},
        {"not an array", QStringLiteral(R"({"a": 1})"), false},
        {"not JSON", QStringLiteral("[{"), false},
    };
    for (const Row& row : rows) {
        if (row.valid) {
            EXPECT_NO_THROW(parseLayerInfo(row.text)) << row.name;
        } else {
            EXPECT_THROW(parseLayerInfo(row.text), LayerInfoError) << row.name;
        }
    }
    // The word none and a null string both mean that there is no layer information, so neither
    // throws.
    EXPECT_EQ(parseLayerInfo(QStringLiteral("none")), std::nullopt);
    EXPECT_EQ(parseLayerInfo(QString()), std::nullopt);
}

TEST(LayerModelTest, WrittenInItsKeyOrderAndNamelessLayersNamedByTheirId) {
    const LayerModel layer = parseLayerInfo(layerText(R"(, "layerId": 2)"))->first();
    // The output has a fixed order, not that of the input: isDeleted now precedes isVisible. The
    // name is written as null although the input had none.
    EXPECT_EQ(layer.toJson().dump(),
              R"({"isBackgroundLayer":false,"isAllowAdd":true,"isCurrentLayer":true,"isDeleted":false,)"
              R"("isVisible":true,"isAllowUp":false,"isAllowDown":true,"name":null,"layerId":2})");
    // The names come from global state that another test may have changed.
    Global::reset();
    // Id 2 takes entry 3 of the list, one further than the id. Id 7 lies outside it and a missing
    // id has no entry, so both give an empty name.
    EXPECT_EQ(layer.toEntity().name, Global::layerList()[3]);
    LayerModel outside = layer;
    outside.layerId = 7;
    EXPECT_EQ(outside.toEntity().name, "");
    outside.layerId.reset();
    EXPECT_EQ(outside.toEntity().name, "");
}

}  // namespace
}  // namespace iw::note
