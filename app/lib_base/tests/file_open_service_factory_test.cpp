/*
 * Checks the factory that links callers to callbacks registered by name and to the service that
 * opens files. callFunc looks up the name, passes on at most one argument, and returns a result
 * that is empty, holds a value, or is still pending. A pending result is awaited through outcome,
 * which is also where an error of the asynchronous callback surfaces. The open service can be
 * exchanged at run time, with a stand-by in place until then.
 */
#include "lib_base/file_open_service_factory.h"

#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace iw {
namespace {

// Notes each call as path@page, so a test can see that both arguments arrived.
struct RecordingOpenService : IFileOpenService {
    QCoro::Task<> open(const QString& path, int page) override {
        opened << QStringLiteral("%1@%2").arg(path).arg(page);
        co_return;
    }
    void cancelBeforeOpen() override {}
    QStringList opened;
};

TEST(FileOpenServiceFactory, CallsFollowTheRegistrationTable) {
    test::LogTail log;
    FileOpenServiceFactory factory;
    QStringList calls;
    factory.registerCallback(QStringLiteral("backToHome"), [&] { calls << QStringLiteral("first"); });
    factory.registerCallback(QStringLiteral("backToHome"), [&] { calls << QStringLiteral("second"); });
    factory.registerCallback(QStringLiteral("echo"), [](QVariant value) { return value; });
    factory.registerCallback(QStringLiteral("count"), [] { return 3; });

    // An unknown name gives an empty result and no error, the same answer as a callback that
    // returns nothing.
    EXPECT_TRUE(factory.callFunc(QStringLiteral("neverRegistered")).isNone());
    EXPECT_TRUE(factory.callFunc(QStringLiteral("backToHome")).isNone());
    EXPECT_EQ(calls, QStringList{QStringLiteral("second")}) << "a later registration replaces the earlier";
    // A null QVariant counts as no argument, so a callback without parameters can be called this
    // way. A real value would raise the arity error.
    EXPECT_TRUE(factory.callFunc(QStringLiteral("backToHome"), QVariant()).isNone()) << "a null argument means none";
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(factory.callFunc(QStringLiteral("echo"), QVariant(QStringLiteral("x"))).value().toString(),
              QStringLiteral("x"));
    EXPECT_EQ(factory.callFunc(QStringLiteral("count")).value().toInt(), 3);
    // A result that is already there can be awaited too, so a caller need not know whether the
    // callback was asynchronous. Reading it does not use it up.
    CallbackResult echoed = factory.callFunc(QStringLiteral("echo"), QVariant(QStringLiteral("y")));
    EXPECT_EQ(test::runTask(echoed.outcome()).toString(), QStringLiteral("y"));
    EXPECT_EQ(test::runTask(echoed.outcome()).toString(), QStringLiteral("y")) << "the value stays for the next wait";
    EXPECT_TRUE(log.matching(QStringLiteral("callFunc")).isEmpty()) << "the call line is for the console only";
}

TEST(FileOpenServiceFactory, AWrongArgumentCountIsATypedErrorOfTheCaller) {
    FileOpenServiceFactory factory;
    factory.registerCallback(QStringLiteral("none"), [] {});
    factory.registerCallback(QStringLiteral("one"), [](QVariant) {});
    // The count is checked in both directions: an argument too many and an argument too few.
    EXPECT_THROW(factory.callFunc(QStringLiteral("none"), QVariant(1)), CallbackArityError);
    EXPECT_THROW(factory.callFunc(QStringLiteral("one")), CallbackArityError);
}

TEST(FileOpenServiceFactory, AnAsynchronousCallbackIsHandedBackUnawaitedAndItsErrorReachesTheCaller) {
    FileOpenServiceFactory factory;
    bool finished = false;
    factory.registerCallback(QStringLiteral("later"), [&]() -> QCoro::Task<QVariant> {
        // Even a timer of 0 ms fires only when the event loop turns, so the callback is suspended
        // when callFunc returns and finished is still false.
        QTimer timer;
        timer.start(0);
        co_await timer;
        finished = true;
        co_return QVariant(42);
    });
    factory.registerCallback(QStringLiteral("fails"), []() -> QCoro::Task<> {
        // The co_return below makes this lambda a coroutine, so the exception is kept in the task.
        // callFunc returns normally, and the error is thrown when the outcome is awaited.
        throw IwError(std::string("boom"));
        co_return;
    });

    CallbackResult result = factory.callFunc(QStringLiteral("later"));
    ASSERT_TRUE(result.isPending());
    EXPECT_FALSE(finished) << "callFunc does not wait for the operation";
    EXPECT_EQ(test::runTask(result.outcome()).toInt(), 42);
    EXPECT_TRUE(finished);

    CallbackResult failing = factory.callFunc(QStringLiteral("fails"));
    EXPECT_THROW(test::runTask(failing.outcome()), IwError);
}

TEST(FileOpenServiceFactory, TheStandByServiceServesUntilTheShellSetsOne) {
    FileOpenServiceFactory factory;
    auto standBy = factory.getOpenService();
    ASSERT_NE(std::dynamic_pointer_cast<EmptyFileOpenService>(standBy), nullptr);
    // The stand-by does not ignore a request to open a file: awaiting it throws.
    EXPECT_THROW(test::runTask(standBy->open(QStringLiteral("Note/a.note"), 1)), NotImplementedError);

    auto shell = std::make_shared<RecordingOpenService>();
    factory.openService = shell;
    // The service is asked for again after the change, as the pointer taken before still refers to
    // the stand-by.
    test::runTask(factory.getOpenService()->open(QStringLiteral("Note/a.note"), 2));
    EXPECT_EQ(shell->opened, QStringList{QStringLiteral("Note/a.note@2")});
}

}  // namespace
}  // namespace iw
