// The knowledge screens' small pieces: the author dialog's answers and the list's keys.

#include "knowledge_base/components/author_edit_dialog.h"
#include "knowledge_base/components/list_shortcuts.h"

#include "lib_base/ui/message_dialog.h"

#include "test_support/wait_until.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

struct AuthorAnswer {
    bool settled = false;
    std::optional<QString> value;
};

QCoro::Task<> askAuthor(QWidget* parent, QString author, AuthorAnswer& out) {
    out.value = co_await AuthorEditDialog::show(parent, std::move(author));
    out.settled = true;
}

TEST(AuthorEditDialog, ConfirmFollowsTheChangeAndAnswersTheTrimmedTextOrNone) {
    struct Row {
        const char* name;
        QString author;
        QString typed;
        bool confirmEnabled;
        std::optional<QString> answer;
    };
    const Row rows[] = {
        {"a trailing space enables confirm but trims back to the author", QStringLiteral("A"), QStringLiteral("A "), true, std::nullopt},
        {"cleared removes the author", QStringLiteral("A"), QString(), true, QString()},
        {"opened empty, only spaces stay no author", QString(), QStringLiteral("   "), true, std::nullopt},
        {"unchanged keeps confirm off", QStringLiteral("A"), QStringLiteral("A"), false, std::nullopt},
        {"a new name", QStringLiteral("A"), QStringLiteral(" Bo "), true, QStringLiteral("Bo")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(600, 400);
        window.show();
        AuthorAnswer answer;
        auto task = askAuthor(&window, row.author, answer);
        auto* dialog = window.findChild<ui::MessageDialog*>(QStringLiteral("authorEditDialog"));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("authorField"));
        EXPECT_EQ(field->text(), row.author);
        EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "nothing changed yet";
        field->setText(row.typed);
        EXPECT_EQ(dialog->confirmButton()->isEnabled(), row.confirmEnabled);
        if (row.confirmEnabled) {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(test::waitUntil([&] { return answer.settled; }));
        EXPECT_EQ(answer.value, row.answer);
    }
}

TEST(AuthorEditDialog, CancelAnswersNone) {
    QWidget window;
    window.show();
    AuthorAnswer answer;
    auto task = askAuthor(&window, QStringLiteral("A"), answer);
    auto* dialog = window.findChild<ui::MessageDialog*>(QStringLiteral("authorEditDialog"));
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("B"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return answer.settled; }));
    EXPECT_EQ(answer.value, std::nullopt);
}

TEST(ListShortcuts, FourKeysActEnterIsConsumedTheOthersPassOn) {
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ListIntent> acted;
        bool passesOn;
    };
    const Row rows[] = {
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, ListIntent::selectAll, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, ListIntent::cancelSelectAll, false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, ListIntent::deleteItem, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, ListIntent::enterItem, false},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, std::nullopt, true},
        {"Ctrl+Shift+A has another modifier", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ListIntent> intents;
        ListShortcuts shortcuts(new QWidget, [&](ListIntent intent) { intents.push_back(intent); });
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
        QCoreApplication::sendEvent(&shortcuts, &press);
        EXPECT_EQ(!press.isAccepted(), row.passesOn);
        EXPECT_EQ(intents.empty() ? std::nullopt : std::optional(intents.front()), row.acted);

        QKeyEvent repeat(QEvent::KeyPress, row.key, row.modifiers, QString(), true);
        QCoreApplication::sendEvent(&shortcuts, &repeat);
        EXPECT_LE(intents.size(), 1u) << "a held key acts once";
    }
}

}  // namespace
}  // namespace iw::knowledge_base
