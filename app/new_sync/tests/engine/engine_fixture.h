#pragma once
// The engine tests' fixture: a SyncWorld per test and short forms of what the rows check.

#include "sync_world/sync_world.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"

#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/msg/message_mediator.h"

#include <QCryptographicHash>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace iw::file_sync::test {

using iw::test::SyncWorld;
using iw::test::TreeSnapshot;
using S = SyncRunnableStatus;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<SyncWorld>(); }
    void TearDown() override {
        expectNoErrors();
        world.reset();
    }

    // A table's next row starts in a world of its own once the last row's errors are checked; the
    // old world goes first, as worlds share the process's queue and database.
    void freshWorld() {
        expectNoErrors();
        world.reset();
        world = std::make_unique<SyncWorld>();
    }

    void expectNoErrors() const {
        if (world) {
            EXPECT_TRUE(world->errors().isEmpty()) << world->errors().join(QLatin1Char('\n')).toStdString();
        }
    }

    // Both sides hold exactly the tree.
    void expectBothSides(const TreeSnapshot& tree) {
        const TreeSnapshot local = world->local().snapshot();
        const TreeSnapshot cloud = world->cloud().snapshot();
        EXPECT_EQ(local, tree) << "local:\n" << describe(local) << "wanted:\n" << describe(tree);
        EXPECT_EQ(cloud, tree) << "cloud:\n" << describe(cloud) << "wanted:\n" << describe(tree);
    }
    static std::string describe(const TreeSnapshot& tree) {
        std::string text;
        for (auto it = tree.begin(); it != tree.end(); ++it) text += "  " + it.key().toStdString() + " = " + it.value().toStdString() + "\n";
        return text;
    }
    // The requests that change the cloud, as "method path".
    QStringList mutatingRequests() {
        QStringList found;
        for (const auto& request : world->fakeCloud().requests()) {
            const QString path = QString::fromStdString(request.path);
            for (const char* verb : {"create_folder", "move", "copy", "delete", "upload", "/store/"}) {
                if (path.contains(QLatin1String(verb))) found << QString::fromStdString(request.method) + QLatin1Char(' ') + path;
            }
        }
        return found;
    }

    std::unique_ptr<SyncWorld> world;
    const std::vector<S> ranWell{S::auto_running, S::auto_success};
    const std::vector<S> ranFull{S::manual_running, S::manual_success};
};

inline const QByteArray folder = QByteArrayLiteral("<folder>");

// The MD5 of the bytes as 32 lower-case hex digits, the form records and cloud entries hold.
inline QString md5Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Holds the first request of a route before the fake cloud's model sees it, makes a change (on
// either side) while it waits, then lets it go on: a change made while a transfer is in flight.
// With holdAfter the model answers first and the answer waits: an answer older than the change.
class ChangeWhileHeld {
public:
    using Kind = iw::test::fake_cloud::NumberedFault::Kind;
    ChangeWhileHeld(SyncWorld& w, std::string method, std::string path, std::function<void(SyncWorld&)> change,
                    Kind kind = Kind::holdBefore)
        : world_(w), change_(std::move(change)) {
        w.fakeCloud().setNumberedFault({.kind = kind, .k = 1, .method = std::move(method), .path = std::move(path)});
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (world_.fakeCloud().heldNumbered() == 0) return;
            poll_.stop();
            change_(world_);
            world_.fakeCloud().releaseNumbered();
        });
        poll_.start(5);
    }
    ~ChangeWhileHeld() { EXPECT_FALSE(poll_.isActive()) << "the request was never held"; }

private:
    SyncWorld& world_;
    std::function<void(SyncWorld&)> change_;
    QTimer poll_;
};

}  // namespace iw::file_sync::test
