// The start-up clean-up of the preview cache, with access times set through utimensat.

#include "browser_fixture.h"

#include "file_explorer/thumbnail_cache.h"

#include "test_support/wait_until.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::file_explorer::test {
namespace {

using namespace std::chrono_literals;

// Changes the access time alone: UTIME_OMIT leaves the modification time as it was. The time is
// split into whole seconds and a rest in microseconds, times 1000 for nanoseconds, so 1.5 s
// becomes 1 and 500000000. It returns void because ASSERT_EQ needs that.
void setAccessed(const QString& path, TimePoint when) {
    const auto since = when.time_since_epoch();
    const timespec times[2] = {{static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count()),
                                static_cast<long>((since % 1s).count() * 1000)},
                               {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Creating a file sets its access time to now, so setAccessed has to come after.
QString make(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

TEST(RemoveStaleThumbnails, EntriesUnreadForTwoHoursGo) {
    QTemporaryDir dir;
    const TimePoint now = std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now());
    setAccessed(make(dir.filePath("fresh.png")), now - 1h - 59min);
    setAccessed(make(dir.filePath("stale.png")), now - 2h - 1min);
    make(dir.filePath("old/inner.png"));
    // Set after the inner file is made. The folder is judged by its own time and goes whole,
    // counting once despite its fresh content: "stale.png" and "old" make 2.
    setAccessed(dir.filePath("old"), now - 3h);

    EXPECT_EQ(removeStaleThumbnails(dir.path(), now), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"fresh.png"});
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(removeStaleThumbnails(dir.filePath("missing"), now), 0);
}

class ClearThumbnailTest : public BrowserTest {};

TEST_F(ClearThumbnailTest, StartsTheCleanUpOfTheCacheFolder) {
    const QString stale = make(thumbnailFolder() + "/0123456789abcdef0123456789abcdef.png");
    const QString fresh = make(thumbnailFolder() + "/fedcba9876543210fedcba9876543210.png");
    setAccessed(stale, clock().now() - 2h - 1min);
    setAccessed(fresh, clock().now() - 1h - 59min);
    run(clearThumbnail());
    // The clean-up may still be running when the task ends, so its effect is waited for.
    EXPECT_TRUE(iw::test::waitUntil([&] { return !QFile::exists(stale); }));
    EXPECT_TRUE(QFile::exists(fresh));
    QFile::remove(fresh);
}

}  // namespace
}  // namespace iw::file_explorer::test
