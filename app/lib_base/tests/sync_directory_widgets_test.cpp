// The sync-folder widgets offscreen: the first-run dialog clicked through with the real service,
// and the two path views' layout and hover tip.

#include "sync_directory_fixture.h"

#include "lib_base/interface_locale.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/sync_directory_path_views.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/sync_directory/sync_directory_widget_prompts.h"
#include "lib_base/ui/message_dialog.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTest>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

// Has no spaces, so a view that wraps it has to break inside the path. The hover test also needs
// it wider than its 200 pixel view.
const QString longPath = QStringLiteral("/home/writer/.local/share/inkwarden_tandro/7/a_rather_long_folder_name/Inkwarden");

// Gives the tests a shown parent window on top of the service fixture. The prompts receive it
// through a function that returns its address, and the dialogs are then found as its children.
class SyncDirectoryWidgetsTest : public SyncDirectoryTest {
protected:
    void SetUp() override {
        SyncDirectoryTest::SetUp();
        // Pinned because the tests compare English titles and button texts.
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        window.resize(800, 600);
        window.show();
    }
    void TearDown() override {
        // Direct children only: a dialog nested in another dies with its parent, and deleting it a
        // second time from the list would crash.
        qDeleteAll(window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
        // Delivers what the deletions have left queued while the base fixture is still up.
        QCoreApplication::sendPostedEvents();
        SyncDirectoryTest::TearDown();
    }

    // Answers the disk worker and moves the fake clock while timers wait, until done holds.
    template <class Done>
    void pumpUntil(Done done) {
        // Bounded by real time, not turns: a loaded machine may take many turns for one disk job.
        for (QDeadlineTimer deadline(20000); !done() && !deadline.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Fake time moves in steps of 10 ms and only while a timer waits. Without a timer the
            // wait is for another thread, so the turn is given away instead.
            if (clock.activeTimerCount() > 0) clock.advance(10ms);
            else QThread::yieldCurrentThread();
        }
        // A timeout fails the test here, but the assertion returns from this helper only, so the
        // caller runs on.
        ASSERT_TRUE(done());
    }

    static void saveScreenshot(QWidget* widget, const QString& name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        ASSERT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name));
    }

    QWidget window;
};

TEST_F(SyncDirectoryWidgetsTest, FirstRunDialogIsClickedThroughToReady) {
    int picks = 0;
    // The callback counts through a reference to picks, so picks must outlive every call of it.
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("pickSyncDirectory"), [&picks] {
        ++picks;
        return QVariant(QString());  // the picker was closed
    });
    // The real service with the real widget prompts; only the history is a fake.
    auto service = std::make_shared<SyncDirectoryService>(
        std::make_shared<SyncDirectoryWidgetPrompts>([this] { return &window; }), std::make_shared<FakeHistory>());
    // Runs init to its end first. The state notConfigured is what makes the next call ask the
    // user.
    drive(service->init(), clock);
    ASSERT_EQ(service->state(), SyncDirectoryState::notConfigured);

    // The readiness check can't finish before the dialog is answered, so it is started and left
    // pending. settle writes its result to answer through a pointer, which must therefore stay
    // alive until done is set. No one runs the event loop passed along, as pumpUntil turns the
    // events itself.
    detail::Outcome<bool> answer;
    QEventLoop unused;
    const QCoro::Task<> checking = detail::settle(service->ensureSyncDirectoryReady(), &answer, &unused);
    QPointer<ui::MessageDialog> dialog;
    // The assignment inside the condition is meant: each turn looks the dialog up again. The
    // QPointer turns null once the dialog is deleted, which the checks after closing rely on.
    pumpUntil([&] { return (dialog = window.findChild<ui::MessageDialog*>()) && dialog->isVisible(); });

    const QString folder = util::getDefaultSyncPath();
    auto* content = qobject_cast<SyncDirectoryPathDialogContent*>(dialog->contentArea()->widget());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Select Sync Folder"));
    EXPECT_EQ(content->messageLabel()->text(), QStringLiteral("Files will sync to: "));
    // The first run offers no way to decline, so there is no cancel button at all.
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    auto* startSync = qobject_cast<QAbstractButton*>(dialog->confirmButton());
    auto* change = qobject_cast<QAbstractButton*>(content->action());
    ASSERT_TRUE(startSync && change);
    EXPECT_EQ(startSync->text(), QStringLiteral("Start Sync"));
    EXPECT_EQ(change->text(), QStringLiteral("Change"));
    EXPECT_TRUE(change->font().underline());
    saveScreenshot(dialog, QStringLiteral("sync_directory_first_run.png"));

    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(change, Qt::LeftButton);
    // Waiting for the pick alone could end too early. The buttons are disabled while an action
    // runs, and a click on a disabled Start Sync would be lost.
    pumpUntil([&] { return picks == 1 && startSync->isEnabled(); });
    EXPECT_TRUE(dialog && dialog->isVisible()) << "neither Esc nor an empty pick closes the dialog";
    EXPECT_FALSE(answer.done);

    QTest::mouseClick(startSync, Qt::LeftButton);
    pumpUntil([&] { return answer.done; });
    EXPECT_FALSE(answer.error);
    // Comparing with a filled optional tells a stored true from a missing result.
    EXPECT_EQ(answer.value, std::optional<bool>(true));
    // Closing may have deleted the dialog or only hidden it; the null test has to come first.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(service->state(), SyncDirectoryState::ready);
    // The empty pick left the default folder in place, so it is stored as the root and not marked
    // as custom, and its subfolder exists on disk.
    EXPECT_EQ(settings->rootPath(), folder);
    EXPECT_FALSE(settings->syncDirIsCustom());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/MyStyle")).isDir());
}

TEST_F(SyncDirectoryWidgetsTest, ControlsAreDisabledWhileAnActionRunsAndItsErrorClosesTheDialog) {
    int starts = 0;
    SyncDirectoryPrompts::FirstRunChoices choices;
    // The coroutine reaches starts through the lambda object, so whoever takes the choices has to
    // keep them alive until the action ends.
    choices.startSync = [&starts]() -> QCoro::Task<bool> {
        ++starts;
        // Keeps the action running for five steps of pumpUntil, which leaves room for a second
        // click.
        co_await iw::clock().sleep(50ms);
        throw IwError(std::string("disk full"));
    };
    // Only fills the other choice; this test does not click it.
    choices.change = []() -> QCoro::Task<bool> { co_return false; };
    SyncDirectoryWidgetPrompts prompts([this] { return &window; });

    detail::Outcome<bool> answer;
    QEventLoop unused;
    const QCoro::Task<> asking =
        detail::settle(prompts.confirmFirstSyncDirectory(QStringLiteral("/x/Sync"), std::move(choices)), &answer, &unused);
    // No pumping before this: the prompt must have its dialog open by the time it first suspends.
    QPointer<ui::MessageDialog> dialog = window.findChild<ui::MessageDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "while the action runs";
    // The second click meets a disabled button. Were it accepted, starts would be 2 below.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    pumpUntil([&] { return answer.done; });
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(answer.error);
    EXPECT_THROW(std::rethrow_exception(answer.error), IwError);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

TEST_F(SyncDirectoryWidgetsTest, DialogContentWrapsThePathAndEndsItsLastLineWithTheAction) {
    const struct {
        const char* name;
        QString path;
        bool withAction;
        bool wraps;
    } rows[] = {
        {"short path, action beside it", QStringLiteral("/x/Sync"), true, false},
        {"long path without spaces wraps", longPath, true, true},
        {"no action", longPath, false, true},
        {"no path, no path view", QString(), true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget wide;  // wider than the content may be
        // Without margins the content is offered the full 600 pixels, so only its own limit can
        // keep it narrower.
        auto* column = new QVBoxLayout(&wide);
        column->setContentsMargins(0, 0, 0, 0);
        auto* content = new SyncDirectoryPathDialogContent(QStringLiteral("Files will sync to: "), row.path,
                                                           row.withAction ? new QLabel("Change") : nullptr);
        // Aligned to the top so that the content keeps its own height and isn't stretched to 400.
        column->addWidget(content, 0, Qt::AlignTop);
        wide.resize(600, 400);
        wide.show();
        // Lets the layout settle before any geometry is read.
        QCoreApplication::processEvents();

        EXPECT_LE(content->width(), SyncDirectoryPathDialogContent::kMaxWidth);
        // An action was passed in for this row, yet without a path to stand beside the content
        // reports neither.
        if (row.path.isEmpty()) {
            EXPECT_EQ(content->pathView(), nullptr);
            EXPECT_EQ(content->action(), nullptr);
            continue;
        }
        QWidget* path = content->pathView();
        ASSERT_NE(path, nullptr);
        const int lineHeight = path->fontMetrics().height();
        const int textHeight = path->heightForWidth(path->width());
        // Checks both directions. With a line height of 15, a text of 15 must belong to a row that
        // doesn't wrap, and one of 30 or more to a row that does.
        EXPECT_EQ(textHeight >= 2 * lineHeight, row.wraps) << "height " << textHeight;
        if (!row.withAction) continue;
        const QRect action = content->action()->geometry();
        EXPECT_GT(action.left(), 0) << "after the path's text";
        EXPECT_LE(action.right(), path->width() - 1);
        // In a text of three lines of 15 pixels the action must lie between 30 and 44. QRect
        // counts right and bottom inclusively, hence the - 1 in the limits.
        EXPECT_GE(action.top(), textHeight - lineHeight) << "on the last line";
        EXPECT_LE(action.bottom(), textHeight - 1);
    }
}

TEST_F(SyncDirectoryWidgetsTest, PathTextShowsTheWholePathAboveItselfAfterAHoverOf400Ms) {
    // The empty path runs the same hover and must bring up no tip.
    for (const QString& shown : {longPath, QString()}) {
        SCOPED_TRACE(shown.toStdString());
        SyncDirectoryPathText text(shown, &window);
        // Narrow enough to elide the long path, and low enough in the window to leave room for a
        // tip above it.
        text.setGeometry(100, 300, 200, text.sizeHint().height());
        text.show();
        if (!shown.isEmpty()) {
            EXPECT_GT(text.sizeHint().width(), text.width()) << "the path is elided";
        }

        // The event is sent straight to the widget, so the test doesn't depend on where a real
        // pointer is.
        QEnterEvent enter(QPointF(10, 5), QPointF(10, 5), text.mapToGlobal(QPointF(10, 5)));
        QCoreApplication::sendEvent(&text, &enter);
        clock.advance(399ms);
        EXPECT_FALSE(text.tip()->isVisible());
        clock.advance(1ms);
        EXPECT_EQ(text.tip()->isVisible(), !shown.isEmpty());
        if (shown.isEmpty()) continue;
        EXPECT_EQ(text.tip()->text(), shown);
        EXPECT_LT(text.tip()->geometry().bottom(), text.mapToGlobal(QPoint(0, 0)).y()) << "above the text";
        // Within the 2 px frame that the offscreen platform gives a tool window.
        EXPECT_NEAR(text.tip()->geometry().center().x(), text.mapToGlobal(text.rect().center()).x(), 3) << "centred";

        // The tip must go at once; the clock isn't moved before the check.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&text, &leave);
        EXPECT_FALSE(text.tip()->isVisible());
    }
}

}  // namespace
}  // namespace iw::test
