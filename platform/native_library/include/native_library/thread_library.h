#pragma once
// The per-thread loader of our own native libraries. A binding keeps one ThreadLibrary in a
// `thread_local` object: each thread opens the library for itself on its first call (by
// absolute path, `RTLD_NOW | RTLD_LOCAL`), looks each symbol up the first time it is needed
// and keeps it. A failed open keeps nothing, so the next call on that thread tries again; a
// missing symbol stays unresolved and fails on every call while the others keep working.
// The library is never closed. Not thread-safe by design: one object, one thread.

#include "native_library/native_library.h"

#include <QString>

#include <functional>
#include <optional>

namespace iw {

// The folder the application's own native libraries are loaded from: the program's folder
// (QCoreApplication::applicationDirPath()), unless tests set another one for the process.
QString nativeLibraryFolder();
// An empty folder restores the program's folder. Any thread.
void setNativeLibraryFolder(const QString& folder);

class ThreadLibrary {
public:
    // Runs on the thread right after each successful open, before any symbol is handed out
    // (a library's own set-up call); when it throws, the open counts as failed.
    using OpenHook = std::function<void(ThreadLibrary&)>;

    // fileName: the library's file in nativeLibraryFolder(), read again at every open attempt.
    explicit ThreadLibrary(QString fileName, OpenHook onOpen = {});
    ThreadLibrary(const ThreadLibrary&) = delete;
    ThreadLibrary& operator=(const ThreadLibrary&) = delete;
    ~ThreadLibrary();

    // The path the next open uses.
    QString path() const;
    bool isOpen() const { return library_.has_value(); }
    // Opens the library unless it is open; throws NativeLibraryError naming the path.
    void open();
    // The address of an exported symbol, opening the library first; throws NativeLibraryError
    // naming the path or the symbol.
    void* symbol(const char* name);

private:
    QString fileName_;
    OpenHook onOpen_;
    std::optional<NativeLibrary> library_;
};

// One symbol of a ThreadLibrary, resolved on first use and kept. `Function` is the exported
// function's pointer type, `decltype(&::name)` of the library's header, so a call through a
// mistyped pointer cannot compile.
template <typename Function>
class LibrarySymbol {
public:
    explicit constexpr LibrarySymbol(const char* name) noexcept : name_(name) {}

    Function resolve(ThreadLibrary& library) {
        if (!function_) function_ = reinterpret_cast<Function>(library.symbol(name_));
        return function_;
    }
    bool isResolved() const noexcept { return function_ != nullptr; }
    const char* name() const noexcept { return name_; }

private:
    const char* name_;
    Function function_ = nullptr;
};

}  // namespace iw
