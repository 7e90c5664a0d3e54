#pragma once
// The handwriting recogniser's JIIX answer as the text layout reads it: elements of recognised
// words, each word with its box in the recogniser's units (y grows downwards). Words made from
// a page's text box carry a copy of that box's values.

#include "core/iw_error.h"
#include "note_ffi/bean/page_records.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace iw {

// Text that cannot be laid out: a JIIX text that is not what the reader expects, a word or
// element without the box a step needs, an empty label to measure, a space count out of range.
class RecognitionLayoutError : public IwError {
public:
    explicit RecognitionLayoutError(const QString& message) : IwError(message) {}
};

struct BoundingBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double centreY() const { return y + height / 2; }
    double bottom() const { return y + height; }
    // The four numbers "x", "y", "width", "height", integers or reals, all required.
    static BoundingBox fromJson(const nlohmann::json& json);
};

struct Word {
    std::optional<QString> label;
    std::optional<BoundingBox> boundingBox;
    std::optional<TextBox> textboxInfo;

    // The label and a new box of the same values; not the text box.
    Word copy() const { return Word{label, boundingBox, std::nullopt}; }
    static Word fromJson(const nlohmann::json& json);
};

struct Element {
    QString type;  // "Text" for recognised text, "box" for a text box
    std::optional<QString> label;
    QList<Word> words;
    std::optional<BoundingBox> boundingBox;  // only on elements the layout makes

    static Element fromJson(const nlohmann::json& json);
};

struct JiixRawContent {
    QString type;
    QList<Element> elements;

    static JiixRawContent fromJson(const nlohmann::json& json);
    // Decodes and reads the text; RecognitionLayoutError when it is not a JIIX document.
    static JiixRawContent parse(const QString& text);
};

}  // namespace iw
