// The inotify watcher on tiny real trees: raw events with their kinds and paths, watches that
// follow new, moved and removed folders, and the failures forced through the seam.

#include "dir_watch/inotify_watcher.h"

#include "test_support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>

namespace iw::dir_watch {
namespace {

using Kind = RawEvent::Kind;
using iw::test::waitUntil;

// Fails the n-th watch with ENOSPC, or hands one overflow to the next read.
class ScriptedCalls final : public InotifyCalls {
public:
    int failingWatch = 0;  // 1-based; 0 for none
    std::atomic<bool> overflowNext{false};

    int addWatch(int fd, const char* path, std::uint32_t mask) override {
        if (++watches_ == failingWatch) {
            errno = ENOSPC;
            return -1;
        }
        return InotifyCalls::addWatch(fd, path, mask);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (overflowNext.exchange(false)) {
            inotify_event event{};
            event.wd = -1;
            event.mask = IN_Q_OVERFLOW;
            std::memcpy(buffer, &event, sizeof event);
            return sizeof event;
        }
        return InotifyCalls::read(fd, buffer, size);
    }

private:
    int watches_ = 0;
};

class InotifyWatcherTest : public ::testing::Test {
protected:
    void start(InotifyCalls* calls = nullptr) {
        watcher = std::make_unique<InotifyWatcher>(calls);
        watcher->start(root(), {[this](const RawEvent& event) { events.push_back(event); }, [this] { ready = true; }});
        ASSERT_TRUE(waitUntil([this] { return ready; }));
    }
    QString root() const { return dir.path() + QStringLiteral("/root"); }
    QString at(const QString& relative) const { return root() + u'/' + relative; }
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    bool seen(Kind kind, const QString& path, const QString& destination = {}) {
        return waitUntil([&] {
            return std::any_of(events.begin(), events.end(), [&](const RawEvent& e) {
                return e.kind == kind && e.path == path && e.destination == destination;
            });
        }, std::chrono::seconds(5));
    }
    void SetUp() override { QDir().mkpath(root() + QStringLiteral("/Note")); }
    void TearDown() override { watcher.reset(); }

    QTemporaryDir dir;
    // Outlives the watcher: its thread may still read through the seam until it is stopped.
    ScriptedCalls calls;
    std::unique_ptr<InotifyWatcher> watcher;
    std::vector<RawEvent> events;
    bool ready = false;
};

TEST_F(InotifyWatcherTest, ReportsChangesAndFollowsFolders) {
    start();
    touch(at("Note/a.note"));
    ASSERT_TRUE(seen(Kind::create, at("Note/a.note")));
    ASSERT_TRUE(seen(Kind::modify, at("Note/a.note")));  // the close after writing
    ASSERT_EQ(::rename(QFile::encodeName(at("Note/a.note")).constData(), QFile::encodeName(at("Note/b.note")).constData()), 0);
    ASSERT_TRUE(seen(Kind::move, at("Note/a.note"), at("Note/b.note")));

    // A new folder is watched at once; a moved folder keeps its watch under its new name.
    ASSERT_TRUE(QDir().mkdir(at("Note/F")));
    ASSERT_TRUE(seen(Kind::create, at("Note/F")));
    EXPECT_TRUE(events.back().isDirectory);
    touch(at("Note/F/x"));
    ASSERT_TRUE(seen(Kind::create, at("Note/F/x")));
    ASSERT_TRUE(QDir().rename(at("Note/F"), at("Note/G")));
    ASSERT_TRUE(seen(Kind::move, at("Note/F"), at("Note/G")));
    touch(at("Note/G/y"));
    ASSERT_TRUE(seen(Kind::create, at("Note/G/y")));

    // Moved out of the tree: a delete, and its content is no longer watched.
    ASSERT_TRUE(QDir().rename(at("Note/G"), dir.path() + QStringLiteral("/outside")));
    ASSERT_TRUE(seen(Kind::delete_, at("Note/G")));
    touch(dir.path() + QStringLiteral("/outside/z"));
    touch(at("Note/marker"));
    ASSERT_TRUE(seen(Kind::create, at("Note/marker")));
    for (const RawEvent& event : events) EXPECT_FALSE(event.path.endsWith(QStringLiteral("/z"))) << event.path.toStdString();

    // The root itself goes: one root-lost event, then nothing.
    ASSERT_TRUE(QDir(root()).removeRecursively());
    ASSERT_TRUE(seen(Kind::rootLost, root()));
    EXPECT_EQ(events.back().kind, Kind::rootLost);
}

TEST_F(InotifyWatcherTest, SeamFailuresBecomeEvents) {
    QDir().mkpath(at("Document/Inner"));
    QDir().mkpath(at("EXPORT"));
    calls.failingWatch = 3;  // the root, one folder, then the limit
    start(&calls);
    const auto limits = [&] { return std::count_if(events.begin(), events.end(), [](const RawEvent& e) { return e.kind == Kind::watchLimit; }); };
    ASSERT_TRUE(waitUntil([&] { return limits() == 1; }));
    touch(at("root-level"));
    ASSERT_TRUE(seen(Kind::create, at("root-level")));
    EXPECT_EQ(limits(), 1);

    calls.overflowNext = true;
    touch(at("second"));
    ASSERT_TRUE(seen(Kind::overflow, root()));
}

}  // namespace
}  // namespace iw::dir_watch
