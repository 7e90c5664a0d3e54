// The transfer list: the regrouping of the task rows into tabs and sections, the rows' texts,
// the first tab by route, the selection in edit mode, the tap actions and the deletion.

#include "assistant/ui/page/transfer_list/download_list_page.h"
#include "assistant/ui/page/transfer_list/transfer_list_logic.h"
#include "assistant/ui/page/transfer_list/transfer_list_page.h"
#include "page_fixture.h"
#include "test_support/qt_printers.h"
#include "transfer_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>

namespace iw::assistant::test {
namespace {

using db::DownloadTask;
using db::DownloadTaskStatus;
using db::TaskType;

DownloadTask task(std::int64_t id, TaskType type, DownloadTaskStatus status, std::int64_t receive = 0, std::int64_t total = 0) {
    DownloadTask row;
    row.id = id;
    row.type = type;
    row.status = status;
    row.receive = receive;
    row.total = total;
    row.fileName = QStringLiteral("f%1.pdf").arg(id);
    row.fileId = QStringLiteral("tablet-%1").arg(id);
    return row;
}

std::vector<std::int64_t> idsOf(const std::vector<TaskBean>& list) {
    std::vector<std::int64_t> ids;
    for (const TaskBean& bean : list) ids.push_back(bean.data.id);
    return ids;
}

TEST(TransferListRegroupTest, UnfinishedBeforeCompletePerTypeWithTheirSectionLabels) {
    using S = DownloadTaskStatus;
    // Newest first, as the watch delivers them.
    const std::vector<DownloadTask> rows{task(9, TaskType::upload, S::complete, 5, 300 * 1024), task(8, TaskType::upload, S::running, 512, 1024),
                                         task(7, TaskType::download, S::complete, 1, 1),        task(6, TaskType::upload, S::failed),
                                         task(5, TaskType::direct, S::enqueued),                task(4, TaskType::upload, S::complete, 2, 2)};
    const TaskLists lists = TransferListLogic::regroup(rows);
    EXPECT_EQ(idsOf(lists[0]), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(idsOf(lists[1]), (std::vector<std::int64_t>{8, 6, 9, 4}));
    EXPECT_EQ(idsOf(lists[2]), (std::vector<std::int64_t>{5}));

    const struct {
        const char* name;
        std::size_t tab;
        std::vector<QString> sections;
    } cases[] = {
        {"only complete: Completed above the first, no In Progress", 0, {QStringLiteral("Completed")}},
        {"mixed", 1, {QStringLiteral("In Progress"), QString(), QStringLiteral("Completed"), QString()}},
        {"only unfinished: In Progress alone", 2, {QStringLiteral("In Progress")}},
    };
    for (const auto& c : cases) {
        DownloadListPage page(QStringLiteral("Uploads"), QString(), {});
        page.setTasks(lists[c.tab], false);
        std::vector<QString> sections;
        for (const TaskRow* row : page.rows()) sections.push_back(row->sectionLabel()->isHidden() ? QString() : row->sectionLabel()->text());
        EXPECT_EQ(sections, c.sections) << c.name;
    }

    DownloadListPage uploads(QStringLiteral("Uploads"), QString(), {});
    uploads.setTasks(lists[1], false);
    const TaskRow* running = uploads.rows()[0];
    EXPECT_EQ(running->statusLabel()->text(), QStringLiteral("Transferring Uploads"));
    EXPECT_EQ(running->progressText()->text(), QStringLiteral("512.00B/1.00KB"));
    EXPECT_EQ(running->progressBar()->value(), 500);
    const TaskRow* failed = uploads.rows()[1];
    EXPECT_EQ(failed->progressText()->text(), QStringLiteral("0.00B/0.00B")) << "total 0: empty bar, zero sizes";
    EXPECT_EQ(failed->progressBar()->value(), 0);
    EXPECT_EQ(failed->statusLabel()->text(), QStringLiteral("Failed"));
    EXPECT_EQ(uploads.rows()[2]->sizeLabel()->text(), QStringLiteral("300.00KB"));
    EXPECT_TRUE(uploads.rows()[2]->progressBar()->isHidden());

    // A progress step keeps the rows, so a running upload only moves its bar.
    const TaskRow* before = uploads.rows()[0];
    std::vector<DownloadTask> moved = rows;
    moved[1].receive = 1000;
    uploads.setTasks(TransferListLogic::regroup(moved)[1], false);
    EXPECT_EQ(uploads.rows()[0], before);
    EXPECT_EQ(uploads.rows()[0]->progressBar()->value(), 976);
}

TEST(TransferListRegroupTest, TapActionsAndStatusTextsByStatus) {
    using S = DownloadTaskStatus;
    const struct {
        S status;
        TapAction action;
        const char* text;
    } rows[] = {
        {S::running, TapAction::pause, "Transferring Downloads"}, {S::complete, TapAction::none, "undefined"},
        {S::failed, TapAction::retry, "Failed"},                  {S::paused, TapAction::retry, "Pause"},
        {S::enqueued, TapAction::retry, "Not started"},           {S::canceled, TapAction::retry, "Canceled"},
        {S::undefined, TapAction::retry, "undefined"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tapActionFor(row.status), row.action) << static_cast<int>(row.status);
        EXPECT_EQ(downloadStatus(row.status, QStringLiteral("Downloads")), QString::fromUtf8(row.text)) << static_cast<int>(row.status);
    }
    EXPECT_EQ(TransferListLogic::initialIndex(QStringLiteral("upload")), 1);
    EXPECT_EQ(TransferListLogic::initialIndex(QStringLiteral("direct")), 2);
    EXPECT_EQ(TransferListLogic::initialIndex(QStringLiteral("x")), 0);
    EXPECT_EQ(TransferListLogic::initialIndex(std::nullopt), 0);
}

class TransferListPageTest : public TransferTest {
public:
    std::int64_t addUpload(const QString& name) {
        clock.advance(std::chrono::milliseconds(1));  // newest first needs distinct times
        return runTask(database->addTask(folder.filePath(name), name, QStringLiteral("{}"), QStringLiteral("0")))->id;
    }
    std::unique_ptr<TransferListPage> openPage(const std::optional<QString>& type, std::size_t uploads) {
        auto page = std::make_unique<TransferListPage>(type);
        page->resize(393, 720);
        EXPECT_TRUE(waitUntil([&] { return page->logic().taskLists()[1].size() == uploads; }));
        return page;
    }
};

TEST_F(TransferListPageTest, SelectingEveryRowTurnsTheButtonAndATabChangeEndsEditMode) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) addUpload(QString::fromLatin1(name));
    EXPECT_EQ(openPage(QStringLiteral("x"), 3)->tabs()->currentIndex(), 0);
    auto page = openPage(QStringLiteral("upload"), 3);
    EXPECT_EQ(page->tabs()->currentIndex(), 1);
    EXPECT_EQ(page->logic().currentIndex(), 1);

    page->editButton()->click();
    EXPECT_EQ(page->selectAllButton()->text(), QStringLiteral("Select All"));
    for (TaskRow* row : page->list(1)->rows()) row->tickBox()->click();
    EXPECT_EQ(page->selectAllButton()->text(), QStringLiteral("Deselect All"));
    page->list(1)->rows()[1]->tickBox()->click();
    EXPECT_EQ(page->selectAllButton()->text(), QStringLiteral("Select All"));
    page->list(1)->rows()[1]->tickBox()->click();
    page->show();
    saveScreenshot(*page, QStringLiteral("transfer_list.png"));

    page->tabs()->setCurrentIndex(0);
    EXPECT_FALSE(page->logic().editMode());
    page->tabs()->setCurrentIndex(1);
    page->editButton()->click();
    for (const TaskBean& bean : page->logic().taskLists()[1]) EXPECT_FALSE(bean.selected);
    EXPECT_FALSE(page->logic().allSelected());
}

TEST_F(TransferListPageTest, DeletingRemovesTheTickedRowsAndSaysSoOnlyWhenSomethingWent) {
    const std::int64_t kept = addUpload(QStringLiteral("a.txt"));
    addUpload(QStringLiteral("b.txt"));
    auto page = openPage(QStringLiteral("upload"), 2);
    page->editButton()->click();
    page->deleteButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(lastToastText().isEmpty()) << "nothing ticked: no call, no toast";

    page->list(1)->rows()[0]->tickBox()->click();  // newest first: b.txt
    page->deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->logic().taskLists()[1].size() == 1; }));
    EXPECT_EQ(page->logic().taskLists()[1][0].data.id, kept);
    EXPECT_TRUE(waitUntil([] { return lastToastText() == QStringLiteral("删除成功"); }));
    EXPECT_TRUE(page->logic().editMode());

    // A removal that fails (no database to remove from) says so.
    page->list(1)->rows()[0]->tickBox()->click();
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    page->deleteButton()->click();
    EXPECT_TRUE(waitUntil([] { return lastToastText() == QStringLiteral("DeleteFailed"); }));
    DependencyRegistry::instance().put(database);
    EXPECT_EQ(page->logic().taskLists()[1].size(), 1u);
}

}  // namespace
}  // namespace iw::assistant::test
