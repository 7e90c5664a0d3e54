#include "native_library/native_library.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <utility>

namespace iw {
namespace {

QString loaderMessage() {
    const char* message = dlerror();
    return message ? QString::fromLocal8Bit(message) : QStringLiteral("unknown loader error");
}

}  // namespace

NativeLibrary NativeLibrary::open(const QString& absolutePath) {
    if (!QDir::isAbsolutePath(absolutePath))
        throw NativeLibraryError(NativeLibraryError::Kind::InvalidArgument,
                                 QStringLiteral("Failed to load dynamic library '%1': not an absolute path").arg(absolutePath));
    void* handle = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw NativeLibraryError(NativeLibraryError::Kind::InvalidArgument,
                                 QStringLiteral("Failed to load dynamic library '%1': %2").arg(absolutePath, loaderMessage()));
    return NativeLibrary(handle);
}

NativeLibrary::NativeLibrary(NativeLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

NativeLibrary& NativeLibrary::operator=(NativeLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_) dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

NativeLibrary::~NativeLibrary() {
    if (handle_) dlclose(handle_);
}

void* NativeLibrary::symbol(const char* name) const {
    dlerror();
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    if (!address)
        throw NativeLibraryError(NativeLibraryError::Kind::InvalidArgument,
                                 QStringLiteral("Failed to lookup symbol '%1': %2").arg(QString::fromLatin1(name), loaderMessage()));
    return address;
}

}  // namespace iw
