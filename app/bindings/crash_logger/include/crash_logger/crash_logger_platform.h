#pragma once
// The replaceable platform side of the crash logger: by default the plugin's method channel
// "crash_logger" (MethodChannelCrashLogger). Every call fails with the channel's errors
// (channels::MissingPluginError without the plugin, PlatformChannelError from it). UI thread.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::crash_logger {

using CrashCallback = std::function<void(const QString& info)>;

class CrashLoggerPlatform {
public:
    virtual ~CrashLoggerPlatform() = default;

    // The current instance; a MethodChannelCrashLogger until another is set (nullptr restores it).
    static CrashLoggerPlatform& instance();
    static void setInstance(std::shared_ptr<CrashLoggerPlatform> platform);

    // {crashLogPath: path or null}; a null answer counts as false.
    virtual QCoro::Task<bool> initializeCrashLogger(std::optional<QString> crashLogPath) = 0;
    virtual QCoro::Task<std::optional<QString>> getCrashLogPath() = 0;
    // The plugin ends the process; nothing is answered when it works.
    virtual QCoro::Task<> triggerTestCrash() = 0;
    // Calls "onCrash" with a text from the plugin run the callback (a second one replaces the
    // first); the plugin is then told, its answer ignored.
    virtual QCoro::Task<> setCrashCallback(CrashCallback callback) = 0;
    virtual QCoro::Task<std::optional<QString>> getPlatformVersion() = 0;
};

class MethodChannelCrashLogger : public CrashLoggerPlatform {
public:
    static constexpr const char* kChannelName = "crash_logger";

    QCoro::Task<bool> initializeCrashLogger(std::optional<QString> crashLogPath) override;
    QCoro::Task<std::optional<QString>> getCrashLogPath() override;
    QCoro::Task<> triggerTestCrash() override;
    QCoro::Task<> setCrashCallback(CrashCallback callback) override;
    QCoro::Task<std::optional<QString>> getPlatformVersion() override;
};

}  // namespace iw::crash_logger
