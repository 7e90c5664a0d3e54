#pragma once
// The layout of a recognised page: words the recogniser hyphenated across two lines are split,
// elements are grouped into lines by their vertical centres, the page's text boxes join the
// line they belong to (or a line of their own), and each line is indented with spaces in
// proportion to its distance from the leftmost line start. Nothing here keeps state; every
// failure is a RecognitionLayoutError.

#include "note_ffi/bean/page_records.h"
#include "note_ffi/utils/jiix_content.h"

#include <QList>
#include <QString>

#include <utility>

namespace iw {

using Line = QList<Element>;  // left to right
using Lines = QList<Line>;    // top to bottom

// A rectangle in page pixels.
struct PageRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

class RegcognizeUtils {
public:
    static Lines splitElement(const QList<Element>& elements);
    static QList<Element> repairElement(const Element& element);
    static BoundingBox getBox(const QList<Word>& words);
    static Lines sortIntoLines(const QList<Element>& elements);

    static Lines insertTextbox(Lines lines, const QList<TextBox>& boxes, int device);
    static Lines onlyTextbox(const QList<TextBox>& boxes, int device);
    static BoundingBox getBoundingBox(const TextBox& box, double scaleX, double scaleY);
    static Element textboxToElement(const TextBox& box, const BoundingBox& boundingBox);
    static int getLineIndex(const Lines& lines, const BoundingBox& box);
    static int getTextboxElementIndex(const Lines& lines, const BoundingBox& box);
    // (element index, word index) before which a text box's word goes.
    static std::pair<int, int> findWordIndex(const Line& line, const BoundingBox& box);

    static QList<int> formatTab(const Lines& lines, int device);
    static QList<Word> getLineFirstWord(const Lines& lines);
    static double getLeft(const QList<Word>& words);
    static PageRect boxToRect(const BoundingBox& box, double scaleX, double scaleY);
    // The largest font size in pixels at which the text fits the rectangle; "Invalid input."
    // for an empty text.
    static double computeMaxFontSizeInRect(const QString& text, const PageRect& rect);

    static QString getExportTextOrigin(const Lines& lines, int device);
};

}  // namespace iw
