// The new-task row offscreen: what Enter, the focus leaving and a reset hand over, on one table.

#include "calendar/app/widgets/new_task_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// A table row gets a fresh widget, one way of ending the edit and the full list of titles handed
// over, so a title handed over twice fails just as a missing one does.
TEST(NewTaskWidget, EnterHandsOverTheTextAsTypedAndTheFocusLeavingItTrimmed) {
    enum class End { enter, focusLoss, reset };
    struct Case {
        const char* name;
        const char* typed;
        End end;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"Enter with blanks", "   ", End::enter, {QStringLiteral("   ")}},
        {"Enter on an empty field", "", End::enter, {}},
        {"the focus leaving blanks", "   ", End::focusLoss, {}},
        {"the focus leaving a title", " Buy ink ", End::focusLoss, {QStringLiteral("Buy ink")}},
        {"a reset while typing", "Buy ink", End::reset, {}},
    };
    for (const Case& c : cases) {
        QStringList handed;
        NewTaskWidget row([&](TaskPtr task) {
            // A task without a title is listed as an empty string, so a handover that should not
            // happen still lengthens the list.
            handed << task->title.value_or(QString());
            EXPECT_EQ(task->status, statusNeedsAction) << c.name;
        });
        row.show();
        QTest::mouseClick(row.button(), Qt::LeftButton);
        ASSERT_TRUE(row.isEditing()) << c.name;
        QTest::keyClicks(row.field(), QString::fromLatin1(c.typed));
        if (c.end == End::enter) QTest::keyClick(row.field(), Qt::Key_Return);
        if (c.end == End::reset) row.onReset();
        // In the rows ended by Enter this event arrives after the text was handed over. With three
        // blanks typed the list must still hold one entry, so an edit that has ended must ignore
        // the focus leaving.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(row.field(), &out);  // also after Enter and a reset, as the field hides
        EXPECT_EQ(handed, c.expected) << c.name;
        EXPECT_FALSE(row.isEditing()) << c.name << ": the button is back";
    }
}

}  // namespace
}  // namespace iw::calendar::test
