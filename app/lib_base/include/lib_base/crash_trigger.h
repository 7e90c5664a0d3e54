#pragma once
// Provokes a native fault of a chosen kind through the optional crash-logger test library
// "libcrash_logger.so" in the application's folder, so the crash logger can show that it
// records it. The library is not delivered with the program; without it a call throws and
// the application goes on. UI thread only.

#include "native_library/native_library.h"

#include <QString>

#include <cstdint>

namespace iw {

class CrashTriggerBinding {
public:
    static constexpr const char* kLibraryName = "libcrash_logger.so";
    static constexpr const char* kFunctionName = "trigger_crash_by_type";

    // appFolder: where the library is looked for; QCoreApplication::applicationDirPath() by default.
    explicit CrashTriggerBinding(QString appFolder = {});

    // Loads and resolves on first use, keeping both for the life of the process; a failed
    // step keeps nothing (NativeLibraryError is thrown) and the next call tries again.
    void triggerCrashByType(int kind);
    bool isResolved() const { return function_ != nullptr; }

private:
    using TriggerFunction = void (*)(std::int32_t);

    QString appFolder_;
    TriggerFunction function_ = nullptr;
};

// The process's binding, at the application's folder.
void triggerCrashByType(int kind);

}  // namespace iw
