#pragma once
// The world of the file browser's tests: a SyncWorld (sync folder with its six roots, app
// database, fake clock, failing file system, fake cloud), with verbs for the disk and a runner
// that moves the fake clock while a task waits.

#include "sync_world/sync_world.h"

#include "file_opener/file_manager_reveal.h"
#include "file_opener/file_opener.h"

#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace iw::file_explorer::test {

// Stands in for the system's opener: records each path and answers with `answer`.
class RecordingOpener : public file_opener::FileOpener {
public:
    QCoro::Task<file_opener::OpenResult> open(QString path) override {
        opened << path;
        co_return file_opener::OpenResult{answer, {}};
    }
    QStringList opened;
    file_opener::ResultType answer = file_opener::ResultType::done;
};

// Stands in for the file manager: records each file it is asked to show and answers `answer`.
class RecordingReveal : public file_opener::FileManagerReveal {
public:
    QCoro::Task<bool> showItem(QString path) override {
        shown << path;
        co_return answer;
    }
    QCoro::Task<bool> showFolder(QString) override { co_return false; }
    QStringList shown;
    bool answer = true;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<iw::test::SyncWorld>();
        root = world->root();
        ui::EasyFloat::instance().dismiss();
    }
    void TearDown() override {
        ui::EasyFloat::instance().dismiss();
        world.reset();
    }

    QString disk(const QString& relative) const { return root + u'/' + relative; }
    void write(const QString& relative, const QByteArray& bytes = "x") const {
        QDir().mkpath(QFileInfo(disk(relative)).path());
        QFile out(disk(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile in(disk(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(disk(relative)); }
    // The names directly in a folder, sorted.
    QStringList names(const QString& relative) const {
        return QDir(disk(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    static QString trashFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    }

    // Runs the task to its end, the fake clock moving 1 ms a turn while it waits (and the
    // workers getting half a millisecond of real time a turn, as below).
    template <class T>
    T run(QCoro::Task<T> task) {
        auto outcome = std::make_shared<Outcome<T>>();
        QCoro::Task<> settling = settle(std::move(task), outcome);
        for (int turn = 0; !outcome->done && turn < 20000; ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (outcome->done) break;
            QThread::usleep(500);
            world->clock().advance(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(outcome->done) << "the task did not end";
        if (outcome->error) std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
    }
    // Spins the loop, the fake clock moving 1 ms a turn, until the condition holds (or for the
    // turns given without one). Each turn also gives the workers half a millisecond of real
    // time: an idle loop turns fast, and a busy machine's disk worker answers later.
    template <class Condition>
    bool waitFor(Condition condition, int turns = 20000) {
        for (int turn = 0; turn < turns && !condition(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::usleep(500);
            world->clock().advance(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // Spins the loop (the clock still) until the condition holds.
    template <class Condition>
    bool settleUntil(Condition condition) {
        for (int turn = 0; turn < 20000 && !condition(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::usleep(500);
        }
        return condition();
    }

    // The texts of the toasts shown, oldest first.
    static QStringList toastTexts() {
        QStringList texts;
        for (const auto& toast : ui::EasyFloat::instance().toasts()) {
            std::unique_ptr<QWidget> widget = toast.content();
            auto* card = qobject_cast<ui::ToastCard*>(widget.get());
            if (!card) continue;
            card->heightForWidth(2000);
            texts << card->lineTexts().join(QString());
        }
        return texts;
    }

    std::unique_ptr<iw::test::SyncWorld> world;
    QString root;

private:
    template <class T>
    struct Outcome {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
        bool done = false;
    };
    template <class T>
    static QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
        try {
            if constexpr (std::is_void_v<T>) co_await std::move(task);
            else outcome->value = co_await std::move(task);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->done = true;
    }
};

}  // namespace iw::file_explorer::test
