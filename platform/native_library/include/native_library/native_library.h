#pragma once
// Shared libraries of our own that the application loads at run time, always by absolute
// path: no library search, so no library of the same name elsewhere is ever picked up.

#include "core/iw_error.h"

#include <QString>

namespace iw {

class NativeLibraryError : public IwError {
public:
    enum class Kind { InvalidArgument };

    NativeLibraryError(Kind kind, const QString& message) : IwError(message), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// An open library; it is closed when the object goes, unless it was kept loaded.
class NativeLibrary {
public:
    // Throws NativeLibraryError (invalid argument) with the loader's message when the path is
    // not absolute or the library cannot be loaded.
    static NativeLibrary open(const QString& absolutePath);

    NativeLibrary(NativeLibrary&& other) noexcept;
    NativeLibrary& operator=(NativeLibrary&& other) noexcept;
    ~NativeLibrary();

    // The address of an exported symbol; throws NativeLibraryError when there is none.
    void* symbol(const char* name) const;
    // Leaves the library loaded for the rest of the process.
    void keepLoaded() { handle_ = nullptr; }

private:
    explicit NativeLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace iw
