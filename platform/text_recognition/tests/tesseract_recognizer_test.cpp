// The Tesseract recogniser on pictures the tests paint, and the turned boxes of its corners.

#include "text_recognition/tesseract_recognizer.h"
#include "turned_box.h"

#include "test_support/run_task.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace iw::text_recognition {
namespace {

using test::runTask;

// Black text lines on white, in the given family at 48 px.
QImage paintedText(const QStringList& lines, const QString& family) {
    // Each line adds 90 px: two lines make a picture 300 high with baselines at 110 and 200, and
    // no lines leave a blank one 120 high.
    QImage picture(900, 120 + 90 * static_cast<int>(lines.size()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(family);
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) painter.drawText(60, 110 + 90 * i, lines[i]);
    return picture;
}

// The recogniser is a local that outlives the run, since runTask returns the finished result. A
// failed run surfaces here as TextRecognitionError.
RecognizedText recognize(const QImage& picture, Script script, const QString& folder = debianTesseractDataFolder) {
    TesseractRecognizer recognizer(script, folder);
    return runTask(recognizer.processImage(picture));
}

// Flattens the tree in the order the engine gave it, so a test can compare words without depending
// on how they were grouped into blocks and lines.
QStringList wordsOf(const RecognizedText& text) {
    QStringList words;
    for (const TextBlock& block : text.blocks)
        for (const TextLine& line : block.lines)
            for (const TextElement& element : line.elements) words.append(element.text);
    return words;
}

TEST(TesseractRecognizer, ReadsTwoPaintedLinesAsWordsWithFourCornersInsideThePicture) {
    const QImage picture = paintedText({QStringLiteral("Knowledge base"), QStringLiteral("Second line here")}, QStringLiteral("DejaVu Sans"));
    const RecognizedText text = recognize(picture, Script::latin);
    EXPECT_EQ(wordsOf(text), (QStringList{"Knowledge", "base", "Second", "line", "here"}));
    // Without this check an empty result would skip the loops below and their expectations.
    ASSERT_FALSE(text.blocks.empty());
    for (const TextBlock& block : text.blocks) {
        ASSERT_EQ(block.cornerPoints.size(), 4u);
        // Corners lie on pixel edges, so x may equal the width: 900 in a picture whose last pixel
        // is 899. The rectangle is widened by one to allow that.
        for (const QPoint& corner : block.cornerPoints) EXPECT_TRUE(picture.rect().adjusted(0, 0, 1, 1).contains(corner)) << corner.x() << "," << corner.y();
        for (const TextLine& line : block.lines) {
            EXPECT_EQ(line.cornerPoints.size(), 4u);
            EXPECT_GT(line.confidence, 0.5);
            EXPECT_LE(line.confidence, 1.0);
            EXPECT_TRUE(line.recognizedLanguages.contains(QStringLiteral("eng")));
            // Horizontal text: the first edge runs to the right.
            EXPECT_GT(line.cornerPoints[1].x(), line.cornerPoints[0].x());
        }
    }
}

// The words are joined before the comparison because the engine may split the characters into
// words in more than one way. The painted text needs a font with these characters.
TEST(TesseractRecognizer, ReadsChineseWithTheChineseData) {
    const QImage picture = paintedText({QStringLiteral("中文识别")}, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(wordsOf(recognize(picture, Script::chinese)).join(QString()), QStringLiteral("中文识别"));
}

// Covers both ways a result can be empty: blocks without words are left out, and the page text is
// trimmed down to nothing.
TEST(TesseractRecognizer, ABlankPictureHasNoBlocks) {
    const RecognizedText text = recognize(paintedText({}, QStringLiteral("DejaVu Sans")), Script::latin);
    EXPECT_TRUE(text.blocks.empty());
    EXPECT_EQ(text.text, QString());
}

// The empty folder fails the data file check before an engine is made. The error then travels from
// the worker through the outcome and is thrown when the task is awaited.
TEST(TesseractRecognizer, FailsWhenTheScriptsDataIsMissing) {
    const QTemporaryDir emptyFolder;
    TesseractRecognizer recognizer(Script::korean, emptyFolder.path());
    EXPECT_THROW(runTask(recognizer.processImage(paintedText({QStringLiteral("text")}, QStringLiteral("DejaVu Sans")))), TextRecognitionError);
}

// Checks that the files are present under the names the recogniser builds; it does not load them.
TEST(TesseractRecognizer, EveryScriptHasItsDataInstalled) {
    for (Script script : {Script::latin, Script::chinese, Script::devanagari, Script::japanese, Script::korean}) {
        const QString file = QString::fromLatin1(debianTesseractDataFolder) + u'/' + tesseractDataName(script) + QStringLiteral(".traineddata");
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    }
}

TEST(TurnedBox, TheFirstEdgeRunsAlongTheReadingDirection) {
    // QRect's last pixels are 39 and 59, so turnedBox adds one to reach the edges at 40 and 60.
    const QRect box(10, 20, 30, 40);  // x 10..40, y 20..60 on the pixel edges
    EXPECT_EQ(turnedBox(box, {1, 0}), (std::vector<QPoint>{{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
    // A column read downwards starts at its top right corner.
    EXPECT_EQ(turnedBox(box, {0, 1}), (std::vector<QPoint>{{40, 20}, {40, 60}, {10, 60}, {10, 20}}));
    // Read to the left, the cross direction points up, so the first edge is the bottom one and
    // starts at the bottom right corner.
    EXPECT_EQ(turnedBox(box, {-1, 0}), (std::vector<QPoint>{{40, 60}, {10, 60}, {10, 20}, {40, 20}}));
}

}  // namespace
}  // namespace iw::text_recognition
