/*
 * Drives the page jump dialog and the tips dialogs by typing, pressing Enter and clicking. The
 * page jump accepts a number from 1 to the note's page count and hands it to a callback. A tips
 * dialog answers through the task that showDialog returns: true, false, or nothing when it is
 * closed another way. The order in these tests matters: take the task, click, and only then run
 * the task to its end, since no click could come while the test is waiting for it.
 */
#include <plugin_note/activity/controllers/note_controller.h>
#include <plugin_note/activity/dialogs/page_jump_dialog.h>
#include <plugin_note/activity/dialogs/tips_dialogs.h>

#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>
#include <test_support/run_task.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace iw::plugin_note {
namespace {

void saveShot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    // The grab holds device pixels, so the expected size is scaled by the widget's pixel ratio.
    const QImage image = widget->grab().toImage();
    EXPECT_EQ(image.size(), widget->size() * widget->devicePixelRatio());
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(name)));
}

class NoteDialogsTest : public ::testing::Test {
protected:
    void TearDown() override {
        auto& registry = DependencyRegistry::instance();
        registry.remove<NoteController>();
        // The states are registry entries of their own. Left there, a page count of 12 would carry
        // over into the next test.
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
    }
};

TEST_F(NoteDialogsTest, PageJumpAcceptsOnlyAPageOfTheNote) {
    // The dialog needs only the page count, so the controller gets no repository.
    NoteController note(nullptr);
    note.noteState()->setTotalPageNum(12);
    QWidget parent;
    parent.resize(600, 600);
    parent.show();
    std::vector<int> jumps;
    note.showPageJumpDialog(&parent, [&](int page) { jumps.push_back(page); });
    QCoreApplication::processEvents();
    auto* dialog = parent.findChild<ui::MessageDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pageJumpField"));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("pageJumpConfirm"));
    ASSERT_TRUE(field && confirm);
    EXPECT_EQ(dialog->titleLabel()->text(), iw::tr(QStringLiteral("document_tip_input_page")));

    // With 12 pages, 0 and 13 lie just outside the range. The 199 nines are far beyond any integer
    // type and must count as too large, not wrap round to a valid page. "007" is read as 7.
    for (const auto& [text, enabled] : std::vector<std::pair<QString, bool>>{
             {"", false}, {"0", false}, {"13", false}, {QString(199, '9'), false}, {"12", true}, {"007", true}}) {
        SCOPED_TRACE(text.toStdString());
        // setText puts in the text without asking a validator, so even a refused value stays in
        // the field and the button has to judge it.
        field->setText(text);
        EXPECT_EQ(field->text(), text);
        EXPECT_EQ(confirm->isEnabled(), enabled);
    }
    field->setText(QString(199, '1'));
    // insert checks its result as typing does, unlike setText, so the limits on length and digits
    // can be seen only this way.
    field->insert(QStringLiteral("1"));
    EXPECT_EQ(field->text().size(), 199) << "a 200th digit is refused";
    field->clear();
    field->insert(QStringLiteral("1a"));
    EXPECT_EQ(field->text(), QString()) << "only digits are typed";

    // Enter must obey the same rule as the disabled button, for a page out of range and for an
    // empty field.
    for (const QString& text : {QStringLiteral("13"), QString()}) {
        field->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isVisible()) << "Enter with \"" << text.toStdString() << "\" leaves it open";
    }
    field->setText(QStringLiteral("007"));
    saveShot(dialog, QStringLiteral("page_jump_dialog"));
    confirm->click();
    // The callback ran once, with the number 7 and not the typed text.
    EXPECT_EQ(jumps, std::vector<int>{7});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NoteDialogsTest, TipsDialogsAnswerTrueFalseOrNothing) {
    QWidget parent;
    parent.resize(600, 600);
    parent.show();
    const QString content = QStringLiteral("A rather long message that cannot fit on one line of the dialog and wraps.");
    auto* two = new TwoButtonTipsDialog(QStringLiteral("Delete pages"), content, tipsDestructiveColor);
    auto* cancel = two->findChild<QPushButton*>(QStringLiteral("tipsCancel"));
    auto* confirm = two->findChild<QPushButton*>(QStringLiteral("tipsConfirm"));
    EXPECT_EQ(cancel->text(), iw::tr(QStringLiteral("txt_cancel")));
    EXPECT_EQ(confirm->text(), iw::tr(QStringLiteral("txt_confirm")));
    auto* label = two->findChild<QLabel*>(QStringLiteral("tipsContent"));
    EXPECT_EQ(label->width(), 264);
    EXPECT_TRUE(label->wordWrap());

    // Shows the dialog, presses the given button and returns the answer. A null button stands for
    // closing without one.
    auto answer = [&](QDialog* dialog, QPushButton* button) {
        QCoro::Task<std::optional<bool>> shown = ui::showDialog(&parent, dialog, ui::Dismissible::Yes);
        QCoreApplication::processEvents();
        if (button) button->click();
        else dialog->reject();  // closed another way: a click outside, Esc
        return test::runTask(std::move(shown));
    };
    {
        // Written out instead of using answer(), because the label's height and the picture must
        // be taken while the dialog is open.
        QCoro::Task<std::optional<bool>> shown = ui::showDialog(&parent, two, ui::Dismissible::Yes);
        QCoreApplication::processEvents();
        EXPECT_GT(label->height(), 30) << "the long text wraps";
        saveShot(two, QStringLiteral("tips_two_buttons"));
        cancel->click();
        EXPECT_EQ(test::runTask(std::move(shown)), std::optional<bool>(false));
    }
    auto* again = new TwoButtonTipsDialog(QStringLiteral("t"), QStringLiteral("c"), tipsConfirmColor,
                                          {.cancelText = QStringLiteral("No"), .confirmText = QStringLiteral("Yes")});
    EXPECT_EQ(again->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->text(), QStringLiteral("Yes"));
    EXPECT_EQ(answer(again, again->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))), std::optional<bool>(true));
    auto* one = new OneButtonTipsDialog(QStringLiteral("t"), QStringLiteral("c"));
    // Closing without a button gives an empty answer, which callers can tell from the false of the
    // cancel button.
    EXPECT_EQ(answer(one, nullptr), std::nullopt);
}

}  // namespace
}  // namespace iw::plugin_note
