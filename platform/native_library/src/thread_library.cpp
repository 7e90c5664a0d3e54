#include "native_library/thread_library.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>

namespace iw {
namespace {

std::mutex folderMutex;
QString& folderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

QString nativeLibraryFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride().isEmpty()) return folderOverride();
    }
    return QCoreApplication::applicationDirPath();
}

void setNativeLibraryFolder(const QString& folder) {
    std::lock_guard lock(folderMutex);
    folderOverride() = folder;
}

ThreadLibrary::ThreadLibrary(QString fileName, OpenHook onOpen)
    : fileName_(std::move(fileName)), onOpen_(std::move(onOpen)) {}

ThreadLibrary::~ThreadLibrary() {
    // Kept symbols may still be in use by objects the thread hands on as it ends.
    if (library_) library_->keepLoaded();
}

QString ThreadLibrary::path() const { return QDir(nativeLibraryFolder()).absoluteFilePath(fileName_); }

void ThreadLibrary::open() {
    if (library_) return;
    library_.emplace(NativeLibrary::open(path()));
    try {
        if (onOpen_) onOpen_(*this);
    } catch (...) {
        // Symbols the hook resolved before it failed stay valid: forget the handle, never close it.
        library_->keepLoaded();
        library_.reset();
        throw;
    }
}

void* ThreadLibrary::symbol(const char* name) {
    open();
    return library_->symbol(name);
}

}  // namespace iw
