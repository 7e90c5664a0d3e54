// Structured text: text inside a line's box, the closest character, selection quads, the page
// as JSON and the bidirectional classes.

#include "engine_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace pdf_engine::test {
namespace {

using testing::HasSubstr;

// Collects the lines of all text blocks in page order. The type is checked first because u is a
// union, and its text member is valid only for text blocks. The pointers lead into the text page
// and must not be used after its release.
std::vector<const fz_stext_line*> textLines(const fz_stext_page* text) {
    std::vector<const fz_stext_line*> lines;
    for (const fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) lines.push_back(line);
    }
    return lines;
}

// The cast keeps one byte of each code point, which is enough for the fixture's ASCII text but not
// for other scripts.
std::string lineText(const fz_stext_line* line) {
    std::string text;
    for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) text += static_cast<char>(ch->c);
    return text;
}

class PageOneText : public ThreePageTest {
protected:
    void SetUp() override {
        // The base class writes the file that the next line opens, so it has to run first.
        ThreePageTest::SetUp();
        inst_ = openInstance(path_);
        page_ = getPage(inst_.get(), 0);
        text_ = getStextPage(inst_.get(), page_);
        ASSERT_NE(text_, nullptr);
    }
    void TearDown() override {
        // Both objects are released while inst_ still exists; the instance itself is freed later,
        // with the fixture object.
        releaseStextPage(inst_.get(), text_);
        releasePage(inst_.get(), page_);
    }
    Instance inst_;
    // Null from the start, because TearDown also runs when SetUp stops early.
    fz_page* page_ = nullptr;
    fz_stext_page* text_ = nullptr;
};

TEST_F(PageOneText, TextInsideALinesBoxIsThatLine) {
    const auto lines = textLines(text_);
    // The loop indexes kPage1Lines by the same i, so the counts must match before it starts.
    ASSERT_EQ(lines.size(), std::size(kPage1Lines));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lineText(lines[i]), kPage1Lines[i].text);
        char* text = getStringByStextPageRect(inst_.get(), text_, lines[i]->bbox);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, kPage1Lines[i].text);
        // Each returned string is a separate allocation that the caller frees.
        std::free(text);
    }
}

TEST_F(PageOneText, ClosestCharacterOfEachCharactersCentreIsItself) {
    // The index runs on across lines and counts no line breaks: the first line has 19 characters,
    // so the second line starts at 19.
    int index = 0;
    for (const fz_stext_line* line : textLines(text_)) {
        for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next, ++index) {
            // The centre is the mean of the quad's four corners.
            const float x = (ch->quad.ul.x + ch->quad.ur.x + ch->quad.ll.x + ch->quad.lr.x) / 4;
            const float y = (ch->quad.ul.y + ch->quad.ur.y + ch->quad.ll.y + ch->quad.lr.y) / 4;
            EXPECT_EQ(findClosestInPage(text_, x, y), index) << lineText(line) << " character " << char(ch->c);
        }
    }
    const auto lines = textLines(text_);
    EXPECT_EQ(findClosestInPage(text_, 0, lines[0]->bbox.y0 + 2), 0) << "left of the first line";
    // The lines have 19, 23 and 39 characters, 81 together, so the last index is 80.
    EXPECT_EQ(findClosestInPage(text_, 600, 780), static_cast<int>(std::string(kPage1Lines[2].text).size() +
                                                                   std::string(kPage1Lines[0].text).size() +
                                                                   std::string(kPage1Lines[1].text).size() - 1))
        << "below everything: the last line's last character";
    // Without a text page the answer is 0, which is also the index of a first character, so the
    // result alone does not tell the two apart.
    EXPECT_EQ(findClosestInPage(nullptr, 1, 1), 0);
}

TEST_F(PageOneText, HighlightAcrossALineStaysInsideIt) {
    const fz_stext_line* line = textLines(text_)[1];
    const float middle = (line->bbox.y0 + line->bbox.y1) / 2;
    constexpr int maxQuads = 8;
    fz_quad quads[maxQuads];
    int count = -1;
    // Drags along the middle of the second line, from one unit inside its left edge to one unit
    // inside its right edge. The quads may pass the line's box by half a unit at most.
    highlightInPage(inst_.get(), text_, line->bbox.x0 + 1, middle, line->bbox.x1 - 1, middle, quads, maxQuads, &count);
    // The starting value of -1 fails here if the call leaves count unset, and the upper bound
    // keeps the loop inside the array.
    ASSERT_GE(count, 1);
    ASSERT_LE(count, maxQuads);
    for (int i = 0; i < count; ++i) {
        const fz_rect box = fz_rect_from_quad(quads[i]);
        EXPECT_GE(box.x0, line->bbox.x0 - 0.5f);
        EXPECT_LE(box.x1, line->bbox.x1 + 0.5f);
        EXPECT_GE(box.y0, line->bbox.y0 - 0.5f);
        EXPECT_LE(box.y1, line->bbox.y1 + 0.5f);
    }
    // Start and end are the same point and there is room for one quad, so the count may not exceed
    // 1.
    highlightInPage(inst_.get(), text_, 100, middle, 100, middle, quads, 1, &count);
    EXPECT_LE(count, 1);
}

TEST_F(PageOneText, PageTextIsJsonHoldingTheLines) {
    unsigned char* data = nullptr;
    int length = 0;
    ASSERT_EQ(getPageText(inst_.get(), 0, &data, &length), 0);
    // The buffer comes with a length, so the string is built from both. The parsed copy does not
    // depend on the buffer, which the next getPageText call refills.
    const auto json = nlohmann::json::parse(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)));
    const std::string dump = json.dump();
    for (const FixtureLine& line : kPage1Lines) EXPECT_THAT(dump, HasSubstr(line.text));
    ASSERT_EQ(getPageText(inst_.get(), 2, &data, &length), 0);
    EXPECT_THAT(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)), HasSubstr("Third page"))
        << "the buffer is emptied, not appended to";
    // Unlike a failed render, a failed text extraction leaves the document open.
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(getPageText(inst_.get(), 5, &data, &length), 1); }),
                HasSubstr("cannot extract text from page 5. err: "));
    EXPECT_EQ(getPageCount(inst_.get()), 3) << "no teardown";
}

TEST_F(ThreePageTest, ImageOnlyPageHasNoCharacters) {
    const std::string path = folder_.file("scan.pdf");
    iw::test::PdfBuilder().page(300, 300).image({20, 20, 280, 280}, 16, 16).write(path);
    Instance inst = openInstance(path);
    fz_page* page = getPage(inst.get(), 0);
    fz_stext_page* text = getStextPage(inst.get(), page);
    // A page without text still gives a text page; it just has no text blocks.
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(textLines(text).empty());
    EXPECT_EQ(findClosestInPage(text, 150, 150), 0);
    releaseStextPage(inst.get(), text);
    releasePage(inst.get(), page);
}

TEST(PdfEngineBidi, ClassesAndDirections) {
    // A value that is no code point gets class 0, the same as the Latin letter below. The two
    // between are a Hebrew and an Arabic letter.
    EXPECT_EQ(getCharBidiClass(-5), 0);
    EXPECT_EQ(getCharBidiClass(0x05D0), 3);
    EXPECT_EQ(getCharBidiClass(0x0627), 4);
    EXPECT_EQ(getCharBidiClass('a'), 0);
    // Class 0 turns the direction to 1, and classes 3 and 4 turn it to -1, whatever it was. For 8,
    // 17 and 18 the current direction comes back unchanged, while 7, 19, 23 and -1 reset it to 0.
    const struct {
        int bidiClass, current, expected;
    } cases[] = {{17, -1, -1}, {0, -1, 1}, {19, 1, 0}, {3, 1, -1}, {4, 0, -1}, {8, 1, 1},
                 {18, -1, -1}, {7, 1, 0}, {-1, 1, 0}, {23, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(stextDirectionFromBidiClass(c.bidiClass, c.current), c.expected) << c.bidiClass << ", " << c.current;
}

}  // namespace
}  // namespace pdf_engine::test
