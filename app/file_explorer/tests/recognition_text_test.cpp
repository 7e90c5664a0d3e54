// Recognised handwriting: reading its JSON into the records (numbers as doubles, malformed
// values unset, malformed lists raising, every key written back in order) and finding a query
// in a page's text.

#include "file_explorer/bean/recognition_text_helper.h"
#include "file_explorer/generated/json/json_convert.h"

#include "test_support/qt_printers.h"

#include <gtest/gtest.h>

namespace iw::file_explorer::test {
namespace {

// Builds small recognition documents as JSON and runs them through the record reader and the query
// search. The helpers make blocks, words and boxes under the reader's key names, and find() wraps
// a list of blocks into a whole document, so the search tests pass through the reader as well. The
// last test reads and writes the records directly. Spans are half-open character ranges within the
// matching line, counted from zero.
Json block(const char* type, const char* label, Json words = Json()) {
    Json element = {{"type", type}, {"label", label}};
    // Without words the key is left out altogether, so most blocks here also cover a record with
    // no word list.
    if (!words.is_null()) element["words"] = std::move(words);
    return element;
}
Json word(const char* label, Json box) { return {{"label", label}, {"bounding-box", std::move(box)}}; }
// The size is fixed, so expected rectangles differ only in position.
Json box(double x, double y) { return {{"x", x}, {"y", y}, {"width", 10}, {"height", 5}}; }

std::optional<PageResult> find(const char* query, Json elements) {
    const RawContentEntity entity = RawContentEntity::fromJson(Json{{"type", "Raw Content"}, {"elements", std::move(elements)}});
    return RecognitionTextHelper(QString::fromUtf8(query), entity).getPageResult();
}

TEST(RecognitionText, FindsTheFirstMatchingLineOfTheFirstMatchingTextBlock) {
    struct Row {
        const char* name;
        const char* query;
        Json elements;
        std::optional<QString> text;
        QList<SpanTextIndex> spans;
    };
    // In "aaa" the search goes on from 2 after the first hit, where one letter is too few for
    // another. In the block of four lines "the key" wins, and neither "key again" nor the second
    // block is reported. The accented word comes back as four plain letters, so spans count in the
    // lower-cased, stripped text and not in the original.
    const Row rows[] = {
        {"lower-cased", "world", Json::array({block("Text", "Hello World")}), "hello world", {{6, 11}}},
        {"no overlaps", "aa", Json::array({block("Text", "aaaa")}), "aaaa", {{0, 2}, {2, 4}}},
        {"odd run", "aa", Json::array({block("Text", "aaa")}), "aaa", {{0, 2}}},
        {"across a line break", "bc", Json::array({block("Text", "ab\ncd")}), std::nullopt, {}},
        {"third line, later block", "key",
         Json::array({block("Text", "one\ntwo\nthe key\nkey again"), block("Text", "key")}), "the key", {{4, 7}}},
        {"other block types", "key", Json::array({block("Math", "key"), block("Text", "no"), block("Drawing", "key")}), std::nullopt, {}},
        {"combining marks", "cafe", Json::array({block("Text", "Cafe\xCC\x81")}), "cafe", {{0, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PageResult> result = find(row.query, row.elements);
        // Both sides have a value or neither has, which is what lets the lines below dereference
        // them.
        ASSERT_EQ(result.has_value(), row.text.has_value());
        if (!result) continue;
        EXPECT_EQ(result->text, *row.text);
        EXPECT_EQ(result->spanIndexList, row.spans);
    }
}

TEST(RecognitionText, TheBoxesOfEveryMatchingWordOfTheBlock) {
    // The word "noted" matches the query, but a box without a width makes no rectangle: the word
    // is passed over and not added as an empty one.
    Json lacking = box(1, 1);
    lacking.erase("width");
    const std::optional<PageResult> result =
        find("note", Json::array({block("Text", "a note\nnotes here",
                                        Json::array({word("a", box(0, 0)), word("Note", box(10, 0)), word("notes", box(0, 20)),
                                                     word("noted", lacking), word("here", box(30, 20))}))}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->text, "a note");
    // "Note" matches despite its capital, and "notes" counts although it stands on the second
    // line, while the text above is the first matching line only.
    EXPECT_EQ(result->rectList, (QList<QRectF>{QRectF(10, 0, 10, 5), QRectF(0, 20, 10, 5)})) << "other lines' words too";
    EXPECT_EQ(result->spanIndexList, (QList<SpanTextIndex>{{2, 6}}));
}

TEST(RecognitionText, ReadingAndWritingTheRecords) {
    const RawContentEntity entity = RawContentEntity::fromJson(Json::parse(R"({
        "type": "Raw Content", "tf": {"tx": 1, "ty": 2.5, "xx": "3", "xy": 0, "yx": 0, "yy": 1},
        "elements": [{"type": "Text", "label": "x", "words": [
            {"label": "x", "bounding-box": {"x": 1, "y": 2, "width": 3, "height": 4}},
            {"label": "y", "bounding-box": {"x": "abc", "y": 2, "width": 3, "height": 4}}]}]})"));
    ASSERT_TRUE(entity.tf);
    EXPECT_EQ(entity.tf->tx, 1.0);
    EXPECT_EQ(entity.tf->xx, 3.0) << "a numeric text reads as a double";
    const std::vector<RawContentElementsWords>& words = *entity.elements->at(0).words;
    EXPECT_EQ(words[0].boundingBox->toRect(), QRectF(1, 2, 3, 4));
    EXPECT_FALSE(words[1].boundingBox->x.has_value()) << "a text that is no number";
    // One unset side is enough to leave the whole rectangle without a value.
    EXPECT_FALSE(words[1].boundingBox->toRect().has_value());

    // A wrong shape raises, where the wrong number above only left its field unset: here an object
    // in place of the list, next a list entry that is no object.
    EXPECT_THROW(RawContentEntity::fromJson(Json::parse(R"({"elements": {}})")), json::JsonTypeError);
    EXPECT_THROW(RawContentEntity::fromJson(Json::parse(R"({"elements": [1]})")), json::JsonTypeError);

    RawContentElementsWordsBoundingBox partial;
    partial.x = 2;
    // Unset fields are written as null and not dropped, and 2 comes out as 2.0 because the field
    // holds a double.
    EXPECT_EQ(partial.toJson().dump(), R"({"height":null,"width":null,"x":2.0,"y":null})");
    RawContentElementsWords bare;
    EXPECT_EQ(bare.toJson().dump(), R"({"bounding-box":null,"label":null})");
    EXPECT_EQ(RawContentEntity().toJson().dump(), R"({"elements":null,"tf":null,"type":null})");

    QStringList names;
    // The registry is compared whole and in order, so a record type added to it has to be added
    // here too.
    for (const auto& entry : jsonConvert().convertFuncMap.convertFuncMap()) names << entry.name;
    EXPECT_EQ(names, (QStringList{"RawContentEntity", "RawContentElements", "RawContentElementsWords",
                                  "RawContentElementsWordsBoundingBox", "RawContentTf"}));
}

}  // namespace
}  // namespace iw::file_explorer::test
