// The page list's data: its entries' map form and equality, the thumbnail images' cache
// identity, and the part-by-part loading with the thumbnails it makes.

#include "note_open_fixture.h"

#include <plugin_note/domain/usecases/get_part_pages_usecase.h>
#include <plugin_note/external/file_image_ext.h>

#include <lib_base/json/json_registry.h>
#include <note_fixture/paged_note.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace iw::note::test_open {
namespace {

using iw::test::runTask;

TEST(PageInfoRecord, TheMapFormKeepsItsKeyOrderAndReadsStrictly) {
    // The constructor takes the width before the height, while the map form writes the height
    // first. Unequal values, 342 and 257, expose a swap.
    PageInfo entry(3, QStringLiteral("/t/3.png"), 342, 257, QStringLiteral("ab"), true, 1270, true);
    EXPECT_EQ(entry.toJson().dump(),
              R"({"pageNum":3,"thumbnailPath":"/t/3.png","height":257,"width":342,"isCurrent":true,"isSelected":true,"orien":1270,"pngMD5":"ab"})");
    const SharedPageInfo back = PageInfo::fromjson(entry.toJson());
    EXPECT_EQ(*back, entry);
    EXPECT_TRUE(back->isSelected.value());

    // Leaves out isCurrent and isSelected: these two may be missing and then read as false. An
    // explicit null for isCurrent reads as false too.
    const Json base = Json::parse(R"({"pageNum":3,"thumbnailPath":"p","height":1,"width":2,"orien":1000,"pngMD5":""})");
    EXPECT_FALSE(PageInfo::fromjson(base)->isSelected.value());
    Json nullCurrent = base;
    nullCurrent["isCurrent"] = nullptr;
    EXPECT_FALSE(PageInfo::fromjson(nullCurrent)->isCurrent);
    for (const char* key : {"pageNum", "thumbnailPath", "orien"}) {
        Json wrong = base;
        // Gives the key a value of the other type: a number for the path, a string for the two
        // numbers. "3" must throw and not be converted.
        wrong[key] = std::string(key) == "thumbnailPath" ? Json(7) : Json("3");
        EXPECT_THROW(PageInfo::fromjson(wrong), json::JsonTypeError) << key;
        Json missing = base;
        missing.erase(key);
        EXPECT_THROW(PageInfo::fromjson(missing), json::JsonTypeError) << key;
    }

    PageInfo other(3, QStringLiteral("/t/3.png"), 342, 257, QStringLiteral("cd"), false, 1000);
    EXPECT_EQ(other, entry) << "MD5, current mark, orientation and selection take no part";
    // With every ignored field different the two are still equal; one pixel of width then makes
    // them unequal.
    other.width = 341;
    EXPECT_NE(other, entry);
    // A copy starts without the current mark and the selection but keeps the MD5.
    const SharedPageInfo copy = entry.copyWith();
    EXPECT_FALSE(copy->isCurrent);
    EXPECT_FALSE(copy->isSelected.value());
    EXPECT_EQ(copy->pngMD5, entry.pngMD5);
}

TEST(FileImageExtCache, ProvidersShareADecodeOnlyForTheSamePathLengthAndMd5) {
    const iw::test::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("1.png"));
    QImage small(4, 4, QImage::Format_ARGB32);
    small.fill(Qt::red);
    small.save(path);
    FileImageExt::clearCache();
    // The counter belongs to the class and not to one image, so the checks below compare with this
    // starting value and not with zero.
    const int decodes = FileImageExt::decodeCount();
    EXPECT_FALSE(FileImageExt(path, QStringLiteral("a")).image().isNull());
    EXPECT_FALSE(FileImageExt(path, QStringLiteral("a")).image().isNull());
    // Two providers with the same path and MD5 cause a single decode; the second gets its image
    // from the cache.
    EXPECT_EQ(FileImageExt::decodeCount(), decodes + 1);
    EXPECT_EQ(FileImageExt(path, QStringLiteral("a")), FileImageExt(path, QStringLiteral("a")));
    EXPECT_NE(FileImageExt(path, QStringLiteral("a")), FileImageExt(path, QStringLiteral("b")));
    FileImageExt(path, QStringLiteral("b")).image();
    // Another MD5 for the same file is another cache entry, hence the second decode.
    EXPECT_EQ(FileImageExt::decodeCount(), decodes + 2);
    QImage large(200, 100, QImage::Format_ARGB32);
    // Varying pixels keep the PNG from shrinking to the length of the small one. The length has to
    // differ, because path and MD5 stay the same below.
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, qRgb(x, y, x ^ y));
    large.save(path);  // rewritten under the same name
    // A stale cache entry would still answer with the 4 pixel wide image.
    EXPECT_EQ(FileImageExt(path, QStringLiteral("a")).image().width(), 200);
}

class PartPagesTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        dir = path("thumbnails") + QLatin1Char('/');
        QDir().mkpath(dir);
        list = std::make_shared<PageList>();
    }
    void writeNote(int count) {
        note = path("note.note");
        test::PagedNotePlan plan;
        plan.pages.resize(std::size_t(count));
        test::buildPagedNote(plan).file.writeFile(note.toStdString());
    }
    Result<bool> part(GetPartPagesUseCase& useCase, int start, int total) {
        // The 2 is the current page, which the first test finds marked at index 1. The 30 is the
        // distance from the first to the last page of a part, so start 1 loads pages 1 to 31.
        return runTask(useCase.call({note, total, dir, 2, list, start, 30}));
    }
    QList<int> listed() const {
        QList<int> numbers;
        for (const SharedPageInfo& entry : list->entries()) numbers.append(entry->pageNum);
        return numbers;
    }
    // Both ends are included: range(1, 31) has 31 numbers.
    static QList<int> range(int first, int last) {
        QList<int> numbers;
        for (int n = first; n <= last; ++n) numbers.append(n);
        return numbers;
    }

    QString dir;
    QString note;
    std::shared_ptr<PageList> list;
};

TEST_F(PartPagesTest, PartsOfThirtyOnePagesFollowEachOtherWithoutRepeats) {
    // A hundred pages answered without the library, so only the part logic runs.
    writeNote(1);
    // The parameters are taken by value, so the coroutine owns them for as long as it runs.
    source->pagesOrien = [](QString, QList<int> pages) -> QCoro::Task<QList<PageOrienEntity>> {
        QList<PageOrienEntity> answer;
        for (int page : pages) answer.append({page, 1000});
        co_return answer;
    };
    // Reports success without making a file, so this test says nothing about the images
    // themselves.
    source->thumbnailAnswer = [](int) { return std::optional<bool>(true); };
    GetPartPagesUseCase useCase(repository);
    int appends = 0;
    QObject::connect(list.get(), &PageList::entriesInserted, [&] { ++appends; });
    ASSERT_TRUE(part(useCase, 1, 100).isValue());
    EXPECT_EQ(listed(), range(1, 31));
    EXPECT_EQ(appends, 1) << "a part is told once";
    EXPECT_TRUE(list->at(1)->isCurrent);
    ASSERT_TRUE(part(useCase, 32, 100).isValue());
    // Asking for the part from 32 again succeeds but adds nothing: 31 + 31 = 62 entries, not 93.
    ASSERT_TRUE(part(useCase, 32, 100).isValue());
    EXPECT_EQ(listed(), range(1, 62));
    EXPECT_EQ(useCase.lastStartPageNum, 32);

    const int asked = source->calls["generateThumbnails"];
    // A start behind the last page is a success with nothing to do: no entries and no thumbnails
    // asked for.
    EXPECT_TRUE(part(useCase, 101, 100).isValue());
    EXPECT_EQ(list->size(), 62);
    EXPECT_EQ(source->calls["generateThumbnails"], asked);
}

TEST_F(PartPagesTest, ThumbnailsAreMadeAtTheOrientationsSizeOnlyWhenMissingOrEmpty) {
    writeNote(3);
    source->pagesOrien = [](QString, QList<int>) -> QCoro::Task<QList<PageOrienEntity>> {
        co_return QList<PageOrienEntity>{{1, 1270}, {2, 1000}, {3, 1000}};
    };
    QFile kept(dir + QStringLiteral("2.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    // Not an image, on purpose: a file that is not empty is taken as it is, without a look at its
    // content.
    kept.write("kept");
    kept.close();
    const QDateTime keptTime = QFileInfo(kept).lastModified();
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, leaving 0 bytes.
    QFile(dir + QStringLiteral("3.png")).open(QIODevice::WriteOnly);  // empty

    GetPartPagesUseCase useCase(repository);
    ASSERT_TRUE(part(useCase, 1, 3).isValue());
    // Two sizes for three pages: page 1 lies on its side and gets 342 x 257, page 2 is kept, and
    // page 3 gets the upright size.
    EXPECT_EQ(source->thumbnailSizes, (QList<QSize>{{342, 257}, {257, 342}}));
    EXPECT_EQ(list->at(0)->width, 342);
    EXPECT_EQ(list->at(0)->height, 257);
    EXPECT_EQ(QFileInfo(kept).lastModified(), keptTime);
    EXPECT_GT(QFileInfo(dir + QStringLiteral("3.png")).size(), 0);
    // The MD5 as hex text, 32 characters, taken for the thumbnail that was just made.
    EXPECT_EQ(list->at(2)->pngMD5.size(), 32);
}

TEST_F(PartPagesTest, AThumbnailThatCannotBeMadeDropsThePart) {
    writeNote(5);
    // Page 4 is refused; for the others nullopt leaves the work to the library.
    source->thumbnailAnswer = [](int page) { return page == 4 ? std::optional<bool>(false) : std::nullopt; };
    GetPartPagesUseCase useCase(repository);
    const Result<bool> failed = part(useCase, 1, 5);
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failureRef().message(), QStringLiteral("generate page:4 thumbnail fiald!"));
    // Pages 1 to 3 come before the refused one and are missing too: the entries go into the list
    // once the whole part has succeeded.
    EXPECT_TRUE(list->isEmpty());
}

}  // namespace
}  // namespace iw::note::test_open
