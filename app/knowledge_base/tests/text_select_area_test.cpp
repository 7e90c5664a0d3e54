// The result sheet's content: its text, the selection menu, the script chip and its chooser.

#include "knowledge_base/module/image_scan/text_select_area.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

// A controller without a photo: its runs do nothing, so the test sets its state.
std::shared_ptr<ImageScanLogic> idleLogic(const QString& text) {
    auto logic = std::make_shared<ImageScanLogic>(QString(), [](RecognitionScript) -> std::unique_ptr<text_recognition::TextRecognizer> {
        return nullptr;
    });
    // These values are set before a TextSelectArea is built on the controller, so each test starts
    // with Latin script, the given text and no run in progress.
    logic->script.setValue(RecognitionScript::latin);
    logic->recognizedText.setValue(text);
    logic->isRecognizing.setValue(false);
    return logic;
}

// Keeps the order of items(), so comparing the list checks which items the menu has, how many, and
// their sequence.
QStringList itemNames(const CustomSelectionToolbar* toolbar) {
    QStringList names;
    for (const QWidget* item : toolbar->items()) names.append(item->objectName());
    return names;
}

TEST(TextSelectArea, TheMenuOffersCopyAndNewEntryOnlyForASelection) {
    const auto logic = idleLogic(QStringLiteral("A b\nc"));
    QStringList created;
    logic->setCreateEntryAction([&created](const QString& text) { created.append(text); });
    TextSelectArea area(logic);
    area.resize(480, TextSelectArea::sheetHeight);
    area.show();
    const CustomSelectionToolbar* empty = area.buildToolbar({200, 200});
    EXPECT_EQ(itemNames(empty), QStringList{"assistant_buttons_select_all"});
    EXPECT_EQ(empty->separatorCount(), 0);

    // textCursor() returns a copy, so the widget's selection changes only with setTextCursor()
    // below. The first setPosition() puts both anchor and position at 0, and the second moves only
    // the position: 0 to 3 in "A b\nc" covers "A b" and stops before the line break.
    QTextCursor cursor = area.text()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    area.text()->setTextCursor(cursor);
    EXPECT_EQ(logic->selectedText.value(), QStringLiteral("A b"));
    CustomSelectionToolbar* full = area.buildToolbar({200, 200});
    EXPECT_EQ(itemNames(full), (QStringList{"assistant_buttons_select_all", "assistant_file_manager_copy", "digest_knowledge_create"}));
    EXPECT_EQ(full->separatorCount(), 2);
    // QImage::save() creates no folders, so the folder has to exist first; mkpath() also succeeds
    // when it already does.
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage grab = area.grab().toImage();
    // A grab is measured in device pixels: at a ratio of 2, the width of 480 gives an image 960
    // pixels wide.
    EXPECT_EQ(grab.size(), QSize(480, TextSelectArea::sheetHeight) * area.devicePixelRatioF());
    EXPECT_TRUE(grab.save(QStringLiteral("screenshots/text_select_area.png")));
    static_cast<QPushButton*>(full->items()[2])->click();
    EXPECT_EQ(created, QStringList{"A b"});
    QCoreApplication::processEvents();
    EXPECT_EQ(area.openToolbar(), nullptr) << "an item closes the menu";

    // QTextCursor::selectedText() separates blocks with U+2029, while the controller's value is
    // expected to hold a plain line feed.
    static_cast<QPushButton*>(area.buildToolbar({200, 200})->items()[0])->click();
    EXPECT_EQ(logic->selectedText.value(), QStringLiteral("A b\nc"));
}

TEST(TextSelectArea, WithoutTextOnlyTheGuideAndTheChipShow) {
    TextSelectArea area(idleLogic(QString()));
    // A child's isVisible() is false until its window is shown, so without this call the check on
    // the text would pass whatever the area did.
    area.show();
    EXPECT_FALSE(area.text()->isVisible());
    EXPECT_TRUE(area.findChild<QLabel*>(QStringLiteral("guide"))->isVisible());
    EXPECT_TRUE(area.scriptChip()->isVisible());
}

TEST(TextSelectArea, TheChipOpensTheChooserOnlyBetweenRuns) {
    const auto logic = idleLogic(QStringLiteral("text"));
    QStringList pushed;
    // The handler writes into the local list pushed, so it must be uninstalled before the test
    // returns.
    routing::installPageNavigation({.push = {}, .close = {}, .pushFrom = [&pushed](QWidget*, const QString& name, const QVariant&) {
                                        pushed.append(name);
                                    }});
    TextSelectArea area(logic);
    area.resize(480, TextSelectArea::sheetHeight);
    area.show();
    EXPECT_TRUE(area.scriptChip()->text().startsWith(tr(QStringLiteral("digest_recognition_script_names_latin"))));
    logic->isRecognizing.setValue(true);
    area.scriptChip()->click();
    EXPECT_EQ(area.openChooser(), nullptr) << "a run is on";
    logic->isRecognizing.setValue(false);
    area.scriptChip()->click();
    ScriptChooser* chooser = area.openChooser();
    ASSERT_NE(chooser, nullptr);
    // An assertion that ends the test, because rows()[4] is read below and must exist.
    ASSERT_EQ(chooser->rows().size(), 5u);
    QStringList current;
    for (const QPushButton* row : chooser->rows()) current.append(row->property("current").toBool() ? QStringLiteral("*") : QString());
    EXPECT_EQ(current, (QStringList{"*", "", "", "", ""}));
    EXPECT_TRUE(chooser->rows()[4]->text().startsWith(tr(QStringLiteral("digest_recognition_script_names_korean"))));

    static_cast<QToolButton*>(chooser->helpMark())->click();
    EXPECT_EQ(pushed, QStringList{"/knowledge_base/ocr_help"});
    // Delivers queued events first, so a close that was merely posted by the click would show up
    // in the next check.
    QCoreApplication::processEvents();
    EXPECT_NE(area.openChooser(), nullptr) << "the chooser stays open under the help page";

    chooser->rows()[4]->click();
    // processEvents() leaves deferred deletions pending, so they are sent explicitly here; a null
    // receiver means those of every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.openChooser(), nullptr);
    EXPECT_EQ(logic->script.value(), RecognitionScript::korean);
    EXPECT_TRUE(area.scriptChip()->text().startsWith(tr(QStringLiteral("digest_recognition_script_names_korean"))));
    routing::installPageNavigation({});
}

}  // namespace
}  // namespace iw::knowledge_base
