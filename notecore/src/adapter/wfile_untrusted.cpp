/*
 * Opens the path first and checks the resulting descriptor, so the check and later reads concern
 * the same file even if the path is replaced meanwhile.
 */
#include "adapter/wfile_untrusted.h"

#include "adapter/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace notecore {

std::FILE* wfileOpenUntrusted(const char* path) {
    if (path == nullptr || *path == '\0') {
        errno = EINVAL;
        return nullptr;
    }
    // O_NOCTTY keeps a terminal from becoming the process's controlling terminal.
    const int descriptor = systemCalls().open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        systemCalls().close(descriptor);
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(descriptor, "rb");
    // Only a successful fdopen hands the descriptor to the stream.
    if (stream == nullptr) systemCalls().close(descriptor);
    return stream;
}

bool wfileIsRegularForReading(const char* path) {
    std::FILE* stream = wfileOpenUntrusted(path);
    if (stream == nullptr) return false;
    systemCalls().fclose(stream);
    return true;
}

}  // namespace notecore
