// A task's link opened: decoded, its tablet path mapped into the sync folder (never out of it),
// handed to the note data layer's link check, and the note viewer asked for the page found.

#include "calendar/app/controllers/task_link_click.h"
#include "calendar/domain/open_link_usecase.h"
#include "calendar/link_entity.h"
#include "calendar/utils.h"
#include "core/copy_of.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

using iw::test::runTask;

// The note data layer's check, recording what it was asked and answering as told.
class RecordingCheck final : public note::CheckLinkUseCase {
public:
    // The base gets a null dependency because the override below answers by itself and does not
    // reach for it.
    RecordingCheck() : note::CheckLinkUseCase(nullptr) {}
    QCoro::Task<note::Result<note::CheckLinkResponse>> call(note::CheckLinkParams params) override {
        asked.push_back(params);
        // Answering with a copy leaves the stored answer intact, which the path test needs as it
        // opens several links against the same check.
        co_return iw::copyOf(answer);
    }
    std::vector<note::CheckLinkParams> asked;
    // The default is a success whose path differs from the paths in the links, so a test can tell
    // the page found from the page asked for.
    note::Result<note::CheckLinkResponse> answer = note::Result<note::CheckLinkResponse>::value({QStringLiteral("/found/a.note"), 3});
};

// A check that answers "gone" only after 30 s on the fake clock.
class SlowCheck final : public note::CheckLinkUseCase {
public:
    SlowCheck() : note::CheckLinkUseCase(nullptr) {}
    QCoro::Task<note::Result<note::CheckLinkResponse>> call(note::CheckLinkParams) override {
        // The sleep runs on the installed clock, so the answer comes once a test has advanced that
        // clock by 30 s in total, without real waiting.
        co_await clock().sleep(std::chrono::seconds(30));
        co_return note::Result<note::CheckLinkResponse>::failure(note::Failure(QStringLiteral("gone")));
    }
};

// The texts of the toasts now listed.
QStringList toastTexts() {
    QStringList texts;
    for (const ui::ToastContainer& toast : ui::EasyFloat::instance().toasts()) {
        // The content widget is owned by this loop pass and dies at its end. The card is a plain
        // pointer into it, so its texts are copied out before that.
        const std::unique_ptr<QWidget> content = toast.content();
        auto* card = qobject_cast<ui::ToastCard*>(content.get());
        // The card may be the content itself or lie deeper inside it. A toast without a card adds
        // nothing to the list.
        if (!card) card = content->findChild<ui::ToastCard*>();
        if (card) texts << card->lineTexts().join(u' ');
    }
    return texts;
}

// Base64 is pure ASCII, so the Latin-1 conversion loses nothing, while the JSON inside is UTF-8
// and carries any script.
QString encoded(const QJsonObject& link) { return QString::fromLatin1(QJsonDocument(link).toJson(QJsonDocument::Compact).toBase64()); }

// The defaults F1, 3 and P3 are the values the path test expects back from the check. Passing page
// 0 or an empty page id turns the same link into one that must fail.
QString linkTo(const QString& filePath, int page = 3, const QString& pageId = QStringLiteral("P3")) {
    LinkEntity link;
    link.appName = QStringLiteral("note");
    link.filePath = filePath;
    link.fileId = QStringLiteral("F1");
    link.page = page;
    link.pageId = pageId;
    link.taskTitle = QStringLiteral("Call back");
    return encoded(link.toMap());
}

class OpenLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
        syncFolder = folder.path() + QStringLiteral("/sync");
        // The root lies one level below the temporary folder, so a path such as "../sync2" has
        // somewhere to escape to, and a mapping that leaves the root can be told from one that
        // stays inside.
        settings->setRootPath(syncFolder);
        // The push handler captures the fixture and only records, so no viewer is opened. Because
        // of that capture it has to be uninstalled before the fixture goes away.
        routing::installPageNavigation({.push = [this](int id, const QString& name, const QVariant&) { pushes.emplace_back(id, name); },
                                        .close = {}});
    }
    void TearDown() override {
        routing::installPageNavigation({});
        // Setting the root path can leave a save under way. It is waited for while the service is
        // still registered and its folder still exists.
        runTask(settings->settingsBox().lastSave().wait());
        // The services leave the registry in the reverse order of their registration, so the next
        // test can put its own there.
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
    }
    // The use case is new for each call but the check is shared, so what was asked adds up over
    // several calls until a test clears it.
    Either<bool> open(const QString& link) {
        OpenLinkUseCase opening(check);
        return runTask(opening.call({link}));
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the
    // fixture's own references to the services that were given its path.
    QTemporaryDir folder;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    QString syncFolder;
    std::shared_ptr<RecordingCheck> check = std::make_shared<RecordingCheck>();
    std::vector<std::pair<int, QString>> pushes;
};

TEST_F(OpenLinkTest, ALinkThatNamesNoPageFailsWithTheLinkTargetTextBeforeAnyCheck) {
    // Here the page id is absent altogether. The last row below covers the other form, a page id
    // that is present but empty.
    QJsonObject withoutPageId = LinkEntity{QStringLiteral("note"), QStringLiteral("/sdcard/a.note"), QStringLiteral("F1"), 3,
                                           std::nullopt, QStringLiteral("t")}
                                    .toMap();
    const struct {
        const char* name;
        QString link;
    } rows[] = {{"empty", QString()},
                {"no Base64", QStringLiteral("%%%not base64")},
                {"no JSON object", QString::fromLatin1(QByteArray("[1, 2]").toBase64())},
                {"no pageId", encoded(withoutPageId)},
                {"page 0", linkTo(QStringLiteral("/sdcard/a.note"), 0)},
                {"empty pageId", linkTo(QStringLiteral("/sdcard/a.note"), 3, QString())}};
    // The rows fail at different stages: nothing to decode, text that is no Base64, valid JSON
    // that is an array, and objects whose page or page id names no page. The caller sees the same
    // message for all of them.
    for (const auto& row : rows) {
        const Either<bool> result = open(row.link);
        ASSERT_TRUE(result.isFailure()) << row.name;
        EXPECT_EQ(result.failureRef().message, iw::tr(QStringLiteral("txt_the_link_target_no_exist"))) << row.name;
    }
    // Looked at once after the loop, as a check or a push made by any of the rows would still be
    // recorded here.
    EXPECT_TRUE(check->asked.empty());
    EXPECT_TRUE(pushes.empty());
}

TEST_F(OpenLinkTest, TabletPathsMapOntoTheSyncFolderAndNeverLeaveIt) {
    // Only the leading tablet prefix is replaced, so the second "sdcard" in the third row stays,
    // and dots are resolved before the path is judged. "/sdcard/../sync2/x.note" would land in a
    // sibling whose name begins with the root's own, which a bare text prefix comparison would
    // take for inside.
    const struct {
        QString tablet;
        QString checked;  // "" for a search by file id only
    } rows[] = {{QStringLiteral("/storage/emulated/0/Note/a.note"), QStringLiteral("/Note/a.note")},
                {QStringLiteral("/sdcard/Note/a.note"), QStringLiteral("/Note/a.note")},
                {QStringLiteral("/sdcard/x/sdcard/y.note"), QStringLiteral("/x/sdcard/y.note")},
                {QStringLiteral("/sdcard/Note/待办.note"), QStringLiteral("/Note/待办.note")},
                {QStringLiteral("/sdcard/Note/./b/../c.note"), QStringLiteral("/Note/c.note")},
                {QStringLiteral("/sdcard/../../etc/x.note"), QString()},
                {QStringLiteral("/sdcard/../sync2/x.note"), QString()},
                {QStringLiteral("/etc/x.note"), QString()}};
    for (const auto& row : rows) {
        // Clearing the record makes the size and the front entry below belong to this row alone.
        check->asked.clear();
        // A path outside the sync folder does not fail the opening: the check is still asked, with
        // an empty path and the file id.
        ASSERT_TRUE(open(linkTo(row.tablet)).isValue()) << row.tablet.toStdString();
        ASSERT_EQ(check->asked.size(), 1u);
        const note::CheckLinkParams& asked = check->asked.front();
        EXPECT_EQ(asked.filePath, row.checked.isEmpty() ? QString() : syncFolder + row.checked) << row.tablet.toStdString();
        EXPECT_EQ(asked.fileId, QStringLiteral("F1"));
        EXPECT_EQ(asked.page, 3);
        EXPECT_EQ(asked.pageId, QStringLiteral("P3"));
    }
    // The two characters are six bytes in UTF-8, so a byte by byte decoding would give six
    // characters instead of two.
    EXPECT_EQ(base64Decode(QString::fromLatin1(QByteArray("待办").toBase64())), QStringLiteral("待办")) << "UTF-8, not byte by byte";
}

TEST_F(OpenLinkTest, TheFoundPageOpensInTheNoteViewerAndACheckFailureIsTheCallers) {
    ASSERT_TRUE(open(linkTo(QStringLiteral("/sdcard/Note/a.note"))).isValue());
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, 0) << "the main navigator";
    // The route is pushed as one string, so it is parsed back before its parameters are compared.
    // The note path and page come from the check's answer, the root path from the settings.
    const routing::RouteSettings route = routing::parseRoute(pushes[0].second);
    EXPECT_EQ(route.path, QStringLiteral("/noteMainView"));
    EXPECT_EQ(route.parameter(QStringLiteral("notePath")), QStringLiteral("/found/a.note"));
    EXPECT_EQ(route.parameter(QStringLiteral("noteRootPath")), syncFolder);
    EXPECT_EQ(route.parameter(QStringLiteral("pageNum")), QStringLiteral("3"));
    const std::optional<QString> engine = route.parameter(QStringLiteral("myscriptPath"));
    ASSERT_TRUE(engine);
    EXPECT_TRUE(QDir(*engine).exists()) << "the handwriting engine's install folder";

    // The failure text passes through unchanged, and the count of pushes stays at the one made by
    // the first opening.
    check->answer = note::Result<note::CheckLinkResponse>::failure(note::Failure(QStringLiteral("gone")));
    const Either<bool> failed = open(linkTo(QStringLiteral("/sdcard/Note/a.note")));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failureRef().message, QStringLiteral("gone"));
    EXPECT_EQ(pushes.size(), 1u);
}

// A click on a task's link: a link that has not opened after 20 s shows the time-out text; the
// check's own failure then shows its text.
TEST_F(OpenLinkTest, ALinkClickNotOpenedAfterTwentySecondsTellsTheTargetIsMissing) {
    iw::test::FakeClock fake;
    // The clock is installed before the click starts, so that the 20 s limit and the check's 30 s
    // sleep are both measured on it.
    fake.install();
    // The toast list belongs to one shared instance, so leftovers of an earlier test would break
    // the expectation of an empty list.
    ui::EasyFloat::instance().dismiss();
    auto task = std::make_shared<TaskEntity>(std::nullopt, std::nullopt, QStringLiteral("Call back"));
    task->links = linkTo(QStringLiteral("/sdcard/Note/a.note"));
    bool ended = false;
    // The lambda captures nothing and takes its state as parameters. Those live in the coroutine
    // frame, whereas captures would live in the temporary closure, which is gone while the
    // coroutine is still suspended.
    startDetached([](std::shared_ptr<OpenLinkUseCase> opening, TaskPtr clicked, bool& done) -> QCoro::Task<> {
        co_await openTaskLink(std::move(opening), std::move(clicked));
        done = true;
    }(std::make_shared<OpenLinkUseCase>(std::make_shared<SlowCheck>()), task, ended));
    fake.advance(std::chrono::milliseconds(19999));
    // Handling the queued events gives a toast that came too early the chance to be listed, so the
    // empty list one millisecond before the limit means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(toastTexts().isEmpty());
    fake.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(iw::test::waitUntil([] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{iw::tr(QStringLiteral("to_do_the_link_target_no_exist"))});
    // 19,999 ms, 1 ms and 10 s add up to the check's 30 s. The time-out has shown its text but not
    // ended the opening, which goes on until the check answers.
    fake.advance(std::chrono::seconds(10));
    ASSERT_TRUE(iw::test::waitUntil([&] { return ended; }));
    // The newest toast is compared, as the time-out toast may still be listed before it.
    EXPECT_EQ(toastTexts().last(), QStringLiteral("gone"));
    ui::EasyFloat::instance().dismiss();
    // The fake clock is a local object, so it is taken out of global use before it is destroyed.
    setClock(nullptr);
}

}  // namespace
}  // namespace iw::calendar::test
