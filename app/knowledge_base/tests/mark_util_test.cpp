// Pictures of handwritten comments through the built note library: rendered once per state of
// the mark file and key, none for an empty first page or a missing file.

#include "knowledge_base/core/utils/mark_util.h"

#include "native_library/thread_library.h"
#include "note_fixture/paged_note.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"
#include "test_support/run_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>

namespace iw::knowledge_base {
namespace {

// Public: the table's cases drive the fixture.
class MarkUtilTest : public ::testing::Test {
public:
    // The observer captures this fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        MarkUtil::observeRenders([this] { ++renders; });
    }
    void TearDown() override {
        MarkUtil::observeRenders({});
        setNativeLibraryFolder({});
    }
    QString path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }
    // Writes a mark note under the given name and returns its path. The name is UTF-8, hence
    // u8path, which the case with non-ASCII names relies on.
    QString inkedMark(const std::string& name) const {
        iw::test::writeMarkNote(std::filesystem::u8path(folder.file(name)));
        return path(name);
    }
    // Runs the load to its end, so a case can check the path and the render count right after it
    // returns.
    static std::optional<QString> load(const QString& mark, const QString& key = {}) {
        return iw::test::runTask(MarkUtil::loadMark(mark, key));
    }

    iw::test::TempFolder folder;
    // Counts renders for the current case only; the loop below sets it back to zero before each
    // one.
    int renders = 0;
};

// The cases share one fixture and one folder, so each uses its own file names to keep an earlier
// case's pictures out of its counts.
TEST_F(MarkUtilTest, RendersPageOneOncePerStateOfTheFileAndKey) {
    const struct {
        const char* name;
        std::function<void(MarkUtilTest&)> body;
    } cases[] = {
        {"an empty page 1 gives none, an older picture present or not",
         [](MarkUtilTest& t) {
             iw::test::PagedNotePlan plan;
             plan.fileType = "mark";
             plan.pages.resize(2);
             // Only the first page is emptied; the second keeps the plan's default strokes, so the
             // result shows that page 1 alone decides.
             plan.pages[0].strokes = 0;
             const QString mark = t.path("empty.mark");
             iw::test::buildPagedNote(plan).file.writeFile(mark.toStdString());
             EXPECT_EQ(load(mark), std::nullopt);
             const QString thumbnails =
                 QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral(".thumbnails"));
             QDir().mkpath(thumbnails);
             // Plants a file under the very name that loadMark would use for this mark and key.
             // The next load must still give none, so a picture on disk is not enough when page 1
             // is empty.
             QFile older(QDir(thumbnails).filePath(MarkUtil::thumbnailName(mark, {})));
             ASSERT_TRUE(older.open(QIODevice::WriteOnly));
             older.write("png");
             older.close();
             EXPECT_EQ(load(mark), std::nullopt);
             // Neither load may start a render: emptiness is found out beforehand.
             EXPECT_EQ(t.renders, 0);
         }},
        {"a missing file gives none", [](MarkUtilTest& t) { EXPECT_EQ(load(t.path("gone.mark")), std::nullopt); }},
        {"unchanged: one path, one render; a new time: a new path and render",
         [](MarkUtilTest& t) {
             const QString mark = t.inkedMark("a.mark");
             const std::optional<QString> first = load(mark);
             ASSERT_TRUE(first);
             EXPECT_EQ(QImage(*first).size(), QSize(1920, 2560));
             // The second load returns the same path and leaves the count at 1, so the existing
             // picture is reused.
             EXPECT_EQ(load(mark), first);
             EXPECT_EQ(t.renders, 1);
             const auto file = std::filesystem::u8path(mark.toStdString());
             // Moves only the modification time and leaves the content alone, which shows that the
             // time is part of the picture's identity. The count then goes from 1 to 2.
             std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
             const std::optional<QString> touched = load(mark);
             ASSERT_TRUE(touched);
             EXPECT_NE(touched, first);
             EXPECT_EQ(t.renders, 2);
         }},
        {"keys \"\" and a digest: two pictures",
         [](MarkUtilTest& t) {
             const QString mark = t.inkedMark("k.mark");
             const QString digest = QString::fromLatin1(QCryptographicHash::hash("k", QCryptographicHash::Md5).toHex());
             const std::optional<QString> plain = load(mark), keyed = load(mark, digest);
             ASSERT_TRUE(plain && keyed);
             EXPECT_NE(plain, keyed);
             // Both files must exist after the second load, so the keyed picture does not replace
             // the plain one.
             EXPECT_TRUE(QFileInfo::exists(*plain) && QFileInfo::exists(*keyed));
         }},
        {"names whose UTF-16 units share their low bytes: two names",
         [](MarkUtilTest& t) {
             // U+4E00 and U+4F00 differ only in their high bytes.
             const QString one = t.inkedMark("\xe4\xb8\x80.mark"), other = t.inkedMark("\xe4\xbc\x80.mark");
             // Gives both files the same time, so a difference between the pictures has to come
             // from the names. A name digest built from low bytes alone would see 00 for both
             // characters and return one path for two notes.
             std::filesystem::last_write_time(std::filesystem::u8path(other.toStdString()),
                                              std::filesystem::last_write_time(std::filesystem::u8path(one.toStdString())));
             const std::optional<QString> a = load(one), b = load(other);
             ASSERT_TRUE(a && b);
             EXPECT_NE(a, b);
         }},
    };
    // A failed ASSERT leaves only the case's own lambda, so the remaining cases still run; the
    // trace names the one that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renders = 0;
        c.body(*this);
    }
}

}  // namespace
}  // namespace iw::knowledge_base
