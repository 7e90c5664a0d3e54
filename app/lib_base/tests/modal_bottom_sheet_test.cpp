// The modal bottom sheet: where it sits and how each way of closing answers its caller.

#include "lib_base/ui/modal_bottom_sheet.h"

#include "test_support/wait_until.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

// A sheet closed without a choice answers with an invalid QVariant, which is also the starting
// value, so settled is what shows that an answer came.
struct Answer {
    bool settled = false;
    QVariant value;
};

QCoro::Task<> present(QWidget* parent, QWidget* content, Answer& out) {
    out.value = co_await showModalBottomSheet(parent, content);
    out.settled = true;
}

class ModalBottomSheetTest : public testing::Test {
protected:
    void SetUp() override {
        window_.resize(800, 600);
        window_.show();
        // Created without a parent; the sheet takes it in, and sheet() relies on that.
        content_ = new QWidget;
        content_->setFixedSize(400, 200);
        // The coroutine runs up to its first wait inside this call, so the sheet is open when the
        // test body begins.
        task_.emplace(present(inner_, content_, answer_));
    }
    // A sheet still open ends its caller's wait while the caller is still there.
    void TearDown() override {
        qDeleteAll(window_.findChildren<ModalBottomSheet*>());
        test::waitUntil([&] { return answer_.settled; });
    }
    // Finds the sheet through its content, so a test that opens another one must point content_ at
    // the new content first.
    ModalBottomSheet* sheet() const { return qobject_cast<ModalBottomSheet*>(content_->parentWidget()); }

    QWidget window_;
    // A widget inside the window: the sheet covers the whole window all the same.
    QWidget* inner_ = new QWidget(&window_);
    QWidget* content_ = nullptr;
    Answer answer_;
    std::optional<QCoro::Task<>> task_;
};

TEST_F(ModalBottomSheetTest, CoversTheWindowWithTheContentAtItsBottomCentre) {
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->parentWidget(), &window_);
    EXPECT_EQ(sheet()->geometry(), window_.rect());
    // Centred and at the bottom: (800 - 400) / 2 = 200 and 600 - 200 = 400. After the resize it is
    // (1000 - 400) / 2 = 300 and 700 - 200 = 500.
    EXPECT_EQ(content_->geometry(), QRect(200, 400, 400, 200));
    window_.resize(1000, 700);
    EXPECT_EQ(content_->geometry(), QRect(300, 500, 400, 200));
}

TEST_F(ModalBottomSheetTest, TheContentsResultReachesTheCaller) {
    closeBottomSheet(content_, QStringLiteral("chosen"));
    EXPECT_TRUE(test::waitUntil([&] { return answer_.settled; }));
    EXPECT_EQ(answer_.value.toString(), QStringLiteral("chosen"));
}

TEST_F(ModalBottomSheetTest, BarrierTapEscAndTheWindowGoingGiveNoResult) {
    // The point (10, 10) is well outside the content, which starts at (200, 400), so the click
    // lands on the barrier.
    QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(test::waitUntil([&] { return answer_.settled; }));
    EXPECT_FALSE(answer_.value.isValid());

    Answer second;
    content_ = new QWidget;
    auto escape = present(&window_, content_, second);
    QTest::keyClick(sheet(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return second.settled; }));
    EXPECT_FALSE(second.value.isValid());

    Answer third;
    content_ = new QWidget;
    auto gone = present(&window_, content_, third);
    // Deleting the sheet stands for its window going away; the caller must be answered all the
    // same.
    delete sheet();
    EXPECT_TRUE(test::waitUntil([&] { return third.settled; }));
    EXPECT_FALSE(third.value.isValid());
}

TEST_F(ModalBottomSheetTest, AClickOnTheContentDoesNotClose) {
    QTest::mouseClick(content_, Qt::LeftButton, {}, QPoint(10, 10));
    // Waits 50 ms for an answer that must not come. The sheet stays open, and TearDown ends it.
    EXPECT_FALSE(test::waitUntil([&] { return answer_.settled; }, std::chrono::milliseconds(50)));
}

}  // namespace
}  // namespace iw::ui
