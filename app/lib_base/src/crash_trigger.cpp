#include "lib_base/crash_trigger.h"

#include <QCoreApplication>
#include <QDir>

namespace iw {

CrashTriggerBinding::CrashTriggerBinding(QString appFolder)
    : appFolder_(appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(appFolder)) {}

void CrashTriggerBinding::triggerCrashByType(int kind) {
    if (!function_) {
        NativeLibrary library = NativeLibrary::open(QDir(appFolder_).absoluteFilePath(QString::fromLatin1(kLibraryName)));
        function_ = reinterpret_cast<TriggerFunction>(library.symbol(kFunctionName));
        library.keepLoaded();
    }
    function_(static_cast<std::int32_t>(kind));
}

void triggerCrashByType(int kind) {
    static CrashTriggerBinding* binding = new CrashTriggerBinding;  // never unloads its library
    binding->triggerCrashByType(kind);
}

}  // namespace iw
