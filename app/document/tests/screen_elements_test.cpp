// The readers' small screen elements offscreen: the four arrangements of TextIconBtn, the line
// of LeftRightText, MeasureSize's reports and FileImageExt's equality.

#include "document/doc/utils/file_image_ext.h"
#include "document/doc/widgets/lr_text.h"
#include "document/doc/widgets/measure_size.h"
#include "document/doc/widgets/text_icon_btn.h"

#include "note_fixture/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace iw::document::test {
namespace {

// Shows each small widget offscreen, lets the event loop run so that layouts and reports take
// place, and then compares geometry, label texts or reported sizes. This helper gives the buttons
// an icon of known size under the object name "icon", by which the arrangement test finds it again
// inside each button. The image test needs no widget and works on a file in a temporary folder.
QLabel* square(int side) {
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(side, side);
    icon->setStyleSheet(QStringLiteral("background: #368BC1;"));
    return icon;
}

TEST(TextIconBtnTest, FourArrangementsAndATapWithoutActionOnlyShowsTheInk) {
    QWidget sheet;
    auto* column = new QVBoxLayout(&sheet);
    const TextIconBtnType types[] = {TextIconBtnType::iconLeft, TextIconBtnType::iconRight, TextIconBtnType::iconTop,
                                     TextIconBtnType::iconBottom};
    QList<TextIconBtn*> buttons;
    for (const TextIconBtnType type : types) {
        auto* text = new QLabel(QStringLiteral("Only five stars"));
        text->setObjectName(QStringLiteral("text"));
        buttons.append(new TextIconBtn(type, square(16), text));
        // The layout hands the button to `sheet`, which deletes it. AlignLeft keeps it at its own
        // width; without it the column would stretch it.
        column->addWidget(buttons.back(), 0, Qt::AlignLeft);
    }
    sheet.show();
    // The positions below are valid only after the layout has run.
    QCoreApplication::processEvents();
    const auto iconOf = [](TextIconBtn* button) { return button->findChild<QLabel*>(QStringLiteral("icon")); };
    const auto textOf = [](TextIconBtn* button) { return button->findChild<QLabel*>(QStringLiteral("text")); };
    // QRect's right() is the last pixel inside, left + width - 1, so 1 leads to the first pixel
    // outside and 2 is the gap. An icon 16 wide at x = 0 has right() 15, and the text starts at
    // 18. bottom() works alike in the checks below.
    EXPECT_EQ(textOf(buttons[0])->geometry().left(), iconOf(buttons[0])->geometry().right() + 1 + 2);
    EXPECT_EQ(iconOf(buttons[1])->geometry().left(), textOf(buttons[1])->geometry().right() + 1 + 2);
    EXPECT_EQ(textOf(buttons[2])->geometry().top(), iconOf(buttons[2])->geometry().bottom() + 1 + 2);
    auto* rule = buttons[2]->findChild<QWidget*>(QStringLiteral("textIconBtnLine"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->height(), TextIconBtn::kLineBand);
    EXPECT_EQ(rule->geometry().top(), textOf(buttons[2])->geometry().bottom() + 1 + 2);
    EXPECT_EQ(iconOf(buttons[3])->geometry().top(), textOf(buttons[3])->geometry().bottom() + 1 + 2);
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(sheet.grab().save(QStringLiteral("screenshots/text_icon_btn_arrangements.png")));

    // Press and release are sent apart, as the ink can be seen only between them.
    QTest::mousePress(buttons[1], Qt::LeftButton);
    EXPECT_TRUE(buttons[1]->inkShown());
    QTest::mouseRelease(buttons[1], Qt::LeftButton);
    EXPECT_FALSE(buttons[1]->inkShown()) << "no action: nothing else happens";

    int taps = 0;
    // `taps` is declared before the button whose action refers to it, so it outlives the button.
    TextIconBtn withAction(TextIconBtnType::iconRight, square(16), new QLabel(QStringLiteral("x")), 2, [&] { ++taps; });
    withAction.show();
    QTest::mouseClick(&withAction, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST(LeftRightTextTest, ALongLeftTextEndsInAnEllipsisTheRightStaysWhole) {
    LeftRightText line(QStringLiteral("A chapter title far too long for the line it has to share"), QStringLiteral("128"));
    line.resize(200, 24);
    line.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(line.leftLabel()->text().endsWith(QChar(0x2026)));
    // The right label carries a leading space of its own, which keeps the number off the text
    // before it.
    EXPECT_EQ(line.rightLabel()->text(), QStringLiteral(" 128"));
    EXPECT_EQ(line.rightLabel()->geometry().right(), line.width() - 1) << "at the right end";
    // The shortened text, measured in the label's own font, has to end before the number begins.
    EXPECT_LE(line.leftLabel()->fontMetrics().horizontalAdvance(line.leftLabel()->text()),
              line.rightLabel()->geometry().left());
}

TEST(MeasureSizeTest, ReportsItsSizeAfterEveryBuildAlsoUnchanged) {
    QList<QSizeF> reports;
    auto* child = new QLabel(QStringLiteral("Entry"));
    child->setFixedSize(120, 30);
    MeasureSize measured(child, [&](QSizeF size) { reports.append(size); });
    measured.show();
    QCoreApplication::processEvents();
    // How many reports the first showing brings is left open; only the last one is compared.
    ASSERT_FALSE(reports.isEmpty());
    const QSizeF first = reports.back();
    EXPECT_EQ(first, QSizeF(120, 30));
    const qsizetype before = reports.size();
    measured.rebuild();
    QCoreApplication::processEvents();
    // Exactly one more report, though the size is still 120 x 30: a rebuild reports without
    // comparing with the size before.
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back(), first);
}

TEST(FileImageExtTest, EqualByPathAndSize) {
    iw::test::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("mark.png"));
    QImage(4, 4, QImage::Format_ARGB32).save(path);
    const FileImageExt before = FileImageExt::of(path);
    EXPECT_EQ(before, FileImageExt::of(path));
    QImage(40, 40, QImage::Format_ARGB32).save(path);
    const FileImageExt after = FileImageExt::of(path);
    // The path is the same and the file has already been rewritten, so `before` can differ only by
    // what it noted when it was made.
    EXPECT_NE(before, after) << "rewritten with another size: loaded anew";
    EXPECT_EQ(after.load().size(), QSize(40, 40));
}

}  // namespace
}  // namespace iw::document::test
