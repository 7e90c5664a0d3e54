/*
 * Checks the picture and its data file, runs one engine over the grey pixels and copies the
 * engine's result tree into plain blocks, lines and words. A single result iterator is walked
 * through all three levels: the text and geometry of a block or line are read before the loop
 * inside it moves the iterator on. Failures found on the way come back as the outcome's error
 * text, so nothing here throws for them.
 */
#include "tesseract_reader.h"

#include "turned_box.h"

#include <QFile>
#include <QFileInfo>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace iw::text_recognition {
namespace {

using tesseract::PageIteratorLevel;

// Takes over the text, which Tesseract allocates with new[] and leaves to the caller to delete.
// Null gives an empty string, and trimming drops the line breaks Tesseract puts after lines and
// paragraphs.
QString takeText(char* text) {
    const std::unique_ptr<char[]> owned(text);
    return owned ? QString::fromUtf8(owned.get()).trimmed() : QString();
}

struct Geometry {
    QRect box;
    std::vector<QPoint> corners;
    double angle = 0;
};

// The item's box and its corners turned to its baseline and writing direction.
Geometry geometryAt(const tesseract::ResultIterator& at, PageIteratorLevel level) {
    Geometry geometry;
    int left = 0, top = 0, right = 0, bottom = 0;
    // An item without a box keeps an empty rectangle, no corners and angle 0.
    if (!at.BoundingBox(level, &left, &top, &right, &bottom)) return geometry;
    geometry.box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));  // Tesseract's right and bottom are past the box
    // Stays left to right when there is no baseline or both its ends are the same point, which
    // would mean a division by zero below.
    QPointF direction(1, 0);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (at.Baseline(level, &x1, &y1, &x2, &y2)) {
        const QPointF baseline(x2 - x1, y2 - y1);
        const double length = std::hypot(baseline.x(), baseline.y());
        if (length > 0) direction = baseline / length;
    }
    tesseract::Orientation orientation{};
    tesseract::WritingDirection writing{};
    tesseract::TextlineOrder lineOrder{};
    float deskew = 0;
    at.Orientation(&orientation, &writing, &lineOrder, &deskew);
    // Right-to-left text runs against its baseline, so the direction turns by half a circle and
    // the first corner becomes the one where reading starts.
    if (writing == tesseract::WRITING_DIRECTION_RIGHT_TO_LEFT) direction = -direction;
    geometry.corners = turnedBox(geometry.box, direction);
    // With y growing downwards, a positive angle is clockwise: direction (0, 1) gives 90.
    geometry.angle = std::atan2(direction.y(), direction.x()) * 180 / std::numbers::pi;
    return geometry;
}

void addLanguage(QStringList& languages, const char* language) {
    const QString name = QString::fromUtf8(language ? language : "");
    if (!name.isEmpty() && !languages.contains(name)) languages.append(name);
}

std::vector<TextBlock> readBlocks(tesseract::ResultIterator& at) {
    using tesseract::RIL_BLOCK;
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    std::vector<TextBlock> blocks;
    if (at.Empty(RIL_BLOCK)) return blocks;
    do {
        // In a do-while loop, continue jumps to the condition, so the iterator still moves to the
        // next block. The same holds for the two continues below.
        if (at.Empty(RIL_WORD)) continue;  // a picture or rule block
        TextBlock block;
        const Geometry blockGeometry = geometryAt(at, RIL_BLOCK);
        block.text = takeText(at.GetUTF8Text(RIL_BLOCK));
        block.boundingBox = blockGeometry.box;
        block.cornerPoints = blockGeometry.corners;
        do {
            TextLine line;
            const Geometry lineGeometry = geometryAt(at, RIL_TEXTLINE);
            line.text = takeText(at.GetUTF8Text(RIL_TEXTLINE));
            line.boundingBox = lineGeometry.box;
            line.cornerPoints = lineGeometry.corners;
            line.angle = lineGeometry.angle;
            // Tesseract reports a percentage: 87 becomes 0.87.
            line.confidence = at.Confidence(RIL_TEXTLINE) / 100.0;
            // The final-element test has to come before Next, which would otherwise step over the
            // line's end to the first word of the following line. The line loop guards the block's
            // end the same way.
            do {
                TextElement word{takeText(at.GetUTF8Text(RIL_WORD)), geometryAt(at, RIL_WORD).corners};
                if (word.text.isEmpty()) continue;
                addLanguage(line.recognizedLanguages, at.WordRecognitionLanguage());
                line.elements.push_back(std::move(word));
            } while (!at.IsAtFinalElement(RIL_TEXTLINE, RIL_WORD) && at.Next(RIL_WORD));
            // A line whose words were all blank is dropped before its languages reach the block; a
            // block left without lines is dropped too.
            if (line.elements.empty()) continue;
            for (const QString& language : line.recognizedLanguages) addLanguage(block.recognizedLanguages, language.toUtf8().constData());
            block.lines.push_back(std::move(line));
        } while (!at.IsAtFinalElement(RIL_BLOCK, RIL_TEXTLINE) && at.Next(RIL_TEXTLINE));
        if (!block.lines.empty()) blocks.push_back(std::move(block));
    } while (at.Next(RIL_BLOCK));
    return blocks;
}

}  // namespace

TesseractOutcome readWithTesseract(const QImage& picture, const QString& dataFolder, const QString& dataName) {
    if (picture.isNull()) return {{}, QStringLiteral("the picture is empty")};
    const QString dataFile = dataFolder + u'/' + dataName + QStringLiteral(".traineddata");
    if (!QFileInfo(dataFile).isFile()) return {{}, QStringLiteral("no recognition data at ") + dataFile};
    // One byte per pixel, as the 1 passed to SetImage states. QImage pads rows to four bytes, so
    // the row length is passed separately: a picture 901 wide has rows of 904 bytes.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);

    tesseract::TessBaseAPI engine;
    if (engine.Init(QFile::encodeName(dataFolder).constData(), dataName.toLatin1().constData()) != 0) {
        return {{}, QStringLiteral("the recogniser could not load ") + dataFile};
    }
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    if (engine.Recognize(nullptr) != 0) {
        engine.End();
        return {{}, QStringLiteral("the recogniser failed on a picture of %1 x %2").arg(grey.width()).arg(grey.height())};
    }
    TesseractOutcome outcome;
    outcome.text.text = takeText(engine.GetUTF8Text());
    // The iterator points into the engine's own results, so its scope ends with this statement,
    // before End releases them.
    if (const std::unique_ptr<tesseract::ResultIterator> at(engine.GetIterator()); at) outcome.text.blocks = readBlocks(*at);
    engine.End();
    return outcome;
}

}  // namespace iw::text_recognition
