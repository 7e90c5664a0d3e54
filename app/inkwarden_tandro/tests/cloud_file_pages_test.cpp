// The cloud file pages on the real application over the fake cloud: the folder picker's levels
// and the file detail on the main navigator, and a local file saved into a picked cloud folder
// through the transfer list into the drive.

#include "assistant/model/net/interceptor.h"
#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "assistant/ui/page/file_detail/file_detail_page.h"
#include "assistant/ui/page/fold_picker/fold_picker_logic.h"
#include "assistant/ui/page/fold_picker/fold_picker_page.h"
#include "assistant/ui/page/local_file/local_file_page.h"
#include "assistant/ui/page/transfer_list/download_list_page.h"
#include "assistant/ui/page/transfer_list/transfer_list_page.h"
#include "assistant/ui/pull_to_refresh_list/pull_to_refresh_list.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "shell_fixture.h"
#include "test_support/qt_printers.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace iw::test {
namespace {

using namespace fake_cloud;

// Runs the application's HTTP client against a fake cloud held in the fixture. startSignedIn fills
// the cloud with nested folders and sets the token; the picker helpers then walk those folders by
// clicking rows and waiting for answers. Answers come through the event loop, so each step waits
// on a visible result before the next one starts. The folder ids in levels_ link what a test
// clicks with what it later looks for in the cloud's model.
class CloudFilePagesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        links_ = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
        // The storage is loaded before it goes into the registry, so whoever finds it there finds
        // it ready.
        runTask(links_->init());
        DependencyRegistry::instance().put(links_);
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(cloud_.baseUrl());
    }
    void TearDown() override {
        // Held requests are let go first, so that no upload still waits on the fake cloud while
        // the application is taken down. The link storage stays registered until the base teardown
        // has run.
        cloud_.releaseStalled();
        ShellFixture::TearDown();
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
    }

    // Signs in on the fake cloud and starts the window; three folder levels below the top.
    void startSignedIn() {
        startApp(true);
        const std::string token = cloud_.withModel([this](CloudModel& model) {
            CloudUser& user = model.addUser({.email = "a@b.co", .userName = "Ada", .fileServer = "oss"});
            // "0" is the parent id of the top level. Each further folder takes the id of the one
            // before as its parent, so levels_[0] is Level1 and levels_[2] is Level3.
            levels_ = {model.addEntry("0", "Level1", true).id};
            levels_.push_back(model.addEntry(levels_[0], "Level2", true).id);
            levels_.push_back(model.addEntry(levels_[1], "Level3", true).id);
            // The name stored in the cloud is a translation key, which lets a test check that the
            // picker shows its text instead.
            model.addEntry("0", "assistant_recycle_bin_title", true);
            return model.issueToken(user.userId);
        });
        stores_->auth->setToken(QString::fromStdString(token));
        settle();
    }

    // Gives null when another kind of page is on top, so the waits below can use it as a test of
    // what is shown.
    assistant::FoldPickerPage* picker() const { return qobject_cast<assistant::FoldPickerPage*>(navigator()->currentPage()); }
    // The shown level once its folders arrived.
    assistant::FoldPickerPage* loadedPicker(const QString& folderId) {
        // The logic is registered under the folder's id, and it is looked up after the page for
        // that id has appeared. The condition needs at least one subfolder, so it suits the root,
        // Level1 and Level2 but would never hold for the empty Level3.
        settleUntil([&] {
            return picker() && picker()->folder().id == folderId &&
                   !DependencyRegistry::instance().find<assistant::FoldPickerLogic>(folderId)->folders().empty();
        });
        settle();
        return picker();
    }
    // Accepts a null level, so the result of loadedPicker can be passed straight in. Rows that are
    // not buttons are skipped, and the text must match exactly.
    QPushButton* rowNamed(assistant::FoldPickerPage* level, const QString& text) {
        if (!level) return nullptr;
        for (QWidget* row : level->list()->rows()) {
            auto* button = qobject_cast<QPushButton*>(row);
            if (button && button->text() == text) return button;
        }
        return nullptr;
    }
    // Walks from the root down to the third level.
    assistant::FoldPickerPage* downToLevelThree() {
        // The first pass waits for folder "0", clicks "Level1" and waits for levels_[0]; the last
        // waits for levels_[1], clicks "Level2" plus one, "Level3", and waits for levels_[2].
        for (int level = 0; level < 3; ++level) {
            assistant::FoldPickerPage* shown = loadedPicker(level == 0 ? QStringLiteral("0") : QString::fromStdString(levels_[level - 1]));
            if (!shown) return nullptr;
            QPushButton* row = rowNamed(shown, QStringLiteral("Level%1").arg(level + 1));
            if (!row) return nullptr;
            row->click();
            // Waits for the page alone, not for its folders, because the third level has none to
            // wait for.
            settleUntil([&] { return picker() && picker()->folder().id == QString::fromStdString(levels_[level]); });
        }
        return picker();
    }

    FakeCloud cloud_;
    std::shared_ptr<LinkDeviceStorage> links_;
    std::vector<std::string> levels_;
};

TEST_F(CloudFilePagesTest, OkOnTheThirdLevelClosesAllLevelsWithItsIdAndCancelWithNone) {
    startSignedIn();
    navigator()->push(QStringLiteral("/shareList"));
    QWidget* host = navigator()->currentPage();
    // Tells three outcomes apart: no entry means the callback has not run, an entry without a
    // value means cancelled, and one with a value is the picked id. The size also shows a callback
    // that ran twice.
    std::vector<std::optional<QString>> picked;
    assistant::openFoldPicker(host, [&](const std::optional<QString>& id) { picked.push_back(id); });
    assistant::FoldPickerPage* root = loadedPicker(QStringLiteral("0"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->confirmButton(), nullptr) << "the root has no bar";
    EXPECT_EQ(root->titleText(), QStringLiteral("Select a destination folder"));
    EXPECT_NE(rowNamed(root, QStringLiteral("Recycle Bin")), nullptr) << "a translation key shows its text";
    app_.window()->resize(393, 720);
    saveScreenshot(app_.window(), QStringLiteral("fold_picker"));

    assistant::FoldPickerPage* third = downToLevelThree();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->titleText(), QStringLiteral("Level3"));
    ASSERT_NE(third->confirmButton(), nullptr);
    // Taken while the root and three levels are open. With the host as second page the depth is 6,
    // and after the confirmation it must be 2.
    const qsizetype depth = navigator()->history().size();
    third->confirmButton()->click();
    settleUntil([&] { return !picked.empty(); });
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], QString::fromStdString(levels_[2]));
    EXPECT_EQ(navigator()->currentPage(), host);
    EXPECT_EQ(navigator()->history().size(), depth - 4) << "the three levels and the root closed at once";
    EXPECT_FALSE(navigator()->history().contains(QStringLiteral("/foldPicker")));

    // The second answer goes into the same list, so it is the entry at index 1 and the wait below
    // looks for a size of 2.
    assistant::openFoldPicker(host, [&](const std::optional<QString>& id) { picked.push_back(id); });
    QPushButton* levelOne = rowNamed(loadedPicker(QStringLiteral("0")), QStringLiteral("Level1"));
    ASSERT_NE(levelOne, nullptr);
    levelOne->click();
    // Its list arrived: no answer is left in flight when the test ends.
    assistant::FoldPickerPage* first = loadedPicker(QString::fromStdString(levels_[0]));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->cancelButton(), nullptr);
    first->cancelButton()->click();
    settleUntil([&] { return picked.size() == 2; });
    EXPECT_EQ(picked[1], std::nullopt);
    EXPECT_EQ(navigator()->currentPage(), host);

    // Here the picker is opened by its route with the folder as argument, without openFoldPicker
    // and its callback, to check the title of a folder named by a translation key.
    assistant::FolderEntity named;
    named.fileName = QStringLiteral("assistant_recycle_bin_title");
    named.id = QStringLiteral("9");
    navigator()->push(QStringLiteral("/foldPicker"), QVariant::fromValue(named));
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->titleText(), QStringLiteral("Recycle Bin"));
    bool answered = false;
    // The folder is empty, so loadedPicker could not tell when its list has come. The refresh
    // controller's signal does, and it is connected before the loop is turned again.
    QObject::connect(&DependencyRegistry::instance().find<assistant::FoldPickerLogic>(named.id.value())->refreshController(),
                     &assistant::RefreshController::completed, [&] { answered = true; });
    settleUntil([&] { return answered; });
    EXPECT_TRUE(answered) << "the empty folder's list came back";
}

TEST_F(CloudFilePagesTest, TheDetailShowsNullForAMissingSizeAndTimesAsDates) {
    startSignedIn();
    assistant::FileEntity entry;
    entry.fileName = QStringLiteral("plan.pdf");
    // Built in local time and shown in local time, so the expected text does not depend on the
    // machine's time zone.
    entry.createTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1)).toMSecsSinceEpoch();
    navigator()->push(QStringLiteral("/fileDetail"), QVariant::fromValue(entry));
    auto* page = qobject_cast<assistant::FileDetailPage*>(navigator()->currentPage());
    ASSERT_NE(page, nullptr);
    // The name is split at its extension, "plan.pdf" into "plan" and "PDF". The size and
    // modification time were left unset and must read "null" rather than zero or the epoch.
    EXPECT_EQ(page->lines(), (QStringList{QStringLiteral("plan"), QStringLiteral("Format: PDF"), QStringLiteral("Size: null"),
                                          QStringLiteral("Creation time: 2024-03-05 09:07:01"), QStringLiteral("Last modified: null")}));
    // Without an argument the page still opens, with no lines.
    navigator()->push(QStringLiteral("/fileDetail"));
    EXPECT_TRUE(qobject_cast<assistant::FileDetailPage*>(navigator()->currentPage())->lines().isEmpty());
}

TEST_F(CloudFilePagesTest, ALocalFileSavedIntoAPickedFolderRunsThroughTheTransferListIntoTheDrive) {
    startSignedIn();
    // 300 * 1024 is 307200 bytes, which the finished row must show as "300.00KB".
    QByteArray bytes(300 * 1024, 'a');
    // Puts line breaks at 0, 61, 122 and so on, giving lines of 60 letters instead of one huge
    // line.
    for (qsizetype i = 0; i < bytes.size(); i += 61) bytes[i] = '\n';
    const QString path = QDir(applicationSupportDir()).filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    navigator()->push(QStringLiteral("/localFile"), path);
    auto* local = qobject_cast<assistant::LocalFilePage*>(navigator()->currentPage());
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->saveButton(), nullptr);
    // The stall is set before the save, so the upload cannot finish before the test has seen its
    // row in progress.
    cloud_.setFault("PUT", "/store/", Fault{.stall = true});
    local->saveButton()->click();
    assistant::FoldPickerPage* third = downToLevelThree();
    ASSERT_NE(third, nullptr);
    third->confirmButton()->click();
    settleUntil([&] { return cloud_.stalledCount() == 1; });
    ASSERT_EQ(cloud_.stalledCount(), 1) << "the grant came and the store PUT waits";
    EXPECT_EQ(navigator()->currentPage(), local);

    navigator()->push(QStringLiteral("/transferList?type=upload"));
    auto* list = qobject_cast<assistant::TransferListPage*>(navigator()->currentPage());
    ASSERT_NE(list, nullptr);
    // The type in the query selects the tab: "upload" opens index 1.
    EXPECT_EQ(list->tabs()->currentIndex(), 1);
    settleUntil([&] { return list->list(1)->rows().size() == 1; });
    ASSERT_EQ(list->list(1)->rows().size(), 1);
    const assistant::TaskRow* row = list->list(1)->rows()[0];
    EXPECT_EQ(row->sectionLabel()->text(), QStringLiteral("In Progress"));
    EXPECT_FALSE(row->progressBar()->isHidden());
    cloud_.releaseStalled();
    settleUntil([&] { return list->list(1)->rows().size() == 1 && list->list(1)->rows()[0]->task().status == db::DownloadTaskStatus::complete; });
    // The row is fetched again after the wait instead of reusing the earlier pointer, since the
    // list may have replaced its row widgets meanwhile.
    row = list->list(1)->rows()[0];
    EXPECT_EQ(row->sectionLabel()->text(), QStringLiteral("Completed"));
    EXPECT_EQ(row->sizeLabel()->text(), QStringLiteral("300.00KB"));
    // The hash of the bytes in memory is compared with the one in the cloud's entry; together with
    // the directory id this proves both the content and the picked folder.
    const std::string md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    const bool inFolder = cloud_.withModel([&](CloudModel& model) {
        return std::any_of(model.entries.begin(), model.entries.end(), [&](const DriveEntry& entry) {
            return entry.fileName == "notes.txt" && entry.directoryId == levels_[2] && entry.md5 == md5;
        });
    });
    EXPECT_TRUE(inFolder);

    navigator()->back();
    ASSERT_EQ(navigator()->currentPage(), local);
    local->directButton()->click();
    settle();
    EXPECT_EQ(routing::parseRoute(navigator()->currentRoute()).path, QStringLiteral("/transfer")) << "on the page's own navigator";
    EXPECT_EQ(DependencyRegistry::instance().find<assistant::DirectTransferLogic>()->sharePaths(), QStringList{path});
}

}  // namespace
}  // namespace iw::test
