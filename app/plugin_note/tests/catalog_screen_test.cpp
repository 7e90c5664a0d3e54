// The catalog panel over a window: its three tabs as their controllers fill them, the keyword
// order, and a choice closing it with the entry's page.

#include "centre_click.h"
#include "fake_note_data_source.h"

#include <plugin_note/activity/controllers/catalog_controllers.h>
#include <plugin_note/activity/dialogs/dialog_utils.h>
#include <plugin_note/activity/dialogs/windows_catalog_dialog.h>
#include <plugin_note/activity/fragments/five_star_fragment.h>
#include <plugin_note/activity/fragments/keyword_fragment.h>
#include <plugin_note/activity/fragments/title_fragment.h>
#include <plugin_note/activity/utils/sort_utils.h>
#include <plugin_note/activity/widgets/five_star_item_widget.h>
#include <plugin_note/activity/widgets/title_item_widget.h>
#include <plugin_note/data/note_repository_impl.h>

#include <core/iw_error.h>
#include <lib_base/translation.h>
#include <note_fixture/temp_folder.h>
#include <test_support/run_task.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace iw::plugin_note {
namespace {

using note::FiveStarEntity;
using note::KeyWordEntity;
using note::TitleEntity;

// Texts that count as leading come first, compared without regard to case, since "_tag" and
// "apple" stand before "Zebra". The rest follow by short pinyin: the quote and the dash sort
// before the letters, and 北京 (bj) before 中国 (zg).
TEST(KeywordOrder, LeadingTextsFirstThenByShortPinyin) {
    QStringList texts{"Zebra", "中国", "apple", "_tag", "2024", "北京", "-x", "\"q"};
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return sort_utils::compareKeyword(a, b) < 0; });
    EXPECT_EQ(texts, (QStringList{"2024", "_tag", "apple", "Zebra", "\"q", "-x", "北京", "中国"}));
    // A line break anywhere, even at the end, keeps a text out of the leading group.
    EXPECT_FALSE(sort_utils::isLeading(QStringLiteral("apple\n")));
    EXPECT_FALSE(sort_utils::isLeading(QStringLiteral("a\nb")));
    EXPECT_TRUE(sort_utils::isLeading(QStringLiteral("\u3010x")));
    EXPECT_EQ(sort_utils::compareKeyword(QStringLiteral("北京"), QStringLiteral("北京")), 0);
    // Each Chinese character gives its initial, and Latin letters stay as they are.
    EXPECT_EQ(sort_utils::shortPinyin(QStringLiteral("北京a")), QStringLiteral("bja"));
}

// Answers the catalog's queries from lists a test sets, counting them.
class CatalogSource final : public note::fakes::FakeNoteDataSource {
public:
    QCoro::Task<QList<note::TitleModel>> getTitleList(QString, QString) override {
        // Counted before the possible throw, so a failed query counts too.
        ++titleQueries;
        if (failTitles) {
            // The failure happens once; the next query answers normally, which is what the reload
            // test needs.
            failTitles = false;
            throw IwError(QStringLiteral("titles unreadable"));
        }
        const QList<note::TitleModel> answer = titles;
        co_return answer;
    }
    QCoro::Task<QList<note::KeyWordModel>> getKeyWordList(QString) override {
        ++keywordQueries;
        const QList<note::KeyWordModel> answer = keywords;
        co_return answer;
    }
    QCoro::Task<QList<PageOrienInfo>> getFiveStarList(QString) override {
        ++starQueries;
        const QList<PageOrienInfo> answer = stars;
        co_return answer;
    }
    QList<note::TitleModel> titles;
    QList<note::KeyWordModel> keywords;
    QList<PageOrienInfo> stars;
    bool failTitles = false;
    int titleQueries = 0, keywordQueries = 0, starQueries = 0;
};

// Gives queued events and coroutine steps a bounded number of turns. It does not prove that the
// work is done, so the helpers that wait for a state loop over it with a deadline.
void settle(int turns = 20) {
    for (int i = 0; i < turns; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class CatalogScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        noteState = NoteState::get();
        noteState->notePath = QString::fromStdString(folder.file("a.note"));
        noteState->thumbnailsDirPath = QString::fromStdString(folder.file("data")) + QLatin1Char('/');
        // The panel geometry expected below depends on this size.
        window.resize(1000, 760);
        window.show();
    }
    void TearDown() override {
        // A test may end, or fail, with the dialog still open. Closing it first lets the pending
        // task finish, so closedWith can take its result before the controllers and the state are
        // removed.
        if (CatalogDialog* dialog = CatalogDialog::of(window.findChild<WindowsCatalogDialog*>())) dialog->closeWith(std::nullopt);
        if (opening) closedWith();
        dropCatalogControllers();
        DependencyRegistry::instance().remove<NoteState>({}, RemoveMode::force);
        settle();
    }
    // The controllers over the fake source, as the first opening after a note was opened makes them.
    void registerControllers() {
        auto& registry = DependencyRegistry::instance();
        // The controllers stay registered between two openings in one test, which is how a second
        // opening can show the lists without a new query.
        registry.put(std::make_shared<TitleController>(noteState, std::make_shared<note::GetTitleListUseCase>(repository)));
        registry.put(std::make_shared<KeywordController>(noteState, std::make_shared<note::GetKeyWordListUseCase>(repository)));
        registry.put(std::make_shared<FiveStarController>(noteState, std::make_shared<note::GetFiveStarListUseCase>(repository)));
    }
    QString titlePicture(int page, QSize size) {
        // QImage::save does not create missing folders.
        QDir().mkpath(noteState->thumbnailsDirPath + QStringLiteral("title_png"));
        // Named by page alone, so two titles on one page would share a file.
        const QString file = noteState->thumbnailsDirPath + QStringLiteral("title_png/title_%1.png").arg(page);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Dots on a wavy line, every third pixel, up to 3 pixels above or below the middle: for a
        // height of 40 they lie between 17 and 23. Much lower pictures would put them outside the
        // image.
        for (int x = 4; x < size.width() - 4; x += 3) image.setPixel(x, size.height() / 2 + (x / 9) % 7 - 3, qRgb(0, 0, 0));
        image.save(file);
        return file;
    }
    void addTitle(int page, QSize size) {
        TitleEntity title;
        title.width = size.width();
        title.height = size.height();
        title.page = page;
        title.pngPath = titlePicture(page, size);
        source->titles.append(title);
    }
    void addStar(int page, int orientation) {
        const QString thumbs = noteState->thumbnailsDirPath + QStringLiteral("thumbnails/");
        QDir().mkpath(thumbs);
        // These two orientations get a wide thumbnail, any other an upright one.
        const bool landscape = orientation == 1270 || orientation == 1090;
        QImage image(landscape ? QSize(342, 257) : QSize(257, 342), QImage::Format_RGB32);
        image.fill(QColor(250, 250, 245));
        QPainter lines(&image);
        lines.setPen(QPen(QColor(60, 60, 60), 3));
        // The lines differ in length, so that the screenshots show something like writing.
        for (int y = 40; y < image.height() - 30; y += 36) lines.drawLine(24, y, image.width() - 24 - (y * 7) % 60, y);
        image.save(thumbs + QStringLiteral("%1.png").arg(page));
        source->stars.append(PageOrienInfo{page, orientation});
    }
    CatalogDialog* open() {
        // The task is kept in opening, since its result arrives only when the dialog closes;
        // closedWith collects it.
        opening.emplace(dialog_utils::showCatalogDialog(&window));
        settle();
        // Null if no dialog appeared; the wait below is then skipped and the caller has to check.
        CatalogDialog* dialog = CatalogDialog::of(window.findChild<WindowsCatalogDialog*>());
        // The slide runs on the wall clock; the tests look at where it ends.
        const QDeadlineTimer bound(std::chrono::seconds(3));
        while (dialog && dialog->panel()->x() + dialog->panel()->width() != window.width() && !bound.hasExpired()) settle(1);
        // Also reached when the time runs out, so a panel that never arrives shows up as a failed
        // expectation instead of a hang.
        return dialog;
    }
    // Needs a dialog opened through open() and not collected yet. Returns the chosen page, or
    // nullopt when the dialog was closed without a choice.
    std::optional<int> closedWith() {
        const QDeadlineTimer bound(std::chrono::seconds(5));
        while (!opening->isReady() && !bound.hasExpired()) settle(1);
        EXPECT_TRUE(opening->isReady());
        const std::optional<int> page = test::runTask(std::move(*opening));
        // Emptied so that TearDown does not wait for the same task again.
        opening.reset();
        settle();
        return page;
    }
    void shoot(const char* name) {
        settle();
        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage shot = window.grab().toImage();
        // A grab is measured in device pixels: at a ratio of 2 the window of 1000 by 760 gives
        // 2000 by 1520.
        EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatio());
        EXPECT_TRUE(shot.save(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name))));
    }

    test::TempFolder folder;
    std::shared_ptr<NoteState> noteState;
    // Declared before repository, whose initialiser uses it. The tests also keep it to set the
    // answers and read the counters.
    std::shared_ptr<CatalogSource> source = std::make_shared<CatalogSource>();
    std::shared_ptr<note::NoteRepositoryImpl> repository = std::make_shared<note::NoteRepositoryImpl>(source);
    QWidget window;
    // Declared last and so destroyed first, before the window its dialog belongs to.
    std::optional<QCoro::Task<std::optional<int>>> opening;
};

TEST_F(CatalogScreenTest, TitlesAreScaledToTheirRowAndAChoiceClosesWithItsPage) {
    addTitle(2, {500, 100});
    addTitle(5, {200, 160});
    addTitle(9, {200, 60});
    registerControllers();
    CatalogDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    // The panel touches the right and bottom edges of the window: 660 + 340 is 1000 and 48 + 712
    // is 760.
    EXPECT_EQ(dialog->panel()->geometry(), QRect(660, 48, 340, 712));
    const QList<TitleItemWidget*> rows = dialog->panel()->titles()->rows();
    ASSERT_EQ(rows.size(), 3);
    // The first picture is halved to a width of 250 and the second to a height of 80, each keeping
    // its proportions. The third is smaller than both and is not enlarged.
    const QSize shown[] = {{250, 50}, {100, 80}, {200, 60}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->picture()->size(), shown[i]) << i;
    shoot("catalog_titles");
    // The second row is the title on page 5.
    click(rows[1]);
    EXPECT_EQ(closedWith(), 5);

    dialog = open();
    click(dialog);  // on the barrier, left of the panel
    // A click outside the panel closes without a page.
    EXPECT_EQ(closedWith(), std::nullopt);
    EXPECT_EQ(source->titleQueries, 1) << "a second opening queries nothing";
    EXPECT_EQ(source->keywordQueries, 1);
}

TEST_F(CatalogScreenTest, KeywordsBySectionsOfPagesOrOfTexts) {
    // Out of order on purpose for the checks below: page 3 occurs twice with wren before kestrel,
    // and 北京 is on page 7 before page 2.
    source->keywords = {{"wren", 3, 0}, {"heron", 1, 1}, {"kestrel", 3, 2}, {"北京", 7, 3}, {"北京", 2, 4}, {"Apple", 5, 5}};
    registerControllers();
    CatalogDialog* dialog = open();
    dialog->panel()->selectTab(1);
    KeywordFragment* keywords = dialog->panel()->keywords();
    EXPECT_EQ(keywords->sortType(), KeywordFragment::byPage);
    const QString page = iw::tr(QStringLiteral("txt_page")) + QLatin1Char(' ');
    EXPECT_EQ(keywords->headings(), (QStringList{page + "1", page + "2", page + "3", page + "5", page + "7"}));
    // The third heading is page 3, whose texts are sorted although the source gave wren first.
    EXPECT_EQ(keywords->chipTexts()[2], (QStringList{"kestrel", "wren"}));
    shoot("catalog_keywords_by_page");

    keywords->sortButton(KeywordFragment::byKeyword)->click();
    settle();
    // Six entries make five headings, as both entries of 北京 share one.
    EXPECT_EQ(keywords->headings(), (QStringList{"Apple", "heron", "kestrel", "wren", "北京"}));
    const QString p = iw::tr(QStringLiteral("txt_keyword_item_page"));
    // Below a shared keyword the chips show its pages in ascending order. The text is copied for
    // each, because replace changes the string it is called on.
    EXPECT_EQ(keywords->chipTexts().last(), (QStringList{QString(p).replace("%s", "2"), QString(p).replace("%s", "7")}));
    // Without such a font the screenshot would show empty boxes while the checks on the texts
    // still passed.
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "no font draws the Chinese keyword: scripts/install-deps.sh installs fonts-noto-cjk";
    shoot("catalog_keywords_by_keyword");
    dialog->closeWith(std::nullopt);
    // Takes the finished task before open() puts a new one in its place.
    closedWith();

    dialog = open();
    dialog->panel()->selectTab(1);
    // The order chosen in the first opening is not remembered.
    EXPECT_EQ(dialog->panel()->keywords()->sortType(), KeywordFragment::byPage) << "by page on every opening";
}

TEST_F(CatalogScreenTest, FiveStarCellsAndTheEmptyTexts) {
    addStar(4, 1270);
    addStar(8, 1000);
    addStar(11, 1000);
    registerControllers();
    CatalogDialog* dialog = open();
    EXPECT_EQ(dialog->panel()->titles()->emptyText(), iw::tr(QStringLiteral("txt_no_title")));
    KeywordFragment* keywords = dialog->panel()->keywords();
    EXPECT_EQ(keywords->emptyText(), iw::tr(QStringLiteral("txt_no_keyword")));
    // With no keywords there is nothing to order, so the bar is left out.
    EXPECT_FALSE(keywords->hasSortBar());
    dialog->panel()->selectTab(2);
    const QList<FiveStarItemWidget*> cells = dialog->panel()->fiveStars()->cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0]->height(), 200);
    EXPECT_LE(cells[0]->width(), 200);
    // The same box turned on its side: 133 by 100 for a wide page, 100 by 133 for an upright one.
    EXPECT_EQ(FiveStarItemWidget::thumbnailBox(1270), QSize(133, 100));
    EXPECT_EQ(FiveStarItemWidget::thumbnailBox(1000), QSize(100, 133));
    shoot("catalog_five_stars");
    click(cells[2]);
    // The third cell is the star added for page 11.
    EXPECT_EQ(closedWith(), 11);
}

TEST_F(CatalogScreenTest, AFailedLoadEndsLoadingAndTheNextOpeningLoadsAgain) {
    addTitle(3, {120, 40});
    // Makes just the first title query throw, while the keywords load normally with an empty list.
    source->failTitles = true;
    registerControllers();
    CatalogDialog* dialog = open();
    // After a failure the tab shows the same text as for a note without titles.
    EXPECT_EQ(dialog->panel()->titles()->emptyText(), iw::tr(QStringLiteral("txt_no_title")));
    EXPECT_FALSE(TitleController::get()->state.isLoading);
    dialog->closeWith(std::nullopt);
    closedWith();

    dialog = open();
    EXPECT_EQ(dialog->panel()->titles()->rows().size(), 1);
    // One failed query and one that succeeded. The keyword list was empty but loaded, and an empty
    // answer is not asked for again.
    EXPECT_EQ(source->titleQueries, 2);
    EXPECT_EQ(source->keywordQueries, 1) << "only the failed list loads again";
}

}  // namespace
}  // namespace iw::plugin_note
