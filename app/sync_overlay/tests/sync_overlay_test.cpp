/*
 * Checks the overlay client from both ends of its method channel. A fake plugin takes over the
 * channel's handler, records each call and answers from a map that a test can change between
 * calls. The tests drive the client's coroutines to completion with runTask, then compare either
 * the converted result or the recorded method and arguments. The handler belongs to the channel
 * name rather than to a client object, so a fake must be gone before a test can expect a missing
 * plugin.
 */
#include "sync_overlay/sync_overlay.h"

#include "method_channels/method_channel.h"
#include "sync_overlay/method_channel_sync_overlay.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

namespace iw::overlay {
namespace {

using channels::MethodCall;
using test::runTask;

// Answers each method with a scripted value and records what was sent.
class FakePlugin {
public:
    FakePlugin() {
        channel_.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<QVariant> {
            // Recorded before the error check, so calls that end in an error are kept too.
            calls << call;
            // Thrown inside a coroutine, the error is stored in the task and surfaces where the
            // task is awaited.
            if (error) throw channels::PlatformChannelError(QStringLiteral("invalid_args"), QStringLiteral("path required"));
            // A method with no entry yields an invalid QVariant, which plays the part of a plugin
            // that returns no value.
            co_return answers.value(call.method);
        });
    }
    // The handler captures this, so it has to be removed before the object dies; otherwise a later
    // call would run on a dead fake.
    ~FakePlugin() { channel_.setMethodCallHandler({}); }

    QVariantMap answers;
    bool error = false;
    QList<MethodCall> calls;

private:
    channels::MethodChannel channel_{kSyncOverlayChannel};
};

TEST(SyncOverlayClientTest, ConvertsAnswersAndMissingValues) {
    FakePlugin plugin;
    SyncOverlay overlay;
    // With answers still empty, these five calls pin down the fallback for each result type.
    EXPECT_FALSE(runTask(overlay.isSupported())) << "no value counts as false";
    EXPECT_EQ(runTask(overlay.getPlatformInfo()), QStringLiteral("unknown"));
    EXPECT_EQ(runTask(overlay.getSyncRoot()), std::nullopt);
    EXPECT_EQ(runTask(overlay.repairOverlayIcons()), QStringLiteral("failed"));
    EXPECT_TRUE(runTask(overlay.getRecentLogs()).isEmpty());

    // The log list mixes a string with the integer 2 to show that entries are converted to text,
    // giving "a" and "2", rather than dropped.
    plugin.answers = {{QStringLiteral("isSupported"), true},
                      {QStringLiteral("getPlatformInfo"), QStringLiteral("info")},
                      {QStringLiteral("getSyncRoot"), QStringLiteral("/r")},
                      {QStringLiteral("repairOverlayIcons"), QStringLiteral("cancelled")},
                      {QStringLiteral("getRecentLogs"), QVariantList{QStringLiteral("a"), 2}}};
    EXPECT_TRUE(runTask(overlay.isSupported()));
    EXPECT_EQ(runTask(overlay.getPlatformInfo()), QStringLiteral("info"));
    EXPECT_EQ(runTask(overlay.getSyncRoot()), QStringLiteral("/r"));
    EXPECT_EQ(runTask(overlay.repairOverlayIcons()), QStringLiteral("cancelled"));
    EXPECT_EQ(runTask(overlay.getRecentLogs()), (QStringList{QStringLiteral("a"), QStringLiteral("2")}));

    // Names match exactly: "SYNCED" differs only in case, yet falls back to unsynced just as an
    // unknown name and a missing value do.
    const struct {
        QVariant answer;
        SyncFileStatus status;
    } statuses[] = {{QStringLiteral("synced"), SyncFileStatus::synced},   {QStringLiteral("failed"), SyncFileStatus::failed},
                    {QStringLiteral("syncing"), SyncFileStatus::syncing}, {QStringLiteral("SYNCED"), SyncFileStatus::unsynced},
                    {QStringLiteral("other"), SyncFileStatus::unsynced},  {QVariant(), SyncFileStatus::unsynced}};
    for (const auto& row : statuses) {
        plugin.answers[QStringLiteral("getFileStatus")] = row.answer;
        EXPECT_EQ(runTask(overlay.getFileStatus(QStringLiteral("/r/a"))), row.status) << row.answer.toString().toStdString();
    }
}

TEST(SyncOverlayClientTest, SendsEachMethodWithItsArguments) {
    FakePlugin plugin;
    SyncOverlay overlay;
    runTask(overlay.setSyncRoot(QStringLiteral("/r")));
    runTask(overlay.updateFileStatus(QStringLiteral("/r/a"), SyncFileStatus::unsynced));
    runTask(overlay.updateBatch({{QStringLiteral("/r/a"), SyncFileStatus::synced}, {QStringLiteral("/r"), SyncFileStatus::failed}}));
    // An empty batch is still sent, with an empty statuses map, instead of being skipped by the
    // client.
    runTask(overlay.updateBatch({}));
    runTask(overlay.clearAll(QStringLiteral("/r")));
    // Without a path the arguments are an empty map, not a map holding an empty path. That also
    // differs from isSupported, which sends no arguments and is expected as an invalid QVariant.
    runTask(overlay.refreshShell());
    runTask(overlay.refreshShell(QStringLiteral("/r/a")));
    runTask(overlay.isSupported());

    const QVariantMap root{{QStringLiteral("path"), QStringLiteral("/r")}};
    // Rows stand in the order of the calls above, since the loop below pairs them by index.
    const struct {
        const char* method;
        QVariant arguments;
    } expected[] = {
        {"setSyncRoot", root},
        {"updateFileStatus", QVariantMap{{QStringLiteral("path"), QStringLiteral("/r/a")}, {QStringLiteral("status"), QStringLiteral("unsynced")}}},
        {"updateBatch", QVariantMap{{QStringLiteral("statuses"), QVariantMap{{QStringLiteral("/r/a"), QStringLiteral("synced")},
                                                                             {QStringLiteral("/r"), QStringLiteral("failed")}}}}},
        {"updateBatch", QVariantMap{{QStringLiteral("statuses"), QVariantMap{}}}},
        {"clearAll", root},
        {"refreshShell", QVariantMap{}},
        {"refreshShell", QVariantMap{{QStringLiteral("path"), QStringLiteral("/r/a")}}},
        {"isSupported", QVariant()},
    };
    // Fatal on purpose: the loop is bounded by the recorded calls, so a surplus call would
    // otherwise index past the end of expected.
    ASSERT_EQ(plugin.calls.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < plugin.calls.size(); ++i) {
        EXPECT_EQ(plugin.calls[i].method, QString::fromLatin1(expected[i].method));
        EXPECT_EQ(plugin.calls[i].arguments, expected[i].arguments) << expected[i].method;
    }
}

TEST(SyncOverlayClientTest, PluginErrorsAndAMissingPluginReachTheCaller) {
    // The client is created before any plugin exists. The first call must fail for want of a
    // handler, and the same client must reach the fake once that is registered.
    SyncOverlay overlay;
    EXPECT_THROW(runTask(overlay.isSupported()), channels::MissingPluginError);
    FakePlugin plugin;
    plugin.error = true;
    try {
        runTask(overlay.clearAll(QStringLiteral("/r")));
        // Reached only if clearAll returns normally; without it a swallowed error would let the
        // test pass.
        FAIL() << "no error";
    } catch (const channels::PlatformChannelError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("invalid_args"));
        EXPECT_EQ(error.message(), QStringLiteral("path required"));
    }
}

}  // namespace
}  // namespace iw::overlay
