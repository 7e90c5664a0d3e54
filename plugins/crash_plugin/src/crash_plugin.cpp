#include "crash_plugin/crash_plugin.h"

#include "core/app_paths.h"
#include "crash_plugin/crash_reports.h"
#include "method_channels/method_channel.h"
#include "os_version/os_version.h"

#include <QVariantMap>

namespace iw::plugins {
namespace {

using channels::MethodCall;

channels::MethodChannel channel() { return channels::MethodChannel(QString::fromLatin1(kCrashLoggerChannel)); }

QString folderOf(const QVariant& arguments) {
    const QVariant path = arguments.typeId() == QMetaType::QVariantMap
                              ? arguments.toMap().value(QStringLiteral("crashLogPath"))
                              : QVariant();
    if (path.typeId() == QMetaType::QString && !path.toString().isEmpty()) return path.toString();
    return applicationSupportDir() + QStringLiteral("/crash_logs");
}

QStringList crashLogFiles() {
    QStringList files;
    for (const std::string& file : crash::ListCrashLogFiles()) files << QString::fromStdString(file);
    return files;
}

QCoro::Task<QVariant> handle(MethodCall call) {
    const QString& method = call.method;
    if (method == QLatin1String("initializeCrashLogger")) {
        crash::InitializeCrashLogger(folderOf(call.arguments).toStdString());
        co_return true;
    }
    if (method == QLatin1String("getCrashLogPath")) co_return QString::fromStdString(crash::CrashLogDirectory());
    if (method == QLatin1String("getCrashLogFiles")) co_return crashLogFiles();
    if (method == QLatin1String("clearCrashLogs")) co_return crash::ClearCrashLogs();
    if (method == QLatin1String("getPlatformVersion")) co_return QString::fromStdString(os_version::platformVersionText());
    if (method == QLatin1String("setCrashCallback")) co_return false;
    if (method == QLatin1String("triggerTestCrash")) crash::TriggerTestCrash();
    throw channels::MethodNotImplementedError(method);
}

}  // namespace

CrashLoggerPlugin::CrashLoggerPlugin() { channel().setMethodCallHandler(&handle); }

CrashLoggerPlugin::~CrashLoggerPlugin() { channel().setMethodCallHandler({}); }

void CrashLoggerPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<CrashLoggerPlugin>());
}

}  // namespace iw::plugins
