// The JSON records of the document package: excerpt locations, worker messages and the mark
// file's annotation records.

#include "document/doc/bean/document_annotation_bean.h"
#include "document/doc/bean/document_meta.h"
#include "document/doc/bean/msg.h"
#include "document/doc/bean/record_error.h"

#include <gtest/gtest.h>

namespace iw::document {
namespace {

using Json = nlohmann::ordered_json;

// Checks how the package's JSON records are read, written and refused, with literal JSON as input.
// Document metadata forgives bad input and falls back to one default location, while worker
// messages and annotation records throw RecordError. `locationsOf` copies the parsed locations
// into this plain struct, so that a table row can list the expected ones as bare numbers and
// compare whole vectors.
struct Location {
    int chapter, page, start, end;
};

std::vector<Location> locationsOf(const DocumentMeta& meta) {
    std::vector<Location> locations;
    for (const LocationData& l : meta.documentLocationData) locations.push_back({l.chapter, l.page, l.startPosition, l.endPosition});
    return locations;
}

// Stands in the namespace of Location so that the comparison of two vectors finds it by
// argument-dependent lookup.
bool operator==(const Location& a, const Location& b) {
    return a.chapter == b.chapter && a.page == b.page && a.start == b.start && a.end == b.end;
}

// The locations are a string that itself holds JSON, so reading takes two parses. A failure in
// either part drops both: a size of 12.5 loses its good locations, and broken locations lose the
// size 5.
TEST(DocumentMetaTest, ReadsLocationValuesAndFallsBackToTheDefault) {
    // The positions of -1 tell the default apart from a location that was read without positions,
    // which gets 0, as in the first row.
    const std::vector<Location> fallback{{0, 0, -1, -1}};
    const struct Row {
        const char* name;
        // An empty list is a valid answer and stays empty, and a null size counts as 0 without the
        // fallback. Elements that are no objects are skipped singly, but an object with a wrong
        // field type spoils the whole record.
        Json metadata;
        std::int64_t size;
        std::vector<Location> locations;
    } rows[] = {
        {"only a page", Json{{"source_size", 7}, {"document_location_data", R"([{"page":3}])"}}, 7, {{0, 3, 0, 0}}},
        {"no size", Json{{"document_location_data", R"([{"chapter":0,"page":1,"startPosition":2,"endPosition":4}])"}}, 0,
         {{0, 1, 2, 4}}},
        {"null size", Json{{"source_size", nullptr}, {"document_location_data", "[]"}}, 0, {}},
        {"fractional size", Json{{"source_size", 12.5}, {"document_location_data", R"([{"page":3}])"}}, 0, fallback},
        {"locations no array", Json{{"source_size", 5}, {"document_location_data", R"({"page":3})"}}, 0, fallback},
        {"locations no JSON", Json{{"source_size", 5}, {"document_location_data", "[{"}}, 0, fallback},
        {"locations as an array", Json{{"document_location_data", Json::array({Json{{"page", 3}}})}}, 0, fallback},
        {"no locations", Json{{"source_size", 5}}, 0, fallback},
        {"a position no integer", Json{{"document_location_data", R"([{"page":"3"}])"}}, 0, fallback},
        {"non-objects skipped", Json{{"source_size", 9}, {"document_location_data", R"([1,"a",{"page":2},null,[]])"}}, 9,
         {{0, 2, 0, 0}}},
        {"not an object", Json::array(), 0, fallback},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DocumentMeta meta = DocumentMeta::fromJson(row.metadata);
        EXPECT_EQ(meta.sourceSize, row.size);
        EXPECT_EQ(locationsOf(meta), row.locations);
    }
}

TEST(DocumentMetaTest, WritesCompactKeysInOrderAndReadsThemBack) {
    const DocumentMeta meta{1234, {LocationData{0, 2, 5, 9}}};
    const Json written = meta.toJson();
    // Compared as text, so the order of the keys and the lack of spaces count too; the inner
    // quotes are escaped because the locations are written as a string.
    EXPECT_EQ(written.dump(),
              R"({"source_size":1234,"document_location_data":"[{\"chapter\":0,\"page\":2,\"startPosition\":5,\"endPosition\":9}]"})");
    const DocumentMeta read = DocumentMeta::fromJson(Json::parse(written.dump()));
    EXPECT_EQ(read.sourceSize, 1234);
    EXPECT_EQ(locationsOf(read), (std::vector<Location>{{0, 2, 5, 9}}));
    EXPECT_EQ(meta.documentLocationData[0].toString(),
              QStringLiteral("LocationData(chapter: 0, page: 2, startPosition: 5, endPosition: 9)"));
}

TEST(MsgTest, ReadsItsThreeKeysAndRefusesAnythingElse) {
    const Msg msg = Msg::fromJson(Json::parse(R"({"id":"pngPathsMap","index":3,"name":"/c/a.png"})"));
    EXPECT_EQ(msg, (Msg{QStringLiteral("pngPathsMap"), 3, QStringLiteral("/c/a.png")}));
    EXPECT_EQ(Msg::fromJson(msg.toJson()), msg);
    EXPECT_EQ(msg.toString(), QStringLiteral("{id: pngPathsMap, index: 3, name: /c/a.png}"));
    // Each text breaks one rule: no index, an index as text, an id as a number, no name, and an
    // array in place of the object.
    for (const char* text : {R"({"id":"markPages","name":"3"})", R"({"id":"markPages","index":"3","name":"3"})",
                             R"({"id":1,"index":3,"name":"3"})", R"({"id":"markPages","index":3})", "[]"}) {
        SCOPED_TRACE(text);
        // The type matters: a JSON library exception let through would fail here.
        EXPECT_THROW(Msg::fromJson(Json::parse(text)), RecordError);
    }
}

TEST(DocumentAnnotationBeanTest, ReadsARecordAndNamesWhatIsMissing) {
    // Null is accepted for the content and for `rnRectList`, which read as an empty string and an
    // empty list.
    const DocumentAnnotationBean bean = DocumentAnnotationBean::fromJson(Json::parse(
        R"({"annotationContent":null,"annotationType":0,"colorType":3,"page":2,"time":17,"rnRectList":null,
            "mupdfRectList":[{"x0":1,"y0":2.5,"x1":3,"y1":4},{"x0":5,"y0":6,"x1":7,"y1":8}]})"));
    EXPECT_EQ(bean.annotationContent, QString());
    EXPECT_EQ(bean.annotationType, 0);
    EXPECT_EQ(bean.colorType, 3);
    EXPECT_EQ(bean.page, 2);
    EXPECT_EQ(bean.time, 17);
    ASSERT_EQ(bean.mupdfRectList.size(), 2);
    // 2.5 and 7 have exact float values, so plain equality needs no tolerance.
    EXPECT_EQ(bean.mupdfRectList[0].y0, 2.5f);
    EXPECT_EQ(bean.mupdfRectList[1].x1, 7.0f);
    EXPECT_TRUE(bean.rnRectList.isEmpty());

    // A try block in place of EXPECT_THROW, because the message is examined as well: it has to
    // name the missing key. The failure line is reached only when nothing was thrown.
    try {
        DocumentAnnotationBean::fromJson(Json::parse(R"({"colorType":0,"page":0,"time":0,"mupdfRectList":[]})"));
        ADD_FAILURE() << "a record without its type was read";
    } catch (const RecordError& error) {
        EXPECT_NE(std::string(error.what()).find("annotationType"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace iw::document
