#include "crash_plugin/crash_plugin.h"

#include "core/app_paths.h"
#include "method_channels/method_channel.h"

#include <QDir>

#include <csignal>
#include <sys/utsname.h>

namespace iw::plugins {
namespace {

using channels::MethodCall;

QString& crashLogPath() {
    static QString path;
    return path;
}

QString platformVersion() {
    utsname system{};
    if (uname(&system) != 0) return QStringLiteral("Linux ");
    return QStringLiteral("Linux ") + QString::fromLocal8Bit(system.release);
}

QVariant initializeCrashLogger(const QVariant& arguments) {
    QString folder = arguments.toMap().value(QStringLiteral("crashLogPath")).toString();
    if (folder.isEmpty()) folder = applicationSupportDir() + QStringLiteral("/crash_logs");
    if (!QDir().mkpath(folder))
        throw channels::PlatformChannelError(QStringLiteral("mkdir_failed"), QStringLiteral("cannot create ") + folder);
    crashLogPath() = folder;
    return true;
}

QCoro::Task<QVariant> handle(MethodCall call) {
    const QString& method = call.method;
    if (method == QLatin1String("initializeCrashLogger")) co_return initializeCrashLogger(call.arguments);
    if (method == QLatin1String("getCrashLogPath")) co_return crashLogPath();
    if (method == QLatin1String("getPlatformVersion")) co_return platformVersion();
    if (method == QLatin1String("setCrashCallback")) co_return false;
    if (method == QLatin1String("triggerTestCrash")) {
        std::raise(SIGSEGV);
        co_return QVariant();
    }
    throw channels::MethodNotImplementedError(method);
}

}  // namespace

void registerCrashPlugin() { channels::MethodChannel(QString::fromLatin1(kCrashLoggerChannel)).setMethodCallHandler(&handle); }

}  // namespace iw::plugins
