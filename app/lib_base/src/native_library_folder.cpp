#include "lib_base/native_library_folder.h"

#include "lib_base/app_config.h"
#include "native_library/thread_library.h"

#include <QDir>

namespace iw {

void applyConfiguredNativeLibraryFolder() {
    const QString folder = AppConfig::text(config_keys::nativeLibraryFolder);
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        throw ConfigError(std::string(config_keys::nativeLibraryFolder) + " must be an absolute folder");
    setNativeLibraryFolder(folder);
}

}  // namespace iw
