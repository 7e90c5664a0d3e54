#pragma once
// Errors of the note-library binding besides the loader's own (NativeLibraryError: a library
// or an export that cannot be had, naming the path or the symbol).

#include "core/iw_error.h"

#include <QString>

namespace iw {

// A wrapper that passes the thread's note context ran on a thread that never created one.
// Raised before the library is called.
class NoteContextUnsetError : public IwError {
public:
    NoteContextUnsetError() : IwError(QStringLiteral("The note context of this thread has not been created")) {}
};

// fetchFileId before the host table was handed to the library: no reply would ever come.
class NoteHostApiUnsetError : public IwError {
public:
    NoteHostApiUnsetError() : IwError(QStringLiteral("The note library has no host table yet: initHostApiDL has not succeeded")) {}
};

// An export answered with no text where the wrapper needs one.
class NoteNullResultError : public IwError {
public:
    explicit NoteNullResultError(const char* exportName)
        : IwError(QStringLiteral("%1 returned no text").arg(QLatin1String(exportName))) {}
};

}  // namespace iw
