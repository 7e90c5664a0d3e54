// The pages that show one piece of content: the local file page and its reader, the text
// preview with its save and transfer, the full-screen mode test page, and the
// responsive home layout.

#include "assistant/ui/page/fullscreen/fullscreen_page.h"
#include "assistant/ui/page/local_file/bottom_menu_bar.h"
#include "assistant/ui/page/local_file/file_read_widget.h"
#include "assistant/ui/page/local_file/local_file_logic.h"
#include "assistant/ui/page/local_file/local_file_page.h"
#include "assistant/ui/page/small/responsive_home_page.h"
#include "assistant/ui/page/text_preview/text_preview_logic.h"
#include "assistant/ui/page/text_preview/text_preview_page.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/settings_service.h"
#include "page_fixture.h"
#include "test_support/qt_printers.h"
#include "transfer_fixture.h"
#include "window_manager/system_ui_mode.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace iw::assistant::test {
namespace {

using db::DownloadTask;

// Answers every folder picker with the folder (none: cancelled) and records the other pushes.
class PickerNavigation {
public:
    explicit PickerNavigation(std::optional<QString> folder) {
        routing::installPageNavigation({
            .push = {},
            .close = {},
            .replace = {},
            .pushFrom = [this](QWidget*, const QString& name, const QVariant&) { pushes << name; },
            .pushForResult = {},
            .replaceRoute = {},
            .currentRoute = {},
            .popUntil = {},
            .pushFromForResult = [folder](QWidget*, const QString&, const QVariant&) -> QCoro::Task<QVariant> {
                co_return folder ? QVariant(QVariantMap{{QStringLiteral("selectId"), *folder}}) : QVariant();
            },
        });
    }
    ~PickerNavigation() { routing::installPageNavigation({}); }
    QStringList pushes;
};

class ContentPagesTest : public TransferTest {
public:
    void SetUp() override {
        TransferTest::SetUp();
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(folder.path()));
        runTask(settings->init());
    }
    void TearDown() override {
        runTask(settings->settingsBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        TransferTest::TearDown();
    }
    std::shared_ptr<SettingsService> settings;

    std::vector<DownloadTask> uploads() {
        const db::SqlResult result = runTask(database->executor().select(QStringLiteral("SELECT * FROM download_tasks")));
        std::vector<DownloadTask> rows;
        for (std::size_t i = 0; i < result.rows.size(); ++i) rows.push_back(db::DownloadTasksTable::map(result, i));
        return rows;
    }
    std::optional<std::int64_t> recentTime(const QString& path) {
        const db::SqlResult result = runTask(database->executor().select(QStringLiteral("SELECT update_time FROM recent WHERE id = ?1"), {path}));
        if (result.rows.empty()) return std::nullopt;
        return std::get<std::int64_t>(result.rows[0].values[0]);
    }
    static QString shareTemp() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("share_temp"));
    }
};

TEST_F(ContentPagesTest, TheReaderShowsTextPicturesOrTheNameByKind) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("X.PNG")), "PNG"));
    const struct {
        const char* name;
        QByteArray bytes;
        FileReadWidget::Kind kind;
        const char* text;
    } rows[] = {
        {"a.txt", "hello\nworld", FileReadWidget::Kind::text, "hello\nworld"},
        {"a.json", "{}", FileReadWidget::Kind::fallback, ""},
        {"X.PNG", {}, FileReadWidget::Kind::picture, ""},
        {"bad.txt", QByteArray("\xff\xfe\x41", 3), FileReadWidget::Kind::text, "error:"},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        if (!row.bytes.isNull()) writeFile(name, row.bytes);
        auto* fallback = new QLabel(name);
        FileReadWidget reader(folder.filePath(name), fallback);
        EXPECT_EQ(reader.kind(), row.kind) << row.name;
        if (row.kind == FileReadWidget::Kind::text) {
            EXPECT_TRUE(reader.text().startsWith(QString::fromLatin1(row.text))) << row.name;
        } else if (row.kind == FileReadWidget::Kind::fallback) {
            EXPECT_EQ(reader.findChild<QLabel*>()->text(), name) << row.name;
        } else {
            EXPECT_FALSE(reader.findChild<QLabel*>(QStringLiteral("picture"))->pixmap().isNull());
        }
    }
    EXPECT_GT(FileReadWidget::readText(folder.filePath(QStringLiteral("bad.txt"))).size(), QStringLiteral("error:").size()) << "and the reason";
}

TEST_F(ContentPagesTest, TheLocalFilePageRecordsTheFileAndOffersTwoButtonsSignedOutAndThreeSignedIn) {
    const QString path = writeFile(QStringLiteral("notes.v2.txt"), "some text");
    PickerNavigation navigation(std::nullopt);
    {
        LocalFilePage page(path);
        EXPECT_EQ(page.titleText(), QStringLiteral("notes.v2"));
        ASSERT_NE(page.menuBar(), nullptr);
        EXPECT_EQ(page.menuBar()->items().size(), 2);
        EXPECT_EQ(page.saveButton(), nullptr);
    }
    ASSERT_TRUE(waitUntil([&] { return recentTime(path).has_value(); }));
    const std::int64_t first = *recentTime(path);

    signIn();
    clock.advance(5s);
    LocalFilePage page(path);
    ASSERT_EQ(page.menuBar()->items().size(), 3);
    EXPECT_TRUE(waitUntil([&] { return recentTime(path) > first; })) << "a second open updates the time";
    page.saveButton()->click();  // the picker is cancelled
    QCoreApplication::processEvents();
    EXPECT_TRUE(uploads().empty());
    page.directButton()->click();
    ASSERT_EQ(navigation.pushes.size(), 1);
    EXPECT_EQ(routing::parseRoute(navigation.pushes[0]).parameter(QStringLiteral("filePath")), path);
    page.resize(393, 720);
    page.show();
    saveScreenshot(page, QStringLiteral("local_file.png"));
}

TEST_F(ContentPagesTest, AMissingFileShowsFileNotFoundWithoutBar) {
    LocalFilePage page(folder.filePath(QStringLiteral("gone.txt")));
    ASSERT_NE(page.missingHint(), nullptr);
    EXPECT_EQ(page.missingHint()->text(), QStringLiteral("File Not Found"));
    EXPECT_EQ(page.menuBar(), nullptr);
    EXPECT_EQ(page.titleText(), QStringLiteral("gone"));
    EXPECT_EQ(page.logic().fileName(), folder.filePath(QStringLiteral("gone.txt")));
}

TEST_F(ContentPagesTest, TheTextPreviewTakesItsArgumentAsTextAndTitlesIt) {
    const struct {
        const char* argument;
        const char* title;
        bool url;
    } rows[] = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1", true},
        {"example.org", "example.org", true},
        {"Meeting notes of today", "Meeting ", false},
        {"short", "short", false},
    };
    for (const auto& row : rows) {
        TextPreviewLogic logic;
        logic.loadText(QString::fromUtf8(row.argument));
        EXPECT_EQ(logic.text(), QString::fromUtf8(row.argument)) << row.argument;
        EXPECT_EQ(logic.title(), QString::fromUtf8(row.title)) << row.argument;
        EXPECT_EQ(logic.textIsUrl(), row.url) << row.argument;
    }
    TextPreviewPage page(QStringLiteral("Meeting notes of today"), std::nullopt);
    ui::MessageDialog* dialog = page.buildRenameDialog();
    EXPECT_EQ(page.renameField()->text(), QStringLiteral("Meeting "));
    page.renameField()->setText(QStringLiteral("  Plan  "));
    static_cast<QAbstractButton*>(dialog->confirmButton())->click();
    EXPECT_EQ(page.titleLabel()->text(), QStringLiteral("Plan"));
    delete dialog;
    dialog = page.buildRenameDialog();
    page.renameField()->setText(QStringLiteral("   "));
    static_cast<QAbstractButton*>(dialog->confirmButton())->click();
    EXPECT_EQ(page.logic().title(), QStringLiteral("Plan")) << "blanks alone leave it";
    delete dialog;
}

TEST_F(ContentPagesTest, SavingWritesOneFileInsideShareTempThenUploadsIntoThePickedFolder) {
    signInWithProfile();
    QDir(shareTemp()).removeRecursively();
    PickerNavigation navigation(QStringLiteral("77"));
    const QString folderPath = QFileInfo(shareTemp()).absoluteFilePath();
    const char* titles[] = {"Plan", "../x", "a/b", "https://example.com/p"};
    for (const char* title : titles) {
        TextPreviewPage page(QStringLiteral("the text"), std::nullopt);
        page.logic().renameTo(QString::fromLatin1(title));
        const std::size_t before = uploads().size();
        runTask(page.logic().saveText(&page));
        ASSERT_TRUE(waitUntil([&] { return uploads().size() == before + 1; })) << title;
        const DownloadTask upload = uploads().back();
        EXPECT_EQ(upload.fileId, QStringLiteral("77"));
        EXPECT_EQ(QFileInfo(upload.savedDir).absolutePath(), folderPath) << title;
        QFile saved(upload.savedDir);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << title;
        EXPECT_EQ(saved.readAll(), QByteArray("the text"));
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(shareTemp()).filePath(QStringLiteral("Plan.txt"))));
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<DownloadTask> rows = uploads();
        return std::all_of(rows.begin(), rows.end(), [](const DownloadTask& row) { return row.status == db::DownloadTaskStatus::complete; });
    })) << "the uploads ran";

    TextPreviewPage page(QStringLiteral("the text"), std::nullopt);
    runTask(page.logic().transfer(&page));
    ASSERT_EQ(navigation.pushes.size(), 1);
    EXPECT_EQ(routing::parseRoute(navigation.pushes[0]).path, QStringLiteral("/transfer"));
    EXPECT_EQ(QFileInfo(*routing::parseRoute(navigation.pushes[0]).parameter(QStringLiteral("filePath"))).fileName(),
              QStringLiteral("the text.txt"));
    page.resize(393, 720);
    page.show();
    saveScreenshot(page, QStringLiteral("text_preview.png"));
}

TEST_F(ContentPagesTest, MoreHandsTheNotePathToTheFileHandler) {
    QVariantList handed;
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFileHandler"),
                                                        [&](const QVariant& path) { handed << path; });
    TextPreviewPage without(QStringLiteral("t"), std::nullopt);
    without.moreButton()->click();
    EXPECT_TRUE(handed.isEmpty());
    TextPreviewPage with(QStringLiteral("t"), QStringLiteral("/n/a.note"));
    with.moreButton()->click();
    EXPECT_EQ(handed, QVariantList{QStringLiteral("/n/a.note")});
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFileHandler"), [](const QVariant&) {});
}

class RecordedModes final : public wm::SystemUiModes {
public:
    RecordedModes() { wm::setSystemUiModes(this); }
    ~RecordedModes() override { wm::setSystemUiModes(nullptr); }
    void setMode(QWidget* window, wm::SystemUiMode mode) override { modes.emplace_back(window, mode); }
    std::vector<std::pair<QWidget*, wm::SystemUiMode>> modes;
};

TEST(FullscreenPageTest, TheButtonsSetTheWindowsModesAndASecondTapRestoresNormal) {
    using wm::SystemUiMode;
    RecordedModes recorded;
    RecordedNavigation navigation;
    QWidget window;
    auto* page = new FullscreenPage(&window);
    for (QPushButton* button : page->buttons()) button->click();
    ASSERT_EQ(recorded.modes.size(), 3u);
    EXPECT_EQ(recorded.modes[0], std::pair(&window, SystemUiMode::leanBack));
    EXPECT_EQ(recorded.modes[1], std::pair(&window, SystemUiMode::immersive));
    EXPECT_EQ(recorded.modes[2], std::pair(&window, SystemUiMode::immersiveSticky));
    ASSERT_EQ(navigation.record.pagePushes.size(), 1u);
    EXPECT_EQ(navigation.record.pagePushes[0].name, QStringLiteral("/fullscreen"));

    recorded.modes.clear();
    page->tapArea()->toggleFullScreen();
    EXPECT_TRUE(page->tapArea()->isFullscreen());
    EXPECT_TRUE(page->buttonBar()->parentWidget()->parentWidget()->isHidden()) << "the bar hides while full screen";
    page->tapArea()->toggleFullScreen();
    EXPECT_EQ(recorded.modes, (std::vector<std::pair<QWidget*, SystemUiMode>>{{&window, SystemUiMode::leanBack}, {&window, SystemUiMode::manual}}));
    EXPECT_FALSE(page->buttonBar()->parentWidget()->parentWidget()->isHidden());
    delete page;
    EXPECT_EQ(recorded.modes.back().second, SystemUiMode::manual) << "leaving restores normal";
}

TEST(ResponsiveHomeTest, TheMenuShowsFromFourHundredEightyAndTheGridAlwaysHoldsTwenty) {
    for (const auto& [width, menu] : {std::pair{479, false}, std::pair{480, true}, std::pair{1200, true}}) {
        ResponsiveHomePage page;
        page.resize(width, 600);
        page.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(page.menu()->isVisible(), menu) << width;
        EXPECT_EQ(page.body()->cells().size(), BodyWidget::kCellCount) << width;
        if (width == 1200) saveScreenshot(page, QStringLiteral("responsive_home.png"));
    }
}

}  // namespace
}  // namespace iw::assistant::test
