// The text-selection page's controller: runs over the real recogniser on photos the tests
// paint, failed runs, and script changes over a recogniser the test holds open.

#include "knowledge_base/module/image_scan/image_scan_logic.h"
#include "text_recognition/tesseract_recognizer.h"

#include "test_support/log_tail.h"
#include "test_support/painted_text.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <qcoro/qcorosignal.h>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

using iw::test::runTask;
using text_recognition::RecognizedText;
using text_recognition::TextRecognizer;

// A photo file of the lines, painted.
QString paintedPhoto(const QTemporaryDir& folder, const QStringList& lines) {
    // The photo lies in the caller's folder and is deleted with it, so the folder has to outlive
    // the logic that reads it.
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    EXPECT_TRUE(iw::test::savePaintedLines(path, {900, 320}, lines));
    return path;
}

// Counts how often the result sheet was opened. The opener keeps a reference to it, so it has to
// be declared before the logic.
struct Sheets {
    int opened = 0;
};

std::unique_ptr<ImageScanLogic> logicFor(const QString& path, Sheets& sheets, ImageScanLogic::RecognizerFactory recognizers = ImageScanLogic::tesseractRecognizers()) {
    auto logic = std::make_unique<ImageScanLogic>(path, std::move(recognizers));
    // The value is set directly and not through selectScript(), which would start a run.
    logic->script.setValue(RecognitionScript::latin);
    logic->setResultSheetOpener([&sheets] { ++sheets.opened; });
    return logic;
}

TEST(ImageScanLogic, ReadsTwoPaintedLinesInOrderAndOpensTheSheet) {
    const QTemporaryDir folder;
    Sheets sheets;
    const auto logic = logicFor(paintedPhoto(folder, {QStringLiteral("Knowledge base"), QStringLiteral("Second line here")}), sheets);
    // The flag is up before any run was started, so a waiting caller sees a busy page from its
    // first moment.
    EXPECT_TRUE(logic->isRecognizing.value()) << "busy from the start";
    runTask(logic->textRecognizer());
    EXPECT_FALSE(logic->isRecognizing.value());
    // The lines are joined by a single line break, with none at the end.
    EXPECT_EQ(logic->recognizedText.value(), QStringLiteral("Knowledge base\nSecond line here"));
    ASSERT_FALSE(logic->textBlocks.items().empty());
    for (const TextBlock& block : logic->textBlocks.items()) {
        ASSERT_EQ(block.cornerPoints.size(), 4u);
        // A QRect of width 901 reaches from 0 to 900, so a corner on the far edge of the 900 by
        // 320 photo still counts as inside.
        for (const QPoint& corner : block.cornerPoints) EXPECT_TRUE(QRect(0, 0, 901, 321).contains(corner));
    }
    EXPECT_EQ(sheets.opened, 1);
}

TEST(ImageScanLogic, ABlankPhotoGivesNoBlocksAndASheetWithNoText) {
    const QTemporaryDir folder;
    Sheets sheets;
    const auto logic = logicFor(paintedPhoto(folder, {}), sheets);
    runTask(logic->textRecognizer());
    EXPECT_TRUE(logic->textBlocks.items().empty());
    EXPECT_EQ(logic->recognizedText.value(), QString());
    // Finding no text is a result, not a failure, so the sheet opens here as well.
    EXPECT_EQ(sheets.opened, 1);
}

// The two rows fail at different places, one at the recogniser's data and one at the picture. Both
// must end in the same state: not busy, no text, no blocks.
TEST(ImageScanLogic, AFailedRunEndsWithNothingAndOneLogLine) {
    const QTemporaryDir folder;
    const QTemporaryDir noData;
    const QString photo = paintedPhoto(folder, {QStringLiteral("Knowledge base")});
    QFile undecodable(folder.filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(undecodable.open(QIODevice::WriteOnly) && undecodable.write("not a picture") > 0);
    // Closing writes the buffered text to the disk before the logic opens the file.
    undecodable.close();
    struct Row {
        const char* name;
        QString path;
        ImageScanLogic::RecognizerFactory recognizers;
    };
    // Builds the real recogniser over an empty folder, so it finds no data for any script.
    const auto withoutData = [&noData](RecognitionScript script) -> std::unique_ptr<TextRecognizer> {
        return std::make_unique<text_recognition::TesseractRecognizer>(script, noData.path());
    };
    for (const Row& row : {Row{"the script's data is missing", photo, withoutData},
                           Row{"the photo cannot be decoded", undecodable.fileName(), ImageScanLogic::tesseractRecognizers()}}) {
        SCOPED_TRACE(row.name);
        // A new tail for each row, so that the count below holds only this row's lines.
        const iw::test::LogTail log(QStringLiteral("knowledge"));
        Sheets sheets;
        const auto logic = logicFor(row.path, sheets, row.recognizers);
        runTask(logic->textRecognizer());
        EXPECT_FALSE(logic->isRecognizing.value());
        EXPECT_EQ(logic->recognizedText.value(), QString());
        EXPECT_TRUE(logic->textBlocks.items().empty());
        EXPECT_EQ(log.matching(QStringLiteral("ImageScanLogic textRecognizer failed")).size(), 1);
    }
}

// The test opens the gate with `emit gate.changed()`.
using Gate = ui::ObservableNotifier;

// A recogniser that counts the runs that reached it and answers one word once the test opens
// its gate.

class GatedRecognizer : public TextRecognizer {
public:
    // Neither pointer is owned; the gate and the counter have to outlive the runs.
    GatedRecognizer(Gate* gate, int* reached) : gate_(gate), reached_(reached) {}
    QCoro::Task<RecognizedText> processImage(QImage) override {
        // Counted before the wait, so a test that sees the number rise knows the run has come to
        // the gate. A signal sent earlier would be lost, because it is not remembered.
        ++*reached_;
        co_await qCoro(gate_, &Gate::changed);
        TextLine line;
        // One box serves for the word, its line and the block, so a run gives exactly one block.
        line.cornerPoints = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
        line.elements = {{QStringLiteral("word"), line.cornerPoints}};
        TextBlock block;
        block.cornerPoints = line.cornerPoints;
        block.lines = {line};
        co_return RecognizedText{QStringLiteral("word"), {block}};
    }

private:
    Gate* gate_;
    int* reached_;
};

// The gate lets the test look at the page in the middle of a run, which the real recogniser would
// not allow. Each run follows the same steps: wait for the counter, check, open the gate, wait for
// the end.
TEST(ImageScanLogic, AScriptChangeRerunsWithoutASecondSheetAndTheButtonWaitsForTheRun) {
    const QTemporaryDir folder;
    Gate gate;
    // One entry for each recogniser the logic asks for, so its size tells the number of runs
    // started and its last entry the script in use.
    std::vector<RecognitionScript> made;
    int reached = 0;
    Sheets sheets;
    const auto logic = logicFor(paintedPhoto(folder, {}), sheets, [&](RecognitionScript script) -> std::unique_ptr<TextRecognizer> {
        made.push_back(script);
        return std::make_unique<GatedRecognizer>(&gate, &reached);
    });
    logic->onReady();
    ASSERT_TRUE(iw::test::waitUntil([&] { return reached == 1; }));
    logic->recognizeAgain();  // a run is on: nothing
    emit gate.changed();
    ASSERT_TRUE(iw::test::waitUntil([&] { return !logic->isRecognizing.value(); }));
    // The press during the run was dropped, not queued: it would have made a second recogniser.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(logic->textBlocks.items().size(), 1u);
    EXPECT_EQ(sheets.opened, 1);

    logic->selectScript(RecognitionScript::korean);
    // Checked without going back to the event loop, so selectScript() itself clears the old
    // regions; they belong to the former script's text.
    EXPECT_TRUE(logic->textBlocks.items().empty()) << "no regions until the new run ends";
    EXPECT_EQ(logic->script.value(), RecognitionScript::korean);
    ASSERT_TRUE(iw::test::waitUntil([&] { return reached == 2; }));
    EXPECT_EQ(made.back(), RecognitionScript::korean);
    EXPECT_TRUE(logic->isRecognizing.value());
    emit gate.changed();
    ASSERT_TRUE(iw::test::waitUntil([&] { return !logic->isRecognizing.value(); }));
    EXPECT_EQ(logic->recognizedText.value(), QStringLiteral("word"));
    EXPECT_EQ(sheets.opened, 1) << "the open sheet shows the new text";

    // Now that no run is on, the button starts one, and unlike a script change it opens the sheet
    // again.
    logic->recognizeAgain();
    ASSERT_TRUE(iw::test::waitUntil([&] { return reached == 3; }));
    emit gate.changed();
    // Waits for the sheet and not for the busy flag, since the second opening is what this run has
    // to show.
    ASSERT_TRUE(iw::test::waitUntil([&] { return sheets.opened == 2; }));
}

TEST(ImageScanLogic, TheSelectionGoesToTheCreateEntryAction) {
    Sheets sheets;
    // No photo is needed, because no run is started here.
    const auto logic = logicFor(QString(), sheets);
    QStringList created;
    logic->setCreateEntryAction([&created](const QString& text) { created.append(text); });
    logic->onSelectionChanged(QStringLiteral("A b"));
    logic->createEntry();
    logic->onSelectionChanged(std::nullopt);
    // No selection is stored as an empty text, and the change does not call the action: the list
    // still holds the one entry made by createEntry().
    EXPECT_EQ(logic->selectedText.value(), QString());
    EXPECT_EQ(created, QStringList{"A b"});
}

}  // namespace
}  // namespace iw::knowledge_base
