/*
 * Lets a test watch a start-up and make it fail at a chosen point. The fakes share one Recorder:
 * each writes its name there before doing anything else, and the application also leaves the
 * window, route and frame action it was given. A test sets throwAt before the start and reads the
 * other fields afterwards.
 */
#pragma once
// Recording fakes of the start-up services: each writes what it was asked into one journal.

#include "inkwarden_tandro/startup_services.h"
#include "core/iw_error.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace iw::shell::test {

struct Recorder {
    QStringList journal;
    QString throwAt;  // name of the fake that throws when called
    // Set by afterNextFrame and never run here: the test calls it to play the first frame. A
    // second request replaces the first.
    std::function<void()> pendingFrame;
    // Stays empty unless runSecondary was called.
    std::optional<int> secondaryWindowId;
    bool mainWindowRun = false;
    QString mainRoute;

    // Appends first and throws second, so the failing name is the last one in the journal. The
    // comparison is with the whole entry, so "windowManager" alone matches nothing while
    // "windowManager.init" does.
    void record(const QString& name) {
        journal << name;
        if (name == throwAt) throw IwError(QStringLiteral("fake failure in ") + name);
    }
};

// Records its name, then starts the real service it wraps, if any.
class RecordingService final : public IStartupService {
public:
    RecordingService(std::shared_ptr<Recorder> recorder, QString name, std::unique_ptr<IStartupService> real = {})
        : recorder_(std::move(recorder)), name_(std::move(name)), real_(std::move(real)) {}
    // If record() throws, the real service is not started. An exception of the real one passes on
    // to the caller through the co_await.
    QCoro::Task<> start() override {
        recorder_->record(name_);
        if (real_) co_await real_->start();
    }

private:
    std::shared_ptr<Recorder> recorder_;
    QString name_;
    std::unique_ptr<IStartupService> real_;
};

class RecordingInstaller final : public IInstaller {
public:
    RecordingInstaller(std::shared_ptr<Recorder> recorder, QString name, std::function<void()> action = {})
        : recorder_(std::move(recorder)), name_(std::move(name)), action_(std::move(action)) {}
    void install() override {
        recorder_->record(name_);
        if (action_) action_();
    }

private:
    std::shared_ptr<Recorder> recorder_;
    QString name_;
    std::function<void()> action_;
};

class RecordingWindowManager final : public IWindowManager {
public:
    explicit RecordingWindowManager(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    QCoro::Task<> ensureInitialized() override {
        recorder_->record(QStringLiteral("windowManager.init"));
        co_return;
    }
    QCoro::Task<> setMinimumSize(double width, double height) override {
        // The size is part of the name, for example "windowManager.setMinimumSize 800x600", so
        // throwAt would need the numbers as well.
        recorder_->record(QStringLiteral("windowManager.setMinimumSize %1x%2").arg(width).arg(height));
        co_return;
    }

private:
    std::shared_ptr<Recorder> recorder_;
};

class RecordingApplication final : public IApplicationUi {
public:
    explicit RecordingApplication(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    void runMain(const QStringList& arguments) override {
        recorder_->record(QStringLiteral("runMain"));
        recorder_->mainWindowRun = true;
        // Just the first argument counts, and it is put in unencoded: "/tmp/a b.note" gives
        // "/?path=/tmp/a b.note".
        recorder_->mainRoute = arguments.isEmpty() ? QStringLiteral("/") : QStringLiteral("/?path=") + arguments[0];
    }
    // The window's JSON argument is ignored; the number is what tests compare.
    void runSecondary(int windowId, const QString&) override {
        recorder_->record(QStringLiteral("runSecondary"));
        recorder_->secondaryWindowId = windowId;
    }
    void afterNextFrame(std::function<void()> action) override { recorder_->pendingFrame = std::move(action); }
    // Empty until runMain has been called.
    QString currentRoute() const override { return recorder_->mainRoute; }
    bool isDialogOpen() const override { return false; }

private:
    std::shared_ptr<Recorder> recorder_;
};

// Every service a recording fake; the names say which service was called.
StartupServices recordingServices(const std::shared_ptr<Recorder>& recorder);

}  // namespace iw::shell::test
