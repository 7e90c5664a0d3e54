#pragma once
// The recognised handwriting of a note page as its JSON stores it: the blocks of text, each
// with its words and their boxes, and the page's transform. Every key is optional; toJson
// writes every key in order, unset ones as null.

#include "file_explorer/generated/json/json_convert.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <tuple>
#include <vector>

namespace iw::file_explorer {

struct RawContentElementsWordsBoundingBox : JsonBean<RawContentElementsWordsBoundingBox> {
    static constexpr const char* typeName = "RawContentElementsWordsBoundingBox";
    std::optional<double> height;
    std::optional<double> width;
    std::optional<double> x;
    std::optional<double> y;
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RawContentElementsWordsBoundingBox, height), IW_FIELD(RawContentElementsWordsBoundingBox, width),
                          IW_FIELD(RawContentElementsWordsBoundingBox, x), IW_FIELD(RawContentElementsWordsBoundingBox, y)};
    }
    // Left x, top y, x + width, y + height; none unless all four are set.
    std::optional<QRectF> toRect() const;
};

struct RawContentElementsWords : JsonBean<RawContentElementsWords> {
    static constexpr const char* typeName = "RawContentElementsWords";
    std::optional<RawContentElementsWordsBoundingBox> boundingBox;
    std::optional<QString> label;
    static constexpr auto fields() {
        return std::tuple{json::Field{"bounding-box", &RawContentElementsWords::boundingBox}, IW_FIELD(RawContentElementsWords, label)};
    }
};

struct RawContentElements : JsonBean<RawContentElements> {
    static constexpr const char* typeName = "RawContentElements";
    std::optional<QString> label;
    std::optional<QString> type;
    std::optional<std::vector<RawContentElementsWords>> words;
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RawContentElements, label), IW_FIELD(RawContentElements, type), IW_FIELD(RawContentElements, words)};
    }
};

struct RawContentTf : JsonBean<RawContentTf> {
    static constexpr const char* typeName = "RawContentTf";
    std::optional<double> tx;
    std::optional<double> ty;
    std::optional<double> xx;
    std::optional<double> xy;
    std::optional<double> yx;
    std::optional<double> yy;
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RawContentTf, tx), IW_FIELD(RawContentTf, ty), IW_FIELD(RawContentTf, xx),
                          IW_FIELD(RawContentTf, xy), IW_FIELD(RawContentTf, yx), IW_FIELD(RawContentTf, yy)};
    }
};

struct RawContentEntity : JsonBean<RawContentEntity> {
    static constexpr const char* typeName = "RawContentEntity";
    std::optional<std::vector<RawContentElements>> elements;
    std::optional<RawContentTf> tf;
    std::optional<QString> type;
    static constexpr auto fields() {
        return std::tuple{IW_FIELD(RawContentEntity, elements), IW_FIELD(RawContentEntity, tf), IW_FIELD(RawContentEntity, type)};
    }
};

}  // namespace iw::file_explorer
