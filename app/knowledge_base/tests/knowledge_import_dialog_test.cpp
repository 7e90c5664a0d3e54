// The knowledge import dialog offscreen: its percentage and title, the replace question, a cancel
// while the import runs and a failure's toast, over a scripted import routine; and the real
// import of an exchange text file from the base list, which then selects the new base.

#include "knowledge_screens_fixture.h"
#include "text_codec_loaded.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/exceptions/knowledge_exceptions.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/module/import/import_dialog.h"
#include "knowledge_base/module/import/import_logic.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_page.h"

#include "core/clock.h"
#include "core/copy_of.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace iw::knowledge_base::test {
namespace {

using Base = std::optional<db::KnowledgeBaseData>;

// An import routine whose steps the test decides: it reports `reported`, asks the question when
// told to, waits (checking the cancel test) until released, then answers or throws.
struct ScriptedImport {
    // Fractions of 1, reported in this order before the question and before any waiting.
    std::vector<double> reported{};
    bool conflict = false;
    bool holds = false;
    bool released = false;
    bool throws = false;
    Base answer{};
    // What happened: the file asked for, the question's answer, a stop by the cancel test.
    QString file{};
    // Empty means that the question was never asked, which differs from false, asked and declined.
    std::optional<bool> replaced{};
    bool stopped = false;

    // The routine writes its results into this object, so a script must outlive its run. That is
    // why the tests wait for the outcome before their script goes out of scope.
    ImportLogic::Routine routine() {
        // The parameters are taken by value and so live in the coroutine's frame across its
        // pauses. The captured pointer lives in the closure instead, which therefore has to be
        // kept until the run ends; the logic it is handed to is held by the fixture.
        return [this](QString filePath, std::function<QCoro::Task<bool>(QStringList)> onConflict, std::function<bool()> isCancelled,
                      std::function<void(double)> onProgress) -> QCoro::Task<Base> {
            file = filePath;
            for (const double value : reported) onProgress(value);
            if (conflict) {
                QCoro::Task<bool> asking = onConflict({QStringLiteral("same")});
                replaced = co_await std::move(asking);
                // Declining ends the run without a base, even if the script has an answer set.
                if (!*replaced) co_return std::nullopt;
            }
            while (holds && !released) {
                if (isCancelled()) {
                    stopped = true;
                    // Even a stopped run returns the scripted base. The cancel test needs this to
                    // show that the dialog drops a result that arrives after the cancel.
                    co_return copyOf(answer);
                }
                QCoro::Task<> pausing = iw::clock().sleep(std::chrono::milliseconds(10));
                co_await std::move(pausing);
            }
            // Comes after the waiting, so a script that both holds and throws fails once it is
            // released.
            if (throws) throw KnowledgeNotFoundException(7);
            co_return copyOf(answer);
        };
    }
};

class ImportDialogTest : public KnowledgeWindowTest {
protected:
    // Shows the dialog for the file with a controller over the routine; the dialog shown.
    ui::MessageDialog* open(ImportLogic::Routine routine, const QString& path = QStringLiteral("/tmp/in.txt")) {
        // A test may open several dialogs in turn; without the reset, waiting for the second would
        // end at once on the outcome of the first.
        outcome.reset();
        // Registered before the dialog is shown, since show is given the file and its name but no
        // controller.
        logic = DependencyRegistry::instance().put(std::make_shared<ImportLogic>(std::move(routine)));
        // The lambda captures nothing and gets all it needs as parameters, because the closure is
        // gone at the end of this statement while the coroutine runs on. The path is copied; the
        // result refers to a fixture member, which outlives the dialog.
        startDetached([](QWidget* over, QString file, std::optional<Base>& result) -> QCoro::Task<> {
            QCoro::Task<Base> showing = ImportDialog::show(over, file, QFileInfo(file).fileName());
            result = co_await std::move(showing);
        }(&window, path, outcome));
        // Gives the dialog time to appear and the routine time to reach its first wait. A routine
        // that never waits may be finished by then, so tests with such a script do not use the
        // returned dialog.
        settleFor(std::chrono::milliseconds(10));
        return openDialog<ui::MessageDialog>(window, QStringLiteral("importDialog"));
    }
    static QString percentage(ui::MessageDialog* dialog) { return dialog->findChild<QLabel*>(QStringLiteral("importPercentage"))->text(); }
    static void press(QWidget* button) { QTest::mouseClick(qobject_cast<QPushButton*>(button), Qt::LeftButton); }

    std::shared_ptr<ImportLogic> logic;
    // Two levels: the outer one is empty while the dialog is open, the inner one is empty when it
    // closed without a base.
    std::optional<Base> outcome;  // set once the dialog has closed
};

// Percentages are rounded to the nearest whole number, not cut off: 0.004 is 0.4 and shows 0%,
// while 0.999 is 99.9 and shows 100%.
TEST_F(ImportDialogTest, ThePercentageHasNoDecimals) {
    const struct {
        double reported;
        const char* shown;
    } rows[] = {{0.0, "0%"}, {0.004, "0%"}, {0.1, "10%"}, {0.5, "50%"}, {0.999, "100%"}};
    for (const auto& row : rows) {
        // Holding keeps the dialog open so that its label can be read before the import ends.
        ScriptedImport script{.reported = {row.reported}, .holds = true};
        ui::MessageDialog* dialog = open(script.routine());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(percentage(dialog), QString::fromLatin1(row.shown)) << row.reported;
        EXPECT_EQ(dialog->titleLabel()->text(), KnowledegStrings::importing());
        if (row.reported == 0.5) shot(dialog, QStringLiteral("knowledge_import_dialog"));
        script.released = true;
        // The script is local to this pass of the loop, so the run that refers to it has to end
        // first.
        ASSERT_TRUE(until([&] { return outcome.has_value(); })) << row.reported;
    }
}

TEST_F(ImportDialogTest, WithoutAConflictItClosesWithTheBaseAndNoMessage) {
    const db::KnowledgeBaseData made = addBase(QStringLiteral("Imported"));
    ScriptedImport script{.reported = {0.0, 0.1, 1.0}, .answer = made};
    open(script.routine(), QStringLiteral("/data/notes.txt"));
    ASSERT_TRUE(until([&] { return outcome.has_value(); }));
    EXPECT_EQ(script.file, QStringLiteral("/data/notes.txt"));
    EXPECT_EQ(script.replaced, std::nullopt) << "no question";
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->uniqueAttribute, made.uniqueAttribute);
    // The fixture's own pointer keeps the logic readable after the dialog has closed, even though
    // the registry no longer has it, as the last check shows.
    EXPECT_EQ(logic->filePath.value(), QStringLiteral("/data/notes.txt"));
    EXPECT_EQ(logic->fileName.value(), QStringLiteral("notes.txt"));
    EXPECT_FALSE(logic->isImporting.value());
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<ImportLogic>());
}

TEST_F(ImportDialogTest, TheReplaceQuestionDecidesAndDecliningShowsNothing) {
    for (const bool replace : {false, true}) {
        ScriptedImport script{.conflict = true, .answer = addBase(replace ? QStringLiteral("Yes") : QStringLiteral("No"))};
        open(script.routine());
        ui::MessageDialog* question = nullptr;
        // The question appears some time after the dialog, so each try looks for it again and
        // keeps the pointer once it is found.
        ASSERT_TRUE(until([&] { return (question = openDialog<ui::MessageDialog>(window, QStringLiteral("importReplaceQuestion"))) != nullptr; }));
        QStringList texts;
        for (const QLabel* label : question->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(KnowledegStrings::tipsReplace()));
        EXPECT_EQ(qobject_cast<QPushButton*>(question->confirmButton())->text(), KnowledegStrings::btnReplace());
        if (!replace) shot(question, QStringLiteral("knowledge_import_replace"));
        press(replace ? question->confirmButton() : question->cancelButton());
        ASSERT_TRUE(until([&] { return outcome.has_value(); })) << replace;
        // An empty optional equals neither true nor false, so this also fails if the question was
        // never answered.
        EXPECT_EQ(script.replaced, replace);
        // Looks at the inner level: a base after replacing, none after declining.
        EXPECT_EQ(outcome->has_value(), replace);
        EXPECT_TRUE(toastTexts().isEmpty()) << replace;
    }
}

TEST_F(ImportDialogTest, CancelWhileImportingStopsTheRoutineAndShowsNothing) {
    ScriptedImport script{.reported = {0.5}, .holds = true, .answer = addBase(QStringLiteral("Late"))};
    ui::MessageDialog* dialog = open(script.routine());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(percentage(dialog), QStringLiteral("50%"));
    ASSERT_EQ(qobject_cast<QPushButton*>(dialog->confirmButton())->text(), iw::tr(QStringLiteral("txt_cancel")));
    // The single button is the confirm button with the cancel text, which is why the test presses
    // that one.
    EXPECT_EQ(dialog->cancelButton(), nullptr) << "one button";
    press(dialog->confirmButton());
    ASSERT_TRUE(until([&] { return script.stopped; }));
    ASSERT_TRUE(outcome.has_value());
    // The routine answered with the stored base "Late", so the missing result comes from the
    // cancel and not from the routine.
    EXPECT_EQ(*outcome, std::nullopt) << "the opener selects nothing";
    EXPECT_TRUE(logic->isCancelled);
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ImportDialogTest, AFailureClosesWithTheReasonInAToast) {
    ScriptedImport script{.throws = true};
    open(script.routine());
    ASSERT_TRUE(until([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::nullopt);
    // Built from an equal exception by the same helper, so the test does not fix the wording. The
    // check that it is not empty keeps the toast comparison from passing with the hint alone.
    const QString reason = errorHelp(std::make_exception_ptr(KnowledgeNotFoundException(7)));
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{squeezed(iw::tr(QStringLiteral("digest_import_failed_hint")) + u'\n' + reason)});
}

class StoreImportTest : public KnowledgeWindowTest {
protected:
    // A member, so it exists from before the test body until after the import has finished.
    TextCodecLoaded codec;
};

TEST_F(StoreImportTest, TheBaseListSelectsTheBaseTheFileWentTo) {
    // The older form: the base takes the file's name.
    const QString path = folder.filePath(QStringLiteral("Field notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A single opening bracket with one link line, but the empty line parts "line one" from
    // "second", in keeping with the two entries expected below.
    file.write("\n[\n[Field notes](file://Document/a.pdf)\n--Ann\nline one\n\nsecond\n");
    // Closing writes out the buffered bytes before the import opens the same file.
    file.close();
    std::optional<db::KnowledgeBaseData> selected;
    // The callback writes to the variable above, which is declared first and so outlives the page.
    // The page itself goes before the window, its parent, and is not deleted twice.
    KnowledgeBaseListPage list([&](const db::KnowledgeBaseData& base) { selected = base; }, std::nullopt, &window);
    // Returns before the import is done; its end is seen when the callback delivers the selected
    // base.
    list.importFile(path);
    ASSERT_TRUE(until([&] { return selected.has_value(); }));
    EXPECT_EQ(selected->name, QStringLiteral("Field notes"));
    EXPECT_EQ(runTask(repo->getKnowledgeListByBaseUniqueAttribute(selected->uniqueAttribute)).size(), 2u);
    EXPECT_TRUE(toastTexts().isEmpty());
}

}  // namespace
}  // namespace iw::knowledge_base::test
