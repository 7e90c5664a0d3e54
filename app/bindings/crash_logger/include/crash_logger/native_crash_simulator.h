#pragma once
// NativeCrashSimulator: a native fault of a chosen type through the optional crash-logger test
// library (lib_base/crash_trigger.h: loaded by absolute path beside the program, never by a
// bare name; without it each call throws NativeLibraryError and the next one tries again).

#include "lib_base/crash_trigger.h"

#include <vector>

namespace iw::crash_logger {

struct CrashType {
    int id;
    QString name;
    QString description;
};

class NativeCrashSimulator {
public:
    // binding: the trigger to use; the process's, beside the program, when none.
    explicit NativeCrashSimulator(CrashTriggerBinding* binding = nullptr) : binding_(binding) {}

    void triggerCrashByType(int kind);
    // The eight types the library knows, ids 1 to 8.
    static std::vector<CrashType> getSupportedCrashTypes();

private:
    CrashTriggerBinding* binding_;
};

}  // namespace iw::crash_logger
