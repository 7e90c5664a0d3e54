/*
 * Holds the current platform object and turns each of its calls into a message on the method
 * channel. Answers arrive as QVariant and become a bool or an optional text, with null read as
 * false or nullopt; channel errors pass through the awaits to the caller. The instance pointer is
 * shared without a lock, so instance and setInstance belong on one thread.
 */
#include "crash_logger/crash_logger_platform.h"

#include "method_channels/method_channel.h"

#include <QVariantMap>

namespace iw::crash_logger {
namespace {

// A function-local static exists from its first use, whatever order other static objects are built
// in; the reference lets callers replace the pointer.
std::shared_ptr<CrashLoggerPlatform>& current() {
    static std::shared_ptr<CrashLoggerPlatform> platform;
    return platform;
}

channels::MethodChannel channel() { return channels::MethodChannel(QString::fromLatin1(MethodChannelCrashLogger::kChannelName)); }

// An empty text stays a value; only a null answer becomes nullopt.
std::optional<QString> optionalText(const QVariant& answer) {
    if (answer.isNull()) return std::nullopt;
    return answer.toString();
}

}  // namespace

CrashLoggerPlatform& CrashLoggerPlatform::instance() {
    // Runs at the first use and again after setInstance(nullptr). The returned reference does not
    // keep the object alive once setInstance replaces it.
    if (!current()) current() = std::make_shared<MethodChannelCrashLogger>();
    return *current();
}

void CrashLoggerPlatform::setInstance(std::shared_ptr<CrashLoggerPlatform> platform) { current() = std::move(platform); }

QCoro::Task<bool> MethodChannelCrashLogger::initializeCrashLogger(std::optional<QString> crashLogPath) {
    // The key is sent even without a path, then with a null value.
    const QVariantMap arguments{{QStringLiteral("crashLogPath"), crashLogPath ? QVariant(*crashLogPath) : QVariant()}};
    QCoro::Task<QVariant> answer = channel().invokeMethod(QStringLiteral("initializeCrashLogger"), arguments);
    const QVariant result = co_await std::move(answer);
    co_return !result.isNull() && result.toBool();
}

QCoro::Task<std::optional<QString>> MethodChannelCrashLogger::getCrashLogPath() {
    QCoro::Task<QVariant> answer = channel().invokeMethod(QStringLiteral("getCrashLogPath"));
    co_return optionalText(co_await std::move(answer));
}

QCoro::Task<> MethodChannelCrashLogger::triggerTestCrash() {
    QCoro::Task<QVariant> answer = channel().invokeMethod(QStringLiteral("triggerTestCrash"));
    co_await std::move(answer);
}

QCoro::Task<> MethodChannelCrashLogger::setCrashCallback(CrashCallback callback) {
    // Registered before the plugin is told, so an early "onCrash" finds its handler. The lambda
    // holds its own copy of the callback, which outlives this coroutine.
    channel().setCallbackHandler([callback](channels::MethodCall call) -> QCoro::Task<QVariant> {
        // Other methods and arguments that are not text are ignored and answered with null.
        if (call.method == QLatin1String("onCrash") && call.arguments.typeId() == QMetaType::QString)
            callback(call.arguments.toString());
        co_return QVariant();
    });
    QCoro::Task<QVariant> answer = channel().invokeMethod(QStringLiteral("setCrashCallback"));
    co_await std::move(answer);
}

QCoro::Task<std::optional<QString>> MethodChannelCrashLogger::getPlatformVersion() {
    QCoro::Task<QVariant> answer = channel().invokeMethod(QStringLiteral("getPlatformVersion"));
    co_return optionalText(co_await std::move(answer));
}

}  // namespace iw::crash_logger
