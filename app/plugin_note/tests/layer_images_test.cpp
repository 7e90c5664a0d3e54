/*
 * Runs the layer image load and the page turn on a generated note and checks both their answers
 * and what they leave behind. Requests go through the repository to a wrapped data source, which
 * counts its calls and whose functions a test can replace, while the cache holds finished pages
 * and style images. The turn tests build on the load tests and add a database, where the page last
 * turned to is looked up. Preloads wait on the test clock, so running the queue alone leaves them
 * pending and drain() lets them finish.
 */
#include <plugin_note/domain/usecases/get_layer_images_usecase.h>
#include <plugin_note/domain/usecases/turn_page_usecase.h>
#include <plugin_note/domain/utils/note_utils.h>
#include <plugin_note/data/database/db_datasource.h>

#include "note_open_fixture.h"
#include "service_stores.h"

#include <lib_base/database/app_database.h>
#include <note_fixture/picture_notes.h>

#include <QImage>

namespace iw::note {
namespace {

using test_open::NoteOpenTest;

LayerData layer(std::int64_t id, bool visible, bool current = false) {
    LayerData made;
    made.layerId = id;
    made.isVisible = visible;
    made.isCurrentLayer = current;
    return made;
}

// Returns the shared record itself, so two results can be compared by identity. The answer is null
// when the list has no background, so callers assert on it before they read a field.
SharedLayerImage backgroundOf(const LayerImageList& records) {
    for (const SharedLayerImage& record : records) {
        if (record->layerId == backgroundLayerId) return record;
    }
    return nullptr;
}

class LayerImagesTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        test::writePicturesNote(pics.toStdString());
        // Preloading stops at this count: with 4 pages, page 4 has only page 3 as a neighbour.
        cache->totalPageNum = 4;
    }
    // Loads the page into a new request (or the given one) and answers the request.
    SharedLayerParams load(int page, QList<LayerData> layers = {}, bool styleChanged = true,
                           std::shared_ptr<LayerImageList> into = nullptr) {
        auto request = std::make_shared<GetLayerImagesParams>();
        request->notePath = pics;
        request->pageNum = page;
        request->layerList = std::move(layers);
        request->isStyleChanged = styleChanged;
        // Handing in a list that a caller already holds makes the load write to that same list,
        // which is how a reload over shown images is tested.
        if (into) request->layerImageList = std::move(into);
        // The outcome is kept aside because the request is returned even when the load fails. A
        // test that expects a failure reads lastResult right after the call.
        lastResult = test::runTask(GetLayerImagesUseCase(repository, cache).call(request));
        return request;
    }

    QString pics = path("pics.note");
    Result<QString> lastResult = Result<QString>::value(QString());
};

TEST_F(LayerImagesTest, TheNeighboursArePreloadedTenMillisecondsLater) {
    for (const auto& [page, cached] : std::vector<std::pair<int, QList<int>>>{{1, {1, 2}}, {4, {4, 3}}, {3, {3, 2, 4}}}) {
        // Pages of the previous case would otherwise still be cached and spoil the exact list
        // comparison.
        cache->clear();
        load(page);
        runQueue();
        // One millisecond short of the delay, so only the requested page may be in the cache yet.
        clock.advance(std::chrono::milliseconds(9));
        runQueue();
        EXPECT_EQ(cache->pageNumbers(), QList<int>{page}) << page;
        drain();
        // The order counts too: the page itself, then the one before, then the one after. Page 3
        // gives 3, 2, 4, and page 1 gives 1, 2 because nothing lies before it.
        EXPECT_EQ(cache->pageNumbers(), cached) << page;
    }
}

TEST_F(LayerImagesTest, CurrentLayersAndBackgroundVisibility) {
    // Neither layer is flagged as current. The lookup is expected to answer the last one, id 1,
    // and to set the flag in the list passed to it, so that list can't be const.
    QList<LayerData> unflagged{layer(0, true), layer(1, true)};
    EXPECT_EQ(NoteUtils::getCurrentLayerId(unflagged).value("id").toLongLong(), 1);
    EXPECT_TRUE(unflagged.last().isCurrentLayer);

    // A hidden background stays in the result with its visibility off instead of being dropped. It
    // comes last in the list although its index is 0.
    const SharedLayerParams hidden = load(1, {layer(0, true, true), layer(backgroundLayerId, false)});
    const SharedLayerImage background = backgroundOf(*hidden->layerImageList);
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isVisible);
    EXPECT_EQ(background->index, 0);
    EXPECT_EQ(hidden->layerImageList->last(), background) << "the background is painted beneath";

    // Without a layer list the load fills in the request itself, so the layers it settled on are
    // read back from there.
    const SharedLayerParams read = load(2);
    EXPECT_EQ(read->layerId, GetLayerImagesParams::allLayers);
    EXPECT_EQ(read->layerList.size(), 2) << "the default layers";
}

TEST_F(LayerImagesTest, PlaceholdersTakeThePlaceOfMissingImages) {
    const SharedLayerParams empty = load(3);
    ASSERT_FALSE(empty->layerImageList->isEmpty());
    // A page without images still answers a list that isn't empty: its first record is an
    // invisible one with id -2, and the page is cached like others.
    EXPECT_EQ(empty->layerImageList->first()->layerId, -2);
    EXPECT_FALSE(empty->layerImageList->first()->isVisible);
    EXPECT_TRUE(cache->pageNumbers().contains(3));

    // No style image can be had from here on, so the background has to be a placeholder without a
    // bitmap.
    source->styleImage = [](QString, int, std::int64_t) -> QCoro::Task<std::optional<LayerImageModel>> {
        co_return std::nullopt;
    };
    cache->clear();
    const QList<LayerData> mainOnly{layer(0, true, true)};  // no background layer to show it
    load(1, mainOnly);
    const SharedLayerImage placeholder = backgroundOf(*load(1, mainOnly)->layerImageList);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isVisible);
    EXPECT_FALSE(placeholder->noteImage.has_value());
    // Page 3 made one call and the two loads of page 1 made one each, 1 + 2 = 3. Had the second
    // visit to page 1 come from the cache, the count would be 2. The clock hasn't moved, so no
    // preload adds to it.
    EXPECT_EQ(source->calls.value("getLayerImageList"), 3) << "a page without its background renders on every visit";
}

TEST_F(LayerImagesTest, AFailedLoadLeavesTheCallersListAndAFailedMd5KeysTheStyleByItsName) {
    const SharedLayerParams first = load(1);
    // A copy of the list, taken because the next load is given the original to write to.
    const LayerImageList shown = *first->layerImageList;
    // The text lacks isBackgroundLayer and also has a number for isVisible. The expected message
    // names the former, so that flag is checked first. The parser's exception reaches the caller
    // as a failed result.
    source->pageLayers = [](QString, int) -> QCoro::Task<std::optional<QList<LayerModel>>> {
        co_return parseLayerInfo(QStringLiteral("[{\"isVisible\": 1}]"));
    };
    load(2, {}, true, first->layerImageList);
    ASSERT_TRUE(lastResult.isFailure());
    EXPECT_EQ(lastResult.failureRef().message(), "layer flag isBackgroundLayer is missing or not a boolean");
    EXPECT_EQ(*first->layerImageList, shown);

    *source = fakes::WrappedNoteDataSource(library);
    // The key list below must hold exactly one entry, so styles cached by the earlier loads have
    // to go first.
    cache->clear();
    failMd5 = true;
    load(1);
    // A style key is the name, an underscore and the MD5. With no MD5 the name and underscore
    // remain; with both it looks like style_1_md5_1.
    EXPECT_EQ(cache->styleKeys(), QStringList{"style_lines_"});
}

TEST_F(LayerImagesTest, AStylePushedOutRendersItsPagesAgainAndTheScreenKeepsItsBitmap) {
    // Five pages of five styles: two built-in ones, three user ones of different MD5s.
    source->pageStyleInfo = [](QString, int page) -> QCoro::Task<PageStyleModel> {
        PageStyleModel style;
        style.name = page <= 2 ? QStringLiteral("style_%1").arg(page) : QStringLiteral("user_%1").arg(page);
        style.md5 = QStringLiteral("md5_%1").arg(page);
        style.type = page <= 2 ? PageStyleInfo::systemStyle : PageStyleInfo::userStyle;
        co_return style;
    };
    // Repeats the name and MD5 that pageStyleInfo gives for the same page, so the image and the
    // page agree on the style key.
    source->styleImage = [](QString, int page, std::int64_t) -> QCoro::Task<std::optional<LayerImageModel>> {
        LayerImageModel record;
        record.page = page;
        record.layerId = backgroundLayerId;
        record.isVisible = true;
        QImage image(4, 4, QImage::Format_RGBA8888);
        image.fill(Qt::gray);
        record.noteImage = NoteImage{image, 4, 4};
        record.styleName = page <= 2 ? QStringLiteral("style_%1").arg(page) : QStringLiteral("user_%1").arg(page);
        record.styleMd5 = QStringLiteral("md5_%1").arg(page);
        co_return record;
    };
    cache->totalPageNum = 1;  // no preloads
    const SharedLayerParams onScreen = load(1);
    // Three more styles follow the first one, which is enough to push style_1 out of the cache.
    for (int page = 2; page <= 4; ++page) load(page);
    EXPECT_FALSE(cache->styleKeys().contains("style_1_md5_1"));
    // The request shares ownership of its records, so dropping the style from the cache doesn't
    // take the bitmap from the page on screen.
    const SharedLayerImage background = backgroundOf(*onScreen->layerImageList);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->noteImage.has_value()) << "the page on screen keeps its background";

    // Page 1 was loaded before, yet it needs one more render because its style is gone. That
    // render puts the style back, so the second load adds nothing and the count stays at one above
    // this value.
    const int rendered = source->calls.value("getLayerImageList");
    load(1);
    EXPECT_EQ(source->calls.value("getLayerImageList"), rendered + 1) << "its style was out of the cache";
    load(1);
    EXPECT_EQ(source->calls.value("getLayerImageList"), rendered + 1) << "now cached again";
}

class TurnPageTest : public LayerImagesTest {
protected:
    void SetUp() override {
        LayerImagesTest::SetUp();
        // The database goes into the registry before the repository is built, since NoteDatabase
        // is constructed without being handed one.
        database = DependencyRegistry::instance().put(std::make_shared<db::AppDatabase>(
            QStringLiteral("default"), db::DatabaseSettings{QStringLiteral("turn-test-key"), [] { return QString(); }}));
        test::runTask(database->ready());
        notes = std::make_shared<DBRepositoryImpl>(std::make_shared<DBDatasource>(std::make_shared<NoteDatabase>()));
    }
    void TearDown() override {
        // Pending work such as preloads and records must finish while the database is open. Only
        // then is it closed, taken out of the registry and the base fixture torn down.
        drain();
        test::runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        LayerImagesTest::TearDown();
    }
    // Turns the page in the caller's list, which is changed in place. The queue is run before
    // returning so that posted work is done when the test looks, but the clock stands still and
    // preloads stay pending until drain().
    Result<TurnPageResponse> turn(int from, int to, const std::shared_ptr<LayerImageList>& list) {
        TurnPageParams params;
        params.notePath = pics;
        params.destPageNum = to;
        params.currentPageNum = from;
        params.totalPageNum = 4;
        params.layerImageList = list;
        Result<TurnPageResponse> turned = test::runTask(TurnPageUseCase(repository, notes).call(params));
        runQueue();
        return turned;
    }
    // Looks the note up by its path. No row gives an empty optional, which is how a test sees that
    // no turn was recorded.
    std::optional<std::pair<qint64, qint64>> recentPage() {
        const db::SqlParams key{pics};
        const db::SqlResult rows = test::runTask(
            database->executor().select(QStringLiteral("SELECT page, page_no FROM recent WHERE id = ?1"), key));
        if (rows.rows.empty()) return std::nullopt;
        return std::pair{std::get<std::int64_t>(rows.rows[0].values[0]), std::get<std::int64_t>(rows.rows[0].values[1])};
    }

    test_stores::ServiceStores stores;
    std::shared_ptr<db::AppDatabase> database;
    std::shared_ptr<DBRepositoryImpl> notes;
};

TEST_F(TurnPageTest, ASameStyleTurnKeepsTheBackgroundAndEveryTurnIsRecorded) {
    const SharedLayerParams opened = load(1);
    const std::shared_ptr<LayerImageList> list = opened->layerImageList;
    const SharedLayerImage first = backgroundOf(*list);
    ASSERT_NE(first, nullptr);
    // Copies of a QImage share their cache key until one is modified, so an equal key later shows
    // that the bitmap wasn't drawn again.
    const qint64 bitmap = first->noteImage->image.cacheKey();

    const Result<TurnPageResponse> toFour = turn(1, 4, list);
    ASSERT_TRUE(toFour.isValue());
    // Pages 1 and 4 have the same style, so the very same record must stay in the list, not an
    // equal copy.
    EXPECT_EQ(backgroundOf(*list), first);
    EXPECT_EQ(backgroundOf(*list)->noteImage->image.cacheKey(), bitmap);
    EXPECT_EQ(toFour.valueRef().pageNum, 4);
    EXPECT_EQ(toFour.valueRef().totalPageNum, 4);
    EXPECT_EQ(toFour.valueRef().currentLayerName, "MAINLAYER");
    EXPECT_FALSE(toFour.valueRef().layerList.isEmpty());
    EXPECT_EQ(recentPage(), (std::pair<qint64, qint64>{4, 0}));

    const Result<TurnPageResponse> toTwo = turn(4, 2, list);
    ASSERT_TRUE(toTwo.isValue());
    EXPECT_NE(backgroundOf(*list), first) << "a user style has a background of its own";
    EXPECT_EQ(recentPage(), (std::pair<qint64, qint64>{2, 0}));

    drain();  // pages 1 and 3 preloaded
    // Taken after the preloads, which make calls of their own. The turn to page 3 must then be
    // served from the cache and leave both counts unchanged.
    const int rendered = source->calls.value("getLayerImageList");
    const int styled = source->calls.value("getStyleImage");
    ASSERT_TRUE(turn(2, 3, list).isValue());
    EXPECT_EQ(source->calls.value("getLayerImageList"), rendered);
    EXPECT_EQ(source->calls.value("getStyleImage"), styled);
    drain();
    EXPECT_TRUE(cache->pageNumbers().contains(4)) << "its neighbours preloaded again";
}

TEST_F(TurnPageTest, AFailedLoadIsAnsweredAndNotRecordedAndALayerErrorIsThrown) {
    const std::shared_ptr<LayerImageList> list = load(1)->layerImageList;
    source->pageStyleInfo = [](QString, int) -> QCoro::Task<PageStyleModel> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine.
        // Without it the exception would leave the call itself and not the awaited task.
        throw IwError(QStringLiteral("style unreadable"));
        co_return PageStyleModel();
    };
    const Result<TurnPageResponse> failed = turn(1, 2, list);
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failureRef().message(), "style unreadable");
    // The opening load(1) writes no row either, so an empty answer shows that the failed turn
    // wasn't recorded.
    EXPECT_EQ(recentPage(), std::nullopt);

    source->pageLayers = [](QString, int) -> QCoro::Task<std::optional<QList<LayerModel>>> {
        throw IwError(QStringLiteral("layers unreadable"));
        co_return std::nullopt;
    };
    // Unlike the style error, an error in reading the layers isn't wrapped in a result but leaves
    // the task as an exception. Callers have to expect both ways.
    EXPECT_THROW(turn(1, 2, list), IwError);
}

}  // namespace
}  // namespace iw::note
